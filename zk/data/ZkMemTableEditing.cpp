/*
 * Drives the editing state of the memory table. edit, insert and append copy a record or a blank
 * into a buffer and change state, post writes the buffer into the shared store, cancel drops it,
 * and deleteRecord removes the current record. Every table sharing the store is reached through
 * m_store->tables(). maintainInsert, maintainEdit and maintainDelete keep the index orders and
 * cursors of those tables in step, and refreshSharers then settles their cursors and may reset
 * their views. Views hear of changes through signals only while controls are enabled, and user
 * handlers run before and after each step.
 */
#include "ZkMemStore.h"
#include "ZkMemTable.h"
#include "ZkMemValues.h"

#include <algorithm>

namespace {

// Builds a list of count null variants, which serves as the blank buffer of a new record.
QVariantList nullValues(int count)
{
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values << QVariant();
    return values;
}

} // namespace

void TZKCustomMemTable::edit()
{
    // If the table is already editing or inserting, nothing happens, so a repeated edit call keeps
    // the buffer's pending changes.
    if (state() == State::Edit || state() == State::Insert)
        return;
    requireBrowse("edit");
    ZkRecord *record = currentRecord();
    // An empty table, or one positioned before the first row, has no record to edit.
    if (!record || recNo() < 0)
        throw data::DataSetError(QStringLiteral("Cannot edit: there is no current row"));
    if (BeforeEdit)
        BeforeEdit(*this);
    // The buffer is a copy. The stored record is overwritten only on post, and m_oldValues keeps
    // its values from before the edit.
    m_buffer = *record;
    m_oldValues = record->values;
    setState(State::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void TZKCustomMemTable::insert()
{
    beginInsert(false);
}

void TZKCustomMemTable::append()
{
    beginInsert(true);
}

void TZKCustomMemTable::beginInsert(bool append)
{
    // Any pending edit or insert is posted first, so if that post throws, the new insert never
    // starts.
    post();
    requireBrowse(append ? "append" : "insert");
    if (BeforeInsert)
        BeforeInsert(*this);
    m_oldValues.clear();
    m_buffer = ZkRecord();
    m_buffer.values = nullValues(int(m_fields.size()));
    const int row = recNo();
    // Append targets the row after the last visible one and the end of the current index. An
    // insert with no current row targets row 0 and the cursor position clamped at 0. Otherwise the
    // new row takes the current row's place: inserting while on row 3 shows it as row 3.
    if (append || row < 0) {
        m_insertRow = append ? visibleCount() : 0;
        m_insertPosition = append ? m_current->count() : std::max(m_cursor, 0);
    } else {
        m_insertRow = row;
        m_insertPosition = m_cursor;
    }
    // In an active master-detail link, the fields of the current index's first m_masterFieldCount
    // positions get the master key values.
    if (linkActive()) {
        for (int i = 0; i < m_masterFieldCount; ++i) {
            const int f = m_current->fields[size_t(i)];
            m_buffer.values[f] = m_masterKey.at(f);
        }
    }
    // Views are told of the new row before the state changes, and again after it.
    if (!controlsDisabled())
        Q_EMIT aboutToInsertRow(m_insertRow);
    setState(State::Insert);
    if (!controlsDisabled())
        Q_EMIT rowInserted(m_insertRow);
    try {
        if (OnNewRecord) {
            // m_tempState marks that OnNewRecord is running. It is reset on both paths, and a
            // throwing handler drops the new row.
            m_tempState = TempState::NewValue;
            OnNewRecord(*this);
            m_tempState = TempState::None;
        }
    } catch (...) {
        m_tempState = TempState::None;
        cancel();
        throw;
    }
    if (!controlsDisabled())
        Q_EMIT currentChanged(m_insertRow);
    if (AfterInsert)
        AfterInsert(*this);
}

void TZKCustomMemTable::post()
{
    // Outside Edit or Insert there is nothing to post.
    if (state() != State::Edit && state() != State::Insert)
        return;
    if (BeforePost)
        BeforePost(*this);
    if (state() == State::Insert) {
        // A new record is checked only against this table's unique indexes, with no record
        // excluded.
        checkUnique(m_buffer.values, nullptr);
        if (!controlsDisabled())
            Q_EMIT aboutToReset();
        // Calculated fields are filled into the buffer before it is stored, so the indexes place
        // the record by complete values.
        calculate(m_buffer.values);
        ZkRecord *record = nullptr;
        try {
            record = m_store->add(m_buffer.values, -1);
        } catch (const EMemTableError &) {
            // The record is stored all the same; it joins the indexes below.
            record = m_store->records().back().get();
            maintainInsert(record);
            setStateSilently(State::Browse);
            notifyReset();
            throw;
        }
        // This table's row-order index takes the record at m_insertPosition. The cursor is then
        // looked up in the current index, whose order may differ.
        maintainInsert(record);
        m_cursor = m_current->findRecord(record);
        // recNo is one-based: cursor 0 gives record number 1.
        record->recNo = m_cursor + 1;
    } else {
        ZkRecord *record = currentRecord();
        checkUnique(m_buffer.values, record);
        // An edit is checked against the unique indexes of every active table on the store. The
        // record itself is excluded, so keeping its own key is allowed.
        for (TZKCustomMemTable *table : m_store->tables()) {
            if (table != this && table->isActive())
                table->checkUnique(m_buffer.values, record);
        }
        if (!controlsDisabled())
            Q_EMIT aboutToReset();
        calculate(m_buffer.values);
        // maintainEdit looks the record up while it still holds its old values and places it by
        // the new ones. Only then are the values written into it.
        maintainEdit(record, m_buffer.values);
        record->values = m_buffer.values;
        m_cursor = m_current->findRecord(record);
        record->recNo = m_cursor + 1;
    }
    m_oldValues.clear();
    markChanged();
    settleCursor();
    // State returns to Browse silently, and the signals below go out once after the cursor is
    // settled.
    setStateSilently(State::Browse);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(recNo());
    }
    if (AfterPost)
        AfterPost(*this);
    // The other tables on the store settle their cursors only after this table has sent its own
    // notifications.
    refreshSharers();
}

void TZKCustomMemTable::cancel()
{
    // Cancelling an edit only leaves the buffer unused, because the stored record was never
    // touched.
    if (state() == State::Edit) {
        m_oldValues.clear();
        setState(State::Browse);
        if (!controlsDisabled())
            Q_EMIT rowChanged(recNo());
    } else if (state() == State::Insert) {
        // The row number is read first because it is the insert row the views were told about.
        const int row = m_insertRow;
        // Browse before the views hear of it: a view that moves its cursor
        // off the row would otherwise post the very row being dropped.
        setState(State::Browse);
        if (!controlsDisabled())
            Q_EMIT aboutToRemoveRow(row);
        m_buffer = ZkRecord();
        if (!controlsDisabled()) {
            Q_EMIT rowRemoved(row);
            Q_EMIT currentChanged(recNo());
        }
    }
}

void TZKCustomMemTable::deleteRecord()
{
    // Deleting an unposted insert just discards it. A pending edit is cancelled before the stored
    // record is removed.
    if (state() == State::Insert) {
        cancel();
        return;
    }
    if (state() == State::Edit)
        cancel();
    requireBrowse("delete");
    ZkRecord *record = currentRecord();
    const int row = recNo();
    if (!record || row < 0)
        throw data::DataSetError(QStringLiteral("Cannot delete: there is no current row"));
    if (BeforeDelete)
        BeforeDelete(*this);
    if (!controlsDisabled())
        Q_EMIT aboutToRemoveRow(row);
    // The record leaves every index of every table on the store before it is removed from the
    // store.
    maintainDelete(record);
    m_store->remove(record);
    markChanged();
    settleCursor();
    if (!controlsDisabled()) {
        Q_EMIT rowRemoved(row);
        Q_EMIT currentChanged(recNo());
    }
    if (AfterDelete)
        AfterDelete(*this);
    refreshSharers();
}

void TZKCustomMemTable::checkUnique(const QVariantList &values, const ZkRecord *editing) const
{
    // With indexes disabled, uniqueness is not checked at all.
    if (!m_enableIndexes)
        return;
    // Named indexes start at position 1. Only unique indexes that are kept up to date are checked.
    for (int i = 1; i < m_indexes.count(); ++i) {
        const TZkIndex &index = m_indexes.at(i);
        if (!index.unique() || !index.maintained())
            continue;
        const int at = index.findExact(values, index.caseInsensitive, false);
        if (at < 0)
            continue;
        // Equal keys sit side by side: any of them other than the record
        // being edited is a duplicate.
        for (int p = at; p < index.count(); ++p) {
            const ZkRecord *other = index.order[size_t(p)];
            if (index.compareValues(values, other->values, index.caseInsensitive, false) != 0)
                break;
            // The record being edited may keep its own key. For an insert, editing is null, so any
            // equal key throws.
            if (other != editing)
                throw EMemTableError(QStringLiteral("Duplicate index value. Operation aborted."));
        }
    }
}

// Places a new record in every index of this table and of every active table on the store.
void TZKCustomMemTable::maintainInsert(ZkRecord *record)
{
    for (TZKCustomMemTable *table : m_store->tables()) {
        if (!table->isActive() && table != this)
            continue;
        for (int i = 0; i < table->m_indexes.count(); ++i) {
            TZkIndex &index = table->m_indexes.at(i);
            const bool maintained = table->m_enableIndexes && index.maintained();
            // By default the record goes at the end. In this table's current row-order index it
            // goes at m_insertPosition, capped at the count. In a kept, sorted index it goes at
            // its sorted place.
            int at = index.count();
            if (index.rowOrder) {
                if (maintained && table == this && &index == m_current)
                    at = std::min(m_insertPosition, index.count());
            } else if (maintained && index.ordered) {
                at = index.findNearest(record->values);
            } else {
                // An index that cannot be kept sorted is marked unordered, so selectIndex or
                // UpdateIndexes rebuilds it.
                index.ordered = false;
            }
            if (!maintained && index.rowOrder)
                index.ordered = false;
            index.order.insert(index.order.begin() + at, record);
            // Another table's cursor moves on by one when the insert lands at or before it. For
            // example, a cursor at 4 with an insert at 2 becomes 5 and stays on the same record.
            if (table != this && &index == table->m_current && at <= table->m_cursor)
                ++table->m_cursor;
        }
        table->markChanged();
    }
}

// Moves an edited record to its new place in the sorted indexes of active tables. All positions
// are found before any index changes, so a record missing from an index throws with every index
// untouched.
void TZKCustomMemTable::maintainEdit(ZkRecord *record, const QVariantList &newValues)
{
    struct Move {
        TZKCustomMemTable *table;
        TZkIndex *index;
        int from;
    };
    std::vector<Move> moves;
    // The other tables' current records are remembered so their cursors can be found again after
    // the move.
    std::vector<std::pair<TZKCustomMemTable *, ZkRecord *>> currents;
    for (TZKCustomMemTable *table : m_store->tables()) {
        if (table != this && table->isActive())
            currents.emplace_back(table, table->currentRecord());
        if (!table->isActive())
            continue;
        for (int i = 1; i < table->m_indexes.count(); ++i) {
            TZkIndex &index = table->m_indexes.at(i);
            // Indexes that are not kept up to date are marked unordered instead of being moved.
            if (!table->m_enableIndexes || !index.maintained() || !index.ordered) {
                index.ordered = false;
                continue;
            }
            const int from = index.findRecord(record);
            if (from < 0)
                throw EMemTableError(QStringLiteral("Could'nt perform operation since key fields changed."));
            moves.push_back({table, &index, from});
        }
    }
    for (const Move &move : moves) {
        TZkIndex &index = *move.index;
        // Removing the record first keeps findNearest from seeing it at its old place.
        index.order.erase(index.order.begin() + move.from);
        const int to = index.findNearest(newValues);
        index.order.insert(index.order.begin() + to, record);
        move.table->markChanged();
    }
    // The other tables stay on their record wherever it moved.
    for (const auto &[table, current] : currents) {
        if (current)
            table->m_cursor = table->m_current->findRecord(current);
    }
}

// Unlike inserts, deletes visit every table on the store, active or not, and every index,
// including row order.
void TZKCustomMemTable::maintainDelete(ZkRecord *record)
{
    for (TZKCustomMemTable *table : m_store->tables()) {
        for (int i = 0; i < table->m_indexes.count(); ++i) {
            TZkIndex &index = table->m_indexes.at(i);
            const int at = index.findRecord(record);
            if (at < 0)
                continue;
            index.order.erase(index.order.begin() + at);
            // A cursor past the deleted record moves back one: cursor 5 with a delete at 2 gives
            // 4. A cursor on the record itself is left for settleCursor.
            if (table != this && &index == table->m_current && at < table->m_cursor)
                --table->m_cursor;
        }
        table->markChanged();
    }
}

// AttachedAutoRefresh is read from this table. Only sharers in Browse state get their views reset.
void TZKCustomMemTable::refreshSharers()
{
    for (TZKCustomMemTable *table : m_store->tables()) {
        if (table == this || !table->isActive())
            continue;
        table->settleCursor();
        if (AttachedAutoRefresh && table->state() == State::Browse)
            table->notifyReset();
    }
}
