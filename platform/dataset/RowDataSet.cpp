/*
 * Keeps a whole result in memory as a row store of slots, a list of record ids by slot and an
 * order of slots by row, and does every cursor operation over them. Derived sets call
 * startLoading, loadRow once per row and finishLoading, which builds the order, sorts it and opens
 * the set; posted rows go to writeInsert or writeUpdate with the values saved by beginEdit.
 * Sorting only reorders m_order, so slots and ids never move.
 */
#include "RowDataSet.h"

#include "Money.h"

#include <algorithm>

namespace data {

RowDataSet::RowDataSet(QObject *parent)
    : CursorDataSet(parent)
{
}

int RowDataSet::rowOfBookmark(qint64 id) const
{
    for (int row = 0; row < recordCount(); ++row) {
        // A linear walk in the present order; the first row whose slot's id matches is taken, -1
        // when none does.
        if (m_ids[size_t(m_order[size_t(row)])] == id)
            return row;
    }
    return -1;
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
    // Currency cells are held as integers of ten-thousandths; other types are converted from their
    // value.
    return m_fields.at(field).type == FieldType::Currency ? m_store.integer(slot, field)
                                                          : money::fromVariant(m_store.value(slot, field));
}

void RowDataSet::setValue(int field, const QVariant &value)
{
    requireEditing(field);
    m_store.setValue(slotOfCurrent(), field, value);
    if (!controlsDisabled())
        Q_EMIT rowChanged(recNo());
}

void RowDataSet::beginEdit()
{
    m_before.clear();
    for (int f = 0; f < m_fields.size(); ++f)
        m_before << m_store.value(slotOfCurrent(), f);
}

void RowDataSet::placeNewRow(int row)
{
    const int slot = m_store.appendSlot();
    // Rows not yet written get ids -1, -2, and so on, below any real key, so they never collide
    // with one.
    m_ids.push_back(m_nextTemporaryId--);
    m_order.insert(m_order.begin() + row, slot);
}

void RowDataSet::writeRow()
{
    // An insert has no before values; an update passes the row's values as they were when editing
    // began.
    if (state() == State::Insert)
        writeInsert(slotOfCurrent());
    else
        writeUpdate(slotOfCurrent(), m_before);
    m_before.clear();
}

void RowDataSet::discardChanges()
{
    // Only as many fields as were saved are restored.
    for (int f = 0; f < m_before.size(); ++f)
        m_store.setValue(slotOfCurrent(), f, m_before.at(f));
    m_before.clear();
}

bool RowDataSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int f = requireField(field);
    for (int row = 0; row < recordCount(); ++row) {
        // Returns at the first match in the present order, so a duplicate value finds the topmost
        // row.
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
    // The stable sort keeps rows of equal value in their prior order; descending only flips the
    // test.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = m_store.compare(a, b, f);
        return descending ? c > 0 : c < 0;
    });
}

void RowDataSet::sort(const QString &field, Qt::SortOrder order)
{
    // A pending edit is posted first, so the row moved is the one written.
    post();
    requireField(field);
    const int currentSlot = recNo() < 0 ? -1 : slotOfCurrent();
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    setSortOrder(field, order);
    applySort();
    // The current record is found by its slot, which sorting leaves in place, so the cursor stays
    // on the same record.
    if (currentSlot >= 0)
        setRow(int(std::find(m_order.begin(), m_order.end(), currentSlot) - m_order.begin()));
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT currentChanged(recNo());
    }
}

double RowDataSet::sum(int field) const
{
    // Currency goes through sumMoney so the total is exact in ten-thousandths before it becomes a
    // double.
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
    setRow(-1);
    // A sort by a field the new result lacks is dropped.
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
    const int kept = keepRecord ? rowOfBookmark(*keepRecord) : -1;
    // Without a kept record found, the first row becomes current, or none when there are no rows.
    becomeOpen(kept >= 0 ? kept : (m_order.empty() ? -1 : 0));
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
    setRow(-1);
    // The state is set without its own signal; stateChanged follows the reset, only when controls
    // are enabled.
    setStateSilently(State::Inactive);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
    }
}

} // namespace data
