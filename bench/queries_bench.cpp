// The loan queries, rankings and statistics by class on a large library:
// each opened as its window opens it (a paged data set and the first rows a
// grid shows, with the footer sum where the window has one), beside the bare
// SQLite statement that gives the same rows.
//   queries_bench [copies]   (loans: twice the copies, readers: a tenth)
#include "LibraryGenerator.h"
#include "Measure.h"
#include "circulation/ClassStatistics.h"
#include "circulation/LoanQueries.h"
#include "circulation/Rankings.h"
#include "dataset/DataSetModel.h"
#include "dataset/PagedDataSet.h"
#include "db/LibraryDatabase.h"
#include "frame/ItemKind.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// The bare engine: one statement stepped to its end.
class Bare {
public:
    explicit Bare(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Bare() { sqlite3_close(m_handle); }
    int rows(const char *sql) const
    {
        int count = 0;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                sqlite3_column_bytes(statement, c);
            ++count;
        }
        sqlite3_finalize(statement);
        return count;
    }

private:
    sqlite3 *m_handle = nullptr;
};

void report(const char *what, double ours, double bare, int rows)
{
    std::printf("%-44s %9.1f ms   bare %9.1f ms   ratio %5.2f   %8d rows\n", what, ours, bare,
        bare > 0 ? ours / bare : 0.0, rows);
}

