/*
 * Keeps, for each index, an order vector of record pointers into the record store, sorted by the
 * index fields, and searches it by bisection or by a linear scan. compareValues is the single
 * ordering rule used by sorting, the duplicate check and every search. before adds the stored
 * record number and the id as tie breakers, so the sort is total. TZkIndexes owns the indexes,
 * keeps the row-order index at position 0 where clear and remove never drop it, and renumbers
 * positions after each add or remove.
 */
#include "ZkMemIndex.h"

#include "ZkMemValues.h"

#include <algorithm>

int TZkIndex::compareValues(const QVariantList &a, const QVariantList &b, bool ci, bool partial, int count) const
{
    // count limits the comparison to a key prefix, and a count above the field count is clamped.
    // For example, count 1 on a two-field index compares only the first field.
    const size_t last = count < 0 ? fields.size() : std::min(fields.size(), size_t(count));
    for (size_t i = 0; i < last; ++i) {
        const int f = fields[i];
        // The values are taken by field position f, while the type comes by list position i.
        const QVariant &x = a.at(f);
        const QVariant &y = b.at(f);
        int c = 0;
        if (!x.isValid() || !y.isValid())
            c = x.isValid() ? 1 : (y.isValid() ? -1 : 0);
        else
            c = ZkCompareValues(types[i], x, y, ci, partial);
        if (c != 0)
            return descending ? -c : c;
    }
    return 0;
}

bool TZkIndex::before(const ZkRecord *a, const ZkRecord *b) const
{
    const int c = compareValues(a->values, b->values, caseInsensitive, false);
    if (c != 0)
        return c < 0;
    // Equal keys fall back to the recNo saved at post (reversed when descending) and finally to
    // id, so two distinct records never compare equal.
    if (a->recNo != b->recNo)
        return descending ? a->recNo > b->recNo : a->recNo < b->recNo;
    return a->id < b->id;
}

void TZkIndex::rebuild(const std::vector<std::unique_ptr<ZkRecord>> &records)
{
    // Refilled from every non-empty store slot, so records freed by ZkRecordStore::remove are
    // skipped.
    order.clear();
    order.reserve(records.size());
    for (const auto &record : records) {
        if (record)
            order.push_back(record.get());
    }
    // The row-order index keeps slot order, which is id order, and is never sorted.
    if (!rowOrder)
        std::sort(order.begin(), order.end(), [this](const ZkRecord *a, const ZkRecord *b) { return before(a, b); });
    // Marked ordered before the duplicate check, so after a throw the list is still sorted and
    // searchable.
    ordered = true;
    if (!unique() || rowOrder)
        return;
    // After sorting, equal keys are neighbours, so checking each adjacent pair finds any
    // duplicate; the check uses the index's own case setting and whole keys.
    for (size_t i = 1; i < order.size(); ++i) {
        if (compareValues(order[i - 1]->values, order[i]->values, caseInsensitive, false) == 0)
            throw EMemTableError(QStringLiteral("Duplicate index value. Operation aborted."));
    }
}

int TZkIndex::lowerBound(const QVariantList &key, bool ci, bool partial, int count) const
{
    int low = 0;
    int high = int(order.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        // A key greater than the entry moves low past it, while equal or less keeps the entry in
        // range. low therefore ends on the first entry not less than the key; for example, keys
        // 1,3,3,5 searched for 3 give 1.
        if (compareValues(key, order[size_t(middle)]->values, ci, partial, count) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int TZkIndex::findExact(const QVariantList &key, bool ci, bool partial, int count) const
{
    // Under 20 entries, or when the list is not ordered, a scan is used instead; on a sorted list
    // it finds the same first match.
    if (useBisection()) {
        const int at = lowerBound(key, ci, partial, count);
        return at < int(order.size()) && compareValues(key, order[size_t(at)]->values, ci, partial, count) == 0 ? at
                                                                                                               : -1;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        if (compareValues(key, order[i]->values, ci, partial, count) == 0)
            return int(i);
    }
    return -1;
}

int TZkIndex::findNearest(const QVariantList &key) const
{
    if (useBisection())
        return lowerBound(key, caseInsensitive, false, -1);
    for (size_t i = 0; i < order.size(); ++i) {
        if (compareValues(key, order[i]->values, caseInsensitive, false) <= 0)
            return int(i);
    }
    // A key greater than every entry gives the end, where an append goes.
    return int(order.size());
}

int TZkIndex::findRecord(const ZkRecord *record) const
{
    // Bisection finds the first entry with an equal key, then the run of equal keys is walked
    // until the record or the run's end. If that fails, the whole list is scanned, so a record
    // whose values changed since the sort is still found.
    if (useBisection() && order.size() > 20) {
        for (int at = lowerBound(record->values, caseInsensitive, false, -1); at < int(order.size()); ++at) {
            if (order[size_t(at)] == record)
                return at;
            if (compareValues(record->values, order[size_t(at)]->values, caseInsensitive, false) != 0)
                break;
        }
    }
    const auto it = std::find(order.begin(), order.end(), record);
    return it == order.end() ? -1 : int(it - order.begin());
}

TZkIndexes::TZkIndexes()
{
    // The row-order index is built once here and stays first: it has no fields, is not sortable
    // and counts as ordered from the start.
    auto rowOrder = std::make_unique<TZkIndex>();
    rowOrder->name = TZkIndex::RowOrderName();
    rowOrder->rowOrder = true;
    rowOrder->sortable = false;
    rowOrder->ordered = true;
    m_items.push_back(std::move(rowOrder));
}

TZkIndex *TZkIndexes::find(const QString &name) const
{
    for (const auto &index : m_items) {
        // Names match without regard to case, so "Idx" finds an index named "IDX"; the first match
        // wins.
        if (index->name.compare(name, Qt::CaseInsensitive) == 0)
            return index.get();
    }
    return nullptr;
}

TZkIndex &TZkIndexes::add(std::unique_ptr<TZkIndex> index)
{
    m_items.push_back(std::move(index));
    renumber();
    return *m_items.back();
}

void TZkIndexes::remove(TZkIndex *index)
{
    // A null pointer and the row-order index are ignored.
    if (!index || index->rowOrder)
        return;
    std::erase_if(m_items, [index](const auto &item) { return item.get() == index; });
    renumber();
}

void TZkIndexes::clear()
{
    // Keeps element 0, the row-order index; no renumber is needed, since the one left already has
    // position 0.
    m_items.erase(m_items.begin() + 1, m_items.end());
}

QStringList TZkIndexes::names() const
{
    QStringList result;
    for (const auto &index : m_items)
        result << index->name;
    return result;
}

void TZkIndexes::renumber()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->position = int(i);
}
