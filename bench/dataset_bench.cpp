// Opens the full catalogue list (every copy) and the full loan list in a
// paged data set and a grid model, sorts them by a text and a number column,
// refreshes one edited row, searches, sums, and prints each time beside the
// bare SQLite work that gives the same result, with the memory the open list
// holds.
//   dataset_bench [copies]   (loans: twice the copies, readers: a tenth)
#include "LibraryGenerator.h"
#include "dataset/DataSetModel.h"
#include "dataset/PagedDataSet.h"
#include "db/LibraryDatabase.h"
#include "db/TextSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// Resident and peak memory of this process in KiB.
qint64 memoryKiB(const char *line)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &row : status.readAll().split('\n')) {
        if (row.startsWith(line))
            return row.mid(qsizetype(strlen(line))).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The bare engine: one statement stepped to its end, the first column of
// each row kept when asked.
class Bare {
public:
    explicit Bare(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Bare() { sqlite3_close(m_handle); }
    std::vector<qint64> keys(const char *sql, const QByteArray &text = {}) const
    {
        return keys(QByteArray(sql), text.isNull() ? QVariantList{} : QVariantList{QString::fromUtf8(text)});
    }
    std::vector<qint64> keys(const QByteArray &sql, const QVariantList &binds) const
    {
        std::vector<qint64> result;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_handle, sql.constData(), -1, &statement, nullptr);
        std::vector<QByteArray> texts;
        for (const QVariant &bind : binds)
            texts.push_back(bind.toString().toUtf8());
        for (size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(statement, int(i + 1), texts[i].constData(), int(texts[i].size()), SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW)
            result.push_back(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        return result;
    }
    // Every column of the rows of these keys, as a list shows them.
    void rows(const char *table, const std::vector<qint64> &keys, size_t count) const
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE Id = ?";
        sqlite3_prepare_v2(m_handle, sql.constData(), -1, &statement, nullptr);
        for (size_t i = 0; i < std::min(count, keys.size()); ++i) {
            sqlite3_bind_int64(statement, 1, keys[i]);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    sqlite3_column_bytes(statement, c);
            }
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    void exec(const char *sql) const { sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_handle = nullptr;
};

// The first rows of a list as a grid shows them.
void showFirstRows(data::DataSetModel &model, int rows = 50)
{
    for (int row = 0; row < std::min(rows, model.rowCount()); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column));
}

void report(const char *what, double ours, double bare)
{
    std::printf("%-40s %9.1f ms   bare %9.1f ms   ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500000;
    QTemporaryDir dir;
    QElapsedTimer generation;
    generation.start();
    const QString path = FreshLibrary(dir, QStringLiteral("brisk.dat"), {copies, std::max(1, copies / 10), copies * 2});
    std::printf("library: %d copies, %d readers, %d loans (generated in %.1f s)\n", copies, copies / 10, copies * 2,
        generation.nsecsElapsed() / 1e9);
    auto connection = db::openLibraryDatabase(path);
    Bare bare(path);

    const qint64 emptyKiB = memoryKiB("VmRSS:");
    data::PagedDataSet set(*connection);
    data::DataSetModel model(&set);
    set.setSql(QStringLiteral("SELECT * FROM Bookinfo"));
    set.setUpdateTable(QStringLiteral("Bookinfo"));
    const double opened = timed([&] {
        set.open();
        showFirstRows(model);
    });
    const double bareOpen = timed([&] { bare.rows("Bookinfo", bare.keys("SELECT Id FROM Bookinfo"), 50); });
    report("open full catalogue + first 50 rows", opened, bareOpen);
    // The rest of the keys, which the list reads from the event loop.
    const double restRead = timed([&] { set.recordCount(); });
    report("open full catalogue, every key read", opened + restRead, bareOpen);
    const qint64 openKiB = memoryKiB("VmRSS:");

    const double byTitle = timed([&] {
        set.sort(QStringLiteral("Name"));
        showFirstRows(model);
    });
    const double bareByTitle = timed([&] { bare.keys("SELECT Id FROM Bookinfo ORDER BY Name COLLATE NOCASE, Id"); });
    report("click-sort by title (text)", byTitle, bareByTitle);
    const double byPrice = timed([&] {
        set.sort(QStringLiteral("BookPrice"), Qt::DescendingOrder);
        showFirstRows(model);
    });
    const double bareByPrice = timed([&] { bare.keys("SELECT Id FROM Bookinfo ORDER BY BookPrice DESC, Id DESC"); });
    report("click-sort by price (number)", byPrice, bareByPrice);

    set.sort(QStringLiteral("Name"));
    showFirstRows(model);
    const qint64 edited = set.recordIdAt(set.recordCount() / 2);
    // The write and its commit are the engine's; the list's own work is
    // re-reading the row by its key and placing it in the present order.
    const double written = timed([&] {
        connection->exec(
            QStringLiteral("UPDATE Bookinfo SET Name = ? WHERE Id = ?"), {QStringLiteral("修改后的书名"), edited});
    });
    const double bareUpdate = timed([&] { bare.exec("UPDATE Bookinfo SET Name = '再改' WHERE Id = 7"); });
    report("edit one row (UPDATE and commit)", written, bareUpdate);
    const double refreshed = timed([&] {
        set.refreshRecord(edited);
        showFirstRows(model);
    });
    // The bare engine reads the row by its key and, with no index on the
    // title, the rows a binary search over the held order looks at.
    std::vector<qint64> probes{edited};
    for (int step = set.recordCount() / 2; step > 0; step /= 2)
        probes.push_back(set.recordIdAt(step));
    const double bareRefresh = timed([&] { bare.rows("Bookinfo", probes, probes.size()); });
    report("refresh the edited row in the list", refreshed, bareRefresh);

    double total = 0;
    const double summed = timed([&] { total = set.sum(set.requireField(QStringLiteral("BookPrice"))); });
    const double bareSum = timed([&] { bare.keys("SELECT SUM(BookPrice) FROM Bookinfo"); });
    report("sum of prices", summed, bareSum);

    // A search as the list runs it: its first 50 rows beside the bare engine
    // stepping the same statement to its 50th row, then every key read
    // beside the whole statement; the plain scan with LIKE shows what the
    // index saves.
    auto search
        = [&](const db::Condition &condition, const QByteArray &scanSql, const QString &scanText, const char *what) {
              data::PagedDataSet found(*connection);
              data::DataSetModel shown(&found);
              // As the book list runs it: in the order of the copies' keys.
              const QString sql = QStringLiteral("SELECT * FROM Bookinfo WHERE ") + condition.sql
                  + QStringLiteral(" ORDER BY Id");
              found.setSql(sql, condition.binds);
              found.setUpdateTable(QStringLiteral("Bookinfo"));
              const double ours = timed([&] {
                  found.open();
                  showFirstRows(shown);
              });
              const QByteArray keySql
                  = QByteArray("SELECT Id FROM Bookinfo WHERE ") + condition.sql.toUtf8() + " ORDER BY Id";
              const double firstRows
                  = timed([&] { bare.rows("Bookinfo", bare.keys(keySql + " LIMIT 50", condition.binds), 50); });
              report(what, ours, firstRows);
              const double rest = timed([&] { found.recordCount(); });
              const double baseline = timed([&] { bare.rows("Bookinfo", bare.keys(keySql, condition.binds), 50); });
              report("  every key read", ours + rest, baseline);
              // A scroll to the middle reads one page of rows by their keys.
              const int middle = found.recordCount() / 2;
              std::vector<qint64> pageKeys;
              for (int row = middle - middle % 100; row < std::min(middle - middle % 100 + 100, found.recordCount()); ++row)
                  pageKeys.push_back(found.recordIdAt(row));
              const double page = timed([&] { found.valueAt(middle, 0); });
              report("  a page of rows in the middle", page,
                  timed([&] { bare.rows("Bookinfo", pageKeys, pageKeys.size()); }));
              const double scan = timed([&] { bare.rows("Bookinfo", bare.keys(scanSql, {scanText}), 50); });
              std::printf("%-40s %9d rows; bare scan without the index %.1f ms\n", "", found.recordCount(), scan);
          };
    const db::TextSearch titles(*connection, QStringLiteral("Bookinfo"), QStringLiteral("Name"));
    const QByteArray titleScan = "SELECT Id FROM Bookinfo WHERE Name LIKE ?";
    search(titles.contains(QStringLiteral("物理化学")), titleScan, QStringLiteral("%物理化学%"),
        "title contains 4 chars, first 50 rows");
    search(titles.contains(QStringLiteral("物理")), titleScan, QStringLiteral("%物理%"),
        "title contains 2 chars, first 50 rows");
    search(titles.contains(QStringLiteral("学物")), titleScan, QStringLiteral("%学物%"),
        "title contains 2 chars (rarer), first 50");
    const db::TextSearch barcodes(*connection, QStringLiteral("Bookinfo"), QStringLiteral("Code"));
    search(barcodes.contains(QStringLiteral("01234")), "SELECT Id FROM Bookinfo WHERE Code LIKE ?",
        QStringLiteral("%01234%"), "barcode contains 5 chars, first 50");
    search(barcodes.startsWith(QStringLiteral("b00123")), "SELECT Id FROM Bookinfo WHERE Code LIKE ?",
        QStringLiteral("b00123%"), "barcode prefix, first 50 rows");
    search(titles.startsWith(QStringLiteral("物理化学")), titleScan, QStringLiteral("物理化学%"),
        "title prefix, first 50 rows");

    QSqlQuery plan = connection->query(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Borrowinfo WHERE Rcode = ? AND State = '未还'"),
        {QStringLiteral("R000123")});
    while (plan.next())
        std::printf("plan of a reader's open loans: %s\n", plan.value(3).toString().toUtf8().constData());

    data::PagedDataSet loans(*connection);
    data::DataSetModel loanModel(&loans);
    loans.setSql(QStringLiteral("SELECT * FROM QryBorrow"));
    const double loansOpened = timed([&] {
        loans.open();
        showFirstRows(loanModel);
    });
    const double bareLoans = timed([&] { bare.rows("QryBorrow", bare.keys("SELECT Id FROM QryBorrow"), 50); });
    report("open full loan list + first 50 rows", loansOpened, bareLoans);
    const double loansByTitle = timed([&] {
        loans.sort(QStringLiteral("BName"));
        showFirstRows(loanModel);
    });
    const double bareLoansByTitle
        = timed([&] { bare.keys("SELECT Id FROM QryBorrow ORDER BY BName COLLATE NOCASE, Id"); });
    report("loan list click-sort by title", loansByTitle, bareLoansByTitle);

    std::printf("rows: %d copies, %d loans; sum of prices %.2f\n", set.recordCount(), loans.recordCount(), total);
    std::printf("resident memory: empty %lld KiB, full catalogue open %+lld KiB, peak %lld KiB\n", emptyKiB,
        openKiB - emptyKiB, memoryKiB("VmHWM:"));
    return 0;
}
