// Lookup fields of the in-memory table in both grids: a cell drops down the
// values of the lookup data set and a choice writes the key field; the
// locate box finds a record by the value a lookup column shows.
#include "FormInput.h"
#include "GridWindow.h"
#include "LookupLoans.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKDBVGridInplaceEdit.h"
#include "zk/data/ZKFindEdit.h"
#include "zk/data/ZKPopupListbox.h"

#include <QTest>

using State = data::DataSet::State;

namespace {

// Three readers; the first loan is 李四's.
LookupLoans ThreeReaders()
{
    return LookupLoans({{"R1", "张三"}, {"R2", "李四"}, {"R3", "王五"}}, {{"B1", "R2"}, {"B2", "R1"}});
}

// A vertical grid on the data set, shown and focused.
std::unique_ptr<TZKDBVGrid> ShownVGrid(data::DataSet &set)
{
    auto grid = std::make_unique<TZKDBVGrid>();
    grid->setDataSource(&set);
    grid->resize(300, 200);
    grid->show();
    grid->activateWindow();
    grid->setFocus();
    return grid;
}

// How the user settles on an entry of the open list.
enum class Choice {
    DownAndEnter, // Down opens the list and moves on, Enter takes the entry
    PadPlusEndAndEnter, // keypad "+" opens it, End goes to the last entry
    ArrowAndClick, // a click on the arrow opens it, a click takes an entry
    DownAndEsc, // Esc closes it without taking anything
};

void Choose(TZKFieldInplaceEdit &editor, Choice choice)
{
    switch (choice) {
    case Choice::DownAndEnter:
        QTest::keyClick(&editor, Qt::Key_Down);
        QTest::keyClick(&editor, Qt::Key_Return);
        break;
    case Choice::PadPlusEndAndEnter:
        QTest::keyClick(&editor, Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(editor.ListVisible());
        QTest::keyClick(&editor, Qt::Key_End);
        QTest::keyClick(&editor, Qt::Key_Return);
        break;
    case Choice::ArrowAndClick: {
        QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.ButtonRect().center());
        QVERIFY(editor.ListVisible());
        TPopupListbox *list = editor.PickList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        break;
    }
    case Choice::DownAndEsc:
        QTest::keyClick(&editor, Qt::Key_Down);
        QVERIFY(editor.ListVisible());
        QTest::keyClick(&editor, Qt::Key_Escape);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(data::DataSet::State)

class TestLookupCells : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aChoiceWritesTheKey_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QString>("card");
        QTest::addColumn<State>("state");
        for (const bool vertical : {false, true}) {
            const char *grid = vertical ? "vertical grid" : "data grid";
            QTest::addRow("%s: Down, Enter", grid) << vertical << Choice::DownAndEnter << "R3" << State::Edit;
            QTest::addRow("%s: keypad +, End, Enter", grid)
                << vertical << Choice::PadPlusEndAndEnter << "R3" << State::Edit;
            QTest::addRow("%s: arrow, click", grid) << vertical << Choice::ArrowAndClick << "R3" << State::Edit;
            QTest::addRow("%s: Down, Esc", grid) << vertical << Choice::DownAndEsc << "R2" << State::Browse;
        }
    }
    void aChoiceWritesTheKey()
    {
        QFETCH(bool, vertical);
        QFETCH(Choice, choice);
        QFETCH(QString, card);
        QFETCH(State, state);
        LookupLoans d = ThreeReaders();
        std::unique_ptr<GridWindow> dataGrid;
        std::unique_ptr<TZKDBVGrid> vGrid;
        TZKCustomGrid *grid = nullptr;
        if (vertical) {
            vGrid = ShownVGrid(d.loans);
            grid = vGrid.get();
            QVERIFY(QTest::qWaitForWindowActive(grid));
            vGrid->setSelectedIndex(ReaderName);
        } else {
            dataGrid = std::make_unique<GridWindow>(d.loans);
            grid = dataGrid->grid;
            QVERIFY(QTest::qWaitForWindowActive(&dataGrid->window));
            dataGrid->grid->setSelectedIndex(ReaderName);
        }
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<TZKFieldInplaceEdit *>(grid->InplaceEditor());
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->EditStyle(), TEditStyle::esDataList);
        QCOMPARE(editor->text(), QStringLiteral("李四"));

        // The list holds every reader's name, on the one the cell shows.
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(editor->ListVisible());
        QStringList names;
        for (int row = 0; row < editor->PickList()->count(); ++row)
            names << editor->PickList()->item(row)->text();
        QCOMPARE(names, (QStringList{"张三", "李四", "王五"}));
        QCOMPARE(editor->PickList()->currentRow(), 1);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->ListVisible());

