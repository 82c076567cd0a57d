/*
 * Holds a bounded window of a paged list's rows by key, read in batches of kBatch by one padded
 * statement, and keeps the engine's sums over the whole result apart from those rows. slotOfRow is
 * the path by which a view's looked-at row is read: it fetches the aligned batch around it, and
 * fetch marks keys without a row as gone (-1). makeRoom empties the rows, not the sums, when a
 * fetch would pass kLimit.
 */
#include "RowCache.h"

#include "Money.h"
#include "db/RowReader.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace data {
namespace {

// One row's part of a money sum, rounded as the engine rounds it in the
// totals statement (ROUND of ten-thousandths): a server rounds a binary
// fraction's half to even, SQLite away from zero, as money::fromVariant.
qint64 MoneyAsSummed(const QVariant &value, db::Engine engine)
{
    // Here nearbyint uses the default rounding mode, round half to even, for a double the server
    // returned.
    if (engine == db::Engine::Postgres && value.typeId() == QMetaType::Double)
        return qint64(std::nearbyint(value.toDouble() * double(money::kScale)));
    return money::fromVariant(value);
}

} // namespace

RowCache::RowCache(const db::Connection &connection, ByKey byKey)
    : m_connection(connection)
    , m_byKey(std::move(byKey))
{
}

void RowCache::reset(const QList<Field> &fields, int keyField)
{
    m_fields = fields;
    m_keyField = keyField;
    m_rows.reset(fields);
    m_slots.clear();
    m_sums.clear();
}

std::vector<qint64> RowCache::takeWhole(RowStore rows)
{
    m_rows = std::move(rows);
    std::vector<qint64> keys;
    keys.reserve(size_t(m_rows.slotCount()));
    for (int slot = 0; slot < m_rows.slotCount(); ++slot) {
        // Keys start at 1, so slot 0 has key 1 and no key is 0 or negative, which are kept for
        // rows being inserted.
        keys.push_back(slot + 1);
        m_slots.insert(slot + 1, slot);
    }
    return keys;
}

void RowCache::makeRoom(int count)
{
    // For example 1950 rows held and 100 asked for give 2050, over 2000, so every row is dropped
    // and read again when next looked at.
    if (m_rows.slotCount() + count > kLimit) {
        m_rows.reset(m_fields);
        m_slots.clear();
    }
    // Room made at once rather than grown row by row: each column's arrays
    // would otherwise be moved several times over a list's first rows.
    m_rows.reserve(m_rows.slotCount() + count);
    m_slots.reserve(m_slots.size() + count);
}

qint64 RowCache::hold(const db::RowReader &rows)
{
    const qint64 key = rows.integer(m_keyField);
    // A key marked gone (-1) does not pass this test, so a row found later replaces the mark.
    if (m_slots.value(key, -1) >= 0)
        return key;
    const int slot = m_rows.appendSlot();
    for (int f = 0; f < m_fields.size(); ++f)
        m_rows.setCell(slot, f, rows.cell(f));
    m_slots.insert(key, slot);
    return key;
}

void RowCache::holdValues(qint64 key, const QVariantList &values)
{
    const int slot = m_rows.appendSlot();
    for (int f = 0; f < m_fields.size(); ++f)
        m_rows.setValue(slot, f, values.value(f));
    m_slots.insert(key, slot);
}

void RowCache::fetch(const std::vector<qint64> &keys)
{
    if (keys.empty())
        return;
    makeRoom(int(keys.size()));
    // One statement text for every batch: the list of keys is padded.
    QStringList marks;
    // With 30 keys the other 70 marks are bound to the last key again; a repeated key in IN
    // matches the same row once.
    for (int i = 0; i < kBatch; ++i)
        marks << QStringLiteral("?");
    QVariantList binds;
    const QString statement = m_byKey(QStringLiteral("IN (%1)").arg(marks.join(u", ")), binds);
    const qsizetype firstKey = binds.size();
    for (int i = 0; i < kBatch; ++i)
        binds << keys[std::min(size_t(i), keys.size() - 1)];
    for (size_t from = 0; from < keys.size(); from += kBatch) {
        for (int i = 0; i < kBatch; ++i)
            binds[firstKey + i] = keys[std::min(from + size_t(i), keys.size() - 1)];
        db::RowReader rows(m_connection, statement, binds);
        while (rows.next())
            hold(rows);
        // Only keys of this batch that no row answered are marked gone; a key already held keeps
        // its slot.
        for (size_t i = from; i < std::min(from + kBatch, keys.size()); ++i) {
            if (!m_slots.contains(keys[i]))
                m_slots.insert(keys[i], -1);
        }
    }
}

int RowCache::slotOfRow(const std::vector<qint64> &keys, int row)
{
    const qint64 key = keys[size_t(row)];
    const auto held = m_slots.constFind(key);
    if (held != m_slots.constEnd())
        return *held;
    if (key < 0)
        return -1; // a row being inserted
    std::vector<qint64> missing;
    // The batch is aligned to kBatch, so row 237 fetches rows 200 to 299 (or to the last key);
    // keys below 0 and keys already known are left out.
    const int start = row - row % kBatch;
    const int end = std::min(start + kBatch, int(keys.size()));
    for (int r = start; r < end; ++r) {
        if (keys[size_t(r)] >= 0 && !m_slots.contains(keys[size_t(r)]))
            missing.push_back(keys[size_t(r)]);
    }
    fetch(missing);
    return m_slots.value(key, -1);
}

QVariantList RowCache::values(int slot) const
{
    QVariantList values;
    for (int f = 0; f < m_fields.size(); ++f)
        values << (slot < 0 ? QVariant() : m_rows.value(slot, f));
    return values;
}

bool RowCache::holdsEveryRow(const std::vector<qint64> &keys) const
{
    // The size test settles at once a list longer than the rows held, before any key is looked up.
    return keys.size() <= size_t(m_rows.slotCount())
        && std::all_of(keys.begin(), keys.end(), [&](qint64 key) { return m_slots.value(key, -1) >= 0; });
}

double RowCache::sumOfRows(const std::vector<qint64> &keys, int field) const
{
    double total = 0;
    for (qint64 key : keys)
        total += m_rows.number(m_slots.value(key), field);
    return total;
}

qint64 RowCache::moneyOfRows(const std::vector<qint64> &keys, int field) const
{
    qint64 total = 0;
    for (qint64 key : keys) {
        const int slot = m_slots.value(key);
        total += m_rows.isNull(slot, field) ? 0 : m_rows.integer(slot, field);
    }
    return total;
}

qint64 RowCache::moneyAsSummed(const std::vector<qint64> &keys, int field, db::Engine engine) const
{
    qint64 total = 0;
    for (qint64 key : keys)
        total += MoneyAsSummed(m_rows.value(m_slots.value(key), field), engine);
    return total;
}

std::optional<double> RowCache::knownSum(int field) const
{
    const auto known = m_sums.constFind(field);
    return known == m_sums.constEnd() ? std::nullopt : known->number;
}

std::optional<qint64> RowCache::knownMoney(int field) const
{
    const auto known = m_sums.constFind(field);
    return known == m_sums.constEnd() ? std::nullopt : known->money;
}

void RowCache::adjustSums(const QVariantList &before, const QVariantList &after)
{
    for (auto it = m_sums.begin(); it != m_sums.end(); ++it) {
        const int f = it.key();
        if (it->money)
            *it->money += money::fromVariant(after.value(f)) - money::fromVariant(before.value(f));
        if (it->number)
            *it->number += after.value(f).toDouble() - before.value(f).toDouble();
    }
}

} // namespace data
