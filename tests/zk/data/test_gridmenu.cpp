/*
 * Drives the data grid's title menu and the dialogs it opens, on small in-memory fruit tables
 * shown in a GridWindow. Tests reach menu entries either by real right clicks and keys or through
 * Entry, which looks an action up by caption. Dialogs opened by an entry run modally, so a test
 * that triggers one first queues a handler on ScriptedPrompter. The handler gets the dialog,
 * inspects or drives it, and returns the result the dialog ends with. The same prompter records
 * any message shown. The locate box is driven through the menu, Ctrl+F and keypad keys, and each
 * test checks where the data set's current record ends up.
 */
#include "GridWindow.h"
#include "MemoryDataSet.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "zk/controls/ZKListBox.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBGridChart.h"
#include "zk/data/ZKDBGridDlg.h"
#include "zk/data/ZKFindEdit.h"

#include <QAbstractButton>
#include <QChart>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPieSeries>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using data::FieldType;

namespace {

// The title menu's entries in order. The empty strings stand where Captions turns a separator into
// empty text, so the whole menu is compared in one step. There are eleven items, the count checked
// for the corner's menu.
const QStringList kMenuCaptions = {"输入及显示控制", "数据转入转出", "数据定位", "全部选定", "清除所选", "", "保存设置",
    "恢复设置", "", "数据输出", "数据图表"};

// Fruit names, amounts and days, one record per name.
std::unique_ptr<MemoryDataSet> Fruit(const QStringList &names)
{
    QList<QVariantList> rows;
    int amount = 0;
    for (const QString &name : names)
        rows << QVariantList{name, ++amount, QDate(2024, 1, amount)};
    return std::make_unique<MemoryDataSet>(
        QList<data::Field>{{"Name", FieldType::String, 20, false}, {"Amount", FieldType::Integer, 0, false},
            {"Day", FieldType::Date, 0, false}},
        rows);
}

// Gives the texts of the menu's actions in order, with an empty string for each separator, so the
// result lines up with kMenuCaptions.
QStringList Captions(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *action : menu.actions())
        captions << (action->isSeparator() ? QString() : action->text());
    return captions;
}

// The entry of a freshly shown title menu; the menu is closed again.
QAction *Entry(TZKDBGrid &grid, const QString &caption)
{
    // The menu is shown and hidden again before its actions are searched, so the lookup sees the
    // entries as ShowTitleMenu sets them up and a triggered entry runs with no popup open.
    grid.ShowTitleMenu(QPoint(0, 0));
    grid.TitleMenu()->hide();
    for (QAction *action : grid.TitleMenu()->actions()) {
        if (action->text() == caption)
            return action;
    }
    // No entry with that caption gives nullptr.
    return nullptr;
}

void RightClick(QWidget *widget, const QPoint &at)
{
    // Sent as a press and a release at the same point with no modifiers.
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
}

// Checks the column dialog's lists as given and presses one of its buttons.
std::function<int(QDialog &)> AnswerColumnDialog(
    QList<bool> shown, QList<bool> tabStops, const char *button, int *mode = nullptr)
{
    // The lists are captured by value, so the handler can run after the call that built it has
    // returned. Boxes are set by index, and rows past the end of a given list keep the state the
    // dialog opened with. The button is found by object name and clicked, and the dialog's result
    // after the click is what the prompter gets back. When mode is given, it receives the dialog's
    // Mode before any box is changed.
    return [=](QDialog &dialog) {
        auto &columns = dynamic_cast<TFrmDBGridDlg &>(dialog);
        if (mode)
            *mode = columns.Mode();
        for (int i = 0; i < shown.size(); ++i)
            columns.LbxColumns()->setChecked(i, shown.at(i));
        for (int i = 0; i < tabStops.size(); ++i)
            columns.LbxTabStop()->setChecked(i, tabStops.at(i));
        dialog.findChild<QAbstractButton *>(QLatin1String(button))->click();
        return dialog.result();
    };
}

