// The data grid's keyboard, mouse and cursor movement.
#include "ZKDBGrid.h"
#include "ZKDataGridSteps.h"
#include "ZKFrozenColumns.h"
#include "ZKIndicator.h"
#include "ZKInplaceEdit.h"
#include "dataset/DataSetModel.h"
#include "zk/controls/MessageBox.h"
#include "zk/controls/ZKFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>

bool TZKDBGrid::linkActive() const
{
    return GridLinkActive(m_dataSet);
}

void TZKDBGrid::closeCellEditor()
{
    if (TZKInplaceEdit *editor = InplaceEditor()) {
        // Committing before closing makes the typed text reach the model; NoHint keeps the view
        // from moving to another cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TZKDBGrid::cancelCellEditor()
{
    // RevertModelCache closes without committing, so the editor's text is dropped.
    if (TZKInplaceEdit *editor = InplaceEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool TZKDBGrid::isTabStop(int viewColumn) const
{
    const TZKColumn *column = columnAtView(viewColumn);
    // Frozen, zero-width and non-TabStop columns are never stops; the rest also need a bound field
    // and a grid, column and field that are all writable.
    if (!column || viewColumn < m_frozenShown || columnWidth(viewColumn) <= 0 || !column->TabStop)
        return false;
    const data::Field *field = column->Field();
    return !m_readOnly && !column->ReadOnly && field && !field->readOnly;
}

void TZKDBGrid::clearSelectionList()
{
    // Without multi-select there are no marks to clear.
    if (!m_options.testFlag(TZKDBGridOption::dgMultiSelect))
        return;
    m_selected.Clear();
    m_selecting = false;
    viewport()->update();
    m_indicator->viewport()->update();
}

bool TZKDBGrid::offerColExit()
{
    // A ColExit handler that moves the column itself re-enters here through MoveCol; the flag
    // makes that nested request return false.
    if (m_inColExit)
        return false;
    m_inColExit = true;
    bool canExit = true;
    QString err;
    ColExit(canExit, err);
    m_inColExit = false;
    // The message box appears only when the handler refuses and supplies text; a refusal with no
    // text is silent.
    if (!canExit && !err.isEmpty())
        ShowMsgBox(TDefaultIcons::icInformation, QStringLiteral("提示"), err);
    return canExit;
}

bool TZKDBGrid::MoveCol(int target, int direction)
{
    const int count = int(m_shown.size());
    const QModelIndex current = currentIndex();
    // Fails with no shown columns, no current cell, or every shown column frozen.
    if (count == 0 || !current.isValid() || m_frozenShown >= count)
        return false;
    // With 5 shown columns and 1 frozen, a target of 7 becomes 4 and a target of 0 becomes 1.
    target = std::clamp(target, m_frozenShown, count - 1);
    // Hidden columns are skipped in the given direction, and running off either end fails; with
    // direction 0 a hidden target is accepted as it is. E.g. target 3 of width 0 with direction -1
    // tries column 2.
    while (direction != 0 && columnWidth(target) <= 0) {
        target += direction;
        if (target < m_frozenShown || target >= count)
            return false;
    }
    // Staying in the same column succeeds without asking ColExit.
    if (target == current.column())
        return true;
    if (!offerColExit())
        return false;
    if (currentIndex().column() != current.column())
        return true; // the handler moved the column itself
    // The editor is committed and closed before the move unless it is meant to stay open on every
    // cell.
    if (EditorMode() && !m_options.testFlag(TZKDBGridOption::dgAlwaysShowEditor)) {
        closeCellEditor();
    }
    // The row is kept; only the column changes.
    setCurrentIndex(m_model->index(currentIndex().row(), target));
    return true;
}

void TZKDBGrid::Tab(bool forward)
{
    const int count = int(m_shown.size());
    // Nothing happens when only frozen columns are shown.
    if (count <= m_frozenShown || !currentIndex().isValid())
        return;
    // The row callback moves to the next or prior record by the sign of its argument, without
    // selecting; a column move uses direction 0 so a stop is taken as found.
    GridTabStep(
        currentIndex().column(), m_frozenShown, count - 1, forward,
        [this](int direction) { direction > 0 ? NextRow(false, false) : PriorRow(false, false); },
        [this](int column) { return isTabStop(column); }, [this](int column) { MoveCol(column, 0); });
}

void TZKDBGrid::doSelection(bool shift, int direction)
{
    bool addAfter = false;
    if (m_options.testFlag(TZKDBGridOption::dgMultiSelect) && linkActive()) {
        if (shift) {
            // The step helper reports whether the record reached must be marked once the move is
            // done.
            addAfter = GridShiftSelectStep(*m_dataSet, m_selecting, m_selectionAnchor, direction,
                [this](bool marked) { setCurrentRowSelected(marked); });
        } else {
            clearSelectionList();
        }
    }
    // The record moves in every case; only the marking differs.
    GridMoveDataSetBy(m_dataSet, direction);
    if (addAfter)
        setCurrentRowSelected(true);
}

bool TZKDBGrid::NextRow(bool select, bool shift)
{
    // The editor is committed before ColExit is asked, so the commit stands even when ColExit
    // refuses the move.
    if (EditorMode()) {
        closeCellEditor();
        if (!offerColExit())
            return false;
    }
    bool atEnd = false;
    // On a blank inserted record, Down does nothing on the last row and otherwise cancels the
    // insert instead of moving.
    if (GridInsertIsBlank(m_dataSet)) {
        if (GridOnLastRow(*m_dataSet))
            return true;
        m_dataSet->cancel();
    } else {
        // Read before the move, so the append below runs only when Down starts on the last record.
        atEnd = GridOnLastRow(*m_dataSet);
        if (select)
            doSelection(shift, 1);
        else {
            clearSelectionList();
            GridMoveDataSetBy(m_dataSet, 1);
        }
    }
    // Down from the last record of an editable grid appends a record when adding is allowed, and
    // puts the cursor in the first unfrozen column.
    if (atEnd && GridCanModify(m_dataSet) && !m_readOnly && m_options.testFlag(TZKDBGridOption::dgEditing)) {
        if (m_options.testFlag(TZKDBGridOption::dgAllowAdd))
            m_dataSet->append();
        {
            // Blocking signals keeps the index change from emitting ColEnter; it is emitted once
            // below whether or not the column changed.
            const QSignalBlocker quiet(this);
            // With 2 of 5 columns frozen the cursor goes to column 2; the min keeps it in range
            // when every column is frozen.
            setCurrentIndex(m_model->index(m_dataSet->recNo(), std::min(m_frozenShown, int(m_shown.size()) - 1)));
        }
        Q_EMIT ColEnter();
    }
    return true;
}

bool TZKDBGrid::PriorRow(bool select, bool shift)
{
    if (EditorMode()) {
        closeCellEditor();
        if (!offerColExit())
            return false;
    }
    // Up from a blank inserted record on the last row cancels that insert instead of moving.
    if (GridInsertIsBlank(m_dataSet) && GridOnLastRow(*m_dataSet)) {
        m_dataSet->cancel();
        return true;
    }
    if (select)
        doSelection(shift, -1);
    else {
        clearSelectionList();
        GridMoveDataSetBy(m_dataSet, -1);
    }
    return true;
}

bool TZKDBGrid::confirmDelete() const
{
    if (!m_options.testFlag(TZKDBGridOption::dgConfirmDelete))
        return true;
    return ConfirmBox(QStringLiteral("询问"), QStringLiteral("您是否确定删除?"), 2);
}

void TZKDBGrid::deleteMarkedOrCurrent(bool fromFirst)
{
    // With no marks only the current record is deleted; otherwise every marked record is, and the
    // marks are cleared. Ctrl+Delete passes true for fromFirst.
    if (m_selected.Count() == 0) {
        m_dataSet->deleteRecord();
        return;
    }
    GridDeleteMarked(*m_dataSet, m_selected.ids(), fromFirst);
    m_selected.Clear();
    m_selecting = false;
    viewport()->update();
    m_indicator->viewport()->update();
}

void TZKDBGrid::moveToRowKeepingColumn(int row)
{
    // Rows outside the model are ignored.
    if (!linkActive() || !m_model || row < 0 || row >= m_model->rowCount())
        return;
    clearSelectionList();
    followDataSet(row);
}

bool TZKDBGrid::KeyDown(QKeyEvent &keyEvent)
{
    QKeyEvent *event = &keyEvent;
    // A handled key stops here and is not looked at again.
    if (DoOnKeyDown(keyEvent))
        return true;
    const int key = event->key();
    // The keypad flag is dropped so keypad keys match the same modifier tests as the main
    // keyboard.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);

    // The pad's "+" marks the record.
    if (zk::IsPadKey(*event)) {
        // The pad key is consumed even with no active link; it only toggles the mark when there is
        // one.
        if (linkActive())
            setCurrentRowSelected(!CurrentRowSelected());
        event->accept();
        return true;
    }
    // With no active link every other key is ignored for the window, yet true keeps it from being
    // typed into a cell.
    if (!linkActive()) {
        event->ignore();
        return true;
    }

    event->accept();
    // A 200-pixel viewport with 20-pixel rows gives 10 rows a page; the max calls keep a zero
    // height or row height from dividing by zero or giving 0.
    const int pageRows = std::max(1, viewport()->height() / std::max(1, DefaultRowHeight()));
    const int firstShown = std::max(0, rowAt(0));
    // rowAt is negative when the bottom edge lies below the last row, so the last record read is
    // used instead.
    const int lastShown
        = rowAt(viewport()->height() - 1) < 0 ? m_dataSet->rowsRead() - 1 : rowAt(viewport()->height() - 1);
    const bool rowsOnly = m_shown.size() <= 1 || m_options.testFlag(TZKDBGridOption::dgRowSelect);
    int horizontal = key;
    // In right-to-left layout Left and Right swap, so the arrows follow the screen; other keys
    // keep their value.
    if (layoutDirection() == Qt::RightToLeft && (key == Qt::Key_Left || key == Qt::Key_Right))
        horizontal = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;

    switch (horizontal) {
    case Qt::Key_Escape:
        // Unless the editor always stays open, Esc drops its text before any pending edit or
        // insert is cancelled.
        if (!m_options.testFlag(TZKDBGridOption::dgAlwaysShowEditor))
            cancelCellEditor();
        if (m_dataSet->state() != data::DataSet::State::Browse)
            m_dataSet->cancel();
        clearSelectionList();
        // The window closes on Esc too.
        event->ignore();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        clearSelectionList();
        if (ctrl)
            m_dataSet->moveTo(key == Qt::Key_PageUp ? firstShown : lastShown);
        else
            GridMoveDataSetBy(m_dataSet, key == Qt::Key_PageUp ? -pageRows : pageRows);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {
            clearSelectionList();
            m_dataSet->moveTo(key == Qt::Key_Up ? firstShown : lastShown);
        } else if (key == Qt::Key_Up) {
            PriorRow(true, shift);
        } else {
            NextRow(true, shift);
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Ctrl+Home/End, or Home/End in a one-column or row-select grid, go to the first or last
        // record; otherwise they go to the first unfrozen or last column, skipping hidden ones
        // inward.
        if (ctrl || rowsOnly) {
            clearSelectionList();
            if (key == Qt::Key_Home)
                m_dataSet->first();
            else
                m_dataSet->last();
        } else {
            MoveCol(key == Qt::Key_Home ? m_frozenShown : int(m_shown.size()) - 1, key == Qt::Key_Home ? 1 : -1);
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = horizontal == Qt::Key_Left ? -1 : 1;
        // In row-select mode the arrows scroll the view a step instead of moving the cell;
        // Ctrl+Left goes to the first unfrozen column searching rightwards past hidden ones,
        // Ctrl+Right to the last searching leftwards.
        if (m_options.testFlag(TZKDBGridOption::dgRowSelect))
            horizontalScrollBar()->triggerAction(
                step < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        else if (ctrl)
            MoveCol(step < 0 ? m_frozenShown : int(m_shown.size()) - 1, -step);
        else
            MoveCol(currentIndex().column() + step, step);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl) {
            // Ctrl+Enter toggles the record's mark and does not move.
            setCurrentRowSelected(!CurrentRowSelected());
        } else if (!alt) {
            // Enter moves to the next stop and Shift+Enter to the previous one.
            Tab(!shift);
            // The Enter that moved on also opens (or closes) the cell's editor.
            if (!m_options.testFlag(TZKDBGridOption::dgAlwaysShowEditor)) {
                if (EditorMode())
                    closeCellEditor();
                else if (CanEditModify())
                    edit(currentIndex());
            }
        } else {
            event->ignore();
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift+Tab arrives as Backtab, so both it and Shift with Tab go backwards; Alt+Tab is the
        // window's.
        if (alt)
            event->ignore();
        else
            Tab(key == Qt::Key_Tab && !shift);
        break;
    case Qt::Key_Insert:
        // Insert works only with no modifiers and with every editing permission in place.
        if (modifiers == Qt::NoModifier && GridCanModify(m_dataSet) && !m_readOnly
            && m_options.testFlag(TZKDBGridOption::dgEditing) && m_options.testFlag(TZKDBGridOption::dgAllowAdd)) {
            clearSelectionList();
            m_dataSet->insert();
        }
        break;
    case Qt::Key_Delete:
        // Ctrl+Delete deletes even while a cell is being edited; plain Delete only when no editor
        // is open.
        if (ctrl) {
            if (!m_readOnly && !m_dataSet->isEmpty() && GridCanModify(m_dataSet) && confirmDelete())
                deleteMarkedOrCurrent(true);
        } else if (!EditorMode() && !m_readOnly && !m_dataSet->isEmpty() && GridCanModify(m_dataSet)
            && confirmDelete()) {
            deleteMarkedOrCurrent(false);
        }
        break;
    case Qt::Key_F:
        if (!ctrl) {
            // A plain F is left to the cell as text; Alt+F goes to the window.
            if (!alt)
                return false;
            event->ignore();
            break;
        }
        if (CanLocateSelectedField())
            ShowFindEdit();
        break;
    case Qt::Key_F2:
        // F2 opens the editor only when edit triggers are on and it is not already open.
        if (editTriggers() != QAbstractItemView::NoEditTriggers && !EditorMode())
            edit(currentIndex());
        break;
    default:
        // A typed character is the cell's; other keys are the window's.
        if (!event->text().isEmpty() && event->text().at(0).isPrint() && !ctrl && !alt)
            return false;
        event->ignore();
        break;
    }
    // True means the grid has dealt with the key, including keys it ignored on purpose for the
    // window.
    return true;
}

void TZKDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Another record in the same column (the next row taking a deleted
    // one's place, a key up or down) scrolls the rows only: the columns in
    // view stay where the librarian scrolled them.
    const int across = horizontalScrollBar()->value();
    // The scroll position is read before the base call, which can scroll the view to the new cell.
    TZKCustomGrid::currentChanged(current, previous);
    if (current.isValid() && previous.isValid() && current.column() == previous.column())
        horizontalScrollBar()->setValue(across);
    // Moving the cursor to another row moves the data set to that record, keeping the two in step.
    if (m_dataSet && current.isValid() && current.row() != m_dataSet->recNo())
        m_dataSet->moveTo(current.row());
    // A change from an invalid index counts as entering a column.
    if (current.column() != previous.column())
        Q_EMIT ColEnter();
    m_indicator->viewport()->update();
}

void TZKDBGrid::mousePressEvent(QMouseEvent *event)
{
    m_indicator->viewport()->update();
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && linkActive()) {
        // A click in a frozen column changes the record only, keeping the current column.
        if (at.column() < m_frozenShown) {
            moveToRowKeepingColumn(at.row());
            event->accept();
            return;
        }
        // The press acts on the cell shown under the mouse. Leaving the
        // current column must not scroll the view back to the current row,
        // which the wheel may have left: the press is mapped again below.
        const bool autoScrolls = hasAutoScroll();
        setAutoScroll(false);
        // The guard puts auto-scroll back on every return path below.
        const auto restoreAutoScroll = qScopeGuard([this, autoScrolls] { setAutoScroll(autoScrolls); });
        // A click in another column goes through MoveCol so ColExit can refuse it; a refusal
        // swallows the press.
        if (at.column() != currentIndex().column() && !MoveCol(at.column(), 0)) {
            event->accept();
            return;
        }
        // A plain click clears the marks; a Ctrl-click toggles the mark on the clicked record
        // after the base has moved to it.
        if (m_options.testFlag(TZKDBGridOption::dgMultiSelect) && !event->modifiers().testFlag(Qt::ControlModifier))
            clearSelectionList();
        TZKCustomGrid::mousePressEvent(event);
        if (m_options.testFlag(TZKDBGridOption::dgMultiSelect) && event->modifiers().testFlag(Qt::ControlModifier))
            setCurrentRowSelected(!CurrentRowSelected());
        return;
    }
    TZKCustomGrid::mousePressEvent(event);
}

void TZKDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TZKCustomGrid::mouseDoubleClickEvent(event);
    // The base handling runs first, so DblClick sees the cell it selected.
    Q_EMIT DblClick();
}

void TZKDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    TZKCustomGrid::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // CellClick names the column under the release point, wherever the press began.
    if (event->button() == Qt::LeftButton && at.isValid())
        Q_EMIT CellClick(columnAtView(at.column()));
}
