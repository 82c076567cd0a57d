// The loan queries, rankings and statistics by class on a generated
// library: each opened as its window opens it (a paged data set over the
// statement the window's code builds, the first rows a grid shows, then the
// event loop run while the rest of the keys are read and the footer fills,
// AfterClick.h), beside the bare SQLite work giving the same: the first 50
// rows of the same statement; the statement reading every key (what the
// list reads after them); and the plain COUNT and SUM without its order
// that the footer shows, beside those first rows (MedianBareFooter). The
// loan list (借书查询 over every loan) is run
// through its window: its condition dialog, then a click on the title of
// every column it shows, whose bare first rows walk the copies or the loans
// in the sort's order where the list does (JoinedSort). A sort keeps the
// count it had: its footer is a figure with nothing beside it.
//   queries_bench [copies]   (loans: twice the copies, readers: a tenth)
#include "AfterClick.h"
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
#include "circulation/LoanLists.h"
#include "circulation/LoanQueries.h"
#include "circulation/LoanQueryWindow.h"
#include "circulation/Rankings.h"
#include "dataset/PagedDataSet.h"
#include "frame/ItemKind.h"
#include "frame/SharedRoutines.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <limits>
#include <optional>

namespace {

const QDate kToday(2024, 3, 15);
// The generated loans are lent from 2015 to early 2023: those lent since
// this date are their last three years, more than a quarter of them.
const QDate kLastYearsFrom(2020, 3, 15);

// The first rows of the statement as the bare engine gives them: it stops
// at the rows a grid shows, as the program's first read does. Without the
// LIMIT the engine would sort every row of a statement no index orders
// before giving the first.
const int kShownRows = 50;
QString FirstRowsOf(const QString &sql)
{
    return sql + QStringLiteral(" LIMIT %1").arg(kShownRows);
}

// The plain COUNT (and SUM) of the statement's rows, without the closing
// ORDER BY they do not need and which would keep the engine from
// flattening it.
QString TotalsOf(const QString &sql, const QString &sumField = {})
{
    const QString sum = sumField.isEmpty() ? QString() : QStringLiteral(", SUM(%1)").arg(sumField);
    return QStringLiteral("SELECT COUNT(*)%1 FROM (%2)").arg(sum, data::PagedDataSet::withoutClosingOrder(sql));
}

// The rows of a list (its statement without its closing order) in the
// order of a click on one of its columns: sorted whole by the engine, or
// walked through the index of the joined table's column, each of its rows
// with the list's rows of its code, as the list walks them (JoinedSort). A
// walk of the index of a loan's date applies the list's condition to the
// walked loans, through that index, where the list's rows are loans of the
// table (inTable). Answers "FROM …" with its binds.
db::Condition RowsInOrder(const db::Condition &unordered, const QString &name, const QString &collation,
    const data::JoinedColumn *walked, const std::optional<db::TableRows> &inTable)
{
    if (!walked)
        return {QStringLiteral("FROM (%1) ORDER BY %2%3, Id").arg(unordered.sql, name, collation), unordered.binds};
    QString table = walked->table;
    QVariantList binds = unordered.binds;
    if (walked->listsOwnRows && walked->followsEntryOrder && inTable && !inTable->where.isEmpty()) {
        table = QStringLiteral("(SELECT * FROM %1 INDEXED BY %2 WHERE %3)")
                    .arg(walked->table, walked->orderIndex, inTable->where.sql);
        binds = inTable->where.binds + binds;
    }
    return {QStringLiteral("FROM %1 s CROSS JOIN (%2) q ON q.%3 = s.%4 ORDER BY s.%5%6, s.Id, q.Id")
                .arg(table, unordered.sql, walked->codeInList(), walked->link, walked->column, collation),
        binds};
}

// The first rows and every key of those rows, as bare statements, with
// their binds.
struct BareRows {
    QString firstRows;
    QString keys;
    QVariantList binds;
};

BareRows BareRowsOf(const db::Condition &rows, bool walked)
{
    return {QStringLiteral("SELECT %1 %2 LIMIT %3").arg(walked ? "q.*" : "*", rows.sql).arg(kShownRows),
        QStringLiteral("SELECT %1 %2").arg(walked ? "q.Id" : "Id", rows.sql), rows.binds};
}

// A click's bare first rows, the statement prepared again per run as the
// program prepares it per click.
std::function<void()> BareFirstRows(BareSqlite &bare, const QString &firstRows, const QVariantList &binds)
{
    return [&bare, firstRows, binds] {
        bare.forgetStatements();
        bare.firstRows(firstRows, binds);
    };
}

// A click's bare read of every key, prepared again per run.
std::function<void()> BareEveryKey(BareSqlite &bare, const QString &keys, const QVariantList &binds)
{
    return [&bare, keys, binds] {
        bare.forgetStatements();
        bare.run(keys, binds, -1, 0);
    };
}

// The bare statements beside a click: its first rows, its every key and,
// where the click runs one, its count beside its first rows (the count on
// the bare reader's connection), each prepared again per run as the
// program prepares them per click.
ClickFloors BareClickFloors(BareSqlite &bare, BareReader &reader, const QString &firstRows, const QString &keys,
    const QVariantList &binds, const std::optional<db::Condition> &count)
{
    const std::function<void()> shown = BareFirstRows(bare, firstRows, binds);
    std::function<double()> footer;
    if (count)
        footer = [&] { return MedianBareFooter(reader, bare, shown, BareCount(count->sql, count->binds)); };
    return MedianBareFloors(shown, BareEveryKey(bare, keys, binds), footer);
}

// The query opened as its window opens it, kClickRuns times, each by a new
// list as by a window opened again. The footer is the count the query
// windows show under their grid (RowCountText), and the sum their grid's
// footer asks for once it is shown. A loan list is counted, as its window
// counts it, in the loan table where its condition allows, and a ranking
// over the rows that give its count more cheaply where its window gives
// them; so is the bare count beside it.
void Query(Figures &figures, BareSqlite &bare, BareReader &reader, const db::Connection &connection, const char *what,
    const db::Condition &query, const QString &sumField = {}, const QString &rankField = {},
    const QList<db::Condition> &keyParts = {}, const std::optional<db::TableRows> &countRows = {},
    const std::optional<db::Condition> &countSource = {})
{
    std::vector<ClickTimes> runs;
    int shown = 0;
    bool paged = false;
    for (int run = 0; run < kClickRuns; ++run) {
        data::PagedDataSet set(connection);
        if (!rankField.isEmpty())
            set.setRowNumberField(rankField);
        set.setSql(query.sql, query.binds);
        set.setOrderedKeyParts(keyParts);
        if (countRows)
            set.setTableRows(*countRows);
        if (countSource)
            set.setCountSource(*countSource);
        if (!sumField.isEmpty())
            set.addTotalField(sumField);
        ClickTimes ours = TimeClick(
            [&] {
                set.open();
                shown = ShowFirstRows(set);
            },
            [&] { return set.isReading(); }, [&] { return !RowCountText(set).isEmpty(); });
        if (!sumField.isEmpty() && ours.footer >= 0)
            ours.footer += Timed([&] { set.sum(set.requireField(sumField)); });
        paged = set.isPaged();
        runs.push_back(ours);
    }
    // A list read whole has no key of its own: its every row is the work.
    const QString keys = paged ? QStringLiteral("SELECT Id FROM (%1)").arg(query.sql) : query.sql;
    const db::Condition counted = countRows ? countRows->select() : countSource.value_or(query);
    const QString totals = TotalsOf(counted.sql, sumField);
    const ClickFloors floors = BareClickFloors(
        bare, reader, FirstRowsOf(query.sql), keys, query.binds, db::Condition{totals, counted.binds});
    PrintClick(figures, QString::fromUtf8(what), MedianClick(runs), floors, shown, bare.integer(totals, counted.binds));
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
    BareReader reader(path);
    Figures figures("loan queries, rankings, statistics by class");
    const ItemKind &books = BookKind();
    const QDate from(2022, 6, 1);
    const QDate to(2022, 6, 30);

    circulation::LoanSearch month;
    month.from = from;
    month.to = to;
    const db::Condition monthLoans = circulation::LoanQuery(
        circulation::QryBorrowForm(books), circulation::LoanCondition(circulation::BorrowCondForm(), month), false);
    Query(figures, bare, reader, connection, "借书查询, one month", monthLoans, {}, {}, {},
        circulation::LoansInTable(books, monthLoans));
    const db::Condition overdue = circulation::OverdueQuery(books, kToday, false, {});
    Query(figures, bare, reader, connection, "逾期查询 (今日超期)", overdue, {}, {}, {},
        circulation::LoansInTable(books, overdue));
    const db::Dialect &dialect = connection.dialect();
    // The rankings as their window sets them up.
    auto ranking = [&](const char *what, const circulation::RankingForm &form) {
        const circulation::RankingLimits limits{from, to, 0, 0};
        Query(figures, bare, reader, connection, what, circulation::RankingQuery(form, limits, dialect), {},
            QStringLiteral("OrderId"), circulation::RankingKeyParts(form, limits, dialect));
    };
    ranking("读者排行榜, one month, no limit", circulation::ReaderRankingForm(books));
    ranking("借书排行榜, one month, no limit", circulation::ItemRankingForm(books));
    Query(figures, bare, reader, connection, "馆藏图书分类统计, top level",
        circulation::HoldingsByClass(books, circulation::kTopClassKey, circulation::HoldingState::Any),
        QStringLiteral("BookQty"));
    Query(figures, bare, reader, connection, "图书借还分类统计, top level, one year",
        circulation::LoansByClass(books, circulation::kTopClassKey, QDate(2022, 1, 1), QDate(2022, 12, 31)),
        QStringLiteral("BookQty"));

    // 借书查询 over every loan, through its window, kClickRuns times: the
    // condition dialog's period typed in and confirmed; then passes of a
    // click on the title of each column it shows, each click after one on
    // another column, so that each sorts ascending. The footer is its count
    // "共 N 条记录".
    ScriptedPrompter prompter;
    QElapsedTimer confirmed;
    QDate periodFrom(2010, 1, 1);
    QDate periodTo = kToday;
    auto confirmPeriod = [&](QDialog &dialog) {
        auto &condition = dynamic_cast<TFrmLoanCond &>(dialog);
        condition.show();
        condition.DateFrom->setDate(periodFrom);
        condition.DateTo->setDate(periodTo);
        confirmed.start();
        QTest::mouseClick(condition.BtConfirm, Qt::LeftButton);
        condition.hide();
        return condition.result();
    };
    auto window = std::make_unique<TFrmQryLoan>(circulation::QryBorrowForm(books));
    data::PagedDataSet &loans = window->ADOQueryBill;
    auto reading = [&] { return loans.isReading(); };
    auto footerShown = [&] { return !window->LbQty->text().isEmpty(); };
    int shown = 0;
    std::vector<ClickTimes> asked;
    for (int run = 0; run < kClickRuns; ++run) {
        prompter.onNextDialog(confirmPeriod);
        bool taken = false;
        asked.push_back(TimeClick(
            [&] {
                taken = window->AskCondition();
                shown = ShowFirstRows(loans);
            },
            reading, footerShown, &confirmed));
        figures.require(taken, QStringLiteral("the loan query's condition was not taken"));
    }
    const db::Condition every
        = circulation::LoanQuery(circulation::QryBorrowForm(books), window->QueryCondition, false);
    const QString unordered = data::PagedDataSet::withoutClosingOrder(every.sql);
    const std::optional<db::TableRows> everyInTable = circulation::LoansInTable(books, every);
    figures.require(
        everyInTable.has_value(), QStringLiteral("the loan list over a period is not counted in its table"));
    const db::Condition counted = everyInTable ? everyInTable->select() : every;
    const QString count = TotalsOf(counted.sql);
    auto bareFloors = [&](const QString &firstRows, const QString &keys, const QVariantList &binds, bool counts) {
        return BareClickFloors(bare, reader, firstRows, keys, binds,
            counts ? std::optional(db::Condition{count, counted.binds}) : std::nullopt);
    };
    const qint64 loanCount = bare.integer(count, counted.binds);
    // The click's figures, the footer's count checked against the bare one.
    auto report = [&](const QString &what, const ClickTimes &times, const ClickFloors &floors) {
        PrintClick(figures, what, times, floors, shown, loanCount);
        figures.require(times.footer < 0 || window->LbQty->text() == QString::number(loanCount),
            what + QStringLiteral(": the footer's count is not the list's"));
    };
    report(QStringLiteral("借书查询, every loan"), MedianClick(asked),
        bareFloors(FirstRowsOf(every.sql), QStringLiteral("SELECT Id FROM (%1)").arg(every.sql), every.binds, true));
    // Shown and painted once, so that the first click's gap is not the window's first paint.
    window->show();
    QCoreApplication::processEvents();

    // A click on each column the list shows; text columns sort without
    // regard to case, as the list does. Where the list walks an index in the
    // sort's order (JoinedSort: the copies or the readers, taking the loans
    // of each; or the loans themselves, each taking its row of the view), so
    // does the bare statement, through the same index; the generated loans
    // all have their copy and reader, so the walk gives every loan. A list
    // of fewer loans than a walk is worth is sorted by the engine.
    const auto walked = loanCount >= data::PagedDataSet::kFewestRowsWalked
        ? circulation::CopyColumnsWalked(books) + circulation::ReaderColumnsWalked(books)
            + circulation::LoanColumnsWalked(books)
        : QList<std::pair<QString, data::JoinedColumn>>{};
    auto walkOf = [&](const QString &name) -> const data::JoinedColumn * {
        for (const auto &[field, joined] : walked) {
            if (field.compare(name, Qt::CaseInsensitive) == 0)
                return &joined;
        }
        return nullptr;
    };
    struct Click {
        TZKColumn *column;
        QString name;
        BareRows bare; // the bare statements of the click's first rows and every key
        std::vector<ClickTimes> ours;
        std::vector<double> bareFirstRows; // each timed just after a click
    };
    std::vector<Click> clicks;
    const QStringList bounded = circulation::LoanQueryBounds(circulation::QryBorrowForm(books));
    TZKDBGridColumns &columns = window->DBGridEh1->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TZKColumn *column = columns.Items(i);
        const int field = loans.fieldIndex(column->FieldName);
        if (!column->Visible || field < 0)
            continue;
        const QString name = loans.fields()[field].name;
        const QString collation
            = data::isText(loans.fields()[field].type) ? QStringLiteral(" COLLATE NOCASE") : QString();
        // The columns the query bounds are left to the engine, as the window leaves them.
        const data::JoinedColumn *walk = bounded.contains(name, Qt::CaseInsensitive) ? nullptr : walkOf(name);
        clicks.push_back({column, name,
            BareRowsOf(RowsInOrder({unordered, every.binds}, name, collation, walk, everyInTable), walk != nullptr),
            {}, {}});
    }
    // Two clicks in a row on one title would sort the other way. The first
    // rows are timed as the catalogue's clicks are: over several passes along
    // the titles, each click and then its bare statement after the
    // processor's caches are emptied, so that the clicks and bare statements
    // of the other columns before them leave both connections' page caches
    // as a librarian's clicks would. Run five times in a row instead, the
    // bare statement found every page of its walk in its connection's cache
    // from the second run on, while each click found those the other
    // columns' walks had left. The read of every key, seconds long, is timed
    // after the passes.
    figures.require(clicks.size() >= 2, QStringLiteral("the loan list shows fewer than two columns"));
    for (int pass = 0; pass < kClickRuns; ++pass) {
        for (Click &click : clicks) {
            EvictProcessorCaches();
            PauseAsBeforeAClick();
            click.ours.push_back(TimeClick(
                [&] {
                    Q_EMIT window->DBGridEh1->TitleClick(click.column);
                    shown = ShowFirstRows(loans);
                },
                reading, footerShown));
            EvictProcessorCaches();
            click.bareFirstRows.push_back(
                MedianTimed(1, BareFirstRows(bare, click.bare.firstRows, click.bare.binds), -1, PauseAsBeforeAClick));
            QList<qint64> listed;
            for (int row = 0; row < shown; ++row)
                listed << loans.recordIdAt(row);
            figures.require(bare.keys(click.bare.firstRows, click.bare.binds, kShownRows) == listed,
                QStringLiteral("the bare first rows by %1 are not the list's").arg(click.name));
        }
    }
    for (const Click &click : clicks) {
        const ClickFloors floors{Median(click.bareFirstRows),
            MedianTimed(kClickRuns, BareEveryKey(bare, click.bare.keys, click.bare.binds), kEveryKeyBudgetMs,
                PauseAsBeforeAClick)};
        report(QStringLiteral("  click-sort by %1").arg(click.name), MedianClick(click.ours), floors);
    }