// Takes the documents the program hands to the desktop's programs.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Registers this object for file URLs, so QDesktopServices::openUrl on a local file calls open
    // instead of starting an outside program. The destructor removes the handler again.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Every URL passed to open, in the order the calls arrived.
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestGridMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menuOnTitlesOnly()
    {
        auto set = Fruit({"apple", "pear"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));

        // A right click on a data cell, row 0 and column 1, must not open the title menu.
        RightClick(grid.viewport(), grid.visualRect(grid.model()->index(0, 1)).center());
        QVERIFY(!grid.TitleMenu()->isVisible());

        QHeaderView *titles = grid.horizontalHeader();
        // The click lands 5 pixels into the second title, in the header viewport's coordinates.
        RightClick(titles->viewport(), QPoint(titles->sectionViewportPosition(1) + 5, 5));
        QTRY_VERIFY(grid.TitleMenu()->isVisible());
        QCOMPARE(Captions(*grid.TitleMenu()), kMenuCaptions);
        grid.TitleMenu()->hide();

        // The corner above the indicator has the menu too.
        QWidget *corner = grid.findChild<QAbstractButton *>();
        QVERIFY(corner);
        RightClick(corner, QPoint(2, 2));
        QTRY_VERIFY(grid.TitleMenu()->isVisible());
        QCOMPARE(grid.TitleMenu()->actions().size(), 11);
        grid.TitleMenu()->hide();

        // With every column hidden the title row still offers it, so that
        // the columns can be shown again.
        for (int i = 0; i < grid.Columns().Count(); ++i)
            grid.Columns().Items(i)->Visible = false;
        // Changed applies the Visible flags to the grid. The click at (5, 5) then lands on a
        // header with no visible section under it.
        grid.Columns().Changed();
        RightClick(titles->viewport(), QPoint(5, 5));
        QTRY_VERIFY(grid.TitleMenu()->isVisible());
        QCOMPARE(Captions(*grid.TitleMenu()), kMenuCaptions);
        grid.TitleMenu()->hide();
    }

    void entriesForTheOwner()
    {
        auto set = Fruit({"apple", "pear"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        // Counting SaveTitleClick shows that only the save entry emits it: the count stays at 1
        // after the restore and output entries.
        QSignalSpy saved(&grid, &TZKDBGrid::SaveTitleClick);
        ScriptedPrompter prompter;
        QString exportDialog;
        // The output dialog is only recorded by object name and rejected at once.
        prompter.onNextDialog([&](QDialog &dialog) {
            exportDialog = dialog.objectName();
            return int(QDialog::Rejected);
        });

        Entry(grid, "保存设置")->trigger();
        QCOMPARE(saved.size(), 1);
        Entry(grid, "恢复设置")->trigger();
        Entry(grid, "数据输出")->trigger();
        QCOMPARE(exportDialog, QStringLiteral("FrmTranOut"));
        QCOMPARE(saved.size(), 1);
        // None of the three entries shows a message.
        QVERIFY(prompter.messages().isEmpty());
    }

    void selectAllAndClear()
    {
        QStringList names;
        for (int i = 0; i < 50; ++i)
            names << QStringLiteral("n%1").arg(i);
        auto set = Fruit(names);
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        // Record 17 is made current to check that marking and unmarking every row leaves the
        // current record where it was.
        set->moveTo(17);

        Entry(grid, "全部选定")->trigger();
        QCOMPARE(grid.SelectedRows().Count(), 50);
        QCOMPARE(set->recNo(), 17);
        // The first and last rows are checked as well as the count, so marks cover the whole set
        // and not only the visible rows.
        QVERIFY(grid.RowSelected(0) && grid.RowSelected(49));

        Entry(grid, "清除所选")->trigger();
        QCOMPARE(grid.SelectedRows().Count(), 0);
        QCOMPARE(set->recNo(), 17);

        // On a data set with no records, select-all marks nothing.
        auto empty = Fruit({});
        grid.setDataSource(empty.get());
        Entry(grid, "全部选定")->trigger();
        QCOMPARE(grid.SelectedRows().Count(), 0);
    }

    void columnDialogShowsHidesAndSetsTabStops_data()
    {
        QTest::addColumn<QString>("entry");
        // Both entries open the same column dialog. Only its Mode differs, 0 for the first entry
        // and 1 for the second, as checked below.
        QTest::newRow("输入及显示控制") << "输入及显示控制";
        QTest::newRow("数据转入转出") << "数据转入转出";
    }
    void columnDialogShowsHidesAndSetsTabStops()
    {
        QFETCH(QString, entry);
        auto set = Fruit({"apple", "pear"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        ScriptedPrompter prompter;

        // The dialog opens with the shown columns checked and no tab stops.
        bool opened = false;
        // The handler only records whether the dialog opened with all three columns checked in the
        // first list and none checked in the tab-stop list. Then it rejects.
        prompter.onNextDialog([&opened](QDialog &dialog) {
            auto &columns = dynamic_cast<TFrmDBGridDlg &>(dialog);
            opened = dialog.windowTitle() == QStringLiteral("数据编辑框参数设定") && columns.LbxColumns()->count() == 3
                && columns.LbxTabStop()->count() == 3;
            for (int i = 0; i < 3; ++i)
                opened = opened && columns.LbxColumns()->Checked(i) && !columns.LbxTabStop()->Checked(i);
            return int(QDialog::Rejected);
        });
        Entry(grid, entry)->trigger();
        QVERIFY(opened);

        int mode = -1;
        // Column 1 is unchecked and column 0 is the only tab stop. After OK the model has 2
        // columns, and column 0 alone has TabStop set.
        prompter.onNextDialog(AnswerColumnDialog({true, false, true}, {true, false, false}, "BtnOk", &mode));
        Entry(grid, entry)->trigger();
        QCOMPARE(mode, entry == QStringLiteral("输入及显示控制") ? 0 : 1);
        QCOMPARE(grid.Columns().Items(1)->Visible, false);
        QCOMPARE(grid.model()->columnCount(), 2);
        QCOMPARE(grid.Columns().Items(0)->TabStop, true);
        QCOMPARE(grid.Columns().Items(2)->TabStop, false);

        // Cancel changes nothing, whatever was checked.
        prompter.onNextDialog(AnswerColumnDialog({false, true, false}, {false, true, true}, "BtnCancel"));
        Entry(grid, entry)->trigger();
        QCOMPARE(grid.Columns().Items(0)->Visible, true);
        QCOMPARE(grid.Columns().Items(1)->Visible, false);
        QCOMPARE(grid.Columns().Items(2)->TabStop, false);

        // OK with no tab stop checked makes every column a tab stop again.
        prompter.onNextDialog(AnswerColumnDialog({true, true, true}, {false, false, false}, "BtnOk"));
        Entry(grid, entry)->trigger();
        QCOMPARE(grid.model()->columnCount(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(grid.Columns().Items(i)->TabStop);
    }

    void columnDialogMenu()
    {
        auto set = Fruit({"apple"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        grid.Columns().Items(2)->Visible = false;
        // The dialog is built directly in mode 0, not through the menu, so its PMColumn actions
        // can be triggered by index without running it. Column 2 was hidden, so its box starts
        // unchecked.
        TFrmDBGridDlg dialog(grid, 0);
        QCOMPARE(dialog.LbxColumns()->Checked(2), false);
        const QList<QAction *> entries = dialog.PMColumn()->actions();
        QCOMPARE(entries.size(), 4);
        entries.at(3)->trigger(); // 清除所选列表
        for (int i = 0; i < 3; ++i)
            QVERIFY(!dialog.LbxColumns()->Checked(i));
        entries.at(1)->trigger(); // 设为默认值
        for (int i = 0; i < 3; ++i)
            QVERIFY(dialog.LbxColumns()->Checked(i));
        entries.at(3)->trigger();
        // After clearing, select-all checks every box again. Columns 0 and 2 are enough to tell
        // this from the cleared state.
        entries.at(0)->trigger(); // 全部选定
        QVERIFY(dialog.LbxColumns()->Checked(0) && dialog.LbxColumns()->Checked(2));
    }

    // Items 20 pixels high: check boxes apart, grouped captions whole.
    // Opened as a librarian opens it: a right click on a title, then the
    // menu's entry.
    void columnDialogRowsAreTwentyPixelsHigh()
    {
        auto set = Fruit({"apple"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        grid.Columns().Items(0)->Title.Caption = QStringLiteral("图书_借书册数");
        ScriptedPrompter prompter;
        QString caption;
        QList<QRect> entries;
        QString firstEntry;
        // The handler shows the dialog itself so the item rects have real geometry, records them,
        // saves a screenshot, and closes the dialog with Escape, which makes the result Rejected.
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &columns = dynamic_cast<TFrmDBGridDlg &>(dialog);
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return int(QDialog::Rejected);
            caption = dialog.windowTitle();
            for (TZKListBox *list : {columns.LbxColumns(), columns.LbxTabStop()}) {
                for (int i = 0; i < list->count(); ++i)
                    entries << list->visualItemRect(list->item(i));
            }
            firstEntry = columns.LbxColumns()->item(0)->text();
            SaveScreenshot(dialog, QStringLiteral("columndialog"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        QHeaderView *titles = grid.horizontalHeader();
        RightClick(titles->viewport(), QPoint(titles->sectionViewportPosition(1) + 5, 5));
        QTRY_VERIFY(grid.TitleMenu()->isVisible());
        // Down moves to the menu's first entry, the column dialog, and Return triggers it.
        QTest::keyClick(grid.TitleMenu(), Qt::Key_Down);
        QTest::keyClick(grid.TitleMenu(), Qt::Key_Return);
        QCOMPARE(caption, QStringLiteral("数据编辑框参数设定"));
        QCOMPARE(entries.size(), 6);
        // There are six rects, three per list, and each list starts at 0. Entry i sits at 20 * (i
        // % 3), so i = 4 is row 1 of the second list, with its top at 20.
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries.at(i).height(), 20);
            QCOMPARE(entries.at(i).top(), 20 * (i % 3));
        }
        QCOMPARE(firstEntry, QStringLiteral("图书_借书册数"));
    }

    // The keypad's "+" in the locate box marks the grid's current record first.
    void locatePlusMarksTheRecord()
    {
        auto set = Fruit({"apple", "banana", "cherry"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        // Down makes record 1 current before the locate box opens.
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
        TFindEdit *box = grid.FindEdit();
        QVERIFY(box && box->isVisible());
        QTRY_VERIFY(box->hasFocus());
        // Keypad + toggles the current record's mark. The first press marks row 1 and the second
        // press removes the mark, so the count goes from 1 to 0.
        QTest::keyClick(box, Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(grid.RowSelected(1));
        QCOMPARE(grid.SelectedRows().Count(), 1);
        QTest::keyClick(box, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(grid.SelectedRows().Count(), 0);
        QTest::keyClick(box, Qt::Key_Escape);
    }

    void locateMovesToFirstMatchAndEscReturns()
    {
        auto set = Fruit({"apple", "banana", "cherry", "Blueberry"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));

        Entry(grid, "数据定位")->trigger();
        TFindEdit *box = grid.FindEdit();
        QVERIFY(box && box->isVisible());
        QTRY_VERIFY(box->hasFocus());
        // Matching is by the start of the text and ignores case. "b" stops at banana, record 1.
        // "bL" passes banana and finds Blueberry, record 3.
        QTest::keyClicks(box, "b");
        QCOMPARE(set->recNo(), 1);
        QTest::keyClicks(box, "L");
        QCOMPARE(set->recNo(), 3);
        // Up and Down move the grid and leave the text alone.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(set->recNo(), 2);
        QCOMPARE(box->text(), QStringLiteral("bL"));
        // Escape hides the box and returns to the record that was current when it opened, record
        // 0.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCOMPARE(set->recNo(), 0);
        QTRY_VERIFY(grid.hasFocus());

        // Ctrl+F opens it too; Enter keeps the record found.
        QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(box->isVisible());
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, "che");
        // Return hides the box but keeps cherry, record 2, as the current record.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(set->recNo(), 2);
        QCOMPARE(set->value("Name").toString(), QStringLiteral("cherry"));
    }

    // The chart dialog's lists have the column dialog's rows: a grouped
    // caption keeps its "_" inside its row, and check boxes do not touch.
    void chartDialogRowsAreTwentyPixelsHigh()
    {
        auto set = Fruit({"apple"});
        GridWindow shown(*set, QSize(500, 300));
        TZKDBGrid &grid = *shown.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        grid.Columns().Items(1)->Title.Caption = QStringLiteral("图书_未还本数");
        ScriptedPrompter prompter;
        QList<QRect> entries;
        QStringList captions;
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &chart = dynamic_cast<TFrmdbGridChart &>(dialog);
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return int(QDialog::Rejected);
            for (TZKListBox *list : {chart.Lbx1X(), chart.Lbx1Y(), chart.LbxCurr()}) {
                for (int i = 0; i < list->count(); ++i) {
                    entries << list->visualItemRect(list->item(i));
                    captions << list->item(i)->text();
                }
            }
            SaveScreenshot(dialog, QStringLiteral("chartdialog"));
            return int(QDialog::Rejected);
        });
        Entry(grid, "数据图表")->trigger();
        // The X list holds every column. The Y list and the compared list hold only the integer
        // column, shown under its new caption, so Name and Day stay out of both. That makes five
        // items in all, each 20 pixels high.
        QCOMPARE(captions, QStringList({"Name", "图书_未还本数", "Day", "图书_未还本数", "图书_未还本数"}));
        for (const QRect &entry : entries)
            QCOMPARE(entry.height(), 20);
    }

    void chartDialog()
    {
        auto set = Fruit({"apple", "pear", "plum"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        // Record 1 (pear, amount 2) is made current, which the current-row comparison below reads.
        set->moveTo(1);
        ScriptedPrompter prompter;
        QString caption;
        QStringList xCaptions, yCaptions;
        QList<qreal> pieValues, comparedValues;
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &chart = dynamic_cast<TFrmdbGridChart &>(dialog);
            caption = dialog.windowTitle();
            for (int i = 0; i < chart.Lbx1X()->count(); ++i)
                xCaptions << chart.Lbx1X()->item(i)->text();
            for (int i = 0; i < chart.Lbx1Y()->count(); ++i)
                yCaptions << chart.Lbx1Y()->item(i)->text();

            // Each OK pressed before its choice is made shows one message, in the order compared
            // at the end.
            chart.BtnOK1Click(); // no X column chosen
            chart.Lbx1X()->item(0)->setSelected(true);
            chart.BtnOK1Click(); // no Y column checked
            chart.Lbx1Y()->setChecked(0, true);
            chart.CbxGType1()->setCurrentText(QStringLiteral("饼形"));
            chart.BtnOK1Click();
            // A pie series over Amount has one slice per record: 1, 2 and 3.
            if (chart.PageIndex() == 1 && chart.Chart()->series().size() == 1) {
                for (const QPieSlice *slice : static_cast<QPieSeries *>(chart.Chart()->series().first())->slices())
                    pieValues << slice->value();
            }

            chart.BtnOK2Click(); // no compared column selected
            chart.LbxCurr()->setChecked(0, true);
            chart.LbxCurr()->item(0)->setSelected(true);
            // With Amount as the compared field, the last row gives 3, the current row gives 2
            // (pear), and the total gives 1 + 2 + 3 = 6.
            for (const QString &how : {QStringLiteral("最后一行"), QStringLiteral("当前行"), QStringLiteral("合计")}) {
                chart.CbxData()->setCurrentText(how);
                chart.BtnOK2Click();
                const auto *pie = static_cast<QPieSeries *>(chart.Chart()->series().first());
                comparedValues << pie->slices().first()->value();
            }
            return int(QDialog::Rejected);
        });
        Entry(grid, "数据图表")->trigger();
        QCOMPARE(caption, QStringLiteral("图形分析表"));
        QCOMPARE(xCaptions, QStringList({"Name", "Amount", "Day"}));
        QCOMPARE(yCaptions, QStringList({"Amount"}));
        QCOMPARE(prompter.texts(), QStringList({"请设置X坐标字段", "请设置Y坐标字段", "请选择比较字段"}));
        QCOMPARE(pieValues, QList<qreal>({1, 2, 3}));
        QCOMPARE(comparedValues, QList<qreal>({3, 2, 6}));
    }

    void locateOnNumbersAndDates()
    {
        auto set = Fruit({"apple", "banana", "cherry"});
        GridWindow shown(*set, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        TZKDBGrid &grid = *shown.grid;
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        // Column 1 is Amount, so the box keeps only what a number can hold. The "x" is dropped and
        // the "3" stays, which finds the record whose amount is 3, record 2.
        grid.setSelectedIndex(1);
        QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
        TFindEdit *box = grid.FindEdit();
        QTRY_VERIFY(box && box->hasFocus());
        QTest::keyClicks(box, "x3");
        QCOMPARE(box->text(), QStringLiteral("3"));
        QCOMPARE(set->recNo(), 2);
        QTest::keyClick(box, Qt::Key_Return);

        // A date column has nothing to look for.
        grid.setSelectedIndex(2);
        QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!box->isVisible());

        // Nor has an empty grid.
        auto empty = Fruit({});
        GridWindow other(*empty, QSize(500, 300), TZKDBGridOption::dgMultiSelect);
        // On a grid with no records, ShowFindEdit creates no box at all.
        other.grid->ShowFindEdit();
        QVERIFY(!other.grid->FindEdit());
    }
};

QTEST_MAIN(TestGridMenu)
#include "test_gridmenu.moc"
