// The book catalogue's list window (图书编目) on a generated library, run as
// the librarian runs it: the opening list, the quick searches typed into its
// box (a barcode, an input code, a common two-character title term), the
// whole list, a click on every column title, the count and price total in
// its footer, and the memory the whole list holds (in a fresh process). Each
// beside the bare SQLite statement giving what the librarian sees: the first
// 50 rows where the list shows those, the whole result where the footer
// shows a count or a total; the condition is the window's own.
//   catalogue_bench [copies]   (readers: a tenth, loans: twice the copies)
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
// Runs of a quick step, whose median is its figure.
constexpr int kRuns = 5;

// The book list with its footer's refresh in reach of the benchmark.
class BookList : public TFrmBookData {
public:
    using TCatalogueList::RefreshTotals;
};

// Lets the event loop read the rest of the list's keys, as it does after
// the first rows are shown; the footer fills when the read ends.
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

std::unique_ptr<BookList> OpenBookList()
{
    std::unique_ptr<BookList> window(TMDIBaseData::Create<BookList>());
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
    std::unique_ptr<BookList> window = OpenBookList();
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
    Figures figures("图书编目 (the book catalogue list)");
    const QString order = BookKind().catalogueOrder;
    const QString list = QStringLiteral("SELECT * FROM Bookinfo%1 ORDER BY ") + order;
    const QString totals = QStringLiteral("SELECT COUNT(*), SUM(BookPrice) FROM Bookinfo%1");

    // The window opens on its first rows, with their count and total.
    std::unique_ptr<BookList> window;
    double ours = Timed([&] {
        window = OpenBookList();
        if (window)
            ShowFirstRows(window->ADOqData);
    });
    if (!window) {
        figures.fail(QStringLiteral("the book list did not open"));
        return figures.exitCode();
    }
    data::PagedDataSet &set = window->ADOqData;
    db::Condition shown = window->ShownCondition();
    double floor = Timed([&] {
        bare.firstRows(list.arg(WhereOf(shown)), shown.binds);
        bare.run(totals.arg(WhereOf(shown)), shown.binds);
    });
    figures.time("open: first rows, count and total", ours, floor, set.recordCount());
    figures.require(!window->EditQty->text().isEmpty(), QStringLiteral("the footer shows no count"));

    // The quick search as typed into the first box and run by Enter. Its
    // floor is the cheaper of the bare index look-up of the piece that
    // matches and the bare scan of every piece.
    const QString scan
        = QStringLiteral("SELECT * FROM Bookinfo WHERE Code LIKE ?1 OR Name LIKE ?1 OR Scode = ?2 "
                         "COLLATE NOCASE OR Py LIKE ?3 OR Wb LIKE ?3 OR Wbh LIKE ?3 ORDER BY %1 LIMIT 50")
              .arg(order);
    auto quickSearch = [&](const char *what, const QString &text, const QString &indexSql, const QVariantList &binds) {
        window->Editcode->clear();
        Type(window->Editcode, text);
        const double searched = MedianTimed(kRuns, [&] {
            QTest::keyClick(window->Editcode, Qt::Key_Return);
            ShowFirstRows(set);
        });
        const double byIndex = MedianTimed(kRuns, [&] {
            bare.forgetStatements();
            bare.run(indexSql, binds, 50);
        });
        const double byScan = MedianTimed(kRuns, [&] {
            bare.forgetStatements();
            bare.run(scan, {QStringLiteral("%") + text + QStringLiteral("%"), text, text + QStringLiteral("%")}, 50);
        });
        figures.time(what, searched, std::min(byIndex, byScan), set.rowsRead());
    };
    const QString barcode = QStringLiteral("B%1").arg(copies / 2, 7, 10, QLatin1Char('0'));
    quickSearch("quick search: a barcode", barcode,
        QStringLiteral("SELECT * FROM Bookinfo WHERE Code = ? ORDER BY %1").arg(order), {barcode});
    quickSearch("quick search: an input code (wlhx)", QStringLiteral("wlhx"),
        QStringLiteral("SELECT * FROM Bookinfo WHERE Py >= ? AND Py < ? ORDER BY %1 LIMIT 50").arg(order),
        {QStringLiteral("wlhx"), QStringLiteral("wlhy")});
    const db::Condition term = db::TextSearch(connection, QStringLiteral("Bookinfo"), QStringLiteral("Name"))
                                   .contains(QStringLiteral("物理"));
    quickSearch("quick search: a common title term (物理)", QStringLiteral("物理"),
        QStringLiteral("SELECT * FROM Bookinfo WHERE %1 ORDER BY %2 LIMIT 50").arg(term.sql, order), term.binds);

    // The rest of the result, then its footer.
    shown = window->ShownCondition();
    const QString keys = QStringLiteral("SELECT Id FROM Bookinfo%1 ORDER BY ") + order;
    auto readAndTotal = [&](const char *read, const char *total) {
        ours = Timed([&] { FinishReading(set); });
        floor = Timed([&] {
            bare.run(keys.arg(WhereOf(shown)), shown.binds, -1, 0);
            bare.run(totals.arg(WhereOf(shown)), shown.binds);
        });
        figures.time(read, ours, floor, set.recordCount());
        // The footer took its sums when the read ended; they are timed
        // again on a set over the window's statement, every key read, as
        // the footer asks for them.
        data::PagedDataSet again(connection);
        again.setSql(list.arg(WhereOf(shown)), shown.binds);
        again.setUpdateTable(QStringLiteral("Bookinfo"));
        again.open();
        again.recordCount();
        ours = Timed([&] {
            again.recordCount();
            again.sumMoney(again.requireField(QStringLiteral("BookPrice")));
        });
        floor = Timed([&] { bare.run(totals.arg(WhereOf(shown)), shown.binds); });
        figures.time(total, ours, floor, set.recordCount());
        figures.require(window->EditQty->text() == QString::number(set.recordCount()),
            QStringLiteral("the footer's count is not the list's"));
    };
    readAndTotal("  every key read, with the footer", "  count and price total");

    // A click on the title of a search result.
    TZKColumn *title = ColumnByFieldName(*window->DBGrid1, QStringLiteral("Name"));
    figures.require(title != nullptr, QStringLiteral("the list shows no title column"));
    if (title) {
        ours = Timed([&] {
            Q_EMIT window->DBGrid1->TitleClick(title);
            ShowFirstRows(set);
        });
        floor = Timed([&] {
            bare.firstRows(QStringLiteral("SELECT * FROM Bookinfo WHERE %1 ORDER BY Name COLLATE NOCASE, Id LIMIT 50")
                               .arg(shown.sql),
                shown.binds);
        });
        figures.time("  click-sort of the result by title", ours, floor, set.rowsRead());
    }

    // Every box empty: the whole catalogue.
    window->Editcode->clear();
    ours = Timed([&] {
        QTest::keyClick(window->Editcode, Qt::Key_Return);
        ShowFirstRows(set);
    });
    shown = window->ShownCondition();
    figures.require(shown.isEmpty(), QStringLiteral("empty boxes did not list the whole catalogue"));
    floor = Timed([&] { bare.firstRows(list.arg(QString()) + QStringLiteral(" LIMIT 50")); });
    figures.time("whole catalogue: first rows", ours, floor, set.rowsRead());
    readAndTotal("  every key read, with the footer", "  count and price total");

    // A click on each column title: ascending, and on the price a second
    // click for descending, each followed by its floor. Timed over several
    // passes along the titles and the medians compared: a click whose first
    // rows come in a millisecond is mostly noise once. Within a pass the
    // clicks before (and their floors before) leave both the program's and
    // the bare connection's page caches as a librarian's clicks would. The
    // processor's caches are emptied before each click and each floor: the
    // floor, run just after its click, would otherwise find the pages the
    // click read and the engine's code in them. A click after one on
    // another column sorts ascending again.
    struct Click {
        TZKColumn *column;
        QString name;
        Qt::SortOrder direction;
        QString floorSql;
        std::vector<double> ours;
        std::vector<double> floors;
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
            const QString floorSql
                = QStringLiteral("SELECT * FROM Bookinfo ORDER BY %1%2%3, Id%3 LIMIT 50")
                      .arg(name, data::isText(set.fields()[field].type) ? QStringLiteral(" COLLATE NOCASE") : QString(),
                          way);
            clicks.push_back({column, name, direction, floorSql, {}, {}});
        }
    }
    for (int pass = 0; pass < kRuns; ++pass) {
        for (Click &click : clicks) {
            EvictProcessorCaches();
            click.ours.push_back(Timed([&] {
                Q_EMIT window->DBGrid1->TitleClick(click.column);
                ShowFirstRows(set);
            }));
            figures.require(
                set.sortField().compare(click.name, Qt::CaseInsensitive) == 0 && set.sortOrder() == click.direction,
                QStringLiteral("a click on %1 did not sort by it").arg(click.name));
            EvictProcessorCaches();
            click.floors.push_back(Timed([&] {
                bare.forgetStatements();
                bare.firstRows(click.floorSql);
            }));
        }
    }
    for (Click &click : clicks) {
        std::sort(click.ours.begin(), click.ours.end());
        std::sort(click.floors.begin(), click.floors.end());
        // The caption without the sort marker the clicks leave on it.
        const QString caption = QString(click.column->Title.Caption).remove(u'▲').remove(u'▼');
        const QByteArray what = QStringLiteral("click-sort by %1 (%2)%3")
                                    .arg(caption, click.name,
                                        click.direction == Qt::AscendingOrder ? QString() : QStringLiteral(", again"))
                                    .toUtf8();
        figures.time(
            what.constData(), click.ours[click.ours.size() / 2], click.floors[click.floors.size() / 2], set.rowsRead());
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