    // The same window over a period, sorted by the due date, each click
    // after one on the first column. The due date follows the loan date, as
    // the period does: over one month the list is sorted by the engine;
    // over the last years of loans (more than a quarter of them) it walks
    // the due dates' index from the earliest, passing over the loans before
    // the period by that index alone. Beside it, each figure's cheaper bare
    // statement of the two: the engine's sort of the period, and the walk.
    TZKColumn *due = nullptr;
    for (int i = 0; i < columns.Count(); ++i) {
        if (columns.Items(i)->FieldName.compare(QLatin1String("ReturnDate"), Qt::CaseInsensitive) == 0)
            due = columns.Items(i);
    }
    figures.require(due != nullptr, QStringLiteral("the loan list shows no due date"));
    auto sortPeriodByDueDate = [&](const QString &what, const QDate &first, const QDate &last) {
        periodFrom = first;
        periodTo = last;
        prompter.onNextDialog(confirmPeriod);
        figures.require(window->AskCondition(), QStringLiteral("the condition of %1 was not taken").arg(what));
        const db::Condition list
            = circulation::LoanQuery(circulation::QryBorrowForm(books), window->QueryCondition, false);
        const db::Condition listRows{data::PagedDataSet::withoutClosingOrder(list.sql), list.binds};
        const std::optional<db::TableRows> inTable = circulation::LoansInTable(books, list);
        std::vector<BareRows> plans{
            BareRowsOf(RowsInOrder(listRows, QStringLiteral("ReturnDate"), {}, nullptr, inTable), false)};
        if (const data::JoinedColumn *walk = walkOf(QStringLiteral("ReturnDate")))
            plans.push_back(BareRowsOf(RowsInOrder(listRows, QStringLiteral("ReturnDate"), {}, walk, inTable), true));
        // Each plan's first rows, read once: each click's are to be the same.
        std::vector<QList<qint64>> planRows;
        for (const BareRows &plan : plans)
            planRows.push_back(bare.keys(plan.firstRows, plan.binds, kShownRows));
        std::vector<ClickTimes> dueClicks;
        for (int run = 0; due && run < kClickRuns; ++run) {
            Q_EMIT window->DBGridEh1->TitleClick(clicks.front().column);
            while (loans.isReading())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            dueClicks.push_back(TimeClick(
                [&] {
                    Q_EMIT window->DBGridEh1->TitleClick(due);
                    shown = ShowFirstRows(loans);
                },
                reading, footerShown));
            QList<qint64> listed;
            for (int row = 0; row < shown; ++row)
                listed << loans.recordIdAt(row);
            for (const QList<qint64> &rows : planRows) {
                figures.require(rows == listed,
                    QStringLiteral("the bare first rows of %1 by its due date are not the list's").arg(what));
            }
        }
        if (dueClicks.empty())
            return;
        const qint64 count = bare.integer(TotalsOf(list.sql), list.binds);
        ClickFloors floors{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
        for (const BareRows &plan : plans) {
            const ClickFloors planFloors
                = BareClickFloors(bare, reader, plan.firstRows, plan.keys, plan.binds, std::nullopt);
            floors.firstRows = std::min(floors.firstRows, planFloors.firstRows);
            floors.everyKey = std::min(floors.everyKey, planFloors.everyKey);
        }
        PrintClick(figures, QStringLiteral("%1: click-sort by ReturnDate").arg(what), MedianClick(dueClicks), floors,
            shown, count);
    };
    sortPeriodByDueDate(QStringLiteral("借书查询, one month"), from, to);
    sortPeriodByDueDate(QStringLiteral("借书查询, since %1").arg(kLastYearsFrom.toString(Qt::ISODate)),
        kLastYearsFrom, kToday);
    figures.require(prompter.messages().isEmpty(), QStringLiteral("the loan query showed a message"));
    window.reset();
    DMData = nullptr;
    data.DataModuleDestroy();
    return figures.exitCode();
}
