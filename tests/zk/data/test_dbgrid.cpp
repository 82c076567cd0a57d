/*
 * Tests for TZKDBGrid, a data-aware grid shown over a data::RowDataSet, driven through real key
 * presses, mouse clicks, signal spies and pixel checks on grabbed images. MemorySet is a
 * RowDataSet filled in memory that counts the inserts and deletes it is asked to write. Letters
 * and LetterRows build such sets from predictable cell texts. ShownGrid puts a grid on a set,
 * shows it and gives it focus before a test acts on it. PaintCounter counts paint events on a
 * widget. Each slot builds its own set and grid, and each slot ending in _data supplies the rows
 * for the slot of the same name.
 */
#include "ScriptedPrompter.h"
#include "Screenshots.h"
#include "dataset/RowDataSet.h"
#include "zk/controls/SystemColors.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using data::FieldType;
using zk::SysColor;
using zk::SystemColor;

namespace {

// Rows held in memory with ids 1..n; deletes are recorded, not written.
class MemorySet final : public data::RowDataSet {
public:
    // Loads the given fields, then each row in order, all between startLoading and finishLoading,
    // the same sequence reload uses.
    MemorySet(const QList<data::Field> &fields, const QList<QVariantList> &rows)
    {
        startLoading(fields);
        // Pre-incremented, so three rows get the ids 1, 2 and 3, and no row gets 0.
        qint64 id = 0;
        for (const QVariantList &row : rows)
            loadRow(row, ++id);
        finishLoading();
    }
    // The bookmark of each record whose delete was written, in the order written; the delete tests
    // compare its size with the number of records they expect gone.
    QList<qint64> deleted;
    // Counts writeInsert calls; a cancelled insert leaves it at 0.
    int inserts = 0;

    // Reads the rows again: a list that has grown since it was shown.
    void reload(const QList<QVariantList> &rows)
    {
        // Copied before loading starts so the reloaded rows keep the same fields; ids restart at 1
        // just as in the constructor.
        const QList<data::Field> kept = fields();
        startLoading(kept);
        qint64 id = 0;
        for (const QVariantList &row : rows)
            loadRow(row, ++id);
        finishLoading();
    }

protected:
    // Ignores the slot and only counts, so a test can tell whether an insert ever reached the
    // write step.
    void writeInsert(int slot) override
    {
        Q_UNUSED(slot)
        ++inserts;
    }
    // Takes bookmark() as the data set reports it while the delete is being written, instead of
    // the slot.
    void writeDelete(int slot) override
    {
        Q_UNUSED(slot)
        deleted << bookmark();
    }
};

// Each cell holds a letter for its column and the row number: column 1 of row 3 is "b3", column 0
// of row 0 is "a0".
QList<QVariantList> LetterRows(int columns, int rows)
{
    QList<QVariantList> values;
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r);
        values << row;
    }
    return values;
}

// Names the fields F0, F1, … as strings of size 20, and hands back the set as the only owner.
std::unique_ptr<MemorySet> Letters(int columns, int rows)
{
    QList<data::Field> fields;
    for (int c = 0; c < columns; ++c)
        fields << data::Field{QStringLiteral("F%1").arg(c), FieldType::String, 20, false};
    return std::make_unique<MemorySet>(fields, LetterRows(columns, rows));
}

// A grid on the data set, shown and focused, with a column per field.
std::unique_ptr<TZKDBGrid> ShownGrid(data::DataSet &set, const QSize &size = QSize(400, 300))
{
    // The data source is set before RebuildColumnsFromFields so the columns are built from the
    // set's fields; resizing before show gives the first layout its size.
    auto grid = std::make_unique<TZKDBGrid>();
    grid->setDataSource(&set);
    grid->RebuildColumnsFromFields();
    grid->resize(size);
    grid->show();
    grid->activateWindow();
    grid->setFocus();
    // Returns null when the window is never exposed, which is why every caller checks the grid
    // with QVERIFY first.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        return nullptr;
    return grid;
}

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
public:
    // Installs itself as an event filter, so it only sees events sent while it is alive.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false lets each event go on to the widget, so counting does not stop the
        // painting.
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

