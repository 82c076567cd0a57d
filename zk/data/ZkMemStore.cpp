/*
 * Owns the records of a memory table as slots indexed by record id, reuses freed ids before
 * drawing new ones, and keeps the list of tables that share those records.
 */
#include "ZkMemStore.h"

namespace {

// Past this id a bookmark no longer fits its four bytes with room to spare.
constexpr int kLastRecordId = 0x7FFFFFCF;

} // namespace

void ZkRecordStore::join(TZKCustomMemTable *table)
{
    if (!m_tables.contains(table))
        m_tables << table;
}

void ZkRecordStore::leave(TZKCustomMemTable *table)
{
    m_tables.removeAll(table);
}

ZkRecord *ZkRecordStore::add(const QVariantList &values, int recNo)
{
    auto record = std::make_unique<ZkRecord>();
    record->values = values;
    record->recNo = recNo;
    // A freed id is taken from the back, so the id freed last is reused first and its slot is
    // refilled in place.
    if (!m_freeIds.empty()) {
        const int id = m_freeIds.back();
        m_freeIds.pop_back();
        record->id = id;
        m_slots[size_t(id)] = std::move(record);
        return m_slots[size_t(id)].get();
    }
    record->id = m_nextId++;
    m_slots.push_back(std::move(record));
    ZkRecord *stored = m_slots.back().get();
    if (m_nextId > kLastRecordId)
        throw EMemTableError(QStringLiteral("Bookmark counter is out of range. Please close and reopen table."));
    return stored;
}

void ZkRecordStore::remove(ZkRecord *record)
{
    const int id = record->id;
    // The slot is reset, not erased, so every other record's id still equals its slot position.
    m_slots[size_t(id)].reset();
    m_freeIds.push_back(id);
}

void ZkRecordStore::clear()
{
    m_slots.clear();
    m_freeIds.clear();
    // Ids start again at 0 after a clear.
    m_nextId = 0;
}
