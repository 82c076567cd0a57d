// The vertical grid's keyboard, mouse and movement between field rows and
// between records.
#include "ZKDBVGrid.h"
#include "ZKDataGridSteps.h"
#include "ZKInplaceEdit.h"
#include "prompt/Prompter.h"
#include "zk/controls/ZKFocus.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

// Every movement and key handling step below depends on this check: a data set must be set and
// active.
bool TZKDBVGrid::linkActive() const
{
    return GridLinkActive(m_dataSet);
}

// A row can take the cursor on Tab only when it has a field, neither the row nor its field is
// read-only, and the field is not a Blob. A row with no column, such as one out of range, gives
// false.
bool TZKDBVGrid::isEditableRow(int row) const
{
    const TVColumn *column = columnAtRow(row);
    const data::Field *field = column ? column->Field() : nullptr;
    return field && !column->ReadOnly && !field->readOnly && field->type != data::FieldType::Blob;
}

// The shift-select run is reset even when the list is already empty, so the next Shift move takes
// a fresh anchor. The cells and the indicator row are repainted only when marks were actually
// removed.
void TZKDBVGrid::clearSelectionList()
{
    m_selecting = false;
    if (m_selected.Count() == 0)
        return;
    m_selected.Clear();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Stores the open editor's text in the field but leaves the editor open, so a record move can
// check the text before it leaves the record.
void TZKDBVGrid::writeEditorText()
{
    if (TZKInplaceEdit *editor = InplaceEditor(); editor && EditorMode())
        SetEditText(currentIndex(), editor->text());
}

// commitData runs before closeEditor so the typed text is written through the delegate; NoHint
// opens no other editor afterwards.
void TZKDBVGrid::closeCellEditor()
{
    if (TZKInplaceEdit *editor = InplaceEditor(); editor && EditorMode()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// With dgAlwaysShowEditor the editor stays open across row moves.
void TZKDBVGrid::hideCellEditor()
{
    if (!m_options.testFlag(TDBVGridOption::dgAlwaysShowEditor))
        closeCellEditor();
}

// m_inColExit refuses nested requests: if the OnColExit handler itself causes another row change,
// that change fails instead of asking the handler again. With no handler assigned, the row may
// always be left.
bool TZKDBVGrid::offerColExit()
{
    if (m_inColExit)
        return false;
    m_inColExit = true;
    bool canExit = true;
    if (m_onColExit)
        m_onColExit(canExit);
    m_inColExit = false;
    return canExit;
}

// Returns false when there are no rows or OnColExit refuses. Returns true when the target, clamped
// to the row range, is already current or has just been made current. For example, with 5 rows a
// request for row 7 goes to row 4.
bool TZKDBVGrid::SelectFieldRow(int row)
{
    const int count = model()->rowCount();
    if (count == 0)
        return false;
    row = std::clamp(row, 0, count - 1);
    if (row == currentIndex().row())
        return true;
    if (!offerColExit())
        return false;
    // The typed text goes into its field before the row is left.
    hideCellEditor();
    setCurrentIndex(model()->index(row, 0));
    // When the editor must always show, it is reopened on the new row if the grid allows editing.
    if (m_options.testFlag(TDBVGridOption::dgAlwaysShowEditor) && CanEditModify() && !EditorMode())
        edit(currentIndex());
    return true;
}

// Walks the field rows with wrap-around. Stepping past the last row moves to the next record and
// restarts at row 0; stepping before the first moves to the previous record and restarts at the
// last row. The walk stops on the first editable row.
void TZKDBVGrid::Tab(bool forward)
{
    const int count = model()->rowCount();
    if (count == 0 || !currentIndex().isValid())
        return;
    GridTabStep(
        currentIndex().row(), 0, count - 1, forward, [this](int direction) { MoveRecord(direction, false); },
        [this](int row) { return isEditableRow(row); }, [this](int row) { SelectFieldRow(row); });
}

// Only the sign of distance matters: a positive value moves one record forward, and zero or a
// negative value moves one record back.
void TZKDBVGrid::MoveRecord(int distance, bool shift)
{
    if (!linkActive())
        return;
    bool addAfter = false;
    // With multi-select and Shift, GridShiftSelectStep marks or unmarks records along the way. Its
    // result says whether the record reached must be marked once the move is done.
    if (m_options.testFlag(TDBVGridOption::dgMultiSelect) && shift) {
        addAfter = GridShiftSelectStep(*m_dataSet, m_selecting, m_selectionAnchor, distance,
            [this](bool marked) { setCurrentRecordSelected(marked); });
    } else {
        clearSelectionList();
    }
    // With the editor open the record is left only where dmNext allows it,
    // and only once its text is in the field and the row may be left; with
    // the editor closed, only where dmAppend does.
    if (EditorMode()) {
        writeEditorText();
        if (!offerColExit() || !m_mode.testFlag(TDBGridModeItem::dmNext))
            return;
    } else if (!m_mode.testFlag(TDBGridModeItem::dmAppend)) {
        return;
    }
    if (distance > 0)
        NextRecord();
    else
        PriorRecord();
    if (addAfter)
        setCurrentRecordSelected(true);
}

void TZKDBVGrid::NextRecord()
{
    // atEnd is true on an empty set, or on the last record once all rows have been read.
    const bool atEnd = m_dataSet->isEmpty() || GridOnLastRow(*m_dataSet);
    // A blank new record is cancelled when other records follow it. At the end it is kept, so
    // pressing again never appends a second blank record.
    if (GridInsertIsBlank(m_dataSet)) {
        if (!atEnd)
            m_dataSet->cancel();
        return;
    }
    if (!atEnd) {
        GridMoveDataSetBy(m_dataSet, 1);
        return;
    }
    // At the end of a modifiable, editable grid, hideCellEditor, recordChanged and ColEnter run
    // even when dmAppend is off and nothing is appended.
    if (GridCanModify(m_dataSet) && !m_readOnly && m_options.testFlag(TDBVGridOption::dgEditing)) {
        if (m_mode.testFlag(TDBGridModeItem::dmAppend))
            m_dataSet->append();
        // The new record shows on the field row that was current.
        hideCellEditor();
        recordChanged();
        Q_EMIT ColEnter();
    }
}

void TZKDBVGrid::PriorRecord()
{
    // Left on a blank new record at the end cancels it instead of moving.
    if (GridInsertIsBlank(m_dataSet) && GridOnLastRow(*m_dataSet)) {
        m_dataSet->cancel();
        return;
    }
    GridMoveDataSetBy(m_dataSet, -1);
}

// Returns whether deletion goes ahead. Without dmDelete it never does; without dgConfirmDelete it
// does at once; otherwise it goes ahead unless the prompt is cancelled. With fewer than two marked
// records the prompt asks about a single record.
bool TZKDBVGrid::confirmDelete() const
{
    if (!m_mode.testFlag(TDBGridModeItem::dmDelete))
        return false;
    if (!m_options.testFlag(TDBVGridOption::dgConfirmDelete))
        return true;
    Prompter::Message box;
    box.caption = QStringLiteral("Confirm");
    box.text
        = m_selected.Count() < 2 ? QStringLiteral("Delete record?") : QStringLiteral("Delete all selected records?");
    box.icon = QMessageBox::Question;
    box.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    box.defaultButton = QMessageBox::Ok;
    return Prompter::current().message(box) != QMessageBox::Cancel;
}

// With no marked records only the current record is deleted. Otherwise every marked record is
// deleted from the first row down, then the list and the shift run are cleared and the indicator
// row is repainted.
void TZKDBVGrid::deleteRecords()
{
    if (m_selected.Count() == 0) {
        m_dataSet->deleteRecord();
        return;
    }
    GridDeleteMarked(*m_dataSet, m_selected.ids(), true);
    m_selected.Clear();
    m_selecting = false;
    horizontalHeader()->viewport()->update();
}

// The horizontal scroll bar stands for the record position. Single and page steps both move by one
// record, the two ends go to the first or last record, and dragging moves to the slider position.
void TZKDBVGrid::ScrollRecords(QAbstractSlider::SliderAction action)
{
    if (!linkActive() || m_dataSet->isEmpty())
        return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        GridMoveDataSetBy(m_dataSet, -1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        GridMoveDataSetBy(m_dataSet, 1);
        break;
    case QAbstractSlider::SliderToMinimum:
        m_dataSet->first();
        break;
    case QAbstractSlider::SliderToMaximum:
        m_dataSet->last();
        break;
    case QAbstractSlider::SliderMove:
        // The slider position is clamped to the record range; for example, with 10 records a
        // slider at 12 lands on record 9.
        m_dataSet->moveTo(std::clamp(horizontalScrollBar()->sliderPosition(), 0, m_dataSet->recordCount() - 1));
        break;
    default:
        break;
    }
}

// DoOnKeyDown lets the user's key handler take the key first. The method returns true when the key
// was dealt with here, including keys that are ignored so the window sees them. It returns false
// only for a printable character typed without Ctrl or Alt, which is left to the cell.
bool TZKDBVGrid::KeyDown(QKeyEvent &event)
{
    if (DoOnKeyDown(event))
        return true;
    if (!linkActive()) {
        event.ignore();
        return true;
    }
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool rowSelect = m_options.testFlag(TDBVGridOption::dgRowSelect);
    const int lastRow = model()->rowCount() - 1;
    // The key is accepted up front; branches that pass it on to the window call ignore again.
    event.accept();

    // The pad's "+" is no key of the grid itself.
    if (zk::IsPadKey(event))
        return true;
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        clearSelectionList();
        // Ctrl: the first or last record of the one shown, which is itself.
        if (!ctrl)
            GridMoveDataSetBy(m_dataSet, key == Qt::Key_PageUp ? -1 : 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!ctrl)
            MoveRecord(key == Qt::Key_Left ? -1 : 1, shift);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End move through records with Ctrl, when there is only one field row, or in
        // row-select mode. Otherwise they go to the first or last field row.
        if (ctrl || lastRow == 0 || rowSelect) {
            clearSelectionList();
            if (key == Qt::Key_Home)
                m_dataSet->first();
            else
                m_dataSet->last();
        } else {
            SelectFieldRow(key == Qt::Key_Home ? 0 : lastRow);
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Ctrl+Up or Ctrl+Down jumps to the first or last field row. In row-select mode Up and
        // Down move records; otherwise they move one field row, and SelectFieldRow clamps the move
        // at the ends.
        if (ctrl) {
            clearSelectionList();
            SelectFieldRow(key == Qt::Key_Up ? 0 : lastRow);
        } else if (rowSelect) {
            MoveRecord(key == Qt::Key_Up ? -1 : 1, shift);
        } else {
            SelectFieldRow(currentIndex().row() + (key == Qt::Key_Up ? -1 : 1));
        }
        break;
    case Qt::Key_Delete:
        // Only Ctrl+Delete deletes, and only on a non-empty, modifiable set in a grid that is not
        // read-only, once confirmDelete agrees.
        if (ctrl && !m_readOnly && !m_dataSet->isEmpty() && GridCanModify(m_dataSet) && confirmDelete())
            deleteRecords();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // With Alt, these keys are passed on to the window.
        if (alt) {
            event.ignore();
            break;
        }
        // Backtab, or Shift with Enter or Tab, walks backward.
        Tab(key != Qt::Key_Backtab && !shift);
        break;
    case Qt::Key_Escape:
        // Esc cancels a pending edit or insert and clears the marks. Unless the editor must always
        // show, it also closes the editor and throws away its text.
        if (m_dataSet->state() != data::DataSet::State::Browse)
            m_dataSet->cancel();
        clearSelectionList();
        if (!m_options.testFlag(TDBVGridOption::dgAlwaysShowEditor)) {
            if (TZKInplaceEdit *editor = InplaceEditor(); editor && EditorMode())
                closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        }
        // The window closes on Esc too.
        event.ignore();
        break;
    case Qt::Key_Insert:
        // Insert with no modifiers clears the marks even when dmInsert is off and no record is
        // inserted.
        if (modifiers == Qt::NoModifier && GridCanModify(m_dataSet) && !m_readOnly
            && m_options.testFlag(TDBVGridOption::dgEditing)) {
            clearSelectionList();
            if (m_mode.testFlag(TDBGridModeItem::dmInsert))
                m_dataSet->insert();
        }
        break;
    case Qt::Key_F2:
        if (CanEditModify() && !EditorMode())
            edit(currentIndex());
        break;
    default:
        // A typed character is the cell's; other keys are the window's.
        if (!event.text().isEmpty() && event.text().at(0).isPrint() && !ctrl && !alt)
            return false;
        event.ignore();
        break;
    }
    return true;
}

void TZKDBVGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    TZKCustomGrid::currentChanged(current, previous);
    // The model has a single column, so only a change of field row emits ColEnter.
    if (current.row() != previous.row())
        Q_EMIT ColEnter();
}

void TZKDBVGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // A click outside the cells, or with no active data set, is handled by the base grid.
    if (!at.isValid() || !linkActive()) {
        TZKCustomGrid::mousePressEvent(event);
        return;
    }
    event->accept();
    const bool wasCurrent = at == currentIndex();
    // The editor closes before OnColExit is asked, so it is shut even when the row change is then
    // refused.
    if (!wasCurrent)
        hideCellEditor();
    // If the row change is refused, the click does nothing else.
    if (!SelectFieldRow(at.row()))
        return;
    // With multi-select, a Ctrl click toggles the current record's mark, and a plain click leaves
    // it as the only marked record.
    if (m_options.testFlag(TDBVGridOption::dgMultiSelect)) {
        if (event->modifiers().testFlag(Qt::ControlModifier)) {
            setCurrentRecordSelected(!CurrentRecordSelected());
        } else {
            clearSelectionList();
            setCurrentRecordSelected(true);
        }
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // The editor opens on a left click on the cell that was already current, or on any cell when
    // dgAlwaysShowEditor is set.
    if (event->button() == Qt::LeftButton && (wasCurrent || m_options.testFlag(TDBVGridOption::dgAlwaysShowEditor))
        && CanEditModify() && !EditorMode())
        edit(currentIndex());
    viewport()->update();
}

void TZKDBVGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    event->accept();
    TVColumn *column = columnAtRow(at.row());
    // A release away from any field row finds no column and does nothing.
    if (!column)
        return;
    if (event->button() == Qt::LeftButton)
        Q_EMIT CellClick(column);
    else if (event->button() == Qt::RightButton && column->PopupMenu)
        column->PopupMenu->popup(event->globalPosition().toPoint());
}

void TZKDBVGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}
