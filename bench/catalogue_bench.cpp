// The book catalogue's list window (图书编目) on a generated library, run as
// the librarian runs it: the opening list, the quick searches typed into its
// box (a barcode, an input code, a common two-character title term), the
// whole list, a click on every column title, and the memory the whole list
// holds (in a fresh process). Each click, search or opening is timed
// (AfterClick.h) beside the bare SQLite work on the window's own condition:
// its first rows beside the statement's first 50 rows; the longest the
// event loop then stops while the list reads the rest of its keys, against
// its 50 ms bound; the time until every key is read, beside the bare
// statement reading every key of the sorted result; and the time until the
// footer shows its count, beside the bare COUNT and sum of prices the
// footer shows where the step runs them (a sort keeps the count it had):
// the prices summed exactly, in whole ten-thousandths, as the footer sums
// money, not as floating values whose total can be off by a cent.
//   catalogue_bench [copies]   (readers: a tenth, loans: twice the copies)
#include "AfterClick.h"
#include "Arguments.h"
#include "BareSqlite.h"
#include "FirstRows.h"
#include "FrameFixture.h"
#include "Measure.h"
#include "ProgramFolder.h"
#include "ProgramSession.h"
#include "catalog/BookDataWindow.h"
#include "db/TextSearch.h"
#include "frame/ItemKind.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

const QDate kToday(2024, 3, 15);
// Lets the event loop read the rest of the list's keys, as it does after
// the first rows are shown.
void FinishReading(const data::PagedDataSet &set)
{
    while (set.isReading())
        QCoreApplication::processEvents();
}

QString WhereOf(const db::Condition &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
}