// Opens the query as a window does and reads what its grid first shows.
double openAsWindow(const db::Connection &connection, const db::Condition &query, int *rows,
    const QString &sumField = {}, const QString &rankField = {})
{
    data::PagedDataSet set(connection);
    data::DataSetModel model(&set);
    if (!rankField.isEmpty())
        set.setRowNumberField(rankField);
    set.setSql(query.sql, query.binds);
    const double ms = Timed([&] {
        set.open();
        for (int row = 0; row < std::min(50, model.rowCount()); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                model.data(model.index(row, column));
        if (!sumField.isEmpty())
            set.sum(set.requireField(sumField));
    });
    *rows = set.recordCount();
    return ms;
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
    auto connection = db::openLibraryDatabase(path);
    // The generated loans are all returned: the last loan of every tenth copy is still out.
    connection->exec(QStringLiteral("UPDATE Borrowinfo SET State = '未还' WHERE Id IN "
                                    "(SELECT MAX(Id) FROM Borrowinfo WHERE Code LIKE '%0' GROUP BY Code)"));
    connection->refreshStatistics();
    std::printf("library: %d copies, %d readers, %d loans (generated in %.1f s)\n", copies, copies / 10, copies * 2,
        generation.nsecsElapsed() / 1e9);
    Bare bare(path);
    const ItemKind &books = BookKind();
    const QDate from(2022, 6, 1);
    const QDate to(2022, 6, 30);
    int rows = 0;

    circulation::LoanSearch month;
    month.from = from;
    month.to = to;
    double ours = openAsWindow(*connection,
        circulation::LoanQuery(
            circulation::QryBorrowForm(books), circulation::LoanCondition(circulation::BorrowCondForm(), month), false),
        &rows);
    double baseline = Timed(
        [&] { bare.rows("SELECT * FROM QryBorrow WHERE BorrowDate >= '2022-06-01' AND BorrowDate <= '2022-06-30'"); });
    report("借书查询, one month", ours, baseline, rows);

    ours = openAsWindow(*connection, circulation::OverdueQuery(books, to, false, {}), &rows);
    baseline = Timed([&] { bare.rows("SELECT * FROM QryBorrow WHERE State = '未还' AND ReturnDate < '2022-06-30'"); });
    report("逾期查询 (今日超期)", ours, baseline, rows);

    const db::Dialect &dialect = connection->dialect();
    ours = openAsWindow(*connection,
        circulation::RankingQuery(circulation::ReaderRankingForm(books), {from, to, 0, 0}, dialect), &rows, {},
        QStringLiteral("OrderId"));
    baseline = Timed([&] {
        bare.rows("SELECT a.Id, a.Code, a.Name, b.BorrowQty, a.BookQty FROM Readerinfo a LEFT JOIN "
                  "(SELECT Rcode, COUNT(*) AS BorrowQty FROM Borrowinfo WHERE State <> '预约' AND BorrowDate >= "
                  "'2022-06-01' AND BorrowDate <= '2022-06-30' GROUP BY Rcode) b ON a.Code = b.Rcode "
                  "ORDER BY b.BorrowQty DESC, a.BookQty DESC");
    });
    report("读者排行榜, one month, limit 0", ours, baseline, rows);

    ours = openAsWindow(*connection,
        circulation::RankingQuery(circulation::ItemRankingForm(books), {from, to, 0, 0}, dialect), &rows, {},
        QStringLiteral("OrderId"));
    baseline = Timed([&] {
        bare.rows("SELECT a.Id, a.Code, a.Name, b.BorrowQty FROM Bookinfo a LEFT JOIN "
                  "(SELECT Code, COUNT(*) AS BorrowQty FROM Borrowinfo WHERE State <> '预约' AND BorrowDate >= "
                  "'2022-06-01' AND BorrowDate <= '2022-06-30' GROUP BY Code) b ON a.Code = b.Code "
                  "ORDER BY b.BorrowQty DESC");
    });
    report("借书排行榜, one month, limit 0", ours, baseline, rows);

    ours = openAsWindow(*connection,
        circulation::RankingQuery(circulation::ItemRankingForm(books), {from, to, 1, 0}, dialect), &rows, {},
        QStringLiteral("OrderId"));
    baseline = Timed([&] {
        bare.rows("SELECT a.Id, a.Code, a.Name, b.BorrowQty FROM Bookinfo a JOIN "
                  "(SELECT Code, COUNT(*) AS BorrowQty FROM Borrowinfo WHERE State <> '预约' AND BorrowDate >= "
                  "'2022-06-01' AND BorrowDate <= '2022-06-30' GROUP BY Code) b ON a.Code = b.Code "
                  "ORDER BY b.BorrowQty DESC");
    });
    report("借书排行榜, one month, limit 1", ours, baseline, rows);

    ours = openAsWindow(*connection,
        circulation::HoldingsByClass(books, circulation::kTopClassKey, circulation::HoldingState::Any), &rows,
        QStringLiteral("BookQty"));
    baseline = Timed([&] {
        bare.rows("SELECT substr(t.sKey, 1, 6), COUNT(*), SUM(b.BookPrice) FROM Bookinfo b JOIN Type t ON t.sKey = "
                  "(SELECT MIN(x.sKey) FROM Type x WHERE x.SortCode = b.SortCode) GROUP BY 1");
    });
    report("馆藏图书分类统计, top level", ours, baseline, rows);

    ours = openAsWindow(*connection,
        circulation::LoansByClass(books, circulation::kTopClassKey, QDate(2022, 1, 1), QDate(2022, 12, 31)), &rows,
        QStringLiteral("BookQty"));
    baseline = Timed([&] {
        bare.rows("SELECT substr(t.sKey, 1, 6), COUNT(*) FROM Borrowinfo l JOIN Bookinfo b ON b.Code = l.Code "
                  "JOIN Type t ON t.sKey = (SELECT MIN(x.sKey) FROM Type x WHERE x.SortCode = b.SortCode) "
                  "WHERE l.State <> '预约' AND l.BorrowDate >= '2022-01-01' AND l.BorrowDate <= '2022-12-31' "
                  "GROUP BY 1");
    });
    report("图书借还分类统计, top level, one year", ours, baseline, rows);
    const double overView = Timed([&] {
        bare.rows("SELECT substr(sKey, 1, 6), SUM(BookQty) FROM QryBorrowSort WHERE BorrowDate >= '2022-01-01' "
                  "AND BorrowDate <= '2022-12-31' GROUP BY 1");
    });
    std::printf(
        "%-44s %9.1f ms   (the grouped view read whole, for comparison)\n", "  the same over QryBorrowSort", overView);
    return 0;
}
