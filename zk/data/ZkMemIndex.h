#pragma once
#include "ZkMemTypes.h"

#include <QStringList>
#include <memory>
#include <vector>

// One stored record (or a record buffer): its slot in the record store, the
// 1-based position it had in the current order when it was last posted, and
// one value per field in field order (stored forms, see ZkMemValues.h).
struct ZkRecord {
    int id = -1;
    int recNo = -1;
    QVariantList values;
};

// One index of an in-memory table: a field list and the records in the
// index's order. The row-order index has no fields and keeps the records in
// the order they were added.
class TZkIndex {
public:
    static QString RowOrderName() { return QStringLiteral("__MT__ROWORDER"); }

    QString name;
    QString fieldNames; // names separated by semicolons
    std::vector<int> fields; // field positions, in list order
    std::vector<ZkFieldType> types; // their types
    std::vector<ZkRecord *> order;
    ZkIndexOptions options;
    bool descending = false;
    bool caseInsensitive = false;
    bool ordered = false; // the order list is complete and sorted
    bool rowOrder = false;
    bool sortable = true;
    int position = 0;

    bool maintained() const { return !options.testFlag(ixNonMaintained); }
    bool unique() const { return options.testFlag(ixUnique); }
    int count() const { return int(order.size()); }

    // Order of two value lists on the first count index fields (all when
    // count < 0): nulls first, the first difference decides, descending
    // reverses the result. With partial, b's text is cut to a's length.
    int compareValues(const QVariantList &a, const QVariantList &b, bool ci, bool partial, int count = -1) const;
    // The index order of two records: keys, then the stored record numbers.
    bool before(const ZkRecord *a, const ZkRecord *b) const;

    // Refills the order list from the store's slots and sorts it; raises
    // "Duplicate index value. Operation aborted." for a unique index whose
    // neighbours are equal (the order list is kept).
    void rebuild(const std::vector<std::unique_ptr<ZkRecord>> &records);
    // The first entry equal to the key, -1 when none; bisection when the
    // index is ordered and holds 20 entries or more, a scan otherwise.
    int findExact(const QVariantList &key, bool ci, bool partial, int count = -1) const;
    // The first entry not less than the key (the end when none): where a
    // record with that key is inserted.
    int findNearest(const QVariantList &key) const;
    // The position of a record; -1 when it is not in the index.
    int findRecord(const ZkRecord *record) const;

private:
    bool useBisection() const { return ordered && !rowOrder && order.size() >= 20; }
    int lowerBound(const QVariantList &key, bool ci, bool partial, int count) const;
};

// The indexes of a table; the row-order index is always the first. Names
// are looked up without regard to case.
class TZkIndexes {
public:
    TZkIndexes();
    int count() const { return int(m_items.size()); }
    TZkIndex &at(int i) const { return *m_items[size_t(i)]; }
    TZkIndex &rowOrder() const { return *m_items.front(); }
    TZkIndex *find(const QString &name) const;
    TZkIndex &add(std::unique_ptr<TZkIndex> index);
    // Drops one index (never the row order).
    void remove(TZkIndex *index);
    // Drops every index but the row order.
    void clear();
    QStringList names() const;

private:
    void renumber();
    std::vector<std::unique_ptr<TZkIndex>> m_items;
};
