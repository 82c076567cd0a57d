#include "DataSet.h"

#include <algorithm>

namespace data {

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
}

int DataSet::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void DataSet::requireBrowse(const char *operation) const
{
    if (m_state != State::Browse)
        throw DataSetError(
            QStringLiteral("Cannot %1: the data set is not in browse state").arg(QLatin1String(operation)));
}

void DataSet::requireEditing(int field) const
{
    if (!editing())
        throw DataSetError(QStringLiteral("Cannot change '%1': the data set is not in edit or insert state")
                               .arg(fields().value(field).name));
}

void DataSet::becomeOpen(int row)
{
    m_row = row;
    setStateSilently(State::Browse);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_row);
    }
}

void DataSet::notifyCurrent()
{
    if (!controlsDisabled())
        Q_EMIT currentChanged(m_row);
}

int DataSet::presentRow(int from, int step) const
{
    for (int row = from; hasRow(row); row += step) {
        if (isPresent(row))
            return row;
    }
    return -1;
}

void DataSet::first()
{
    const int row = presentRow(0, 1);
    moveTo(row < 0 ? 0 : row);
}

void DataSet::last()
{
    const int count = recordCount();
    const int row = presentRow(count - 1, -1);
    moveTo(row < 0 ? count - 1 : row);
}

void DataSet::next()
{
    const int row = presentRow(m_row + 1, 1);
    if (row >= 0)
        moveTo(row);
}

void DataSet::prior()
{
    const int row = m_row > 0 ? presentRow(m_row - 1, -1) : -1;
    if (row >= 0)
        moveTo(row);
}

bool DataSet::moveTo(int row)
{
    if (!hasRow(row))
        return false;
    post();
    if (row != m_row) {
        m_row = row;
        notifyCurrent();
    }
    return true;
}

bool DataSet::gotoBookmark(qint64 id)
{
    const int row = rowOfBookmark(id);
    return row >= 0 && moveTo(row);
}

void DataSet::edit()
{
    if (editing())
        return;
    requireBrowse("edit");
    if (m_row < 0)
        throw DataSetError(QStringLiteral("Cannot edit: there is no current row"));
    finishRead();
    beginEdit();
    setState(State::Edit);
}

void DataSet::insert()
{
    post();
    requireBrowse("insert");
    finishRead();
    insertRowAt(m_row < 0 ? 0 : m_row);
}

void DataSet::append()
{
    post();
    requireBrowse("append");
    insertRowAt(recordCount());
}

void DataSet::insertRowAt(int row)
{
    if (!controlsDisabled())
        Q_EMIT aboutToInsertRow(row);
    placeNewRow(row);
    m_row = row;
    setState(State::Insert);
    if (!controlsDisabled())
        Q_EMIT rowInserted(row);
    notifyCurrent();
}

void DataSet::post()
{
    if (!editing())
        return;
    writeRow();
    setState(State::Browse);
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_row);
}

void DataSet::cancel()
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

void DataSet::deleteRecord()
{
    if (state() == State::Insert) {
        cancel();
        return;
    }
    if (state() == State::Edit)
        cancel();
    requireBrowse("delete");
    if (m_row < 0)
        throw DataSetError(QStringLiteral("Cannot delete: there is no current row"));
    finishRead();
    deleteCurrentRecord();
    removeRow(m_row);
}

void DataSet::removeRow(int row)
{
    if (!controlsDisabled())
        Q_EMIT aboutToRemoveRow(row);
    takeRow(row);
    if (row < m_row)
        --m_row;
    m_row = std::min(m_row, rowsRead() - 1);
    if (!controlsDisabled())
        Q_EMIT rowRemoved(row);
    notifyCurrent();
}

void DataSet::disableControls()
{
    if (m_disabled++ == 0)
        Q_EMIT aboutToReset();
}

void DataSet::enableControls()
{
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}

} // namespace data
