#pragma once
#include "Field.h"
#include "RowStore.h"
#include "db/Dialect.h"

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
class RowReader;
} // namespace db

namespace data {

// The rows of a paged list that are held, by key, and the sums over its
// whole result. It holds a bounded number of rows whatever the size of the
// list: when more would pass its limit it starts afresh, keeping the sums.
// A key whose row was looked for and not found is held as gone.
class RowCache {
public:
    // Rows read by key in one statement when a view looks at rows not held.
    static constexpr int kBatch = 100;
    // Rows held at most.
    static constexpr int kLimit = 2000;

    // The statement reading every column of the rows whose key passes the
    // test, with the binds before the keys.
    using ByKey = std::function<QString(const QString &keyTest, QVariantList &binds)>;
    RowCache(const db::Connection &connection, ByKey byKey);

    // Empties the rows and the sums; rows from now on have these fields,
    // the key in the field keyField.
    void reset(const QList<Field> &fields, int keyField);
    // Takes rows read whole, each keyed by its slot + 1; their keys.
    std::vector<qint64> takeWhole(RowStore rows);
    // Makes room for that many more rows, emptying the rows (not the sums)
    // when they would pass the limit.
    void makeRoom(int count);
    // Holds the reader's current row unless its key is held already; its key.
    qint64 hold(const db::RowReader &rows);
    // Holds these values as the row of the key.
    void holdValues(qint64 key, const QVariantList &values);
    // Reads the rows of these keys; keys not found are held as gone.
    void fetch(const std::vector<qint64> &keys);
    // The slot of the row of keys[row], reading its batch of the keys when
    // it is not held; -1 when its row has gone or is being inserted (a key
    // below 0).
    int slotOfRow(const std::vector<qint64> &keys, int row);
    // The slot of a key's row; -1 when it is not held or has gone.
    int slotOf(qint64 key) const { return m_slots.value(key, -1); }
    // Whether the key's row is held or known to have gone.
    bool knows(qint64 key) const { return m_slots.contains(key); }
    // Lets go of the key's row, so that it is read again when looked at.
    void forget(qint64 key) { m_slots.remove(key); }
    // The values of a slot's row; nulls for -1.
    QVariantList values(int slot) const;
    const RowStore &rows() const { return m_rows; }

    // Whether the row of every key is held (a list whose first rows were
    // all of it).
    bool holdsEveryRow(const std::vector<qint64> &keys) const;
    // The sum of a field over the rows of these keys, which are held.
    double sumOfRows(const std::vector<qint64> &keys, int field) const;
    // The same of money in ten-thousandths, exactly as held.
    qint64 moneyOfRows(const std::vector<qint64> &keys, int field) const;
    // The same with each row's part rounded as the engine rounds it in the
    // totals statement, so that the sum shown is the engine's.
    qint64 moneyAsSummed(const std::vector<qint64> &keys, int field, db::Engine engine) const;

    // A sum over the whole result as the engine gave it, in each form
    // asked for so far.
    std::optional<double> knownSum(int field) const;
    std::optional<qint64> knownMoney(int field) const;
    void setSum(int field, double total) { m_sums[field].number = total; }
    void setMoney(int field, qint64 total) { m_sums[field].money = total; }
    // Follows a row's change in the sums known (before or after empty: the
    // row came or went).
    void adjustSums(const QVariantList &before, const QVariantList &after);
    // Drops the sums known: they are read again when asked.
    void forgetSums() { m_sums.clear(); }

private:
    struct Sum {
        std::optional<qint64> money;
        std::optional<double> number;
    };

    const db::Connection &m_connection;
    ByKey m_byKey;
    QList<Field> m_fields;
    int m_keyField = -1;
    RowStore m_rows;
    QHash<qint64, int> m_slots; // key -> slot; -1: the row has gone
    QHash<int, Sum> m_sums; // field -> sum over the whole result
};

} // namespace data
