// The loan queries, rankings and statistics by class on a generated
// library: each opened as its window opens it (a paged data set over the
// statement the window's code builds, the first rows a grid shows, then the
// count and the footer sum it shows), beside the bare SQLite statement
// giving the same: the first 50 rows of the same statement, and its plain
// COUNT and SUM without its order where a count or a sum is shown. The loan
// list (借书查询 over every loan) is run through its window: its condition
// dialog, then a click on a copy's column title.
//   queries_bench [copies]   (loans: twice the copies, readers: a tenth)
#include "Arguments.h"
#include "BareSqlite.h"
#include "FirstRows.h"
#include "FrameFixture.h"
#include "Measure.h"
#include "ProgramFolder.h"
#include "ProgramSession.h"
#include "ScriptedPrompter.h"
#include "circulation/ClassStatistics.h"
#include "circulation/LoanCondDialog.h"
#include "circulation/LoanQueries.h"
#include "circulation/LoanQueryWindow.h"
#include "circulation/Rankings.h"
#include "dataset/PagedDataSet.h"
#include "frame/ItemKind.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

const QDate kToday(2024, 3, 15);

// The first rows of the statement as the bare engine gives them: it stops
// at the rows a grid shows, as the program's first read does. Without the
// LIMIT the engine would sort every row of a statement no index orders
// before giving the first.
const int kShownRows = 50;
QString FirstRowsOf(const QString &sql)
{
    return sql + QStringLiteral(" LIMIT %1").arg(kShownRows);
}

