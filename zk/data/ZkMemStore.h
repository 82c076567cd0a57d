#pragma once
#include "ZkMemIndex.h"

#include <QList>
#include <memory>
#include <vector>

class TZKCustomMemTable;

// The records of an in-memory table, shared by the tables attached to it:
// one slot per record id (a deleted record leaves an empty slot), the freed
// ids, reused last in first out before new ones are drawn, and the tables
// that work on the store (its owner first).
class ZkRecordStore {
public:
    explicit ZkRecordStore(TZKCustomMemTable *owner)
        : m_owner(owner)
    {
    }

    TZKCustomMemTable *owner() const { return m_owner; }
    // The owner and every table attached to it.
    const QList<TZKCustomMemTable *> &tables() const { return m_tables; }
    void join(TZKCustomMemTable *table);
    void leave(TZKCustomMemTable *table);

    const std::vector<std::unique_ptr<ZkRecord>> &records() const { return m_slots; }
    int slotCount() const { return int(m_slots.size()); }
    // Stores a copy of the values under a free id or the next one. Raises
    // "Bookmark counter is out of range..." once the ids run out; the
    // record is stored all the same.
    ZkRecord *add(const QVariantList &values, int recNo);
    // Empties the record's slot and frees the record; its id becomes free.
    void remove(ZkRecord *record);
    void clear();

private:
    TZKCustomMemTable *m_owner;
    QList<TZKCustomMemTable *> m_tables;
    std::vector<std::unique_ptr<ZkRecord>> m_slots;
    std::vector<int> m_freeIds;
    int m_nextId = 0;
};
