#include "MemoryDataSet.h"
#include "ScriptedPrompter.h"
#include "zk/controls/ZKIMEPad.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBGridInplaceEdit.h"
#include "zk/data/ZKPopupListbox.h"
#include "zk/data/ZKSetQueryDate.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

using data::FieldType;
using State = data::DataSet::State;

namespace {

enum Column {
    Name,
    Amount,
    Note,
    Done,
    Day,
    Stamp
};

std::unique_ptr<MemoryDataSet> Books()
{
    return std::make_unique<MemoryDataSet>(
        QList<data::Field>{{"Name", FieldType::String, 20, false}, {"Amount", FieldType::Integer, 0, false},
            {"Note", FieldType::String, 20, false}, {"Done", FieldType::Boolean, 0, false},
            {"Day", FieldType::Date, 0, false}, {"Stamp", FieldType::DateTime, 0, false}},
        QList<QVariantList>{{"Alpha", 1, "", false, QDate(2020, 1, 1), QDateTime()},
            {"Beta", 2, "n", true, QDate(), QDateTime()}, {"Gamma", 3, "m", false, QDate(), QDateTime()}});
}

struct EditedGrid {
    explicit EditedGrid(data::DataSet &set)
    {
        window.resize(700, 300);
        grid = new TZKDBGrid(&window);
        grid->setGeometry(0, 0, 700, 300);
        grid->setDataSource(&set);
        grid->RebuildColumnsFromFields();
        window.show();
        window.activateWindow();
        grid->setFocus();
    }
    // Opens the editor on a column of the current record.
    TZKDBGridInplaceEdit *edit(int column)
    {
        grid->setSelectedIndex(column);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<TZKDBGridInplaceEdit *>(grid->InplaceEditor());
        if (editor)
            editor->setFocus();
        return editor;
    }
    QWidget window;
    TZKDBGrid *grid;
};

} // namespace

class TestCellEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enterMovesToNextTabStopColumn()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(Amount)->TabStop = false;
        shown.grid->SetColumnAttributes();

        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Alpha"));
        QTest::keyClicks(editor, "Zeta");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(shown.grid->SelectedIndex(), int(Note));
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Zeta"));
        // The editor is open again in the column reached.
        QVERIFY(shown.grid->EditorMode());
        QCOMPARE(set->recNo(), 0);
    }

    void upAndDownPost_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("endRow");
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
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        set->moveTo(startRow);
        TZKDBGridInplaceEdit *editor = shown.edit(Note);
        QVERIFY(editor);
        QTest::keyClicks(editor, "new");
        QTest::keyClick(editor, Qt::Key(key));
        QCOMPARE(set->state(), State::Browse);
        QCOMPARE(set->valueAt(startRow, Note).toString(), QStringLiteral("new"));
        QCOMPARE(set->recNo(), endRow);
    }

    void keysTheEditorHandsOn()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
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
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QStringList offered;
        shown.grid->setOnCellTextChange([&](const QString &text, TZkIMEPad &) { offered << text; });
        shown.grid->Columns().Items(Name)->IMEControl = true;
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "ab");
        QTest::keyClick(editor, Qt::Key_Space);
        QCOMPARE(offered, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    }

    void thePadsCandidateIsTakenIntoTheCell()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->setOnCellTextChange([](const QString &text, TZkIMEPad &pad) {
            if (text == QLatin1String("zg"))
                pad.Items << QStringLiteral("中国") << QStringLiteral("中国人");
        });
        shown.grid->setOnCellImeCode(
            [](int item, QString &code) { code = item == 1 ? QStringLiteral("中国") : QString(); });
        shown.grid->Columns().Items(Name)->IMEControl = true;
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, "z");
        QVERIFY(!shown.grid->ImePad()->isVisible());
        QTest::keyClicks(editor, "g");
        QVERIFY(shown.grid->ImePad()->isVisible());
        QCOMPARE(shown.grid->ImePad()->Items.size(), 2);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(set->value(set->fieldIndex(shown.grid->Columns().Items(Name)->FieldName)).toString(),
            QStringLiteral("中国"));
        QVERIFY(!shown.grid->ImePad()->isVisible());
    }

    void leavingTheGridKeepsTheTypedText()
    {
        auto set = Books();
        EditedGrid shown(*set);
        auto *other = new QLineEdit(&shown.window);
        other->setGeometry(0, 280, 100, 20);
        other->show();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        QTest::keyClicks(editor, "Zeta");
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(set->state(), State::Edit);
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Zeta"));
        QVERIFY(shown.grid->EditorMode());
    }

    void escapeDropsTheTypedText()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        QTest::keyClicks(editor, "Zeta");
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!shown.grid->EditorMode());
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Alpha"));
        QCOMPARE(set->state(), State::Browse);
    }

    void plusIsNeverTyped()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, "a+b");
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(editor->text(), QStringLiteral("Alphaab"));
    }

    void booleanToggles_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("toggles");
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
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Done);
        QVERIFY(editor);
        QVERIFY(editor->text().isEmpty());
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(set->value(Done).toBool(), toggles);
        QCOMPARE(set->state(), toggles ? State::Edit : State::Browse);
        QVERIFY(editor->text().isEmpty());

        // A click anywhere in the cell turns it over as well.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(set->value(Done).toBool(), !toggles);

        // Leaving the cell keeps the value: the check has no text to write back.
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(set->valueAt(0, Done).toBool(), !toggles);
    }

    void readOnlyBooleanStays()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(Done)->ReadOnly = true;
        shown.grid->setSelectedIndex(Done);
        QVERIFY(!shown.grid->CanEditModify());
    }

    void pickListDropsDownAndSearches()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(Name)->PickList = {"Alpha", "Beta", "Bravo", "Charlie"};
        TZKDBGridInplaceEdit *editor = shown.edit(Name);
        QVERIFY(editor);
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
        QCOMPARE(editor->PickList()->currentRow(), 0);
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(editor->PickList()->currentRow(), 1);

        // Typing looks up the first entry beginning with the letters typed.
        QTest::keyClicks(editor, "br");
        QCOMPARE(editor->PickList()->currentItem()->text(), QStringLiteral("Bravo"));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, "c");
        QCOMPARE(editor->PickList()->currentItem()->text(), QStringLiteral("Charlie"));
        QCOMPARE(editor->text(), QStringLiteral("Alpha"));

        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->ListVisible());
        QCOMPARE(editor->text(), QStringLiteral("Charlie"));
        QCOMPARE(set->value(Name).toString(), QStringLiteral("Charlie"));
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
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TZKDBGridInplaceEdit *editor = shown.edit(Note);
        QVERIFY(editor);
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
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        int clicks = 0;
        shown.grid->setOnEditButtonClick([&clicks] { ++clicks; });
        shown.grid->Columns().Items(Note)->setButtonStyle(TZKColumnButtonStyle::cbsEllipsis);
        TZKDBGridInplaceEdit *editor = shown.edit(Note);
        QVERIFY(editor);
        QCOMPARE(editor->EditStyle(), TEditStyle::esEllipsis);
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(clicks, 1);
        QVERIFY(editor->text().isEmpty());
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
        QCOMPARE(clicks, 2);
    }

    void dateDialogForDateFields_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("written");
        const QDate today = QDate::currentDate();
        QTest::newRow("Date") << int(Day) << QVariant(today);
        QTest::newRow("DateTime at midnight") << int(Stamp) << QVariant(QDateTime(today, QTime(0, 0)));
        QTest::newRow("text: no dialog") << int(Note) << QVariant(QString());
    }
    void dateDialogForDateFields()
    {
        QFETCH(int, column);
        QFETCH(QVariant, written);
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        ScriptedPrompter prompter;
        QString caption;
        QDate shownDate;
        prompter.onNextDialog([&](QDialog &dialog) {
            caption = dialog.windowTitle();
            dialog.show();
            shownDate = dynamic_cast<TFrmSetQueryDate &>(dialog).MonthCalendar()->selectedDate();
            QTest::keyClick(&dialog, Qt::Key_Return);
            return dialog.result();
        });
        TZKDBGridInplaceEdit *editor = shown.edit(column);
        QVERIFY(editor);
        shown.grid->EditButtonClick();
        if (column == Note) {
            QVERIFY(caption.isEmpty());
            QCOMPARE(set->state(), State::Browse);
            return;
        }
        QCOMPARE(caption, QStringLiteral("选择日期"));
        QCOMPARE(shownDate, QDate::currentDate());
        QCOMPARE(set->state(), State::Edit);
        QCOMPARE(set->value(column), written);
        // The open cell shows the day and gives it back when it closes.
        QCOMPARE(editor->text(), shown.grid->GetEditText(shown.grid->currentIndex()));
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(set->valueAt(0, column), written);
    }

    void dateDialogEscapeWritesNothing()
    {
        auto set = Books();
        ScriptedPrompter prompter;
        prompter.onNextDialog([](QDialog &dialog) {
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        QCOMPARE(ShowSetQueryDate(set.get(), Day), int(QDialog::Rejected));
        QCOMPARE(set->state(), State::Browse);
        QCOMPARE(set->value(Day).toDate(), QDate(2020, 1, 1));
    }

    void hotKeyHints()
    {
        auto set = Books();
        EditedGrid shown(*set);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.grid->Columns().Items(Name)->PickList = {"Alpha"};
        shown.grid->Columns().Items(Note)->setButtonStyle(TZKColumnButtonStyle::cbsEllipsis);
        QStringList hints;
        connect(shown.grid, &TZKDBGrid::HotKeyHint, this, [&hints](const QString &hint) { hints << hint; });
        QVERIFY(shown.edit(Name));
        QTRY_VERIFY(hints.contains(QStringLiteral(" [↓键]:弹出下拉框 ")));
        QTest::keyClick(shown.grid->InplaceEditor(), Qt::Key_Escape);
        QVERIFY(shown.edit(Note));
        QTRY_VERIFY(hints.contains(QStringLiteral(" [+键]: 功能相当于点击右边按钮(如弹出对话框选择等)")));
    }
};

QTEST_MAIN(TestCellEditor)
#include "test_celleditor.moc"
