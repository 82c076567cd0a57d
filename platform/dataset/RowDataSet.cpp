#include "RowDataSet.h"

#include "Money.h"

#include <algorithm>

namespace data {

RowDataSet::RowDataSet(QObject *parent)
    : DataSet(parent)
{
}

void RowDataSet::notifyCurrent()
{
    if (!controlsDisabled())
        Q_EMIT currentChanged(m_row);
}

void RowDataSet::first()
{
    moveTo(0);
}

void RowDataSet::last()
{
    moveTo(recordCount() - 1);
}

void RowDataSet::next()
{
    if (m_row + 1 < recordCount())
        moveTo(m_row + 1);
}

void RowDataSet::prior()
{
    if (m_row > 0)
        moveTo(m_row - 1);
}

bool RowDataSet::moveTo(int row)
{
    if (row < 0 || row >= recordCount())
        return false;
    post();
    if (row != m_row) {
        m_row = row;
        notifyCurrent();
    }
    return true;
}

qint64 RowDataSet::bookmark() const
{
    return m_row < 0 ? 0 : m_ids[size_t(slotOfCurrent())];
}

int RowDataSet::rowOfBookmark(qint64 id) const
{
    for (int row = 0; row < recordCount(); ++row) {
        if (m_ids[size_t(m_order[size_t(row)])] == id)
            return row;
    }
    return -1;
}

bool RowDataSet::gotoBookmark(qint64 id)
{
    const int row = rowOfBookmark(id);
    return row >= 0 && moveTo(row);
}

QVariant RowDataSet::value(int field) const
{
    return m_row < 0 ? QVariant() : m_store.value(slotOfCurrent(), field);
}

QVariant RowDataSet::valueAt(int row, int field) const
{
    return m_store.value(m_order[size_t(row)], field);
}

qint64 RowDataSet::moneyAt(int row, int field) const
{
    const int slot = m_order[size_t(row)];
    if (m_store.isNull(slot, field))
        return 0;
    return m_fields.at(field).type == FieldType::Currency ? m_store.integer(slot, field)
                                                          : money::fromVariant(m_store.value(slot, field));
}

void RowDataSet::setValue(int field, const QVariant &value)
{
    if (state() != State::Edit && state() != State::Insert)
        throw DataSetError(QStringLiteral("Cannot change '%1': the data set is not in edit or insert state")
                               .arg(m_fields.value(field).name));
    m_store.setValue(slotOfCurrent(), field, value);
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_row);
}

void RowDataSet::edit()
{
    if (state() == State::Edit || state() == State::Insert)
        return;
    requireBrowse("edit");
    if (m_row < 0)
        throw DataSetError(QStringLiteral("Cannot edit: there is no current row"));
    m_before.clear();
    for (int f = 0; f < m_fields.size(); ++f)
        m_before << m_store.value(slotOfCurrent(), f);
    setState(State::Edit);
}

void RowDataSet::insert()
{
    post();
    requireBrowse("insert");
    insertRowAt(m_row < 0 ? 0 : m_row);
}

void RowDataSet::append()
{
    post();
    requireBrowse("append");
    insertRowAt(recordCount());
}

void RowDataSet::insertRowAt(int row)
{
    const int slot = m_store.appendSlot();
    m_ids.push_back(m_nextTemporaryId--);
    if (!controlsDisabled())
        Q_EMIT aboutToInsertRow(row);
    m_order.insert(m_order.begin() + row, slot);
    m_row = row;
    setState(State::Insert);
    if (!controlsDisabled())
        Q_EMIT rowInserted(row);
    notifyCurrent();
}

void RowDataSet::post()
{
    if (state() == State::Insert)
        writeInsert(slotOfCurrent());
    else if (state() == State::Edit)
        writeUpdate(slotOfCurrent(), m_before);
    else
        return;
    m_before.clear();
    setState(State::Browse);
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_row);
}