// The query opened as its window opens it: first rows, then the count and
// the footer sum it shows; the bare statements beside each. The count and
// sum are timed from the open, as the user waits for them, so their floor
// is the bare first rows and then, unless those were the whole result, the
// plain COUNT and SUM over the statement without its closing ORDER BY,
// which they do not need and which would keep the engine from flattening it.
void Query(Figures &figures, BareSqlite &bare, const db::Connection &connection, const char *what,
    const db::Condition &query, const QString &sumField = {}, const QString &rankField = {},
    const QList<db::Condition> &keyParts = {})
{
    data::PagedDataSet set(connection);
    if (!rankField.isEmpty())
        set.setRowNumberField(rankField);
    set.setSql(query.sql, query.binds);
    set.setOrderedKeyParts(keyParts);
    const double first = Timed([&] {
        set.open();
        ShowFirstRows(set);
    });
    int bareRows = 0;
    const double bareFirst = Timed([&] { bareRows = bare.firstRows(FirstRowsOf(query.sql), query.binds); });
    figures.time(what, first, bareFirst, set.rowsRead());
    int rows = 0;
    const double counted = Timed([&] {
        rows = set.recordCount();
        if (!sumField.isEmpty())
            set.sum(set.requireField(sumField));
    });
    const QString total = sumField.isEmpty() ? QString() : QStringLiteral(", SUM(%1)").arg(sumField);
    const QString totals
        = QStringLiteral("SELECT COUNT(*)%1 FROM (%2)").arg(total, data::PagedDataSet::withoutClosingOrder(query.sql));
    const double whole = bareRows < kShownRows ? 0.0 : Timed([&] { bare.run(totals, query.binds); });
    figures.time("  count and sum", first + counted, bareFirst + whole, rows);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int copies = ParseBenchArguments("copies", 500000).size;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("library"));
    const QString path = LayGeneratedProgramFolder(folder, copies);
    UseProgramFolder(folder);
    TDMData data;
    OpenProgram(data, kToday);
    const db::Connection &connection = data.ADOConnection1();
    BareSqlite bare(path);
    Figures figures("loan queries, rankings, statistics by class");
    const ItemKind &books = BookKind();
    const QDate from(2022, 6, 1);
    const QDate to(2022, 6, 30);

    circulation::LoanSearch month;
    month.from = from;
    month.to = to;
    Query(figures, bare, connection, "借书查询, one month",
        circulation::LoanQuery(circulation::QryBorrowForm(books),
            circulation::LoanCondition(circulation::BorrowCondForm(), month), false));
    Query(figures, bare, connection, "逾期查询 (今日超期)", circulation::OverdueQuery(books, kToday, false, {}));
    const db::Dialect &dialect = connection.dialect();
    // The rankings as their window sets them up.
    auto ranking = [&](const char *what, const circulation::RankingForm &form) {
        const circulation::RankingLimits limits{from, to, 0, 0};
        Query(figures, bare, connection, what, circulation::RankingQuery(form, limits, dialect), {},
            QStringLiteral("OrderId"), circulation::RankingKeyParts(form, limits, dialect));
    };
    ranking("读者排行榜, one month, no limit", circulation::ReaderRankingForm(books));
    ranking("借书排行榜, one month, no limit", circulation::ItemRankingForm(books));
    Query(figures, bare, connection, "馆藏图书分类统计, top level",
        circulation::HoldingsByClass(books, circulation::kTopClassKey, circulation::HoldingState::Any),
        QStringLiteral("BookQty"));
    Query(figures, bare, connection, "图书借还分类统计, top level, one year",
        circulation::LoansByClass(books, circulation::kTopClassKey, QDate(2022, 1, 1), QDate(2022, 12, 31)),
        QStringLiteral("BookQty"));

    // 借书查询 over every loan, through its window: the condition dialog's
    // period typed in and confirmed, then a click on a copy's column title.
    ScriptedPrompter prompter;
    QElapsedTimer confirmed;
    prompter.onNextDialog([&](QDialog &dialog) {
        auto &condition = dynamic_cast<TFrmLoanCond &>(dialog);
        condition.show();
        condition.DateFrom->setDate(QDate(2010, 1, 1));
        condition.DateTo->setDate(kToday);
        confirmed.start();
        QTest::mouseClick(condition.BtConfirm, Qt::LeftButton);
        condition.hide();
        return condition.result();
    });
    auto window = std::make_unique<TFrmQryLoan>(circulation::QryBorrowForm(books));
    data::PagedDataSet &loans = window->ADOQueryBill;
    const bool asked = window->AskCondition();
    ShowFirstRows(loans);
    double ours = confirmed.nsecsElapsed() / 1e6;
    figures.require(asked, QStringLiteral("the loan query's condition was not taken"));
    const db::Condition every
        = circulation::LoanQuery(circulation::QryBorrowForm(books), window->QueryCondition, false);
    figures.time("借书查询, every loan: first rows", ours,
        Timed([&] { bare.firstRows(FirstRowsOf(every.sql), every.binds); }), loans.rowsRead());
    window->show();
    // A click on each column the list shows of the copy; text columns sort
    // without regard to case, as the list does.
    const QStringList copyColumns{QStringLiteral("BName"), QStringLiteral("CodeSet"), QStringLiteral("BookIsbn"),
        QStringLiteral("Publisher"), QStringLiteral("Writer"), QStringLiteral("Sortcode"), QStringLiteral("BookPrice")};
    int sorted = 0;
    TZKDBGridColumns &columns = window->DBGridEh1->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TZKColumn *column = columns.Items(i);
        const int field = loans.fieldIndex(column->FieldName);
        if (!column->Visible || field < 0 || !copyColumns.contains(column->FieldName, Qt::CaseInsensitive))
            continue;
        ++sorted;
        const QString name = loans.fields()[field].name;
        const bool text = data::isText(loans.fields()[field].type);
        ours = Timed([&] {
            Q_EMIT window->DBGridEh1->TitleClick(column);
            ShowFirstRows(loans);
        });
        const double floor = Timed([&] {
            bare.firstRows(QStringLiteral("SELECT * FROM (%1) ORDER BY %2%3, Id LIMIT 50")
                               .arg(every.sql, name, text ? QStringLiteral(" COLLATE NOCASE") : QString()),
                every.binds);
        });
        figures.time(QStringLiteral("  click-sort by the copy's %1: first rows").arg(name).toUtf8().constData(), ours,
            floor, loans.rowsRead());
    }
    figures.require(sorted > 0, QStringLiteral("the loan list shows no column of the copy"));
    const double counted = Timed([&] { loans.recordCount(); });
    const QString count
        = QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(data::PagedDataSet::withoutClosingOrder(every.sql));
    figures.time(
        "  every key read (the count)", counted, Timed([&] { bare.integer(count, every.binds); }), loans.recordCount());
    figures.require(prompter.messages().isEmpty(), QStringLiteral("the loan query showed a message"));
    window.reset();
    DMData = nullptr;
    data.DataModuleDestroy();
    return figures.exitCode();
}