        Choose(*editor, choice);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!editor->ListVisible());
        QCOMPARE(d.loans.state(), state);
        QCOMPARE(d.loans.value(ReaderCard).toString(), card);
        QCOMPARE(editor->text(), d.loans.value(ReaderName).toString());
        // Nothing is typed into the cell, and leaving it writes nothing more.
        QTest::keyClicks(editor, QStringLiteral("x"));
        QCOMPARE(editor->text(), d.loans.value(ReaderName).toString());
        if (d.loans.state() == State::Edit)
            d.loans.post();
        QCOMPARE(d.loans.valueAt(0, ReaderCard).toString(), card);
        QCOMPARE(d.loans.valueAt(0, Barcode).toString(), QStringLiteral("B1"));
        QCOMPARE(d.readers.recordCount(), 3);
    }

    // A cell offers no list where the key may not change: a read-only key
    // field, column, grid or table.
    void noListWhereTheKeyCannotChange_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("read-only key field") << "key";
        QTest::newRow("read-only column") << "column";
        QTest::newRow("read-only grid") << "grid";
        QTest::newRow("read-only table") << "table";
    }
    void noListWhereTheKeyCannotChange()
    {
        QFETCH(QString, what);
        LookupLoans d = ThreeReaders();
        if (what == QLatin1String("key"))
            d.loans.FieldByName(QStringLiteral("ReaderCard")).readOnly = true;
        else if (what == QLatin1String("table"))
            d.loans.SetReadOnly(true);
        GridWindow shown(d.loans);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(ReaderName)->ReadOnly = what == QLatin1String("column");
        shown.grid->setReadOnly(what == QLatin1String("grid"));
        shown.grid->setSelectedIndex(ReaderName);
        QTest::keyClick(shown.grid, Qt::Key_F2);
        auto *editor = qobject_cast<TZKFieldInplaceEdit *>(shown.grid->InplaceEditor());
        if (editor) {
            QVERIFY(editor->EditStyle() != TEditStyle::esDataList);
            QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
            QVERIFY(!editor->ListVisible());
        }
        QCOMPARE(d.loans.value(ReaderCard).toString(), QStringLiteral("R2"));
        QCOMPARE(d.loans.state(), State::Browse);
    }

    // The locate box on a lookup column looks for the name, then for the
    // loan with exactly that reader's card (张三's R1, not the first loan's
    // R10); a name nobody has moves nothing.
    void theLocateBoxFindsByTheShownValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::newRow("start of a name") << "张" << 1;
        QTest::newRow("whole name") << "赵六" << 0;
        QTest::newRow("nobody") << "孙" << 2;
    }
    void theLocateBoxFindsByTheShownValue()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        LookupLoans d({{"R1", "张三"}, {"R10", "赵六"}, {"R2", "李四"}}, {{"B1", "R10"}, {"B2", "R1"}, {"B3", "R2"}});
        GridWindow shown(d.loans);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        d.loans.moveTo(2);
        shown.grid->setSelectedIndex(ReaderName);
        QTest::keyClick(shown.grid, Qt::Key_F, Qt::ControlModifier);
        TFindEdit *box = shown.grid->FindEdit();
        QVERIFY(box && box->isVisible());
        QTRY_VERIFY(box->hasFocus());
        TypeKeys(box, typed);
        QCOMPARE(d.loans.recNo(), row);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(d.loans.recNo(), row);
    }
};

QTEST_MAIN(TestLookupCells)
#include "test_lookupcells.moc"