// Types the text key by key, as from the keyboard or an input method.
void Type(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

std::unique_ptr<TFrmBookData> OpenBookList()
{
    std::unique_ptr<TFrmBookData> window(TMDIBaseData::Create<TFrmBookData>());
    if (window) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    return window;
}

// In a fresh process: the memory the whole list adds to the open window
// once every key is read, and its rows.
int WholeListMemory(const QString &folder)
{
    UseProgramFolder(folder);
    TDMData data;
    OpenProgram(data, kToday);
    std::unique_ptr<TFrmBookData> window = OpenBookList();
    if (!window)
        return 1;
    // What the whole list adds to the window open on its first rows.
    const qint64 before = MemoryKiB("VmRSS:");
    window->SbtFindClick();
    ShowFirstRows(window->ADOqData);
    FinishReading(window->ADOqData);
    const qint64 held = MemoryKiB("VmRSS:") - before;
    std::printf("%lld %d\n", static_cast<long long>(held), window->ADOqData.recordCount());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchArguments arguments = ParseBenchArguments("copies", 500000, {{QStringLiteral("--memory")}});
    if (arguments.step == QLatin1String("--memory"))
        return WholeListMemory(arguments.values[0]);

    const int copies = arguments.size;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("library"));
    const QString path = LayGeneratedProgramFolder(folder, copies);
    UseProgramFolder(folder);
    TDMData data;
    OpenProgram(data, kToday);
    const db::Connection &connection = data.ADOConnection1();
    BareSqlite bare(path);
    BareReader reader(path);
    Figures figures("图书编目 (the book catalogue list)");
    const QString order = BookKind().catalogueOrder;

    // The bare work beside a click listing the rows of the condition in the
    // order, each statement prepared again as per click and run after the
    // pause a click follows; the medians of runs (the read of every key
    // within its budget). The footer's count and sum show beside the first
    // rows (MedianBareFooter), given as the cheapest bare first rows where
    // a step has several ways to them. A sort runs no count.
    auto bareFloors = [&](int runs, const db::Condition &shown, const QString &orderBy, bool counts = true,
                          std::function<void()> firstRows = {}) {
        const QString where = WhereOf(shown);
        const QString totals
            = QStringLiteral("SELECT COUNT(*), SUM(CAST(ROUND(BookPrice * 10000) AS BIGINT)) FROM Bookinfo%1")
                  .arg(where);
        auto statement = [&](const QString &sql, int limit) {
            return [&, sql, limit] {
                bare.forgetStatements();
                bare.run(sql, shown.binds, limit);
            };
        };
        if (!firstRows)
            firstRows = statement(QStringLiteral("SELECT * FROM Bookinfo%1 ORDER BY %2 LIMIT 50").arg(where, orderBy), 50);
        return ClickFloors{MedianTimed(runs, firstRows, -1, PauseAsBeforeAClick),
            MedianTimed(runs,
                statement(QStringLiteral("SELECT Id FROM Bookinfo%1 ORDER BY %2").arg(where, orderBy), -1),
                kEveryKeyBudgetMs, PauseAsBeforeAClick),
            counts ? MedianBareFooter(reader, bare, firstRows, BareCount(totals, shown.binds)) : -1};
    };
    std::unique_ptr<TFrmBookData> window;
    int shownRows = 0;
    auto footerShown = [&] { return window && !window->EditQty->text().isEmpty(); };
    // The click's figures, the footer's count checked against the bare one.
    auto report = [&](const QString &what, const ClickTimes &ours, const ClickFloors &floors) {
        const db::Condition shown = window->ShownCondition();
        const qint64 count
            = bare.integer(QStringLiteral("SELECT COUNT(*) FROM Bookinfo%1").arg(WhereOf(shown)), shown.binds);
        PrintClick(figures, what, ours, floors, shownRows, count);
        figures.require(ours.footer < 0 || window->EditQty->text() == QString::number(count),
            what + QStringLiteral(": the footer's count is not the list's"));
    };

    auto reading = [&] { return window && window->ADOqData.isReading(); };

    // The window opens on its first rows, with their count and total; it is
    // closed and opened again for each run.
    std::vector<ClickTimes> opened;
    for (int run = 0; run < kClickRuns; ++run) {
        window.reset();
        opened.push_back(TimeClick(
            [&] {
                window = OpenBookList();
                if (window)
                    shownRows = ShowFirstRows(window->ADOqData);
            },
            reading, footerShown));
        if (!window) {
            figures.fail(QStringLiteral("the book list did not open"));
            return figures.exitCode();
        }
    }
    data::PagedDataSet &set = window->ADOqData;
    report(QStringLiteral("open"), MedianClick(opened), bareFloors(kClickRuns, window->ShownCondition(), order));

    // The quick search as typed into the first box and run by Enter. Its
    // first rows' floor is the cheaper of the bare index look-up of the
    // piece that matches and the bare scan of every piece.
    auto enter = [&] {
        QTest::keyClick(window->Editcode, Qt::Key_Return);
        shownRows = ShowFirstRows(set);
    };
    const QString scan
        = QStringLiteral("SELECT * FROM Bookinfo WHERE Code LIKE ?1 OR Name LIKE ?1 OR Scode = ?2 "
                         "COLLATE NOCASE OR Py LIKE ?3 OR Wb LIKE ?3 OR Wbh LIKE ?3 ORDER BY %1 LIMIT 50")
              .arg(order);
    auto quickSearch = [&](const char *what, const QString &text, const QString &indexSql, const QVariantList &binds) {
        window->Editcode->clear();
        Type(window->Editcode, text);
        std::vector<ClickTimes> runs;
        for (int i = 0; i < kClickRuns; ++i)
            runs.push_back(TimeClick(enter, reading, footerShown));
        auto bareRun = [&](const QString &sql, const QVariantList &values) {
            return [&, sql, values] {
                bare.forgetStatements();
                bare.run(sql, values, 50);
            };
        };
        const std::function<void()> byIndex = bareRun(indexSql, binds);
        const std::function<void()> byScan = bareRun(
            scan, {QStringLiteral("%") + text + QStringLiteral("%"), text, text + QStringLiteral("%")});
        const double byIndexMs = MedianTimed(kClickRuns, byIndex, -1, PauseAsBeforeAClick);
        const double byScanMs = MedianTimed(kClickRuns, byScan, -1, PauseAsBeforeAClick);
        const ClickFloors floors = bareFloors(
            kClickRuns, window->ShownCondition(), order, true, byIndexMs <= byScanMs ? byIndex : byScan);
        report(QString::fromUtf8(what), MedianClick(runs), floors);
    };
    // A barcode's piece is the code holding it, whose index is the text
    // index: looked up as the program looks it up, without the pairs that
    // every generated barcode holds at its start. The seek of the one equal
    // barcode is printed under the search's lines as a figure alone: it
    // answers "equal", which the box does not ask.
    auto generated = [](int copy) { return QStringLiteral("B%1").arg(copy, 7, 10, QLatin1Char('0')); };
    const QString barcode = generated(copies / 2);
    const QString firstCode = generated(0);
    const QString lastCode = generated(copies - 1);
    qsizetype shared = 0;
    while (shared < firstCode.size() && firstCode[shared] == lastCode[shared])
        ++shared;
    db::TextSearch codes(connection, QStringLiteral("Bookinfo"), QStringLiteral("Code"));
    codes.setSharedStart(firstCode.left(shared));
    const db::Condition holding = codes.contains(barcode);
    quickSearch("quick search: a barcode", barcode,
        QStringLiteral("SELECT * FROM Bookinfo WHERE %1 ORDER BY %2 LIMIT 50").arg(holding.sql, order), holding.binds);
    const double seek = MedianTimed(
        kClickRuns,
        [&] {
            bare.forgetStatements();
            bare.run(QStringLiteral("SELECT * FROM Bookinfo WHERE Code = ? ORDER BY %1").arg(order), {barcode}, 50);
        },
        -1, PauseAsBeforeAClick);
    figures.figure("  the seek of the equal barcode alone (Code = ?)", seek, 1);
    quickSearch("quick search: an input code (wlhx)", QStringLiteral("wlhx"),
        QStringLiteral("SELECT * FROM Bookinfo WHERE Py >= ? AND Py < ? ORDER BY %1 LIMIT 50").arg(order),
        {QStringLiteral("wlhx"), QStringLiteral("wlhy")});
    const db::Condition term = db::TextSearch(connection, QStringLiteral("Bookinfo"), QStringLiteral("Name"))
                                   .contains(QStringLiteral("物理"));
    quickSearch("quick search: a common title term (物理)", QStringLiteral("物理"),
        QStringLiteral("SELECT * FROM Bookinfo WHERE %1 ORDER BY %2 LIMIT 50").arg(term.sql, order), term.binds);

    // A click on the title of that search's result; before each run after
    // the first a click on the code's title, so that each sorts ascending.
    TZKColumn *title = ColumnByFieldName(*window->DBGrid1, QStringLiteral("Name"));
    TZKColumn *code = ColumnByFieldName(*window->DBGrid1, QStringLiteral("Code"));
    figures.require(title && code, QStringLiteral("the list shows no title or no code column"));
    if (title && code) {
        std::vector<ClickTimes> runs;
        for (int run = 0; run < kClickRuns; ++run) {
            if (run > 0) {
                Q_EMIT window->DBGrid1->TitleClick(code);
                FinishReading(set);
            }
            runs.push_back(TimeClick(
                [&] {
                    Q_EMIT window->DBGrid1->TitleClick(title);
                    shownRows = ShowFirstRows(set);
                },
                reading, footerShown));
            figures.require(set.sortField().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0
                    && set.sortOrder() == Qt::AscendingOrder,
                QStringLiteral("a click on the title did not sort by it"));
        }
        report(QStringLiteral("  click-sort of the result by title"), MedianClick(runs),
            bareFloors(kClickRuns, window->ShownCondition(), QStringLiteral("Name COLLATE NOCASE, Id"), false));
    }

    // Every box empty: the whole catalogue.
    window->Editcode->clear();
    std::vector<ClickTimes> runs;
    for (int run = 0; run < kClickRuns; ++run)
        runs.push_back(TimeClick(enter, reading, footerShown));
    figures.require(window->ShownCondition().isEmpty(), QStringLiteral("empty boxes did not list the whole catalogue"));
    report(QStringLiteral("whole catalogue"), MedianClick(runs), bareFloors(kClickRuns, {}, order));

    // A click on each column title: ascending, and on the price a second
    // click for descending, each followed by its bare work. Timed over
    // several passes along the titles and the medians compared: a click
    // whose first rows come in a millisecond is mostly noise once. Within a
    // pass the clicks before (and their bare work before) leave both the
    // program's and the bare connection's page caches as a librarian's
    // clicks would. The processor's caches are emptied before each click
    // and its bare work: the bare statements, run just after the click,
    // would otherwise find the pages the click read and the engine's code
    // in them. A click after one on another column sorts ascending again.
    struct Click {
        TZKColumn *column;
        QString name;
        Qt::SortOrder direction;
        QString orderBy;
        std::vector<ClickTimes> ours;
        std::vector<ClickFloors> floors;
    };
    std::vector<Click> clicks;
    TZKDBGridColumns &columns = window->DBGrid1->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TZKColumn *column = columns.Items(i);
        const int field = set.fieldIndex(column->FieldName);
        if (!column->Visible || field < 0)
            continue;
        const QString name = set.fields()[field].name;
        for (const Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            if (direction == Qt::DescendingOrder && name.compare(QLatin1String("BookPrice"), Qt::CaseInsensitive) != 0)
                continue;
            const QString way = direction == Qt::AscendingOrder ? QString() : QStringLiteral(" DESC");
            const QString orderBy
                = QStringLiteral("%1%2%3, Id%3")
                      .arg(name, data::isText(set.fields()[field].type) ? QStringLiteral(" COLLATE NOCASE") : QString(),
                          way);
            clicks.push_back({column, name, direction, orderBy, {}, {}});
        }
    }
    for (int pass = 0; pass < kClickRuns; ++pass) {
        for (Click &click : clicks) {
            EvictProcessorCaches();
            PauseAsBeforeAClick();
            click.ours.push_back(TimeClick(
                [&] {
                    Q_EMIT window->DBGrid1->TitleClick(click.column);
                    shownRows = ShowFirstRows(set);
                },
                reading, footerShown));
            figures.require(
                set.sortField().compare(click.name, Qt::CaseInsensitive) == 0 && set.sortOrder() == click.direction,
                QStringLiteral("a click on %1 did not sort by it").arg(click.name));
            EvictProcessorCaches();
            click.floors.push_back(bareFloors(1, {}, click.orderBy, false));
        }
    }
    for (const Click &click : clicks) {
        // The caption without the sort marker the clicks leave on it.
        const QString caption = QString(click.column->Title.Caption).remove(u'▲').remove(u'▼');
        report(QStringLiteral("click-sort by %1 (%2)%3")
                   .arg(caption, click.name,
                       click.direction == Qt::AscendingOrder ? QString() : QStringLiteral(", again")),
            MedianClick(click.ours), MedianFloors(click.floors));
    }
    window.reset();

    // The memory of the whole list with every key read, in a fresh process;
    // its floor is the keys alone (8 bytes each).
    const QList<double> memory = FreshProcessFigures({QStringLiteral("--memory"), folder});
    figures.require(memory.size() == 2, QStringLiteral("the memory of the whole list was not measured"));
    if (memory.size() == 2)
        figures.memory("whole catalogue held, every key read (added)", qint64(memory[0]), qint64(memory[1] * 8 / 1024),
            qint64(memory[1]));
    DMData = nullptr;
    data.DataModuleDestroy();
    return figures.exitCode();
}
