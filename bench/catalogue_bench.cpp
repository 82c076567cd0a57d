// The book catalogue's lists on a generated library: the opening list, the
// quick searches (barcode, title, input code, ISBN with its spellings), the
// count and price total, the full list with its memory, and the copy
// picker's barcode prefix, each built by the catalogue's own rules and read
// through the paged data set as the window does, beside bare SQLite
// stepping through the same rows.
//   catalogue_bench [copies]
#include "LibraryGenerator.h"
#include "Measure.h"
#include "catalog/CatalogueSearch.h"
#include "dataset/DataSetModel.h"
#include "dataset/PagedDataSet.h"
#include "db/LibraryDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// The bare engine: the same statement with the same values, stepped to its
// end; every column of the first `shown` rows is read, as a grid would.
class Bare {
public:
    explicit Bare(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Bare() { sqlite3_close(m_handle); }
    int run(const QString &sql, const QVariantList &binds, int shown) const
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(m_handle, text.constData(), -1, &statement, nullptr);
        std::vector<QByteArray> values;
        values.reserve(size_t(binds.size()));
        for (int i = 0; i < binds.size(); ++i) {
            values.push_back(binds[i].toString().toUtf8());
            sqlite3_bind_text(statement, i + 1, values.back().constData(), int(values.back().size()), SQLITE_STATIC);
        }
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (rows++ < shown)
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    sqlite3_column_bytes(statement, c);
            else
                sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3 *m_handle = nullptr;
};

void showFirstRows(data::DataSetModel &model, int rows = 50)
{
    for (int row = 0; row < std::min(rows, model.rowCount()); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column));
}

void report(const char *what, double ours, double bare, int rows)
{
    std::printf("%-44s %9.1f ms   bare %9.1f ms   ratio %5.2f   %7d rows\n", what, ours, bare,
        bare > 0 ? ours / bare : 0.0, rows);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500000;
    QTemporaryDir dir;
    const QString path = FreshLibrary(dir, QStringLiteral("brisk.dat"), {copies, std::max(1, copies / 10), copies * 2});
    std::printf("library: %d copies\n", copies);
    auto connection = db::openLibraryDatabase(path);
    const Bare bare(path);

    // A list as the window opens it: the keys, the first rows a grid shows,
    // the count and the price total.
    auto list = [&](const char *what, const QString &sql, const QVariantList &binds, const QString &bareSql) {
        data::PagedDataSet set(*connection);
        data::DataSetModel model(&set);
        set.setSql(sql, binds);
        const double ours = Timed([&] {
            set.open();
            showFirstRows(model);
            set.sumMoney(set.requireField(QStringLiteral("BookPrice")));
        });
        const double baseline = Timed([&] {
            bare.run(bareSql, binds, 50);
            bare.run(QStringLiteral("SELECT COUNT(*), SUM(BookPrice) FROM (%1)").arg(bareSql), binds, 1);
        });
        report(what, ours, baseline, set.recordCount());
    };
    auto quick = [&](const char *what, const catalog::QuickSearch &boxes) {
        const db::Condition condition = catalog::QuickSearchCondition(
            *connection, QStringLiteral("Bookinfo"), boxes, catalog::CatalogueTable::Copies);
        const QString sql = QStringLiteral("SELECT * FROM Bookinfo WHERE %1 ORDER BY Id").arg(condition.sql);
        list(what, sql, condition.binds, sql);
    };

    list("opening list (first 1000) + count, total", QStringLiteral("SELECT * FROM Bookinfo ORDER BY Id LIMIT 1000"),
        {}, QStringLiteral("SELECT * FROM Bookinfo ORDER BY Id LIMIT 1000"));
    const QString barcode = QStringLiteral("B%1").arg(copies / 2, 7, 10, QLatin1Char('0'));
    quick("barcode in the quick search (contains)", {barcode, {}, {}});
    quick("title substring, 2 characters", {QStringLiteral("物理"), {}, {}});
    quick("input code", {QStringLiteral("wlhx"), {}, {}});
    const QString isbn
        = connection->scalar(QStringLiteral("SELECT BookIsbn FROM Bookinfo WHERE Code = ?"), {barcode}).toString();
    quick("ISBN with its spellings", {{}, isbn, {}});
    quick("class", {{}, {}, QStringLiteral("K")});

    const db::Condition prefix = catalog::CopyPickCondition(
        *connection, QStringLiteral("Bookinfo"), catalog::CopyPickMode::ByCode, barcode.left(6));
    const QString picker = QStringLiteral(
        "SELECT a.Id, a.Code, a.Name, a.SortCode, a.BookIsbn, a.IsOut, a.IsLimit, b.ReturnDate FROM Bookinfo a "
        "LEFT JOIN (SELECT Code, ReturnDate FROM Borrowinfo WHERE State = '未还') b ON a.Code = b.Code "
        "WHERE %1 ORDER BY a.Code LIMIT 1000")
                               .arg(prefix.sql);
    {
        data::PagedDataSet set(*connection);
        data::DataSetModel model(&set);
        set.setSql(picker, prefix.binds);
        const double ours = Timed([&] {
            set.open();
            showFirstRows(model);
        });
        const double baseline = Timed([&] { bare.run(picker, prefix.binds, 50); });
        report("copy picker, barcode prefix", ours, baseline, set.recordCount());
    }

    // The full list: every box empty.
    const qint64 emptyKiB = MemoryKiB("VmRSS:");
    data::PagedDataSet full(*connection);
    data::DataSetModel model(&full);
    full.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Id"));
    const double opened = Timed([&] {
        full.open();
        showFirstRows(model);
    });
    const qint64 openKiB = MemoryKiB("VmRSS:");
    const double bareOpened = Timed([&] { bare.run(QStringLiteral("SELECT Id FROM Bookinfo ORDER BY Id"), {}, 0); });
    report("full list: keys + first 50 rows", opened, bareOpened, full.recordCount());
    const double summed = Timed([&] { full.sumMoney(full.requireField(QStringLiteral("BookPrice"))); });
    const double bareSummed
        = Timed([&] { bare.run(QStringLiteral("SELECT COUNT(*), SUM(BookPrice) FROM Bookinfo"), {}, 1); });
    report("full list: count and total", summed, bareSummed, full.recordCount());
    std::printf("resident memory: before the full list %lld KiB, open %+lld KiB, peak %lld KiB\n", emptyKiB,
        openKiB - emptyKiB, MemoryKiB("VmHWM:"));
    return 0;
}
