/*
 * Supplies cursor moves and the edit cycle on top of the derived set's hooks. The only state it
 * keeps is m_row. Every move goes through moveTo, which posts a pending edit first. Insert,
 * append, cancel of an insert, and delete change the order through insertRowAt and removeRow.
 * These bracket the derived set's change with the before and after signals the views follow. While
 * controls are disabled, no view signal is sent.
 */
#include "CursorDataSet.h"

#include <algorithm>

namespace data {

CursorDataSet::CursorDataSet(QObject *parent)
    : DataSet(parent)
{
}

void CursorDataSet::becomeOpen(int row)
{
    m_row = row;
    setStateSilently(State::Browse);
    // When controls are disabled, the later enableControls sends reset and currentChanged instead.
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_row);
    }
}

void CursorDataSet::notifyCurrent()
{
    if (!controlsDisabled())
        Q_EMIT currentChanged(m_row);
}

int CursorDataSet::presentRow(int from, int step) const
{
    // Example: rows 0 to 4 with row 2's record gone. next from row 1 calls presentRow(2, 1), which
    // passes over 2 and returns 3.
    for (int row = from; hasRow(row); row += step) {
        if (isPresent(row))
            return row;
    }
    return -1;
}

void CursorDataSet::first()
{
    const int row = presentRow(0, 1);
    moveTo(row < 0 ? 0 : row);
}

void CursorDataSet::last()
{
    const int count = recordCount();
    const int row = presentRow(count - 1, -1);
    moveTo(row < 0 ? count - 1 : row);
}

void CursorDataSet::next()
{
    const int row = presentRow(m_row + 1, 1);
    if (row >= 0)
        moveTo(row);
}

void CursorDataSet::prior()
{
    // At row 0, or with no row, there is nothing before, so nothing is searched.
    const int row = m_row > 0 ? presentRow(m_row - 1, -1) : -1;
    if (row >= 0)
        moveTo(row);
}

bool CursorDataSet::moveTo(int row)
{
    if (!hasRow(row))
        return false;
    // Posting comes first, so a pending edit is written before the cursor leaves. A failing write
    // raises, and the cursor stays put.
    post();
    if (row != m_row) {
        m_row = row;
        notifyCurrent();
    }
    return true;
}

bool CursorDataSet::gotoBookmark(qint64 id)
{
    const int row = rowOfBookmark(id);
    return row >= 0 && moveTo(row);
}

void CursorDataSet::edit()
{
    if (editing())
        return;
    requireBrowse("edit");
    if (m_row < 0)
        throw DataSetError(QStringLiteral("Cannot edit: there is no current row"));
    // Rows read meanwhile come in under the row edited: the edit needs none of them.
    beginEdit();
    setState(State::Edit);
}

void CursorDataSet::insert()
{
    post();
    requireBrowse("insert");
    // The position counts in the whole result. append gets the same effect through recordCount.
    finishRead();
    // The new row takes the current row's position and pushes that row down. With no current row
    // it goes first.
    insertRowAt(m_row < 0 ? 0 : m_row);
}

void CursorDataSet::append()
{
    post();
    requireBrowse("append");
    insertRowAt(recordCount());
}

void CursorDataSet::insertRowAt(int row)
{
    // Views hear aboutToInsertRow before the derived set places the row. The row becomes current
    // before the Insert state is announced.
    if (!controlsDisabled())
        Q_EMIT aboutToInsertRow(row);
    placeNewRow(row);
    m_row = row;
    setState(State::Insert);
    if (!controlsDisabled())
        Q_EMIT rowInserted(row);
    notifyCurrent();
}

void CursorDataSet::post()
{
    if (!editing())
        return;
    writeRow();
    // The state changes only after writeRow returns. A write that raises leaves the row editing.
    setState(State::Browse);
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_row);
}

void CursorDataSet::cancel()
{
    if (state() == State::Edit) {
        discardChanges();
        setState(State::Browse);
        if (!controlsDisabled())
            Q_EMIT rowChanged(m_row);
    } else if (state() == State::Insert) {
        discardChanges();
        // Browse before the views hear of it: a view that moves its cursor
        // off the row would otherwise post the very row being dropped.
        setState(State::Browse);
        removeRow(m_row);
    }
}

void CursorDataSet::deleteRecord()
{
    if (state() == State::Insert) {
        cancel();
        return;
    }
    // Cancelling an edit first drops its typed values, so requireBrowse passes.
    if (state() == State::Edit)
        cancel();
    requireBrowse("delete");
    if (m_row < 0)
        throw DataSetError(QStringLiteral("Cannot delete: there is no current row"));
    // The record is deleted at its source while its row is still current. If that raises, the row
    // stays in the order.
    deleteCurrentRecord();
    removeRow(m_row);
}

void CursorDataSet::removeRow(int row)
{
    if (!controlsDisabled())
        Q_EMIT aboutToRemoveRow(row);
    takeRow(row);
    // Example: current row 3 of 5. Removing row 1 makes it 2, still the same record. Removing row
    // 3 keeps 3, now the next row. Removing the last row clamps to rowsRead()-1, which is -1 when
    // the set becomes empty.
    if (row < m_row)
        --m_row;
    m_row = std::min(m_row, rowsRead() - 1);
    if (!controlsDisabled())
        Q_EMIT rowRemoved(row);
    notifyCurrent();
}

} // namespace data
