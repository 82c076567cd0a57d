/*
 * Exercises TZKDBVGrid, a transposed data grid in which each field is a row and the current record
 * fills a single data column, driven against an in-memory data set. ShownGrid binds a counting
 * subclass to the set, then shows and focuses it so that key clicks, mouse clicks and grabs reach
 * a real window. Each test drives keys, mouse, scroll bar, option flags or mode flags, then checks
 * the set's record number, state and count together with the grid's selected row and editor. The
 * last tests cover the candidate pad that pops up under the in-place editor and its placement.
 * Each test declares the set before the grid, so the grid is destroyed first.
 */
#include "MemoryDataSet.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "frame/InputCodes.h"
#include "zk/controls/LookupHooks.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/TextUtils.h"
#include "zk/controls/ZKIMEPad.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKDBVGridInplaceEdit.h"

#include <QDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using data::FieldType;
using Mode = TDBGridModeItem;

namespace {

// Five fields, three records: a name, a price, a Yes/No flag, a read-only
// code and a time stamp.
std::unique_ptr<MemoryDataSet> Items(int records = 3)
{
    // The fourth value marks a field read-only, which is set only for Code.
    const QList<data::Field> fields{
        {QStringLiteral("Name"), FieldType::String, 20, false},
        {QStringLiteral("Price"), FieldType::Float, 0, false},
        {QStringLiteral("Lent"), FieldType::Boolean, 0, false},
        {QStringLiteral("Code"), FieldType::String, 10, true},
        {QStringLiteral("Stamp"), FieldType::DateTime, 0, false},
    };
    QList<QVariantList> rows;
    for (int r = 0; r < records; ++r)
        rows << QVariantList{QStringLiteral("item%1").arg(r), 1.5 + r, r % 2 == 0, QStringLiteral("C%1").arg(r),
            QDateTime(QDate(2024, 1, 1 + r), QTime(8, 0))};
    return std::make_unique<MemoryDataSet>(fields, rows);
}

// A subclass that counts the lookup action, which no field has yet.
class CountingGrid final : public TZKDBVGrid {
public:
    int lookups = 0;

protected:
    // Replaces the grid's lookup action with a counter, so editButton can tell it apart from the
    // date hook.
    void RunLookupAction() override { ++lookups; }
};

std::unique_ptr<CountingGrid> ShownGrid(data::DataSet &set)
{
    auto grid = std::make_unique<CountingGrid>();
    grid->setDataSource(&set);
    grid->resize(300, 220);
    grid->show();
    grid->activateWindow();
    grid->setFocus();
    // Returns null when the window never appears, so each test fails at QVERIFY(grid) instead of
    // sending input to a hidden widget.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        return nullptr;
    return grid;
}

QString Text(const TZKDBVGrid &grid, int row)
{
    // Column 0 is the only model column, and it holds the current record's text for field row row.
    return grid.GetEditText(grid.model()->index(row, 0));
}

} // namespace

class TestVGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldsAreRowsAndTheRecordIsTheColumn()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Five fields give six rows (five plus the indicator row) and two columns (the title
        // column and the record column), but the model has only one column.
        QCOMPARE(grid->Columns().Count(), 5);
        QCOMPARE(grid->RowCount(), 6);
        QCOMPARE(grid->ColCount(), 2);
        QCOMPARE(grid->model()->columnCount(), 1);
        QCOMPARE(grid->Columns().Items(0)->Title.Caption, QStringLiteral("Name"));
        QCOMPARE(Text(*grid, 0), QStringLiteral("item0"));
        QCOMPARE(Text(*grid, 2), QStringLiteral("True"));

        // Right moves to the next record rather than to another column, so the model stays one
        // column wide.
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(set->recNo(), 1);
        QCOMPARE(Text(*grid, 0), QStringLiteral("item1"));
        QCOMPARE(Text(*grid, 2), QStringLiteral("False"));
        QCOMPARE(grid->model()->columnCount(), 1);
        SaveScreenshot(*grid, QStringLiteral("vgrid"));
    }

    void geometry_data()
    {
        QTest::addColumn<bool>("titles");
        QTest::addColumn<bool>("indicator");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("colCount");
        QTest::addColumn<int>("titleWidth");
        // The indicator adds a row and forces the title column to 100, while titles add a column.
        // Without the indicator, the title column takes the 60 set by setTitlesWidth.
        QTest::newRow("titles and indicator") << true << true << 6 << 2 << 100;
        QTest::newRow("titles only: the own width") << true << false << 5 << 2 << 60;
        QTest::newRow("indicator only") << false << true << 6 << 1 << 100;
        QTest::newRow("neither") << false << false << 5 << 1 << 60;
    }
    void geometry()
    {
        QFETCH(bool, titles);
        QFETCH(bool, indicator);
        QFETCH(int, rowCount);
        QFETCH(int, colCount);
        QFETCH(int, titleWidth);
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setTitlesWidth(60);
        TDBVGridOptions options = grid->Options();
        options.setFlag(TDBVGridOption::dgTitles, titles);
        options.setFlag(TDBVGridOption::dgIndicator, indicator);
        grid->setOptions(options);
        grid->LayoutChanged();
        QCOMPARE(grid->RowCount(), rowCount);
        QCOMPARE(grid->ColCount(), colCount);
        // With the indicator every layout sets the title column to 100 pixels.
        QCOMPARE(grid->TitleColumnWidth(), titleWidth);
        QCOMPARE(grid->TitlesWidth(), 60);
        QCOMPARE(grid->verticalHeader()->isVisible(), titles);
        QCOMPARE(grid->horizontalHeader()->isVisible(), indicator);
        // The record column is 120 pixels wide in every layout.
        QCOMPARE(grid->RecordColumnWidth(), 120);

        // The record cell starts right of the title column and below the indicator row.
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        const QPoint topLeft = grid->viewport()->mapTo(grid.get(), cell.topLeft());
        QCOMPARE(topLeft.x(), grid->frameWidth() + (titles ? grid->TitleColumnWidth() : 0));
        QCOMPARE(topLeft.y(), grid->frameWidth() + (indicator ? grid->DefaultRowHeight() : 0));
        QCOMPARE(cell.width(), 120);
        QCOMPARE(cell.height(), grid->DefaultRowHeight());
    }

    void rowHeightFollowsTheFonts()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // The row height is the font height plus 3 plus 1, with 20 as the floor.
        const int plain = QFontMetrics(grid->font()).height() + 3 + 1;
        QCOMPARE(grid->DefaultRowHeight(), std::max(plain, 20));
        // A taller title raises every row.
        QFont big = grid->TitleFont();
        big.setPixelSize(40);
        grid->setTitleFont(big);
        // A 40-pixel title font is well above the floor, so the row becomes its height plus 4.
        QCOMPARE(grid->DefaultRowHeight(), QFontMetrics(big).height() + 4);
        QCOMPARE(grid->horizontalHeader()->height(), grid->DefaultRowHeight());
    }

    void recordMovement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("editorOpen");
        QTest::addColumn<bool>("rowSelect");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("recNo");
        // The standard mode has no dmNext. With the editor open, Right therefore stays on record
        // 1, and the same key with dmNext moves to record 2.
        const int standard = int(Mode::dmDelete) | int(Mode::dmAppend) | int(Mode::dmInsert);
        QTest::newRow("Right, no editor") << standard << false << false << int(Qt::Key_Right) << false << 2;
        QTest::newRow("Right, editor open: stays") << standard << true << false << int(Qt::Key_Right) << false << 1;
        QTest::newRow("Right, editor open, dmNext")
            << int(Mode::dmNext) << true << false << int(Qt::Key_Right) << false << 2;
        QTest::newRow("Left, no editor") << standard << false << false << int(Qt::Key_Left) << false << 0;
        // With no mode, Right and Left keep the record, but PgDn and PgUp still move it. End and
        // Home move to the last or first record only under row select; otherwise End goes to the
        // last field.
        QTest::newRow("Right, no mode") << 0 << false << false << int(Qt::Key_Right) << false << 1;
        QTest::newRow("Left, no mode") << 0 << false << false << int(Qt::Key_Left) << false << 1;
        QTest::newRow("PgDn, no mode") << 0 << false << false << int(Qt::Key_PageDown) << false << 2;
        QTest::newRow("PgUp, no mode") << 0 << false << false << int(Qt::Key_PageUp) << false << 0;
        QTest::newRow("End with row select, no mode") << 0 << false << true << int(Qt::Key_End) << false << 2;
        QTest::newRow("Home with row select, no mode") << 0 << false << true << int(Qt::Key_Home) << false << 0;
        QTest::newRow("Down with row select") << standard << false << true << int(Qt::Key_Down) << false << 2;
        QTest::newRow("End without row select: last field") << 0 << false << false << int(Qt::Key_End) << false << 1;
        QTest::newRow("Ctrl+Right stays") << standard << false << false << int(Qt::Key_Right) << true << 1;
    }
    void recordMovement()
    {
        QFETCH(int, mode);
        QFETCH(bool, editorOpen);
        QFETCH(bool, rowSelect);
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(int, recNo);
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setDBGridMode(TDBGridMode::fromInt(mode));
        if (rowSelect)
            grid->setOptions(grid->Options() | TDBVGridOption::dgRowSelect);
        // Starting on the middle record makes moves in both directions visible.
        set->moveTo(1);
        if (editorOpen) {
            QTest::keyClick(grid.get(), Qt::Key_F2);
            QVERIFY(grid->EditorMode());
        }
        // With the editor open the key reaches the grid as the editor hands it over.
        QTest::keyClick(grid.get(), Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(set->recNo(), recNo);
        // The count stays at 3, so no key appends or deletes.
        QCOMPARE(set->recordCount(), 3);
    }

    void theEditorsTextIsWrittenBeforeMoving()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // dmNext lets Right leave the open editor for the next record. dgAlwaysShowEditor keeps
        // the editor open across the move.
        grid->setDBGridMode(Mode::dmNext);
        grid->setOptions(grid->Options() | TDBVGridOption::dgAlwaysShowEditor);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QVERIFY(grid->EditorMode());
        QTest::keyClicks(grid->focusWidget(), QStringLiteral("pen"));
        // At the end of the text Right leaves the cell for the next record.
        QTest::keyClick(grid->focusWidget(), Qt::Key_Right);
        QCOMPARE(set->recNo(), 1);
        // The typed text lands in record 0 before the move to record 1.
        QCOMPARE(set->valueAt(0, 0).toString(), QStringLiteral("pen"));
        // The open editor shows the record now current.
        QCOMPARE(grid->InplaceEditor()->text(), QStringLiteral("item1"));

        // A refused exit keeps the record and its text.
        grid->setOnColExit([](bool &canExit) { canExit = false; });
        QTest::keyClick(grid->focusWidget(), Qt::Key_Right);
        QCOMPARE(set->recNo(), 1);
    }

    void rightOnTheLastRecordAppends()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // After last() the grid is on record 2. Two Downs select the Lent row, so the test can
        // check that the row survives the append.
        set->last();
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->SelectedIndex(), 2);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        // Right on the last record appends an empty record in Insert state and keeps field row 2
        // selected.
        QCOMPARE(set->recordCount(), 4);
        QCOMPARE(set->state(), data::DataSet::State::Insert);
        QCOMPARE(grid->SelectedIndex(), 2);
        QCOMPARE(Text(*grid, 0), QString());

        // Left drops the insert nobody typed into.
        QTest::keyClick(grid.get(), Qt::Key_Left);
        QCOMPARE(set->recordCount(), 3);
        QCOMPARE(set->state(), data::DataSet::State::Browse);

        // A read-only grid appends nothing.
        set->last();
        // The same Right from the last record is refused once the grid is read-only.
        grid->setReadOnly(true);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(set->recordCount(), 3);
    }

    void fieldMovement()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        QSignalSpy entered(grid.get(), &TZKDBVGrid::ColEnter);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->SelectedIndex(), 1);
        // ColEnter fires once for each field row entered.
        QCOMPARE(entered.count(), 1);
        QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ControlModifier);
        // Ctrl+Down jumps to the last field. A plain Down there stays put, and Home returns to
        // field 0 without changing the record.
        QCOMPARE(grid->SelectedIndex(), 4);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->SelectedIndex(), 4);
        QTest::keyClick(grid.get(), Qt::Key_Home);
        QCOMPARE(grid->SelectedIndex(), 0);
        QCOMPARE(set->recNo(), 0);

        // A refused exit keeps the row.
        grid->setOnColExit([](bool &canExit) { canExit = false; });
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->SelectedIndex(), 0);
    }

    void enterWalksTheEditableRowsAndWrapsToTheNextRecord()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // A column's ReadOnly flag skips the row just as the field's own read-only flag does.
        grid->Columns().Items(1)->ReadOnly = true;
        // Starting on row 0, Return skips Price to reach Lent (2), then skips Code to reach Stamp
        // (4), then wraps to row 0 of record 1.
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QCOMPARE(grid->SelectedIndex(), 2); // Price is read-only here
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QCOMPARE(grid->SelectedIndex(), 4); // Code is a read-only field
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QCOMPARE(set->recNo(), 1);
        QCOMPARE(grid->SelectedIndex(), 0);
        // Shift+Tab goes back across the record boundary to the previous record's last editable
        // row, Stamp.
        QTest::keyClick(grid.get(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(set->recNo(), 0);
        QCOMPARE(grid->SelectedIndex(), 4);
    }

    void typingEditsTheField()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // A letter key on a writable row opens the editor with that letter, so typing "ook"
        // completes "book".
        QTest::keyClick(grid.get(), Qt::Key_B);
        QVERIFY(grid->EditorMode());
        QTest::keyClicks(grid->focusWidget(), QStringLiteral("ook"));
        QCOMPARE(grid->InplaceEditor()->text(), QStringLiteral("book"));
        QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
        // Return writes the field and leaves the record in Edit, without posting it, then moves to
        // row 1.
        QCOMPARE(set->value(0).toString(), QStringLiteral("book"));
        QCOMPARE(set->state(), data::DataSet::State::Edit);
        QCOMPARE(grid->SelectedIndex(), 1);

        // Esc gives the record back as it was.
        QTest::keyClick(grid.get(), Qt::Key_Escape);
        QCOMPARE(set->state(), data::DataSet::State::Browse);
        QCOMPARE(set->value(0).toString(), QStringLiteral("item0"));

        // A read-only row opens no editor.
        grid->setSelectedIndex(3);
        QTest::keyClick(grid.get(), Qt::Key_X);
        QVERIFY(!grid->EditorMode());
    }

    void spaceTurnsAYesNoFieldOver()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Row 2 is Lent, which is true for record 0, so Space turns it false.
        grid->setSelectedIndex(2);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QVERIFY(grid->EditorMode());
        QTest::keyClick(grid->focusWidget(), Qt::Key_Space);
        QCOMPARE(set->value(2).toBool(), false);
        QCOMPARE(set->state(), data::DataSet::State::Edit);
        // Other characters are swallowed; Enter still moves on.
        QTest::keyClick(grid->focusWidget(), Qt::Key_A);
        QCOMPARE(grid->InplaceEditor()->text(), QString());
        QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
        // Return skips Code (row 3) and lands on Stamp.
        QCOMPARE(grid->SelectedIndex(), 4);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("asked");
        const int standard = int(Mode::dmDelete) | int(Mode::dmAppend) | int(Mode::dmInsert);
        // Without dmDelete nothing is deleted and no prompt appears, which is why the expected
        // text is empty.
        QTest::newRow("OK deletes") << standard << true << int(QMessageBox::Ok) << 2 << "Delete record?";
        QTest::newRow("Cancel keeps") << standard << true << int(QMessageBox::Cancel) << 3 << "Delete record?";
        QTest::newRow("no confirmation") << standard << false << 0 << 2 << "";
        QTest::newRow("no dmDelete") << int(Mode::dmAppend) << true << 0 << 3 << "";
    }
    void deleteAsksFirst()
    {
        QFETCH(int, mode);
        QFETCH(bool, confirm);
        QFETCH(int, answer);
        QFETCH(int, records);
        QFETCH(QString, asked);
        ScriptedPrompter prompter;
        // An answer of 0 queues nothing, for rows where no prompt is expected.
        if (answer)
            prompter.answerNext(QMessageBox::StandardButton(answer));
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setDBGridMode(TDBGridMode::fromInt(mode));
        grid->setOptions(grid->Options().setFlag(TDBVGridOption::dgConfirmDelete, confirm));
        // Delete without Ctrl deletes nothing.
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        QCOMPARE(set->recordCount(), 3);
        QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(set->recordCount(), records);
        QCOMPARE(prompter.lastText(), asked);
    }

    void selectedRecordsAreDeletedTogether()
    {
        ScriptedPrompter prompter;
        auto set = Items(4);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setOptions(grid->Options() | TDBVGridOption::dgMultiSelect);
        // Each Shift+Right extends the selection by one record, so records 0 to 2 end up selected.
        QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(grid->SelectedRows().Count(), 3);
        QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(prompter.lastText(), QStringLiteral("Delete all selected records?"));
        // All selected records go with one Ctrl+Delete after one prompt, which leaves only item3.
        QCOMPARE(set->recordCount(), 1);
        QCOMPARE(set->value(0).toString(), QStringLiteral("item3"));
    }

    void insertNeedsDmInsert()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setDBGridMode(Mode::dmAppend);
        // Under dmAppend alone, Insert leaves the set browsing.
        QTest::keyClick(grid.get(), Qt::Key_Insert);
        QCOMPARE(set->state(), data::DataSet::State::Browse);
        grid->setDBGridMode(Mode::dmInsert);
        QTest::keyClick(grid.get(), Qt::Key_Insert);
        QCOMPARE(set->state(), data::DataSet::State::Insert);
        QCOMPARE(set->recordCount(), 4);
    }

    void theScrollBarMovesTheRecords()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // All modes are cleared, so the scroll bar is the only thing that moves records here.
        grid->setDBGridMode({});
        QScrollBar *bar = grid->horizontalScrollBar();
        // The maximum is the last record index: three records give 0..2.
        QCOMPARE(bar->maximum(), 2);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(set->recNo(), 1);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(set->recNo(), 2);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(set->recNo(), 0);
    }

    void editButton_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("lookups");
        // Row 4 is Stamp, a DateTime field, so the date hook fires. A text row runs the lookup
        // action, and a read-only grid does neither.
        QTest::newRow("date-time: the date dialog") << 4 << false << 1 << 0;
        QTest::newRow("text: the lookup action") << 0 << false << 0 << 1;
        QTest::newRow("read-only grid: nothing") << 0 << true << 0 << 0;
    }
    void editButton()
    {
        QFETCH(int, row);
        QFETCH(bool, readOnly);
        QFETCH(int, dialogs);
        QFETCH(int, lookups);
        int shown = 0;
        int dateField = -1;
        zk::LookupHooks().PickDate = [&](data::DataSet *, int field) {
            ++shown;
            dateField = field;
        };
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setReadOnly(readOnly);
        grid->setSelectedIndex(row);
        grid->EditButtonClick();
        // The hooks are reset before any QCOMPARE can return early, so the lambda holding
        // references to these locals does not outlive them.
        zk::LookupHooks() = {};
        QCOMPARE(shown, dialogs);
        if (dialogs)
            QCOMPARE(dateField, set->fieldIndex(QStringLiteral("Stamp")));
        QCOMPARE(grid->lookups, lookups);

        // An own handler is raised even on a read-only grid.
        int clicks = 0;
        grid->setOnEditButtonClick([&] { ++clicks; });
        grid->EditButtonClick();
        QCOMPARE(clicks, 1);
    }

    void ellipsisRowsRunTheEditButtonFromTheKeyboard()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // An ellipsis column gives the in-place editor the esEllipsis style with a visible button.
        grid->Columns().Items(0)->ButtonStyle = TZKColumnButtonStyle::cbsEllipsis;
        int clicks = 0;
        grid->setOnEditButtonClick([&] { ++clicks; });
        QSignalSpy hints(grid.get(), &TZKDBVGrid::HotKeyHint);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        auto *editor = qobject_cast<TDBVGridInplaceEdit *>(grid->InplaceEditor());
        QVERIFY(editor);
        QCOMPARE(editor->EditStyle(), TEditStyle::esEllipsis);
        QVERIFY(!editor->ButtonRect().isEmpty());
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(editor, Qt::Key_Down);
        // Keypad Plus and Down each run the edit button once, and neither changes the editor's
        // text.
        QCOMPARE(clicks, 2);
        QCOMPARE(editor->text(), QStringLiteral("item0"));
        QVERIFY(!hints.isEmpty());
        QVERIFY(hints.last().first().toString().contains(QStringLiteral("[+键]")));
        SaveScreenshot(*grid, QStringLiteral("vgrid-ellipsis"));
    }

    void paintingUsesTheFixedAndCellColours()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setFixedColor(QColor(157, 231, 255));
        grid->setColor(QColor(255, 255, 240));
        // The selection highlight is switched off and focus is removed, so no cell is drawn in
        // selection colours. qWait lets the repaint finish.
        grid->setOptions(grid->Options() & ~TDBVGridOptions(TDBVGridOption::dgAlwaysShowSelection));
        grid->clearFocus();
        QTest::qWait(20);
        const QImage picture = grid->grab().toImage();
        const int frame = grid->frameWidth();
        const int row = grid->DefaultRowHeight();
        // The corner and the indicator row are fixed cells.
        QCOMPARE(picture.pixelColor(frame + 5, frame + 3), QColor(157, 231, 255));
        // frame + 100 is the right edge of the 100-pixel title column, and +115 stays inside the
        // 120-pixel record column.
        QCOMPARE(picture.pixelColor(frame + 100 + 115, frame + 3), QColor(157, 231, 255));
        // A title cell, left of its caption's end.
        QCOMPARE(picture.pixelColor(frame + 95, frame + row + row / 2), QColor(157, 231, 255));
        // The last data cell, right of its text.
        QCOMPARE(picture.pixelColor(frame + 100 + 115, frame + 4 * row + row / 2), QColor(255, 255, 240));
    }

    void theIndicatorShowsTheRecordsState()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        const auto indicatorImage = [&] {
            // The picture sits 2 pixels in from the left of the indicator cell.
            const QImage picture = grid->grab().toImage();
            // The strip starts at the right edge of the title column and spans the indicator row
            // except its last line. Counting dark pixels there compares pictures without a
            // reference image.
            const int x0 = grid->frameWidth() + grid->TitleColumnWidth();
            int dark = 0;
            for (int x = x0; x < x0 + 20; ++x)
                for (int y = grid->frameWidth(); y < grid->frameWidth() + grid->DefaultRowHeight() - 1; ++y)
                    dark += picture.pixelColor(x, y).lightness() < 60 ? 1 : 0;
            return dark;
        };
        const int browse = indicatorImage();
        QVERIFY(browse > 0);
        set->edit();
        // edit() changes the indicator picture, and cancel() restores the browse picture.
        QVERIFY(indicatorImage() != browse);
        set->cancel();
        QCOMPARE(indicatorImage(), browse);
    }

    void rowsFollowTheirCollection()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        QVERIFY(grid->Columns().Items(0)->IsDefault());
        // A default row keeps what was set on it through a new layout.
        TVColumn *first = grid->Columns().Items(0);
        first->Title.Caption = QStringLiteral("名称");
        // Toggling an option lays the grid out again but keeps the same default TVColumn object
        // and the caption set on it.
        grid->setOptions(grid->Options() & ~TDBVGridOptions(TDBVGridOption::dgIndicator));
        QCOMPARE(grid->Columns().Items(0), first);
        QCOMPARE(grid->Columns().Items(0)->Title.Caption, QStringLiteral("名称"));
        grid->setOptions(grid->Options() | TDBVGridOption::dgIndicator);
        // A row of the user's replaces the default ones.
        TVColumn *price = grid->Columns().Add();
        price->FieldName = QStringLiteral("Price");
        price->Title.Caption = QStringLiteral("价格");
        // Adding a user row drops the defaults, leaving one field row plus the indicator row.
        QCOMPARE(grid->Columns().Count(), 1);
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(Text(*grid, 0), QStringLiteral("1.5"));

        TVColumn *name = grid->Columns().Add();
        name->FieldName = QStringLiteral("Name");
        QSignalSpy moved(grid.get(), &TZKDBVGrid::ColumnMoved);
        // Dragging the header section reorders Columns and emits ColumnMoved, so the first row now
        // shows Name.
        grid->verticalHeader()->moveSection(1, 0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(grid->Columns().Items(0)->FieldName, QStringLiteral("Name"));
        QCOMPARE(Text(*grid, 0), QStringLiteral("item0"));

        // Assigning copies what was set on the source, read-only only when set.
        TVColumn copy;
        copy.ReadOnly = true;
        name->Color = Qt::yellow;
        name->IMEControl = true;
        copy.Assign(*name);
        // copy.ReadOnly stays true because the source never set ReadOnly.
        QVERIFY(copy.ReadOnly);
        QCOMPARE(copy.Color, QColor(Qt::yellow));
        QVERIFY(copy.IMEControl);
    }

    void clicksSelectRowsAndOpenTheEditorOnTheCurrentCell()
    {
        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        QSignalSpy clicked(grid.get(), &TZKDBVGrid::CellClick);
        QSignalSpy titles(grid.get(), &TZKDBVGrid::TitleClick);
        const QPoint second = grid->visualRect(grid->model()->index(1, 0)).center();
        // The first click selects row 1 and emits CellClick. A second click on the now-current
        // cell opens the editor.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(grid->SelectedIndex(), 1);
        QVERIFY(!grid->EditorMode());
        QCOMPARE(clicked.count(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second);
        QVERIFY(grid->EditorMode());

        const QRect title(0, grid->verticalHeader()->sectionViewportPosition(3), 90, grid->DefaultRowHeight());
        // dgColumnResize is cleared so that a click in the title area counts as a title click and
        // not as a resize.
        grid->setOptions(grid->Options() & ~TDBVGridOptions(TDBVGridOption::dgColumnResize));
        QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {}, title.center());
        QCOMPARE(grid->SelectedIndex(), 3);
        QCOMPARE(titles.count(), 1);
        // TitleClick carries the TVColumn of the clicked row.
        QCOMPARE(titles.first().first().value<TVColumn *>(), grid->Columns().Items(3));

        QSignalSpy doubled(grid.get(), &TZKDBVGrid::DblClick);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(doubled.count(), 1);
    }

    // The pad offers names whose pinyin initials begin with what was typed,
    // as a handler over the program's own character dictionary would.
    void thePadOffersCandidatesByTheirInputCodes()
    {
        // The dictionary comes from the built program folder. The handler keeps names whose PY
        // code starts with the typed text, ignoring case.
        const auto dictionary
            = InputCodeDictionary::load(ProgramFixture::builtProgramFolder() + QStringLiteral("/Ime.DCT"));
        QVERIFY(!dictionary.isEmpty());
        const QStringList names{QStringLiteral("中国"), QStringLiteral("长江"), QStringLiteral("中间"),
            QStringLiteral("厦门"), QStringLiteral("长城")};

        auto set = Items();
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->Columns().Items(0)->IMEControl = true;
        QStringList offered;
        grid->setOnCellTextChange([&](const QString &text, TZkIMEPad &pad) {
            pad.Caption = QStringLiteral("拼音");
            for (const QString &name : names) {
                if (!text.isEmpty() && dictionary.codesOf(name).PY.startsWith(text, Qt::CaseInsensitive))
                    pad.Items << name;
            }
            offered = pad.Items;
        });
        // Pad items count from 1, hence item - 1.
        grid->setOnCellImeCode([&](int item, QString &code) { code = offered.value(item - 1); });

        QTest::keyClick(grid.get(), Qt::Key_F2);
        QVERIFY(grid->EditorMode());
        grid->InplaceEditor()->clear();
        QTest::keyClicks(grid->focusWidget(), QStringLiteral("c"));
        QCOMPARE(offered, (QStringList{QStringLiteral("长江"), QStringLiteral("长城")}));
        QVERIFY(grid->ImePad()->isVisible());
        // Two candidates fill rows 0 and 1.
        QCOMPARE(grid->ImePad()->LastVisibleRow(), 1);
        // Just below the editor, at its left edge.
        const QPoint under = grid->InplaceEditor()->mapToGlobal(QPoint(0, grid->InplaceEditor()->height()));
        QCOMPARE(grid->ImePad()->pos(), under);
        SaveScreenshot(*grid->ImePad(), QStringLiteral("imepad"));
        QTest::keyClicks(grid->focusWidget(), QStringLiteral("j"));
        QCOMPARE(offered, QStringList{QStringLiteral("长江")});

        // Enter takes the highlighted candidate and moves on.
        QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
        // Return writes the highlighted candidate into the field, hides the pad and moves to row
        // 1.
        QCOMPARE(set->value(0).toString(), QStringLiteral("长江"));
        QCOMPARE(grid->SelectedIndex(), 1);
        QVERIFY(!grid->ImePad()->isVisible());

        // A click on the pad takes the row under the mouse.
        grid->setSelectedIndex(0);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        grid->InplaceEditor()->clear();
        QTest::keyClicks(grid->focusWidget(), QStringLiteral("z"));
        QCOMPARE(offered.size(), 2);
        TZkIMEPad *pad = grid->ImePad();
        const QPointF over(20, 2 * TZkIMEPad::kRowHeight + 5);
        QMouseEvent move(QEvent::MouseMove, over, pad->mapToGlobal(over), Qt::NoButton, {}, {});
        QCoreApplication::sendEvent(pad, &move);
        // Hovering y = 2 * kRowHeight + 5 sets ItemIndex to 2, so the click picks the second
        // candidate.
        QCOMPARE(pad->ItemIndex, 2);
        QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(20, 2 * TZkIMEPad::kRowHeight + 5));
        QVERIFY(!pad->isVisible());
        QCOMPARE(set->value(0).toString(), QStringLiteral("中间"));
        QCOMPARE(grid->InplaceEditor()->text(), QStringLiteral("中间"));
        // Picking resets ItemIndex to 0 and empties Items.
        QCOMPARE(pad->ItemIndex, 0);
        QVERIFY(pad->Items.isEmpty());

        // Without IMEControl typing never shows the pad.
        grid->Columns().Items(0)->IMEControl = false;
        offered.clear();
        // With IMEControl off, the text-change handler is never called, so offered stays empty.
        QTest::keyClicks(grid->focusWidget(), QStringLiteral("c"));
        QVERIFY(offered.isEmpty());
        QVERIFY(!pad->isVisible());
    }

    void padRowsAndPlacement_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("lastRow");
        // The pad shows at most eight rows, so LastVisibleRow is min(count, 8) - 1, and -1 when
        // empty.
        QTest::newRow("twelve show eight") << 12 << 7;
        QTest::newRow("eight show eight") << 8 << 7;
        QTest::newRow("three show three") << 3 << 2;
        QTest::newRow("none") << 0 << -1;
    }
    void padRowsAndPlacement()
    {
        QFETCH(int, candidates);
        QFETCH(int, lastRow);
        QWidget host;
        host.setGeometry(100, 100, 300, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        TZkIMEPad pad(&host);
        for (int i = 0; i < candidates; ++i)
            pad.Items << QStringLiteral("候选%1").arg(i);
        QCOMPARE(pad.LastVisibleRow(), lastRow);
        pad.Popup(10, 20);
        // Popup shows the pad only when it has items.
        QCOMPARE(pad.isVisible(), candidates > 0);
        if (candidates > 0) {
            int widest = 0;
            for (const QString &item : std::as_const(pad.Items))
                widest = std::max(widest, zk::DbcsTextWidth(QFontMetrics(pad.font()), item));
            QCOMPARE(pad.width(), widest + 50);
            // The width is the widest item plus 50, and the height is 190 even for three items.
            QCOMPARE(pad.height(), 190);
        }
    }

    void padStaysOnTheScreen()
    {
        QWidget host;
        host.setGeometry(0, 0, 200, 100);
        TZkIMEPad pad(&host);
        QLineEdit edit(&host);
        edit.setGeometry(0, 70, 100, 24);
        pad.setEditControl(&edit);
        const QPoint origin = host.mapToGlobal(QPoint(0, 0));
        const QRect screen(origin, QSize(400, 300));
        // Room below: under the point.
        QCOMPARE(pad.PlacementFor(QPoint(0, 94), screen), origin + QPoint(0, 94));
        // No room below: above the edit.
        const QPoint low = pad.PlacementFor(QPoint(0, 194), screen);
        // 194 + 190 exceeds the screen's 300, so the pad sits above the 24-pixel edit: 194 - 24 -
        // 190 = -20.
        QCOMPARE(low, origin + QPoint(0, 194 - 24 - 190));
        // No room at the right: moved left to end at the screen's edge.
        const QPoint right = pad.PlacementFor(QPoint(350, 10), screen);
        // 350 plus the pad width exceeds 400, so x is pulled back to end at the screen's right
        // edge.
        QCOMPARE(right.x(), origin.x() + 400 - pad.width());
    }
};

// QTEST_MAIN builds the application and runs each private slot. The moc include is needed for the
// Q_OBJECT class in this .cpp.
QTEST_MAIN(TestVGrid)
#include "test_vgrid.moc"
