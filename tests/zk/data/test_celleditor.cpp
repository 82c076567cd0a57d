/*
 * Drives the data grid's in-place cell editor through real key and mouse events on a shown window
 * over an in-memory data set of six columns and three records. Each test builds a fresh set with
 * Books(), wraps it in a GridWindow and waits until the window is active. Most then open the
 * editor on one column with shown.edit and check the editor's text, the grid's selected column,
 * and the set's state, record number and stored values. Each data-driven test pairs a _data slot
 * that adds columns and rows with a slot of the same name that fetches them in that order.
 */
#include "GridWindow.h"
#include "MemoryDataSet.h"
#include "ScriptedPrompter.h"
#include "zk/controls/LookupHooks.h"
#include "zk/controls/ZKIMEPad.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBGridInplaceEdit.h"
#include "zk/data/ZKPopupListbox.h"

#include <QLineEdit>
#include <QTest>

using data::FieldType;
using State = data::DataSet::State;

namespace {

// The values follow the field order in Books(), so each serves both as a field index for value and
// valueAt and as a grid column index for SelectedIndex. leftInAnEmptyCellMovesBack relies on
// Amount coming just before Note.
enum Column {
    Name,
    Amount,
    Note,
    Done,
    Day,
    Stamp
};

// Record 0 has an empty Note, a false Done and the only Day date; record 1's Note is "n"; Stamp is
// a null date and time in every record. The tests below rely on these starting values, so changing
// a row changes what they expect.
std::unique_ptr<MemoryDataSet> Books()
{
    return std::make_unique<MemoryDataSet>(
        QList<data::Field>{{"Name", FieldType::String, 20, false}, {"Amount", FieldType::Integer, 0, false},
            {"Note", FieldType::String, 20, false}, {"Done", FieldType::Boolean, 0, false},
            {"Day", FieldType::Date, 0, false}, {"Stamp", FieldType::DateTime, 0, false}},
        QList<QVariantList>{{"Alpha", 1, "", false, QDate(2020, 1, 1), QDateTime()},
            {"Beta", 2, "n", true, QDate(), QDateTime()}, {"Gamma", 3, "m", false, QDate(), QDateTime()}});
}

// The Name column takes input codes: "zg" offers the candidates c1 to cN,
// and a candidate's code is its text.
void OfferCandidates(TZKDBGrid &grid, int count)
{
    // Items are added only when the cell's whole text is "zg". A single "z" adds none, which is
    // why enterKeepsTheTypedCode sees the pad stay hidden until the second key.
    grid.setOnCellTextChange([count](const QString &text, TZkIMEPad &pad) {
        if (text == QLatin1String("zg")) {
            for (int i = 1; i <= count; ++i)
                pad.Items << QStringLiteral("c%1").arg(i);
        }
    });
    // The code for an item is "c" followed by the item number, so item 3 gives "c3", matching the
    // candidate texts added above.
    grid.setOnCellImeCode([](int item, QString &code) { code = QStringLiteral("c%1").arg(item); });
    // Only the Name column is given IMEControl, so the other columns' editors are not tied to
    // these handlers.
    grid.Columns().Items(Name)->IMEControl = true;
}

} // namespace

