// The paged data set under the book catalogue's own statement (every copy,
// in the list's order): opening, the rest of the keys, click-sorts by a text
// and a number column, one edited row refreshed, the sum of prices, and the
// searches of the text index in the list's order, each beside the bare
// SQLite statement giving what the user sees (the first 50 rows where a list
// shows those, the whole result where a count or a sum is shown); the
// memory of the open list with every key read, in a fresh process.
//   dataset_bench [copies]   (loans: twice the copies, readers: a tenth)
#include "Arguments.h"
#include "BareSqlite.h"
#include "FirstRows.h"
#include "LibraryGenerator.h"
#include "Measure.h"
#include "dataset/PagedDataSet.h"
#include "db/LibraryDatabase.h"
#include "db/TextSearch.h"
#include "frame/ItemKind.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The statement of the whole catalogue list, as the window builds it.
QString CatalogueSql(const QString &where = {})
{
    return QStringLiteral("SELECT * FROM Bookinfo%1 ORDER BY %2")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, BookKind().catalogueOrder);
}

// In a fresh process: the memory the open list holds with every key read.
int ListMemory(const QString &path)
{
    auto connection = db::openLibraryDatabase(path);
    const qint64 before = MemoryKiB("VmRSS:");
    data::PagedDataSet set(*connection);
    set.setSql(CatalogueSql());
    set.setUpdateTable(QStringLiteral("Bookinfo"));
    set.open();
    ShowFirstRows(set);
    const int rows = set.recordCount();
    std::printf("%lld %d\n", static_cast<long long>(MemoryKiB("VmRSS:") - before), rows);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const BenchArguments arguments = ParseBenchArguments("copies", 500000, {{QStringLiteral("--memory")}});
    if (arguments.step == QLatin1String("--memory"))
        return ListMemory(arguments.values[0]);
    const int copies = arguments.size;
    QTemporaryDir dir;
    const QString path = Generated(LibraryOfCopies(copies),
        [&](const LibrarySize &size) { return FreshLibrary(dir, QStringLiteral("brisk.dat"), size); });
    auto connection = db::openLibraryDatabase(path);
    BareSqlite bare(path);
    Figures figures("the paged data set under the catalogue's statement");

    data::PagedDataSet set(*connection);
    set.setSql(CatalogueSql());
    set.setUpdateTable(QStringLiteral("Bookinfo"));
    double ours = Timed([&] {
        set.open();
        ShowFirstRows(set);
    });
    double floor = Timed([&] { bare.firstRows(CatalogueSql()); });
    figures.time("open the whole catalogue: first 50 rows", ours, floor, set.rowsRead());
    ours += Timed([&] { set.recordCount(); });
    floor = Timed([&] { bare.run(QStringLiteral("SELECT Id FROM Bookinfo ORDER BY ") + BookKind().catalogueOrder); });
    figures.time("  every key read", ours, floor, set.recordCount());

    ours = Timed([&] {
        set.sort(QStringLiteral("Name"));
        ShowFirstRows(set);
    });
    floor = Timed(
        [&] { bare.firstRows(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Name COLLATE NOCASE, Id LIMIT 50")); });
    figures.time("click-sort by title (text): first rows", ours, floor, set.rowsRead());
    ours = Timed([&] {
        set.sort(QStringLiteral("BookPrice"), Qt::DescendingOrder);
        ShowFirstRows(set);
    });
    floor = Timed(
        [&] { bare.firstRows(QStringLiteral("SELECT * FROM Bookinfo ORDER BY BookPrice DESC, Id DESC LIMIT 50")); });
    figures.time("click-sort by price (number), descending", ours, floor, set.rowsRead());

    set.sort(QStringLiteral("Name"));
    ShowFirstRows(set);
    const qint64 edited = set.recordIdAt(set.recordCount() / 2);
    // The write and its commit are the engine's; the list's own work is
    // re-reading the row by its key and placing it in the present order.
    ours = Timed([&] {
        connection->exec(
            QStringLiteral("UPDATE Bookinfo SET Name = ? WHERE Id = ?"), {QStringLiteral("修改后的书名"), edited});
    });
    floor = Timed([&] { bare.run(QStringLiteral("UPDATE Bookinfo SET Name = '再改' WHERE Id = 7")); });
    figures.time("edit one row (UPDATE and commit)", ours, floor, 1);
    ours = Timed([&] {
        set.refreshRecord(edited);
        ShowFirstRows(set);
    });
    // The bare engine reads the row by its key and the rows a binary search
    // over the held order looks at.
    int probes = 1;
    floor = Timed([&] {
        bare.run(QStringLiteral("SELECT * FROM Bookinfo WHERE Id = ?"), {edited});
        for (int step = set.recordCount() / 2; step > 0; step /= 2, ++probes)
            bare.run(QStringLiteral("SELECT * FROM Bookinfo WHERE Id = ?"), {set.recordIdAt(step)});
    });
    figures.time("refresh the edited row in the list", ours, floor, probes);

    // The list answers its footer from what it holds (the rows read, or the
    // engine's sum kept since the open): no bare work gives that answer, so
    // the time stands alone rather than beside an aggregate it never runs.
    double total = 0;
    ours = Timed([&] { total = set.sum(set.requireField(QStringLiteral("BookPrice"))); });
    figures.figure("count and sum of prices, as the list holds them", ours, set.recordCount());
    figures.require(total > 0, QStringLiteral("the sum of prices is nothing"));

    // A search as the list runs it: its first rows, then every key, then a
    // page in the middle; the plain scan with LIKE is printed beside, to
    // show what the text index saves.
    auto search = [&](const db::Condition &condition, const QString &scanSql, const QString &scanText,
                      const char *what) {
        data::PagedDataSet found(*connection);
        const QString sql = CatalogueSql(condition.sql);
        found.setSql(sql, condition.binds);
        found.setUpdateTable(QStringLiteral("Bookinfo"));
        double first = Timed([&] {
            found.open();
            ShowFirstRows(found);
        });
        figures.time(what, first, Timed([&] { bare.firstRows(sql, condition.binds); }), found.rowsRead());
        first += Timed([&] { found.recordCount(); });
        const QString keys = QStringLiteral("SELECT Id FROM Bookinfo WHERE %1 ORDER BY %2")
                                 .arg(condition.sql, BookKind().catalogueOrder);
        figures.time("  every key read", first, Timed([&] { bare.run(keys, condition.binds); }), found.recordCount());
        if (found.recordCount() == 0)
            return;
        const int middle = found.recordCount() / 2;
        const int top = middle - middle % 100;
        QVariantList pageKeys;
        for (int row = top; row < std::min(top + 100, found.recordCount()); ++row)
            pageKeys << found.recordIdAt(row);
        const double page = Timed([&] { found.valueAt(middle, 0); });
        const double barePage = Timed([&] {
            for (const QVariant &key : pageKeys)
                bare.run(QStringLiteral("SELECT * FROM Bookinfo WHERE Id = ?"), {key});
        });
        figures.time("  a page of rows in the middle", page, barePage, pageKeys.size());
        const double scan = Timed([&] { bare.run(scanSql, {scanText}); });
        std::printf("  (the bare scan with LIKE instead of the index: %.1f ms)\n", scan);
    };
    const db::TextSearch titles(*connection, QStringLiteral("Bookinfo"), QStringLiteral("Name"));
    const QString titleScan = QStringLiteral("SELECT Id FROM Bookinfo WHERE Name LIKE ?");
    search(titles.contains(QStringLiteral("物理化学")), titleScan, QStringLiteral("%物理化学%"),
        "title contains 4 characters: first rows");
    search(titles.contains(QStringLiteral("物理")), titleScan, QStringLiteral("%物理%"),
        "title contains 2 characters: first rows");
    search(titles.contains(QStringLiteral("学物")), titleScan, QStringLiteral("%学物%"),
        "title contains 2 rarer characters: first rows");
    const db::TextSearch barcodes(*connection, QStringLiteral("Bookinfo"), QStringLiteral("Code"));
    const QString codeScan = QStringLiteral("SELECT Id FROM Bookinfo WHERE Code LIKE ?");
    search(barcodes.contains(QStringLiteral("01234")), codeScan, QStringLiteral("%01234%"),
        "barcode contains 5 characters: first rows");
    const QString prefix = QStringLiteral("b%1").arg(copies / 2, 7, 10, QLatin1Char('0')).left(6);
    search(barcodes.startsWith(prefix), codeScan, prefix + QStringLiteral("%"), "barcode prefix: first rows");
    search(titles.startsWith(QStringLiteral("物理化学")), titleScan, QStringLiteral("物理化学%"),
        "title prefix: first rows");

    QSqlQuery plan = connection->query(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Borrowinfo WHERE Rcode = ? AND State = '未还'"),
        {QStringLiteral("R000123")});
    while (plan.next())
        std::printf("plan of a reader's open loans: %s\n", plan.value(3).toString().toUtf8().constData());

    // The memory in a fresh process; its floor is the keys alone (8 bytes each).
    const QList<double> memory = FreshProcessFigures({QStringLiteral("--memory"), path});
    figures.require(memory.size() == 2, QStringLiteral("the memory of the open list was not measured"));
    if (memory.size() == 2)
        figures.memory(
            "whole catalogue open, every key read", qint64(memory[0]), qint64(memory[1] * 8 / 1024), qint64(memory[1]));
    return figures.exitCode();
}