void RowDataSet::cancel()
{
    if (state() == State::Edit) {
        for (int f = 0; f < m_before.size(); ++f)
            m_store.setValue(slotOfCurrent(), f, m_before.at(f));
        m_before.clear();
        setState(State::Browse);
        if (!controlsDisabled())
            Q_EMIT rowChanged(m_row);
    } else if (state() == State::Insert) {
        removeCurrentRow();
    }
}

void RowDataSet::deleteRecord()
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
    writeDelete(slotOfCurrent());
    removeCurrentRow();
}

void RowDataSet::removeCurrentRow()
{
    const int row = m_row;
    // Browse before the views hear of it: a view that moves its cursor off
    // the row would otherwise post the very row being dropped.
    setState(State::Browse);
    if (!controlsDisabled())
        Q_EMIT aboutToRemoveRow(row);
    m_order.erase(m_order.begin() + row);
    m_row = std::min(row, recordCount() - 1);
    if (!controlsDisabled())
        Q_EMIT rowRemoved(row);
    notifyCurrent();
}

bool RowDataSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int f = requireField(field);
    for (int row = 0; row < recordCount(); ++row) {
        if (m_store.matches(
                m_order[size_t(row)], f, value, options.testFlag(CaseInsensitive), options.testFlag(PartialKey)))
            return moveTo(row);
    }
    return false;
}

void RowDataSet::applySort()
{
    if (sortField().isEmpty())
        return;
    const int f = fieldIndex(sortField());
    if (f < 0)
        return;
    const bool descending = sortOrder() == Qt::DescendingOrder;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = m_store.compare(a, b, f);
        return descending ? c > 0 : c < 0;
    });
}

void RowDataSet::sort(const QString &field, Qt::SortOrder order)
{
    post();
    requireField(field);
    const int currentSlot = m_row < 0 ? -1 : slotOfCurrent();
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    setSortOrder(field, order);
    applySort();
    if (currentSlot >= 0)
        m_row = int(std::find(m_order.begin(), m_order.end(), currentSlot) - m_order.begin());
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT currentChanged(m_row);
    }
}

double RowDataSet::sum(int field) const
{
    if (m_fields.value(field).type == FieldType::Currency)
        return money::toDouble(sumMoney(field));
    double total = 0;
    for (int slot : m_order)
        total += m_store.number(slot, field);
    return total;
}

qint64 RowDataSet::sumMoney(int field) const
{
    qint64 total = 0;
    for (int slot : m_order)
        total += m_store.isNull(slot, field) ? 0 : m_store.integer(slot, field);
    return total;
}

void RowDataSet::startLoading(const QList<Field> &fields)
{
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    m_fields = fields;
    m_store.reset(fields);
    m_order.clear();
    m_ids.clear();
    m_before.clear();
    m_row = -1;
    if (fieldIndex(sortField()) < 0)
        setSortOrder({}, Qt::AscendingOrder);
}

int RowDataSet::loadRow(const QVariantList &values, qint64 recordId)
{
    const int slot = m_store.appendSlot();
    m_ids.push_back(recordId);
    for (int f = 0; f < values.size() && f < m_fields.size(); ++f)
        m_store.setValue(slot, f, values.at(f));
    return slot;
}

void RowDataSet::finishLoading(std::optional<qint64> keepRecord)
{
    m_order.resize(size_t(m_store.slotCount()));
    for (int slot = 0; slot < m_store.slotCount(); ++slot)
        m_order[size_t(slot)] = slot;
    applySort();
    m_row = m_order.empty() ? -1 : 0;
    if (keepRecord) {
        const int row = rowOfBookmark(*keepRecord);
        if (row >= 0)
            m_row = row;
    }
    setStateSilently(State::Browse);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_row);
    }
}

void RowDataSet::makeInactive()
{
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    m_fields.clear();
    m_store.reset({});
    m_order.clear();
    m_ids.clear();
    m_before.clear();
    m_row = -1;
    setStateSilently(State::Inactive);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
    }
}

} // namespace data