// QTEST_MAIN runs each private slot as a test case. A slot with a matching _data slot runs once
// per row added there.
class TestCellEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enterMovesToNextTabStopColumn()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        // SetColumnAttributes is called after the TabStop change. Enter from Name then skips
        // Amount and lands on Note.
        shown.grid->Columns().Items(Amount)->TabStop = false;
        shown.grid->SetColumnAttributes();

        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        // The opened text is selected, as keysTheEditorHandsOn checks, so typing "Zeta" replaces
        // it rather than giving "AlphaZeta".
        QCOMPARE(editor->text(), QStringLiteral("Alpha"));
        QTest::keyClicks(editor, "Zeta");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(shown.grid->SelectedIndex(), int(Note));
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Zeta"));
        // The editor is open again in the column reached.
        QVERIFY(shown.grid->EditorMode());
        // Enter moves across columns only, so the record stays at 0.
        QCOMPARE(set->recNo(), 0);
    }

    void upAndDownPost_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("endRow");
        // With three records, Page Down from record 0 ends on record 2, the last one.
        QTest::newRow("Down") << int(Qt::Key_Down) << 1 << 2;
        QTest::newRow("Up") << int(Qt::Key_Up) << 1 << 0;
        QTest::newRow("PgDn") << int(Qt::Key_PageDown) << 0 << 2;
    }
    void upAndDownPost()
    {
        QFETCH(int, key);
        QFETCH(int, startRow);
        QFETCH(int, endRow);
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        set->moveTo(startRow);
        TZKDBGridInplaceEdit *editor = shown.edit(Note);
        QVERIFY(editor);
        QTest::keyClicks(editor, "new");
        QTest::keyClick(editor, Qt::Key(key));
        // Browse shows the typed text was posted, not left pending. valueAt checks the row that
        // was left, not the current one.
        QCOMPARE(set->state(), State::Browse);
        QCOMPARE(set->valueAt(startRow, Note).toString(), QStringLiteral("new"));
        QCOMPARE(set->recNo(), endRow);
    }

    void keysTheEditorHandsOn()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        // dgAllowAdd is needed for the plain Insert below to append a record.
        shown.grid->setOptions(shown.grid->Options() | TZKDBGridOption::dgAllowAdd);

        // F2 keeps the cell open and takes the selection off its text.
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor && editor->hasSelectedText());
        QTest::keyClick(editor, Qt::Key_F2);
        QVERIFY(!editor->hasSelectedText());
        QVERIFY(shown.grid->EditorMode());

        // Tab is the grid's: it moves to the next column.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(shown.grid->SelectedIndex(), int(Amount));

        // A plain Insert is the grid's: a new record.
        editor = shown.edit(Name);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Insert);
        QCOMPARE(set->state(), State::Insert);
        // The count grows from 3 to 4. cancel drops the new record so the steps after it work on
        // the original three.
        QCOMPARE(set->recordCount(), 4);
        set->cancel();

        // Left and Right stay in the cell unless the editor is always shown
        // and the selection reaches that edge of the text.
        set->moveTo(1);
        editor = shown.edit(Note);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Right);
        QCOMPARE(shown.grid->SelectedIndex(), int(Note));
        QTest::keyClick(editor, Qt::Key_Escape);
        shown.grid->setOptions(shown.grid->Options() | TZKDBGridOption::dgAlwaysShowEditor);
        editor = shown.edit(Note);
        QVERIFY(editor);
        editor->setCursorPosition(0);
        QTest::keyClick(editor, Qt::Key_Right);
        QCOMPARE(shown.grid->SelectedIndex(), int(Note));
        editor->setCursorPosition(editor->text().size());
        QTest::keyClick(editor, Qt::Key_Right);
        QCOMPARE(shown.grid->SelectedIndex(), int(Done));
    }

    void anInputCodeColumnOffersItsTextAfterEachKey()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QStringList offered;
        shown.grid->setOnCellTextChange([&](const QString &text, TZkIMEPad &) { offered << text; });
        shown.grid->Columns().Items(Name)->IMEControl = true;
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        // selectAll makes the first key replace "Alpha". The handler then sees exactly "a" and
        // "ab", and the Space key adds no third entry.
        editor->selectAll();
        QTest::keyClicks(editor, "ab");
        QTest::keyClick(editor, Qt::Key_Space);
        QCOMPARE(offered, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    }

    // Enter in the data grid's cell keeps the typed code: only a click on
    // the pad takes a candidate (the vertical grid's Enter takes it too).
    void enterKeepsTheTypedCode()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        OfferCandidates(*shown.grid, 2);
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, "z");
        // After "z" the handler adds no items, so the pad is still hidden.
        QVERIFY(!shown.grid->ImePad()->isVisible());
        QTest::keyClicks(editor, "g");
        QVERIFY(shown.grid->ImePad()->isVisible());
        // Two candidates were offered, and the pad reports ItemIndex 1 once "zg" is complete.
        QCOMPARE(shown.grid->ImePad()->ItemIndex, 1);
        // Enter posts the code "zg" itself, not the highlighted candidate.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(set->value(Name).toString(), QStringLiteral("zg"));
    }

    void thePadsHitRowsAreItsDrawnRows_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("cell");
        // Hit rows start at RowsTop and are kRowHeight tall. y from top to top + kRowHeight - 1
        // takes c1, and the next kRowHeight pixels take c2. Of the twelve candidates only eight
        // rows are drawn, so y 180 takes c8, and points above top or below the eighth row take
        // nothing.
        const int top = TZkIMEPad::RowsTop();
        QTest::newRow("title strip: nothing taken") << 10 << "zg";
        QTest::newRow("just above the first row") << top - 1 << "zg";
        QTest::newRow("top of the first row") << top << "c1";
        QTest::newRow("bottom of the first row") << top + TZkIMEPad::kRowHeight - 1 << "c1";
        QTest::newRow("top of the second row") << top + TZkIMEPad::kRowHeight << "c2";
        QTest::newRow("y 180: the eighth, last shown") << 180 << "c8";
        QTest::newRow("below the last row") << top + 8 * TZkIMEPad::kRowHeight + 1 << "zg";
    }
    void thePadsHitRowsAreItsDrawnRows()
    {
        QFETCH(int, y);
        QFETCH(QString, cell);
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        OfferCandidates(*shown.grid, 12);
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, "zg");
        TZkIMEPad *pad = shown.grid->ImePad();
        QVERIFY(QTest::qWaitForWindowExposed(pad));
        QTest::mouseMove(pad, QPoint(30, y));
        QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(30, y));
        // The pad closes after every click in these rows, including clicks that take nothing.
        // Those leave the typed "zg" in the cell.
        QVERIFY(!pad->isVisible());
        QCOMPARE(editor->text(), cell);
        // Down posts the cell to record 0, so the stored value must equal the text left in the
        // editor.
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(set->valueAt(0, Name).toString(), cell);
    }

    void leavingTheGridKeepsTheTypedText()
    {
        auto set = Books();
        GridWindow shown(*set);
        // The line edit is a child of the grid's window, so focus can leave the grid without
        // leaving the window.
        auto *other = new QLineEdit(&shown.window);
        other->setGeometry(0, 280, 100, 20);
        other->show();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        QTest::keyClicks(editor, "Zeta");
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        // Losing focus writes "Zeta" into the field but does not post it: the set stays in Edit
        // and the editor stays open.
        QCOMPARE(set->state(), State::Edit);
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Zeta"));
        QVERIFY(shown.grid->EditorMode());
    }

    void escapeDropsTheTypedText()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        QTest::keyClicks(editor, "Zeta");
        // Escape closes the editor, drops the typed text and restores "Alpha" without posting.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!shown.grid->EditorMode());
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Alpha"));
        QCOMPARE(set->state(), State::Browse);
    }

    void plusIsNeverTyped()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_End);
        // The "+" in "a+b" is not typed, and neither is keypad "+" below, so only "ab" is added
        // after "Alpha".
        QTest::keyClicks(editor, "a+b");
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(editor->text(), QStringLiteral("Alphaab"));
    }

    void booleanToggles_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("toggles");
        // Space, keypad "+" and Ctrl flip Done from its starting false. The other keys leave it
        // alone and leave the set in Browse.
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << 0 << true;
        QTest::newRow("(") << int(Qt::Key_ParenLeft) << 0 << false;
        QTest::newRow("k") << int(Qt::Key_K) << 0 << false;
        QTest::newRow("x") << int(Qt::Key_X) << 0 << false;
    }
    void booleanToggles()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, toggles);
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Done);
        QVERIFY(editor);
        QVERIFY(editor->text().isEmpty());
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(set->value(Done).toBool(), toggles);
        QCOMPARE(set->state(), toggles ? State::Edit : State::Browse);
        // The check cell's editor shows no text before or after the key.
        QVERIFY(editor->text().isEmpty());

        // A click anywhere in the cell turns it over as well.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, 3));
        // The click flips the value back from whatever the key left. If the key set true, the
        // click gives false; if not, the click gives true.
        QCOMPARE(set->value(Done).toBool(), !toggles);

        // Leaving the cell keeps the value: the check has no text to write back.
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(set->valueAt(0, Done).toBool(), !toggles);
    }

    void readOnlyBooleanStays()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(Done)->ReadOnly = true;
        shown.grid->setSelectedIndex(Done);
        // With Done read-only and selected, CanEditModify reports false.
        QVERIFY(!shown.grid->CanEditModify());
    }

    void pickListDropsDownAndSearches()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(Name)->PickList = {"Alpha", "Beta", "Bravo", "Charlie"};
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        // A non-empty PickList gives the editor the pick-list style.
        QCOMPARE(editor->EditStyle(), TEditStyle::esPickList);

        // "(" and "k" are characters of the cell, not Down and keypad "+".
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, "(k");
        QVERIFY(!editor->ListVisible());
        QCOMPARE(editor->text(), QStringLiteral("Alpha(k"));
        editor->setText(QStringLiteral("Alpha"));

        // Keypad "+" opens the list on the cell's entry; Down moves on.
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(editor->ListVisible());
        // The list opens on row 0 because the cell's text "Alpha" is the first entry.
        QCOMPARE(editor->PickList()->currentRow(), 0);
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(editor->PickList()->currentRow(), 1);

        // Typing looks up the first entry beginning with the letters typed.
        QTest::keyClicks(editor, "br");
        QCOMPARE(editor->PickList()->currentItem()->text(), QStringLiteral("Bravo"));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, "c");
        QCOMPARE(editor->PickList()->currentItem()->text(), QStringLiteral("Charlie"));
        // Searching the list moves only its current row. The cell text stays "Alpha" until Enter
        // takes the entry.
        QCOMPARE(editor->text(), QStringLiteral("Alpha"));

        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->ListVisible());
        QCOMPARE(editor->text(), QStringLiteral("Charlie"));
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Charlie"));
        // Enter on an open list takes the entry and posts it, but stays in Name instead of moving
        // on as in enterMovesToNextTabStopColumn.
        QCOMPARE(shown.grid->SelectedIndex(), int(Name));

        // Down on a closed list opens it (on the last entry it stays there); Esc closes it unchosen.
        QTest::keyClick(editor, Qt::Key_Down);
        QVERIFY(editor->ListVisible());
        QCOMPARE(editor->PickList()->currentItem()->text(), QStringLiteral("Charlie"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->ListVisible());
        QCOMPARE(editor->text(), QStringLiteral("Charlie"));
    }

    void leftInAnEmptyCellMovesBack()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Note);
        QVERIFY(editor);
        // Record 0's Note is empty, so Left moves back to Amount. Record 1's Note "n" is not
        // empty, so Left stays in the cell.
        QVERIFY(editor->text().isEmpty());
        QTest::keyClick(editor, Qt::Key_Left);
        QCOMPARE(shown.grid->SelectedIndex(), int(Amount));

        set->moveTo(1);
        editor = shown.edit(Note);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Left);
        QCOMPARE(shown.grid->SelectedIndex(), int(Note));
    }

    void ellipsisRunsTheEditButton()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        int clicks = 0;
        shown.grid->setOnEditButtonClick([&clicks] { ++clicks; });
        shown.grid->Columns().Items(Note)->setButtonStyle(TZKColumnButtonStyle::cbsEllipsis);
        TZKDBGridInplaceEdit *editor = shown.edit(Note);
        QVERIFY(editor);
        QCOMPARE(editor->EditStyle(), TEditStyle::esEllipsis);
        // Keypad "+" runs the edit-button handler once and types nothing. A click at the centre of
        // ButtonRect runs it again, giving 2.
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(clicks, 1);
        QVERIFY(editor->text().isEmpty());
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
        QCOMPARE(clicks, 2);
    }

    // A date and time opens the date dialog; a Date field, like any other,
    // takes the lookup action.
    void editButtonByFieldType_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("lookups");
        QTest::newRow("Date: the lookup action") << int(Day) << 0 << 1;
        QTest::newRow("DateTime: the date dialog") << int(Stamp) << 1 << 0;
        QTest::newRow("text: the lookup action") << int(Note) << 0 << 1;
    }
    void editButtonByFieldType()
    {
        QFETCH(int, column);
        QFETCH(int, dialogs);
        QFETCH(int, lookups);
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        int dialogsShown = 0;
        int lookupsRun = 0;
        int dialogField = -1;
        // LookupHooks are shared by every test, and these lambdas capture locals by reference.
        // They are reset to empty right after the click, before any QCOMPARE below can end the
        // test early.
        zk::LookupHooks().PickDate = [&](data::DataSet *dataSet, int field) {
            QCOMPARE(dataSet, set.get());
            ++dialogsShown;
            dialogField = field;
        };
        zk::LookupHooks().RunLookupAction = [&](QWidget *control) {
            QCOMPARE(control, shown.grid);
            ++lookupsRun;
        };
        QVERIFY(shown.edit(column));
        shown.grid->EditButtonClick();
        zk::LookupHooks() = {};
        QCOMPARE(dialogsShown, dialogs);
        QCOMPARE(lookupsRun, lookups);
        // dialogField is checked only on the date-and-time row. It must equal the column index,
        // since the Column values are also field indexes.
        if (dialogs)
            QCOMPARE(dialogField, column);
    }

    // Dates as a librarian types them; anything else is refused, in Chinese,
    // and the cell's field keeps its value.
    void typedDates_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        // An invalid QVariant marks a refused row; typedDates then expects the field's old value.
        const QVariant kept;
        QTest::newRow("no leading zeros") << int(Day) << "2024-3-5" << QVariant(QDate(2024, 3, 5));
        QTest::newRow("leading zeros") << int(Day) << "2024-03-05" << QVariant(QDate(2024, 3, 5));
        QTest::newRow("slashes") << int(Day) << "2024/3/15" << QVariant(QDate(2024, 3, 15));
        QTest::newRow("dots") << int(Day) << "2024.12.5" << QVariant(QDate(2024, 12, 5));
        QTest::newRow("day first: refused") << int(Day) << "5/3/2024" << kept;
        QTest::newRow("no such day: refused") << int(Day) << "2024-2-30" << kept;
        QTest::newRow("mixed separators: refused") << int(Day) << "2024-3/5" << kept;
        QTest::newRow("words: refused") << int(Day) << "March" << kept;
        QTest::newRow("date and time") << int(Stamp) << "2024-3-5 8:05"
                                       << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 5)));
        QTest::newRow("date and time with seconds")
            << int(Stamp) << "2024/03/05 18:05:09" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(18, 5, 9)));
        QTest::newRow("a day at midnight")
            << int(Stamp) << "2024.3.5" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QTest::newRow("no such hour: refused") << int(Stamp) << "2024-3-5 25:00" << kept;
    }
    void typedDates()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        auto set = Books();
        // The old value is read before the window opens. For Stamp it is the null date and time
        // from Books().
        const QVariant before = set->valueAt(0, column);
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(column);
        QVERIFY(editor);
        // selectAll makes the typed date replace the cell's text.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        if (!stored.isValid()) {
            QString refusal;
            try {
                // Down writes the cell back. A refused date throws data::DataSetError out of
                // keyClick, and its message must match exactly.
                QTest::keyClick(editor, Qt::Key_Down);
            } catch (const data::DataSetError &error) {
                refusal = QString::fromStdString(error.what());
            }
            QCOMPARE(refusal, QStringLiteral("您输入的日期不合法"));
            QCOMPARE(set->valueAt(0, column), before);
            return;
        }
        QTest::keyClick(editor, Qt::Key_Down);
        // An accepted date is stored as a date for Day and as a date and time for Stamp. A Stamp
        // typed without a time gets midnight.
        QCOMPARE(set->valueAt(0, column), stored);
    }

    void hotKeyHints()
    {
        auto set = Books();
        GridWindow shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(Name)->PickList = {"Alpha"};
        shown.grid->Columns().Items(Note)->setButtonStyle(TZKColumnButtonStyle::cbsEllipsis);
        QStringList hints;
        // Each HotKeyHint emission is kept. QTRY_VERIFY then waits for the hint, so a hint sent
        // later from the event loop is still seen.
        connect(shown.grid, &TZKDBGrid::HotKeyHint, this, [&hints](const QString &hint) { hints << hint; });
        QVERIFY(shown.edit(Name));
        QTRY_VERIFY(hints.contains(QStringLiteral(" [↓键]:弹出下拉框 ")));
        // Escape closes the Name editor before the Note editor is opened.
        QTest::keyClick(shown.grid->InplaceEditor(), Qt::Key_Escape);
        QVERIFY(shown.edit(Note));
        QTRY_VERIFY(hints.contains(QStringLiteral(" [+键]: 功能相当于点击右边按钮(如弹出对话框选择等)")));
    }
};

// QTEST_MAIN creates the application object the shown windows need. The moc include provides the
// Q_OBJECT code for the class defined here.
QTEST_MAIN(TestCellEditor)
#include "test_celleditor.moc"