// QTest runs each private slot as a test case, and feeds each _data slot's rows to its namesake.
class TestDBGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plusNeverReachesTheCells()
    {
        auto set = Letters(2, 3);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Editing has to be allowed, otherwise the next check would pass just because no key can
        // open an editor.
        QVERIFY(grid->editTriggers() != QAbstractItemView::NoEditTriggers);
        QTest::keyClick(grid.get(), Qt::Key_Plus);
        QVERIFY(!grid->EditorMode());
        QCOMPARE(grid->SelectedRows().Count(), 0);
        // Browse state shows the plain "+" started no edit on the data set either.
        QCOMPARE(set->state(), data::DataSet::State::Browse);

        // The pad's "+" marks the current record, and again unmarks it.
        QTest::keyClick(grid.get(), Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(!grid->EditorMode());
        QVERIFY(grid->CurrentRowSelected());
        QTest::keyClick(grid.get(), Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(!grid->CurrentRowSelected());

        // Any other character opens the editor with it.
        QTest::keyClick(grid.get(), Qt::Key_X);
        QVERIFY(grid->EditorMode());
    }

    void aTypedCharacterInAReadOnlyGridDoesNothing()
    {
        auto set = Letters(1, 5);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Set after showing, on a grid that already has focus and a current record at 0.
        grid->setReadOnly(true);
        QCOMPARE(set->recNo(), 0);
        // "a3" starts with "a", as every row does; typing "a" once more
        // would jump to the next row starting with it.
        QTest::keyClicks(grid.get(), QStringLiteral("aa"));
        QCOMPARE(set->recNo(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);
        QVERIFY(!grid->EditorMode());
    }

    void indicatorFollowsOnlyTheShownDataSet()
    {
        auto first = Letters(2, 2);
        auto second = Letters(2, 2);
        auto grid = ShownGrid(*first);
        QVERIFY(grid);
        grid->setDataSource(second.get());
        QWidget *indicator = grid->verticalHeader()->viewport();
        // Lets the repaints caused by switching the source finish before counting begins.
        QTest::qWait(50);
        // Installed after the wait, so only paints that come after the edits below are counted.
        PaintCounter counter(indicator);

        // The data set shown before no longer repaints the indicator.
        first->edit();
        // A fixed wait, since a paint that never comes cannot be polled for.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);

        second->edit();
        // QTRY_VERIFY polls until the repaint from the shown set's edit arrives.
        QTRY_VERIFY(counter.paints > 0);
    }

    void cancelledDeleteDeletesNothing_data()
    {
        // 0 means no record is marked and Delete acts on the current record.
        QTest::addColumn<int>("marked");
        QTest::newRow("current record") << 0;
        QTest::newRow("two marked records") << 2;
    }
    void cancelledDeleteDeletesNothing()
    {
        QFETCH(int, marked);
        auto set = Letters(2, 4);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Marks rows 1 and up, never row 0, the current record: with 2 it marks rows 1 and 2.
        for (int row = 0; row < marked; ++row)
            grid->ToggleRowSelected(row + 1);
        ScriptedPrompter prompter; // answers with the default button, Cancel
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        // Exactly one question is asked, whatever the number of marked records.
        QCOMPARE(prompter.messages().size(), 1);
        QCOMPARE(prompter.messages().first().defaultButton, QMessageBox::Cancel);
        QVERIFY(set->deleted.isEmpty());
        QCOMPARE(set->recordCount(), 4);
        // A cancelled delete also keeps the marks as they were.
        QCOMPARE(grid->SelectedRows().Count(), marked);

        // Without the option nothing is asked.
        grid->setOptions(grid->Options() & ~TZKDBGridOptions(TZKDBGridOption::dgConfirmDelete));
        QTest::keyClick(grid.get(), Qt::Key_Delete);
        QCOMPARE(prompter.messages().size(), 1);
        // The same prompter shows no further question; with no marks one record (the current)
        // goes, with two marks two go.
        QCOMPARE(set->deleted.size(), marked == 0 ? 1 : marked);
    }

    void downOnTheLastRecord_data()
    {
        QTest::addColumn<bool>("allowAdd");
        QTest::newRow("without dgAllowAdd") << false;
        QTest::newRow("with dgAllowAdd") << true;
    }
    void downOnTheLastRecord()
    {
        QFETCH(bool, allowAdd);
        auto set = Letters(3, 3);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Only this case lets Down add a record past the last one.
        if (allowAdd)
            grid->setOptions(grid->Options() | TZKDBGridOption::dgAllowAdd);
        set->last();
        // Moving to column 1 first makes the later return to column 0 observable.
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 1);
        // Started after the Right key, so only column entries caused by the Down key are counted.
        QSignalSpy entered(grid.get(), &TZKDBGrid::ColEnter);

        QTest::keyClick(grid.get(), Qt::Key_Down);
        // With dgAllowAdd the 3 records become 4 and the set enters Insert; without it the count
        // and state stay as they were.
        QCOMPARE(set->recordCount(), allowAdd ? 4 : 3);
        QCOMPARE(set->state(), allowAdd ? data::DataSet::State::Insert : data::DataSet::State::Browse);
        QCOMPARE(grid->currentIndex().column(), 0);
        // In both cases the grid's current row stays on the set's current record.
        QCOMPARE(grid->currentIndex().row(), set->recNo());
        QVERIFY(entered.count() >= 1);

        // A second Down on the untouched new record adds no further one.
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(set->recordCount(), allowAdd ? 4 : 3);
        // Up leaves the untouched new record, which is dropped.
        QTest::keyClick(grid.get(), Qt::Key_Up);
        QCOMPARE(set->recordCount(), 3);
        QCOMPARE(set->state(), data::DataSet::State::Browse);
    }

    void insertKeyNeedsAllowAdd()
    {
        auto set = Letters(2, 2);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Without dgAllowAdd the key adds nothing: 2 records stay 2.
        QTest::keyClick(grid.get(), Qt::Key_Insert);
        QCOMPARE(set->recordCount(), 2);
        grid->setOptions(grid->Options() | TZKDBGridOption::dgAllowAdd);
        QTest::keyClick(grid.get(), Qt::Key_Insert);
        // With the option the same key adds one record, 2 becoming 3, left in Insert state.
        QCOMPARE(set->recordCount(), 3);
        QCOMPARE(set->state(), data::DataSet::State::Insert);
    }

    void cancelledInsertIsNeverPosted()
    {
        auto set = Letters(2, 3);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Inserting in the middle, at record 1, with the grid showing the set.
        set->moveTo(1);
        set->insert();
        set->setValue(0, QStringLiteral("typed"));
        set->cancel();
        // writeInsert was never called, so cancelling after a value was set writes nothing.
        QCOMPARE(set->inserts, 0);
        QCOMPARE(set->recordCount(), 3);
        QCOMPARE(set->state(), data::DataSet::State::Browse);
    }

    void indicatorClickTogglesTheMarkWithoutMoving()
    {
        auto set = Letters(2, 4);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        QHeaderView *indicator = grid->verticalHeader();
        // Five pixels in and three below the top of the third section of the row indicator, i.e.
        // row 2.
        const QPoint third(5, indicator->sectionViewportPosition(2) + 3);
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {}, third);
        QVERIFY(grid->RowSelected(2));
        // The mark changes while the current record stays at 0.
        QCOMPARE(set->recNo(), 0);
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {}, third);
        QVERIFY(!grid->RowSelected(2));
    }

    void refusedColumnExitKeepsTheCell()
    {
        auto set = Letters(3, 2);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        ScriptedPrompter prompter;
        QString title;
        QStringList texts;
        // Records the dialog's title and the text of each of its labels, then answers 0 to close
        // it.
        prompter.onNextDialog([&](QDialog &dialog) {
            title = dialog.windowTitle();
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                texts << label->text();
            return 0;
        });
        // Refuses every column exit and supplies the error text that the dialog is expected to
        // show.
        grid->setOnColExit([](bool &canExit, QString &err) {
            canExit = false;
            err = u"编号不能为空"_qs;
        });
        QTest::keyClick(grid.get(), Qt::Key_Right);
        // Refused, so the cursor stays in column 0.
        QCOMPARE(grid->currentIndex().column(), 0);
        QCOMPARE(title, u"提示"_qs);
        QVERIFY(texts.contains(u"编号不能为空"_qs));

        // An empty handler removes the refusal, and the same key now moves to column 1.
        grid->setOnColExit({});
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 1);
    }

    // The title row is measured in the title font: a larger font makes it
    // taller at once, a caption that wraps makes it taller again, and the
    // header takes the measured height.
    void titleHeightFollowsTheFontAndTheCaption()
    {
        // One string field and one row, so the title row has a single caption to measure.
        MemorySet set({{u"Name"_qs, FieldType::String, 20, false}}, {{u"x"_qs}});
        auto grid = ShownGrid(set);
        QVERIFY(grid);
        const int normal = grid->TitleHeight();
        QFont big = grid->TitleFont();
        // Three times the point size, enough for the measured height to grow.
        big.setPointSize(big.pointSize() * 3);
        grid->setTitleFont(big);
        const int larger = grid->TitleHeight();
        QVERIFY(larger > normal);
        grid->Columns().Items(0)->Title.Caption = u"一个很长很长很长很长很长很长的标题"_qs;
        // The caption is set directly, so Changed() is what makes the grid measure it again.
        grid->Columns().Changed();
        QVERIFY(grid->TitleHeight() > larger);
        QCOMPARE(grid->horizontalHeader()->sizeHint().height(), grid->TitleHeight());
        // Restoring the font and the caption must give back exactly the first height.
        grid->setTitleFont(QFont());
        grid->Columns().Items(0)->Title.Caption = u"Name"_qs;
        grid->Columns().Changed();
        QCOMPARE(grid->TitleHeight(), normal);
    }

    void titleBandSpansItsColumns()
    {
        const QList<data::Field> fields{{u"Publisher"_qs, FieldType::String, 20, false},
            {u"PubDate"_qs, FieldType::String, 20, false}, {u"Name"_qs, FieldType::String, 20, false}};
        MemorySet set(fields, {{u"x"_qs, u"y"_qs, u"z"_qs}});
        auto grid = ShownGrid(set);
        QVERIFY(grid);
        // An underscore splits a caption into a band and a leaf: "出版_社" gives the band "出版" over
        // the leaf "社", and the first two columns share the band "出版".
        const QStringList captions{u"出版_社"_qs, u"出版_日期"_qs, u"书名"_qs};
        for (int i = 0; i < captions.size(); ++i)
            grid->Columns().Items(i)->Title.Caption = captions.at(i);
        // Red lines make the grid lines easy to find in the grabbed image.
        grid->setLineColor(Qt::red);
        grid->Columns().Changed();

        QHeaderView *header = grid->horizontalHeader();
        QCOMPARE(header->height(), grid->TitleHeight());
        // The leaf node of column 0; its Host is the band above it.
        const THeadTreeNode *company = grid->TitleLeaf(0);
        QCOMPARE(company->Text, u"社"_qs);
        QCOMPARE(company->Host->Text, u"出版"_qs);
        // The title row is the measured tree less one line.
        QCOMPARE(grid->TitleLeaf(2)->Height - 1, grid->TitleHeight());
        QVERIFY(company->Height < grid->TitleHeight());

        // The line between the first two columns stops at the band above them;
        // the line after the second runs through the band's edge to the top.
        const QImage image = header->viewport()->grab().toImage();
        // One pixel left of the second section's start, where the line after column 0 is drawn.
        const int between = header->sectionViewportPosition(1) - 1;
        // Likewise one pixel left of the third section, the line after column 1.
        const int after = header->sectionViewportPosition(2) - 1;
        // Half-way down the band, measured from the header's top.
        const int inBand = company->Host->Height / 2;
        // Half-way up the leaf row, measured from the title row's bottom.
        const int inLeaf = grid->TitleHeight() - company->Height / 2;
        QCOMPARE(image.pixelColor(between, inLeaf), QColor(Qt::red));
        // Inside the shared band there is no line between its two columns, only the fixed colour.
        QCOMPARE(image.pixelColor(between, inBand), grid->FixedColor());
        // After the second column the band ends, so the line shows here at band height.
        QCOMPARE(image.pixelColor(after, inBand), QColor(Qt::red));
    }

    void columnByFieldNameIgnoresCase()
    {
        TZKDBGrid grid;
        TZKColumn *first = grid.Columns().Add();
        first->FieldName = u"Name"_qs;
        first->Title.Caption = u"书名"_qs;
        TZKColumn *code = grid.Columns().Add();
        code->FieldName = u"Code"_qs;
        code->Title.Caption = u"Barcode"_qs;
        // The match ignores case but takes the whole name: "Cod" finds nothing.
        QCOMPARE(ColumnByFieldName(grid, u"code"_qs), code);
        QCOMPARE(ColumnByFieldName(grid, u"CODE"_qs), code);
        QCOMPARE(ColumnByFieldName(grid, u"Cod"_qs), nullptr);
        // Captions are matched without regard to case too.
        QCOMPARE(ColumnByTitleCaption(grid, u"BARCODE"_qs), code);
        QCOMPARE(ColumnByTitleCaption(grid, u"书名"_qs), first);
    }

    void frozenColumnsStayInPlace_data()
    {
        // -1 hides no column; otherwise the index of the column to hide.
        QTest::addColumn<int>("hidden");
        // The fields expected in the frozen part; a hidden column is passed over, so hiding F1
        // freezes F0 and F2.
        QTest::addColumn<QStringList>("frozenFields");
        QTest::newRow("all visible") << -1 << QStringList{u"F0"_qs, u"F1"_qs};
        QTest::newRow("second hidden") << 1 << QStringList{u"F0"_qs, u"F2"_qs};
    }
    void frozenColumnsStayInPlace()
    {
        QFETCH(int, hidden);
        QFETCH(QStringList, frozenFields);
        auto set = Letters(8, 3);
        auto grid = ShownGrid(*set, QSize(300, 200));
        QVERIFY(grid);
        if (hidden >= 0) {
            grid->Columns().Items(hidden)->Visible = false;
            grid->Columns().Changed();
        }
        // Counts columns as shown, so with F1 hidden the two frozen columns are F0 and F2.
        grid->setFrozenCols(2);
        QCOMPARE(grid->frozenViewColumns(), 2);
        QStringList shown;
        // columnAtView maps a shown position to its column, which skips hidden ones.
        for (int view = 0; view < grid->frozenViewColumns(); ++view)
            shown << grid->columnAtView(view)->FieldName;
        QCOMPARE(shown, frozenFields);

        // The frozen columns are drawn by a separate child table found by this object name.
        auto *frozen = grid->findChild<QTableView *>(u"FrozenColumns"_qs);
        QVERIFY(frozen && frozen->isVisible());
        const QRect before = frozen->geometry();
        // The child table shows the two frozen columns and hides the rest.
        QVERIFY(!frozen->isColumnHidden(1) && frozen->isColumnHidden(2));

        // The frozen columns never take the cursor.
        QCOMPARE(grid->currentIndex().column(), 2);
        QTest::keyClick(grid.get(), Qt::Key_Home);
        QCOMPARE(grid->currentIndex().column(), 2);
        QTest::keyClick(grid.get(), Qt::Key_Left);
        QCOMPARE(grid->currentIndex().column(), 2);
        // A click in row 1 of the frozen part moves the record but leaves the cursor's column
        // alone.
        QTest::mouseClick(
            frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(1, 0)).center());
        QCOMPARE(set->recNo(), 1);
        QCOMPARE(grid->currentIndex().column(), 2);

        // Scrolling moves the other columns under them, not them.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QVERIFY(grid->horizontalScrollBar()->value() > 0);
        QCOMPARE(frozen->geometry(), before);
        QCOMPARE(frozen->columnViewportPosition(0), 0);
        // The second frozen column starts right after the first, which keeps its width from the
        // grid.
        QCOMPARE(frozen->columnViewportPosition(1), grid->columnWidth(0));
        QTest::keyClick(grid.get(), Qt::Key_End);
        // Even at the last column the current cell is drawn to the right of the frozen strip.
        QVERIFY(grid->visualRect(grid->currentIndex()).left() >= before.width());
    }

    // Ctrl+End on a list that has grown since it was shown brings its last
    // row into view, with or without frozen columns beside it.
    void lastRowComesIntoViewAfterTheListGrew_data()
    {
        QTest::addColumn<int>("frozenCols");
        QTest::newRow("no frozen columns") << 0;
        QTest::newRow("two frozen columns") << 2;
    }
    void lastRowComesIntoViewAfterTheListGrew()
    {
        QFETCH(int, frozenCols);
        auto set = Letters(8, 60);
        auto grid = ShownGrid(*set, QSize(300, 200));
        QVERIFY(grid);
        // Freezing 0 columns leaves the grid without its frozen part.
        grid->setFrozenCols(frozenCols);
        QTest::qWait(20);
        // The set grows from 60 to 600 rows after the grid has shown it.
        set->reload(LetterRows(8, 600));
        QTest::qWait(20);
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QTest::qWait(20);
        // 599 is the last of the 600 rows, counted from 0.
        QCOMPARE(set->recNo(), 599);
        // On failure the message gives the vertical scroll value to help diagnose.
        QVERIFY2(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())),
            qPrintable(QString::number(grid->verticalScrollBar()->value())));
        // The frozen part exists only while columns are frozen.
        auto *frozen = grid->findChild<QTableView *>(u"FrozenColumns"_qs);
        // The child table exists only when some columns are frozen.
        QCOMPARE(frozen != nullptr, frozenCols > 0);
        if (frozen)
            QCOMPARE(frozen->rowAt(0), grid->rowAt(0));
    }

    // A long list is shown to the grid as it comes near its rows: the
    // scroll bar dragged to the end brings in more, Ctrl+End the last row,
    // and the keys keep moving over every record.
    void aLongListIsShownAsTheGridComesNearItsRows()
    {
        auto set = Letters(2, 5000);
        auto grid = ShownGrid(*set, QSize(300, 200));
        QVERIFY(grid);
        // Fewer rows than the set holds are given to the model at first.
        const int first = grid->model()->rowCount();
        QVERIFY(first < 5000);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        // QTRY_VERIFY because more rows may arrive after the scroll, not during it.
        QTRY_VERIFY(grid->model()->rowCount() > first);
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End goes to record 4999 and the grid row follows it, even though the model held
        // fewer rows before.
        QCOMPARE(set->recNo(), 4999);
        QCOMPARE(grid->currentIndex().row(), 4999);
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
        // The screenshot is saved, and the test fails if saving fails.
        QVERIFY(SaveScreenshot(*grid, QStringLiteral("long-list-at-its-end")));
        QTest::keyClick(grid.get(), Qt::Key_Up);
        QCOMPARE(set->recNo(), 4998);
        QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(set->recNo(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // The scroll bar's thumb dragged to the bottom of a long list lands on
    // its last row at the first try, and stays at the bottom.
    void aThumbDraggedToTheBottomLandsOnTheLastRow()
    {
        auto set = Letters(2, 20000);
        auto grid = ShownGrid(*set, QSize(300, 200));
        QVERIFY(grid);
        QScrollBar *bar = grid->verticalScrollBar();
        QVERIFY(grid->model()->rowCount() < 20000);
        // Mirrors the bar's current state so the style computes the thumb and groove where the bar
        // itself draws them.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
        // The pointer goes down the groove in steps, as a hand drags it, and past its end.
        for (int y = thumb.center().y(); y < groove.bottom() + 20; y += 10) {
            // Left button held in the buttons argument, as in a real drag, and sent to the bar
            // directly without going through the window system.
            QMouseEvent move(QEvent::MouseMove, QPointF(thumb.center().x(), y), bar->mapToGlobal(QPointF(thumb.center().x(), y)),
                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &move);
        }
        // Released 20 pixels below the groove, past its end.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), groove.bottom() + 20));
        // Flushes the work the drag queued before the results are checked.
        QCoreApplication::processEvents();
        // One drag has loaded all 20000 rows, so the last row's index exists and can be shown.
        QCOMPARE(grid->model()->rowCount(), 20000);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(19999, 0))));
    }

    // Frozen columns set before the grid is first shown keep their title,
    // and their rows stay level with the other columns' rows.
    void frozenColumnsSetBeforeShowing()
    {
        auto set = Letters(8, 4);
        TZKDBGrid grid;
        grid.setDataSource(set.get());
        grid.RebuildColumnsFromFields();
        grid.resize(300, 200);
        // Frozen before show, so the first layout has to set up the frozen part.
        grid.setFrozenCols(2);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        auto *frozen = grid.findChild<QTableView *>(u"FrozenColumns"_qs);
        QVERIFY(frozen && frozen->isVisible());
        QVERIFY(frozen->horizontalHeader()->isVisible());
        // The frozen part's title row matches the grid's, which keeps their rows level.
        QCOMPARE(frozen->horizontalHeader()->height(), grid.horizontalHeader()->height());
        QCOMPARE(frozen->model()->headerData(0, Qt::Horizontal).toString(), grid.columnAtView(0)->Title.Caption);
        // Each row's top is mapped to the grid's coordinates and compared with view column 2's.
        for (int row = 0; row < 4; ++row) {
            const QRect still = frozen->visualRect(frozen->model()->index(row, 0));
            const QRect moving = grid.visualRect(grid.model()->index(row, 2));
            QCOMPARE(frozen->viewport()->mapTo(&grid, still.topLeft()).y(),
                grid.viewport()->mapTo(&grid, moving.topLeft()).y());
        }
    }

    void frozenColumnsMustLeaveAColumnToScroll()
    {
        auto set = Letters(3, 1);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        try {
            // Three frozen columns of three would leave none to scroll, so the call throws
            // TZKGridError.
            grid->setFrozenCols(3);
            QFAIL("three frozen columns of three were taken");
        } catch (const TZKGridError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), u"Fixed column count must be less than column count"_qs);
        }
        // The refused value is not kept: the count stays 0.
        QCOMPARE(grid->FrozenCols(), 0);

        // So is a later layout that hides the column left to scroll.
        grid->setFrozenCols(2);
        // Hiding column 2 leaves two shown columns, both frozen; the next layout must throw the
        // same error.
        grid->Columns().Items(2)->Visible = false;
        try {
            grid->LayoutChanged();
            QFAIL("two frozen columns of two shown were taken");
        } catch (const TZKGridError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), u"Fixed column count must be less than column count"_qs);
        }
    }

    void withoutTheIndicatorTheFirstColumnIsAtLeast20Wide()
    {
        auto set = Letters(2, 1);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->Columns().Items(0)->Width = 8;
        grid->Columns().Items(1)->Width = 8;
        // Applies the width of 8 to both columns; with the indicator shown the first keeps it.
        grid->LayoutChanged();
        QCOMPARE(grid->columnWidth(0), 8);
        grid->setOptions(grid->Options() & ~TZKDBGridOptions(TZKDBGridOption::dgIndicator));
        // Turning off dgIndicator raises only the first column to 20; the second keeps 8.
        QCOMPARE(grid->columnWidth(0), 20);
        QCOMPARE(grid->columnWidth(1), 8);
    }

    void yesNoColumnShowsACheckBox()
    {
        const QList<data::Field> fields{
            {u"Name"_qs, FieldType::String, 20, false}, {u"IsPay"_qs, FieldType::Boolean, 0, false}};
        MemorySet set(fields, {{u"甲"_qs, true}, {u"乙"_qs, false}});
        auto grid = ShownGrid(set);
        QVERIFY(grid);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const QImage image = grid->viewport()->grab().toImage();
        auto box = [&](int row) {
            // The cell rect loses one pixel on the right and bottom, where the cell's grid lines
            // are drawn, before the box is placed inside it.
            return CheckBoxRect(grid->visualRect(grid->model()->index(row, 1)).adjusted(0, 0, -1, -1));
        };
        auto blackInside = [&](const QRect &square) {
            int count = 0;
            // Only the inside of the box is counted, skipping its one-pixel border.
            for (int y = square.top() + 1; y < square.bottom(); ++y)
                for (int x = square.left() + 1; x < square.right(); ++x)
                    count += image.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
            return count;
        };
        for (int row = 0; row < 2; ++row) {
            const QRect square = box(row);
            // Each box is 13 by 13 pixels with shadow-coloured corners.
            QCOMPARE(square.size(), QSize(13, 13));
            QCOMPARE(image.pixelColor(square.topLeft()), SystemColor(SysColor::BtnShadow));
            QCOMPARE(image.pixelColor(square.bottomRight()), SystemColor(SysColor::BtnShadow));
        }
        // The true row has a dark tick of more than 10 pixels; the false row has none.
        QVERIFY(blackInside(box(0)) > 10);
        QCOMPARE(blackInside(box(1)), 0);
    }

    void cellTextStyle_data()
    {
        QTest::addColumn<QColor>("returnedColor");
        QTest::addColumn<QString>("returnedText");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("brush");
        QTest::addColumn<QColor>("fontColor");
        // The "colour changed" row expects bold text, the Light3D brush and red text; the "text
        // changed" row expects plain text on the window colour.
        const QColor window = SystemColor(SysColor::Window);
        QTest::newRow("colour changed") << QColor(Qt::red) << u"12"_qs << true << SystemColor(SysColor::Light3D)
                                        << QColor(Qt::red);
        QTest::newRow("text changed") << QColor(Qt::black) << u"十二"_qs << false << window << QColor(Qt::black);
    }
    void cellTextStyle()
    {
        QFETCH(QColor, returnedColor);
        QFETCH(QString, returnedText);
        QFETCH(bool, bold);
        QFETCH(QColor, brush);
        QFETCH(QColor, fontColor);
        TCellInputs cell;
        cell.fieldName = u"Times"_qs;
        cell.text = u"12"_qs;
        cell.gridColor = SystemColor(SysColor::Window);
        cell.fontColor = Qt::black;
        QString offeredField;
        // The callback gets the field name and may change both text and colour; the look is
        // derived from what it hands back.
        const TCellLook look = ResolveDataCellLook(cell, [&](const QString &field, QString &text, QColor &color) {
            offeredField = field;
            text = returnedText;
            color = returnedColor;
        });
        QCOMPARE(offeredField, u"Times"_qs);
        QCOMPARE(look.text, returnedText);
        QCOMPARE(look.bold, bold);
        QCOMPARE(look.brush, brush);
        QCOMPARE(look.fontColor, fontColor);
    }

    void theColumnsFontColourIsPainted()
    {
        auto set = Letters(2, 2);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // Only column 1 gets the reddish font colour.
        grid->Columns().Items(1)->FontColor = QColor(200, 0, 0);
        grid->Columns().Changed();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        const QImage image = grid->viewport()->grab().toImage();
        auto colouredIn = [&](int column) {
            const QRect cell = grid->visualRect(grid->model()->index(0, column));
            int count = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    count += image.pixelColor(x, y).red() > 120 && image.pixelColor(x, y).green() < 80 ? 1 : 0;
            return count;
        };
        QVERIFY(colouredIn(1) > 5);
        QCOMPARE(colouredIn(0), 0);
    }

    void withoutColumnsEachFieldGetsOneAlignedByItsType()
    {
        const QList<data::Field> fields{{u"Name"_qs, FieldType::String, 20, false},
            {u"Price"_qs, FieldType::Currency, 0, false}, {u"Times"_qs, FieldType::Integer, 0, false}};
        MemorySet set(fields, {{u"甲"_qs, qint64(125000), 3}});
        TZKDBGrid grid;
        grid.setDataSource(&set);
        // setDataSource alone creates one column per field, 3 here, in field order.
        QCOMPARE(grid.Columns().Count(), 3);
        QCOMPARE(grid.Columns().Items(1)->FieldName, u"Price"_qs);

        // Columns named by a layout take their alignment from the field too.
        grid.Columns().Clear();
        for (const QString &name : {u"Times"_qs, u"Name"_qs, u"Price"_qs})
            grid.Columns().Add()->FieldName = name;
        grid.Columns().Changed();
        auto alignment = [&](int column) {
            // Keeps only the horizontal part of the alignment role.
            return Qt::Alignment(grid.model()->index(0, column).data(Qt::TextAlignmentRole).toInt())
                & Qt::AlignHorizontal_Mask;
        };
        // Integer Times and Currency Price are aligned right and String Name left, in the order
        // the layout lists them.
        QCOMPARE(alignment(0), Qt::AlignRight);
        QCOMPARE(alignment(1), Qt::AlignLeft);
        QCOMPARE(alignment(2), Qt::AlignRight);
    }

    void cellLinesRunAlongTheRightAndBottomEdges()
    {
        auto set = Letters(3, 2);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->setLineColor(Qt::red);
        const QImage image = grid->viewport()->grab().toImage();
        // The first cell: no line of a neighbour reaches its top or left end.
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        // The cell's whole right column of pixels is line colour.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            QCOMPARE(image.pixelColor(cell.right(), y), QColor(Qt::red));
        // So is its whole bottom row of pixels.
        for (int x = cell.left(); x <= cell.right(); ++x)
            QCOMPARE(image.pixelColor(x, cell.bottom()), QColor(Qt::red));
        // One pixel wide: the cell's own colour is next to them.
        QVERIFY(image.pixelColor(cell.right() - 1, cell.center().y()) != QColor(Qt::red));
        QVERIFY(image.pixelColor(cell.center().x(), cell.bottom() - 1) != QColor(Qt::red));
    }

    void ownerDrawingComesOverTheGridsOwn()
    {
        auto set = Letters(3, 2);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        QStringList fields;
        QList<int> dataColumns;
        grid->setOnDrawDataCell([&](QPainter &painter, const QRect &rect, const QString &field, TSWGridDrawState) {
            fields << field;
            if (field == u"F1"_qs)
                painter.fillRect(rect, QColor(1, 2, 3));
        });
        grid->setOnDrawColumnCell([&](QPainter &, const QRect &, int dataCol, TZKColumn *column, TSWGridDrawState) {
            dataColumns << dataCol;
            QCOMPARE(grid->Columns().IndexOf(column), dataCol);
        });
        const QImage image = grid->viewport()->grab().toImage();
        QVERIFY(fields.contains(u"F0"_qs) && fields.contains(u"F2"_qs));
        QVERIFY(dataColumns.contains(0) && dataColumns.contains(2));
        QCOMPARE(image.pixelColor(grid->visualRect(grid->model()->index(1, 1)).center()), QColor(1, 2, 3));
    }

    void widthAndVisibilityShowAtOnce()
    {
        auto set = Letters(3, 1);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        // setWidth shows at once, without a call to Changed().
        grid->Columns().Items(1)->setWidth(91);
        QCOMPARE(grid->columnWidth(1), 91);
        grid->Columns().Items(0)->setVisible(false);
        // Hiding column 0 drops the model from 3 columns to 2, and the former column 1 moves to
        // position 0, still 91 wide.
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->columnWidth(0), 91);
    }

    // A sort resets the rows under the grid: the columns keep the widths
    // they were given, and the grid shows the rows in the new order.
    void aSortKeepsTheColumnsWidths()
    {
        auto set = Letters(3, 4);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        grid->Columns().Items(1)->setWidth(91);
        grid->Columns().Items(2)->setWidth(57);
        // Spies on the data set, where the reset of the rows comes from.
        QSignalSpy reset(set.get(), &data::DataSet::reset);
        set->sort(u"F1"_qs, Qt::DescendingOrder);
        // One reset per sort.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(grid->model()->columnCount(), 3);
        QCOMPARE(grid->columnWidth(1), 91);
        QCOMPARE(grid->columnWidth(2), 57);
        // F1 sorted descending over b0 to b3 puts "b3" first.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), u"b3"_qs);
    }

    void movingAColumnIsAnnounced()
    {
        auto set = Letters(3, 1);
        auto grid = ShownGrid(*set);
        QVERIFY(grid);
        QSignalSpy moved(grid.get(), &TZKDBGrid::ColumnMoved);
        // A drag of the first section to the last position, as the user would make it.
        grid->horizontalHeader()->moveSection(0, 2);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().at(0).toInt(), 0);
        // The signal carries the old and new positions, 0 and 2, and the column list is reordered
        // to match.
        QCOMPARE(moved.first().at(1).toInt(), 2);
        QCOMPARE(grid->Columns().Items(2)->FieldName, u"F0"_qs);
    }

    void cellTextWrapsOnABackgroundTheDeviceApproximates_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("wraps");
        // RGB16 holds 5 or 6 bits per channel, so black is stored exactly while (1,1,1) is not.
        QTest::newRow("exact colour: one line") << QColor(0, 0, 0) << false;
        QTest::newRow("approximated colour: wrapped") << QColor(1, 1, 1) << true;
    }
    void cellTextWrapsOnABackgroundTheDeviceApproximates()
    {
        QFETCH(QColor, background);
        QFETCH(bool, wraps);
        // An RGB16 image is the device whose colour approximation decides whether the text wraps.
        QImage image(60, 80, QImage::Format_RGB16);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            QFont font;
            font.setPixelSize(12);
            painter.setFont(font);
            painter.setPen(Qt::white);
            WriteCellText(painter, image.rect(), u"aaaa bbbb cccc dddd"_qs, Qt::AlignLeft, 1, background);
        }
        auto inkInRows = [&](int top, int bottom) {
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) != QColor(Qt::black))
                        return true;
            return false;
        };
        // One line of text leaves the top 20 rows blank; wrapped text reaches into them.
        QCOMPARE(inkInRows(0, 20), wraps);
        // Without wrapping the single line lies within rows 30 to 49.
        QVERIFY(inkInRows(30, 50) || wraps);
        // The wrapping case is exactly the one IsPureDeviceColour calls impure.
        QCOMPARE(IsPureDeviceColour(&image, background), !wraps);
    }

    void frozenCellsAreNeverHighlighted()
    {
        TCellInputs cell;
        cell.gridColor = QColor(250, 250, 240);
        cell.columnColor = Qt::yellow;
        cell.fontColor = Qt::blue;
        // Both highlighted and frozen; frozen decides the look.
        cell.highlighted = true;
        cell.frozen = true;
        const TCellLook look = ResolveDataCellLook(cell, {});
        // The grid colour is kept instead of the column's yellow, and the font is black instead of
        // blue.
        QCOMPARE(look.brush, cell.gridColor);
        QCOMPARE(look.fontColor, QColor(Qt::black));
    }

    void rowHeightFollowsTheFontBelow26_data()
    {
        QTest::addColumn<int>("designed");
        QTest::addColumn<int>("fontPixels");
        // -1 means the height is worked out from the font instead of given.
        QTest::addColumn<int>("shown");
        // A small font leaves the rows at 20 pixels; a large one makes them
        // its text height, 3 more and the row line.
        QTest::newRow("20, small font: 20") << 20 << 12 << 20;
        QTest::newRow("40 is kept") << 40 << 12 << 40;
        QTest::newRow("new grid: 30 is kept") << 30 << 12 << 30;
        QTest::newRow("20, large font: by the font") << 20 << 30 << -1;
    }
    void rowHeightFollowsTheFontBelow26()
    {
        QFETCH(int, designed);
        QFETCH(int, fontPixels);
        QFETCH(int, shown);
        auto set = Letters(1, 2);
        TZKDBGrid grid;
        QFont font = grid.font();
        font.setPixelSize(fontPixels);
        grid.setFont(font);
        grid.setDataSource(set.get());
        // Set after the data source, so the rows that already exist take the height.
        grid.setDefaultRowHeight(designed);
        if (shown < 0) {
            // For a 30 pixel font the height falls between 34 (30 + 3 + 1) and 60.
            QVERIFY(grid.rowHeight(0) >= fontPixels + 3 + 1);
            QVERIFY(grid.rowHeight(0) <= 2 * fontPixels);
        } else {
            QCOMPARE(grid.rowHeight(0), shown);
        }
        // Every row gets the same height, and DefaultRowHeight reports the height actually shown.
        QCOMPARE(grid.rowHeight(1), grid.rowHeight(0));
        QCOMPARE(grid.DefaultRowHeight(), grid.rowHeight(0));
    }

    void focusAnnouncesTheKeys()
    {
        auto set = Letters(1, 1);
        TZKDBGrid grid;
        grid.setDataSource(set.get());
        QSignalSpy hints(&grid, &TZKDBGrid::HotKeyHint);
        grid.show();
        grid.activateWindow();
        // Focus only arrives in an active window, so the test waits for activation before setting
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        // Polled, since the hint is sent once focus arrives.
        QTRY_VERIFY(!hints.isEmpty());
        QCOMPARE(hints.last().first().toString(), u" [+键]: 选择当前记录  [CTRL键] + [F键]: 查找当前列 "_qs);
    }
};

// Creates the application object and runs every test slot; the included moc file supplies the
// Q_OBJECT code for a class defined in this .cpp file.
QTEST_MAIN(TestDBGrid)
#include "test_dbgrid.moc"
