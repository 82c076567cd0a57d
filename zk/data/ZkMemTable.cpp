/*
 * Implements an in-memory data set. Records live in a ZkRecordStore that attached tables may
 * share, and each table sees them through its current index's order list. The cursor m_cursor is a
 * position in that order; while a filter or master link is active, visible() maps rows to
 * positions and is rebuilt only after markChanged sets m_visibleDirty. Values come from a
 * temporary list during filter and calc callbacks, from m_buffer while editing or inserting, and
 * from the current record otherwise. Open builds fields and indexes and then loads any persistent
 * file; Close saves that file and clears the cursor.
 */
#include "ZkMemTable.h"

#include "ZkBlobStream.h"
#include "ZkMemStore.h"
#include "ZkMemValues.h"
#include "dataset/Money.h"

#include <QFile>
#include <algorithm>

TZKCustomMemTable::TZKCustomMemTable(QObject *parent)
    : DataSet(parent)
    , m_store(std::make_shared<ZkRecordStore>(this))
    , m_current(&m_indexes.rowOrder())
{
    m_store->join(this);
}

TZKCustomMemTable::~TZKCustomMemTable()
{
    // A persistent table keeps its file also when it goes without a Close.
    if (Persistent && isActive()) {
        try {
            Close();
        } catch (const std::exception &) {
            // Nobody is left to hear of it; the file keeps what it held.
        }
    }
    // The master is dropped and every stored connection cut, so no master signal reaches the table
    // while it is destroyed.
    m_master = nullptr;
    for (const QMetaObject::Connection &connection : std::as_const(m_masterConnections))
        disconnect(connection);
    // An attached table only leaves the shared store; the records stay with the owner.
    if (m_attachedTo) {
        m_store->leave(this);
        return;
    }
    // The attached tables lose the records with their owner.
    const QList<TZKCustomMemTable *> tables = m_store->tables();
    for (TZKCustomMemTable *table : tables) {
        if (table != this)
            table->SetAttachedTo(nullptr);
    }
}

void TZKCustomMemTable::AddField(const ZkMemField &field)
{
    // Fields can only be added while the table is closed.
    if (isActive())
        throw data::DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    // The first AddField after the fields came from definitions drops those fields, so the list
    // then holds only added fields.
    if (!m_ownFields)
        m_fields.clear();
    m_fields << field;
    m_ownFields = true;
    rebuildDataFields();
}

ZkMemField &TZKCustomMemTable::Field(int index)
{
    if (index < 0 || index >= m_fields.size())
        throw data::DataSetError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_fields[index];
}

void TZKCustomMemTable::rebuildDataFields()
{
    m_dataFields.clear();
    for (const ZkMemField &field : std::as_const(m_fields))
        m_dataFields << data::Field{field.name, ZkDataFieldType(field.type), field.size, field.readOnly || m_readOnly};
}

void TZKCustomMemTable::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    rebuildDataFields();
}

void TZKCustomMemTable::buildFields()
{
    // An attached table takes its field definitions from the table it is attached to.
    if (m_attachedTo)
        m_fieldDefs = m_attachedTo->m_fieldDefs;
    // Own fields produce the definitions, from data fields only, so calculated and lookup fields
    // get none. Otherwise the fields are recreated from the definitions with only name, type, size
    // and required set.
    if (m_ownFields) {
        m_fieldDefs.clear();
        for (const ZkMemField &field : std::as_const(m_fields)) {
            if (field.kind == ZkFieldKind::Data)
                m_fieldDefs << ZkFieldDef{field.name, field.type, field.size, field.required};
        }
    } else {
        m_fields.clear();
        for (const ZkFieldDef &def : std::as_const(m_fieldDefs)) {
            ZkMemField field;
            field.name = def.name;
            field.type = def.type;
            field.size = def.size;
            field.required = def.required;
            m_fields << field;
        }
    }
    // Every field is checked after the build; an unsupported type stops the open with an error
    // naming the field and giving the type number.
    for (const ZkMemField &field : std::as_const(m_fields)) {
        if (!ZkIsSupportedType(field.type))
            throw EMemTableError(QStringLiteral("Fielddef %1 (%2) Datatype %3 not supported.)")
                                     .arg(field.name, field.displayName())
                                     .arg(int(field.type)));
    }
    rebuildDataFields();
}

void TZKCustomMemTable::Open()
{
    if (isActive())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    buildFields();
    buildIndexes();
    m_cursor = -1;
    m_visibleDirty = true;
    // aboutToReset goes out before the state change and reset after the load, so views see one
    // reset around the whole open.
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    setStateSilently(State::Browse);
    // If applying the index settings or loading the file throws, the table is closed again before
    // the error goes on, so it is not left half open.
    try {
        applyIndexSettings();
        if (Persistent && !PersistentFile.isEmpty() && QFile::exists(PersistentFile)) {
            if (PersistentSaveFormat == TZkMemTablePersistentSaveFormat::mtsfBinary)
                LoadFromBinaryFile(PersistentFile);
            else
                LoadFromFile(PersistentFile);
        }
    } catch (...) {
        closeCursor();
        throw;
    }
    // The load may leave the cursor past the end or on a hidden record, and settleCursor corrects
    // that; an unset cursor then goes to the first visible row.
    settleCursor();
    if (m_cursor < 0 && visibleCount() > 0)
        m_cursor = positionOfRow(0);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(recNo());
    }
    if (AfterOpen)
        AfterOpen(*this);
}

void TZKCustomMemTable::applyIndexSettings()
{
    // Index field names take precedence over an index name; an attached table with neither calls
    // UpdateIndexes.
    if (!m_indexFieldNames.isEmpty())
        SetIndexFieldNames(m_indexFieldNames);
    else if (!m_indexName.isEmpty())
        SetIndexName(m_indexName);
    else if (m_attachedTo)
        UpdateIndexes();
}

void TZKCustomMemTable::Close()
{
    if (!isActive())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    // Pending edits are cancelled, not posted, so unposted changes are not saved to the file.
    cancel();
    if (Persistent && !PersistentFile.isEmpty()) {
        // The old file is removed first and then written anew in the chosen format with the
        // persistent save options.
        QFile::remove(PersistentFile);
        if (PersistentSaveFormat == TZkMemTablePersistentSaveFormat::mtsfBinary)
            SaveToBinaryFile(PersistentFile, PersistentSaveOptions);
        else
            SaveToFile(PersistentFile, PersistentSaveOptions);
    }
    closeCursor();
    if (AfterClose)
        AfterClose(*this);
}

void TZKCustomMemTable::closeCursor()
{
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    // An attached table only empties its own order lists, leaving the shared records for the owner
    // and the other tables; the owner clears the records for all of them.
    if (m_attachedTo) {
        for (int i = 0; i < m_indexes.count(); ++i)
            m_indexes.at(i).order.clear();
    } else {
        ClearRecords();
    }
    m_cursor = -1;
    m_oldValues.clear();
    m_visibleDirty = true;
    // Fields built from definitions are dropped on close and built again at the next open; added
    // fields stay.
    if (!m_ownFields) {
        m_fields.clear();
        m_dataFields.clear();
    }
    setStateSilently(State::Inactive);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
    }
}

void TZKCustomMemTable::CreateTable()
{
    if (isActive())
        throw data::DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    // With no definitions, they are taken from the data fields added so far.
    if (m_fieldDefs.isEmpty()) {
        for (const ZkMemField &field : std::as_const(m_fields)) {
            if (field.kind == ZkFieldKind::Data)
                m_fieldDefs << ZkFieldDef{field.name, field.type, field.size, field.required};
        }
    }
    for (ZkFieldDef &def : m_fieldDefs) {
        // Wide strings are kept as plain strings and BCD as currency.
        if (def.type == ZkFieldType::WideString)
            def.type = ZkFieldType::String;
        else if (def.type == ZkFieldType::BCD)
            def.type = ZkFieldType::Currency;
    }
    m_indexes.clear();
    m_current = &m_indexes.rowOrder();
    // m_ownFields is cleared so buildFields rebuilds the fields from the definitions, then set so
    // later opens take the definitions from these fields.
    m_ownFields = false;
    buildFields();
    m_ownFields = true;
    // Each index definition becomes a fresh index, added after the row order.
    for (const ZkIndexDef &def : std::as_const(m_indexDefs))
        m_indexes.add(makeIndex(def));
}

void TZKCustomMemTable::DeleteTable()
{
    if (isActive())
        throw data::DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_fields.clear();
    m_dataFields.clear();
    m_ownFields = false;
}

void TZKCustomMemTable::EmptyTable()
{
    // Controls stay disabled through the clear, so views get no signal while it runs; they are
    // enabled again even when an error goes on.
    disableControls();
    try {
        cancel();
        ClearRecords();
        first();
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void TZKCustomMemTable::ClearRecords()
{
    const QList<TZKCustomMemTable *> tables = m_store->tables();
    // Only active tables whose controls are enabled are told, both before and after the clear.
    auto told = [](const TZKCustomMemTable *table) { return table->isActive() && !table->controlsDisabled(); };
    for (TZKCustomMemTable *table : tables) {
        if (told(table))
            Q_EMIT table->aboutToReset();
        // Every table sharing the store drops its order lists and its cursor before the records
        // are freed, so none keeps a pointer into the cleared store.
        for (int i = 0; i < table->m_indexes.count(); ++i)
            table->m_indexes.at(i).order.clear();
        table->m_cursor = -1;
        table->m_visibleDirty = true;
    }
    m_store->clear();
    for (TZKCustomMemTable *table : tables) {
        if (told(table))
            table->notifyReset();
    }
}

// ---- rows and the cursor

bool TZKCustomMemTable::linkActive() const
{
    // A link needs a master, master fields, and a current index with fields to compare the master
    // key against.
    return m_master && !m_masterFields.isEmpty() && !m_current->fields.empty();
}

bool TZKCustomMemTable::filterActive() const
{
    return (m_filtered && OnFilterRecord) || linkActive();
}

bool TZKCustomMemTable::accepts(ZkRecord &record) const
{
    if (linkActive()) {
        // The record must match m_masterKey on the first m_masterFieldCount fields of the current
        // index.
        if (m_current->compareValues(m_masterKey, record.values, m_current->caseInsensitive, false, m_masterFieldCount)
            != 0)
            return false;
    }
    if (!m_filtered || !OnFilterRecord)
        return true;
    // With m_recalcOnIndex set, the calculated fields are refreshed on the record itself before
    // the filter sees them.
    if (m_recalcOnIndex)
        calculate(record.values);
    // The temporary values are swapped in so value() inside OnFilterRecord reads this record. The
    // previous pair is restored on return and on a throw, so nested callbacks keep working.
    const TempState state = m_tempState;
    QVariantList *values = m_tempValues;
    m_tempState = TempState::Filter;
    m_tempValues = &record.values;
    bool accept = true;
    try {
        OnFilterRecord(const_cast<TZKCustomMemTable &>(*this), accept);
    } catch (...) {
        m_tempState = state;
        m_tempValues = values;
        throw;
    }
    m_tempState = state;
    m_tempValues = values;
    return accept;
}

const std::vector<int> &TZKCustomMemTable::visible() const
{
    // Rebuilt only after markChanged or a reset. With no filter or link the list stays empty, and
    // rows equal positions.
    if (m_visibleDirty) {
        m_visible.clear();
        if (filterActive()) {
            for (int position = 0; position < m_current->count(); ++position) {
                if (accepts(*m_current->order[size_t(position)]))
                    m_visible.push_back(position);
            }
        }
        m_visibleDirty = false;
    }
    return m_visible;
}

int TZKCustomMemTable::visibleCount() const
{
    return filterActive() ? int(visible().size()) : m_current->count();
}

int TZKCustomMemTable::positionOfRow(int row) const
{
    if (row < 0 || row >= visibleCount())
        return -1;
    // For example, with visible positions 0,3,7, row 1 is position 3.
    return filterActive() ? visible()[size_t(row)] : row;
}

int TZKCustomMemTable::rowOfPosition(int position) const
{
    if (position < 0 || position >= m_current->count())
        return -1;
    if (!filterActive())
        return position;
    const std::vector<int> &rows = visible();
    // The visible list is ascending, so bisection finds the row; for example, position 3 in 0,3,7
    // is row 1, and position 4 gives -1.
    const auto it = std::lower_bound(rows.begin(), rows.end(), position);
    return it != rows.end() && *it == position ? int(it - rows.begin()) : -1;
}

ZkRecord *TZKCustomMemTable::recordAtRow(int row) const
{
    const int position = positionOfRow(row);
    return position < 0 ? nullptr : m_current->order[size_t(position)];
}

ZkRecord *TZKCustomMemTable::currentRecord() const
{
    return m_cursor >= 0 && m_cursor < m_current->count() ? m_current->order[size_t(m_cursor)] : nullptr;
}

void TZKCustomMemTable::markChanged()
{
    m_visibleDirty = true;
}

void TZKCustomMemTable::settleCursor()
{
    // First the cursor is clamped to the last position; for example, 10 with 8 records becomes 7.
    if (m_cursor >= m_current->count())
        m_cursor = m_current->count() - 1;
    if (m_cursor < 0 || rowOfPosition(m_cursor) >= 0)
        return;
    // On a record the filter hides: the next one it shows, else the last.
    const std::vector<int> &rows = visible();
    const auto it = std::lower_bound(rows.begin(), rows.end(), m_cursor);
    // For example, a cursor of 5 with visible positions 0,3,7 goes to 7, and with only 0,3 it goes
    // to 3.
    m_cursor = it != rows.end() ? *it : (rows.empty() ? -1 : rows.back());
}

void TZKCustomMemTable::notifyReset()
{
    if (controlsDisabled())
        return;
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}

int TZKCustomMemTable::RecordCount() const
{
    return visibleCount();
}

int TZKCustomMemTable::recordCount() const
{
    // recordCount counts an unposted insert row; RecordCount does not.
    return visibleCount() + (state() == State::Insert ? 1 : 0);
}

int TZKCustomMemTable::recNo() const
{
    // While inserting, the row is the insert position, not the cursor's.
    if (state() == State::Insert)
        return m_insertRow;
    return rowOfPosition(m_cursor);
}

int TZKCustomMemTable::RecNo() const
{
    // RecNo is the 1-based index position, not the filtered row, and -1 while inserting or with no
    // record.
    return state() == State::Insert || m_cursor < 0 ? -1 : m_cursor + 1;
}

void TZKCustomMemTable::SetRecNo(int recNo)
{
    // Numbers out of range or equal to the current one are ignored; otherwise pending edits are
    // posted before the move.
    if (recNo < 1 || recNo > m_current->count() || recNo == RecNo())
        return;
    post();
    moveToPosition(recNo - 1);
}

bool TZKCustomMemTable::eof() const
{
    const int row = recNo();
    // True on the last row, and also when there is no current row.
    return row < 0 || row >= recordCount() - 1;
}

void TZKCustomMemTable::first()
{
    moveTo(0);
}

void TZKCustomMemTable::last()
{
    moveTo(recordCount() - 1);
}

void TZKCustomMemTable::next()
{
    const int row = recNo();
    if (row + 1 < recordCount())
        moveTo(row + 1);
}

void TZKCustomMemTable::prior()
{
    const int row = recNo();
    if (row > 0)
        moveTo(row - 1);
}

bool TZKCustomMemTable::moveTo(int row)
{
    if (row < 0 || row >= recordCount())
        return false;
    if (state() == State::Insert || state() == State::Edit) {
        if (row == recNo())
            return true;
        // Leaving an edited or inserted row posts it first. The row count can change with the
        // post, so the range is checked again.
        post();
        if (row >= recordCount())
            return false;
    }
    const int position = positionOfRow(row);
    if (position != m_cursor)
        moveToPosition(position);
    return true;
}

void TZKCustomMemTable::moveToPosition(int position)
{
    // BeforeScroll runs before the cursor moves and AfterScroll after, with currentChanged in
    // between.
    if (BeforeScroll)
        BeforeScroll(*this);
    m_cursor = position;
    if (!controlsDisabled())
        Q_EMIT currentChanged(recNo());
    if (AfterScroll)
        AfterScroll(*this);
}

qint64 TZKCustomMemTable::bookmark() const
{
    // The bookmark is the 1-based index position, so it changes when the index order changes.
    return RecNo();
}

bool TZKCustomMemTable::gotoBookmark(qint64 bookmark)
{
    if (bookmark < 1 || bookmark > m_store->slotCount())
        throw EMemTableError(QStringLiteral("Bookmark %1 not found.").arg(bookmark < 0 ? -200 : bookmark));
    const int row = rowOfPosition(int(bookmark) - 1);
    return row >= 0 && moveTo(row);
}

qint64 TZKCustomMemTable::recordIdAt(int row) const
{
    const int position = positionOfRow(row);
    // Record ids handed out are 1-based positions in the current order.
    return position < 0 ? -1 : position + 1;
}

int TZKCustomMemTable::rowOfBookmark(qint64 bookmark) const
{
    return bookmark < 1 || bookmark > m_current->count() ? -1 : rowOfPosition(int(bookmark) - 1);
}

// ---- values

const QVariantList *TZKCustomMemTable::activeValues() const
{
    // Temporary callback values come first, then the edit buffer, then the current record.
    if (m_tempValues)
        return m_tempValues;
    if (state() == State::Edit || state() == State::Insert)
        return &m_buffer.values;
    const ZkRecord *record = currentRecord();
    return record ? &record->values : nullptr;
}

QVariant TZKCustomMemTable::value(int field) const
{
    const QVariantList *values = activeValues();
    if (!values || field < 0 || field >= values->size())
        return {};
    return ZkPublicValue(m_fields.at(field), values->at(field));
}

const QVariantList *TZKCustomMemTable::valuesAtRow(int row) const
{
    // While inserting, rows from the insert row down shift by one: the insert row shows the
    // buffer, and each later row maps to the row above. For example, with the insert at 2, row 3
    // shows visible row 2.
    if (state() == State::Insert && row >= m_insertRow) {
        if (row == m_insertRow)
            return &m_buffer.values;
        --row;
    } else if (state() == State::Edit && row == recNo()) {
        return &m_buffer.values;
    }
    const ZkRecord *record = recordAtRow(row);
    return record ? &record->values : nullptr;
}

QVariant TZKCustomMemTable::valueAt(int row, int field) const
{
    const QVariantList *values = valuesAtRow(row);
    if (!values || field < 0 || field >= m_fields.size())
        return {};
    return ZkPublicValue(m_fields.at(field), values->at(field));
}

qint64 TZKCustomMemTable::moneyAt(int row, int field) const
{
    const QVariantList *values = valuesAtRow(row);
    // A missing row or a null value counts as 0.
    if (!values || field < 0 || field >= m_fields.size() || !values->at(field).isValid())
        return 0;
    const ZkFieldType type = m_fields.at(field).type;
    // Currency and BCD values are read with toLongLong as stored; other types go through
    // money::fromVariant.
    if (type == ZkFieldType::Currency || type == ZkFieldType::BCD)
        return values->at(field).toLongLong();
    return money::fromVariant(values->at(field));
}

QVariant TZKCustomMemTable::OldValue(int field) const
{
    // Old values exist only while editing; otherwise the current value is returned.
    if (state() == State::Edit && field >= 0 && field < m_oldValues.size())
        return ZkPublicValue(m_fields.at(field), m_oldValues.at(field));
    return value(field);
}

void TZKCustomMemTable::setValue(int field, const QVariant &value)
{
    if (field < 0 || field >= m_fields.size())
        throw data::DataSetError(QStringLiteral("Field index %1 out of range").arg(field));
    const ZkMemField &object = m_fields.at(field);
    // Callbacks that set m_tempValues may write outside edit mode.
    if (!m_tempValues && state() != State::Edit && state() != State::Insert)
        throw data::DataSetError(QStringLiteral("Dataset is not in edit mode."));
    // Read-only fields can still be written while loading and by OnCalcFields.
    if ((m_readOnly || object.readOnly) && !m_loading && m_tempState != TempState::CalcFields)
        throw data::DataSetError(QStringLiteral("Field %1 is read only").arg(object.displayName()));
    setStoredValue(field, ZkStoredValue(object, value));
}

void TZKCustomMemTable::setStoredValue(int field, const QVariant &stored)
{
    // During a filter or calc callback, the value goes to the temporary list with no recalculation
    // and no signal.
    if (m_tempValues) {
        (*m_tempValues)[field] = stored;
        return;
    }
    m_buffer.values[field] = stored;
    // Only a data field change recalculates; writing a calculated or lookup field does not.
    if (m_fields.at(field).kind == ZkFieldKind::Data)
        calculate(m_buffer.values);
    if (!controlsDisabled())
        Q_EMIT rowChanged(recNo());
}

void TZKCustomMemTable::calculate(QVariantList &values) const
{
    // Nothing happens unless there is a handler or a lookup field. Calculated and lookup fields
    // are then cleared first, so no stale result survives.
    const bool hasLookups = std::any_of(
        m_fields.begin(), m_fields.end(), [](const ZkMemField &f) { return f.kind == ZkFieldKind::Lookup; });
    if (!OnCalcFields && !hasLookups)
        return;
    const bool hasCalculated = hasLookups || std::any_of(m_fields.begin(), m_fields.end(), [](const ZkMemField &f) {
        return f.kind == ZkFieldKind::Calculated;
    });
    if (!hasCalculated)
        return;
    for (int f = 0; f < m_fields.size(); ++f) {
        if (m_fields.at(f).kind == ZkFieldKind::Calculated || m_fields.at(f).kind == ZkFieldKind::Lookup)
            values[f] = QVariant();
    }
    // The lookup fields first, so that OnCalcFields sees them.
    for (int f = 0; f < m_fields.size(); ++f) {
        if (m_fields.at(f).kind == ZkFieldKind::Lookup)
            values[f] = lookupValue(m_fields.at(f), values);
    }
    if (!OnCalcFields)
        return;
    const TempState state = m_tempState;
    QVariantList *previous = m_tempValues;
    m_tempState = TempState::CalcFields;
    m_tempValues = &values;
    try {
        // The same swap as in accepts: the handler reads and writes these values, and the
        // read-only check is lifted while it runs.
        OnCalcFields(const_cast<TZKCustomMemTable &>(*this));
    } catch (...) {
        m_tempState = state;
        m_tempValues = previous;
        throw;
    }
    m_tempState = state;
    m_tempValues = previous;
}

namespace {

// Key values compare as numbers when either is one, else as exact texts.
bool SameKey(const QVariant &mine, const QVariant &theirs)
{
    // A null on either side never matches, so a record with an empty key part finds no lookup row.
    if (mine.isNull() || theirs.isNull())
        return false;
    const auto numeric = [](const QVariant &value) {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    };
    if (numeric(mine) || numeric(theirs))
        return mine.toDouble() == theirs.toDouble();
    return mine.toString() == theirs.toString();
}

} // namespace

int TZKCustomMemTable::lookupRow(const ZkMemField &field, const QVariantList &values) const
{
    const data::DataSet *source = field.lookupDataSet;
    if (!source || !source->isActive())
        return -1;
    const QStringList keys = field.keyFields.split(u';', Qt::SkipEmptyParts);
    const QStringList sourceKeys = field.lookupKeyFields.split(u';', Qt::SkipEmptyParts);
    // Both key lists must be non-empty and of equal length.
    if (keys.isEmpty() || keys.size() != sourceKeys.size())
        throw data::DataSetError(
            QStringLiteral("Lookup information for field '%1' is incomplete").arg(field.displayName()));
    QVariantList key;
    QList<int> sourceFields;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const int own = requireField(keys.at(i).trimmed());
        key << ZkPublicValue(m_fields.at(own), values.at(own));
        sourceFields << source->requireField(sourceKeys.at(i).trimmed());
        // Any null part of the table's own key ends the lookup with no row.
        if (key.last().isNull())
            return -1;
    }
    // A linear scan over the source: the first row matching every key part wins.
    for (int row = 0; row < source->recordCount(); ++row) {
        bool same = true;
        for (qsizetype i = 0; same && i < key.size(); ++i)
            same = SameKey(key.at(i), source->valueAt(row, sourceFields.at(i)));
        if (same)
            return row;
    }
    return -1;
}

QVariant TZKCustomMemTable::lookupValue(const ZkMemField &field, const QVariantList &values) const
{
    const int row = lookupRow(field, values);
    if (row < 0)
        return {};
    const data::DataSet &source = *field.lookupDataSet;
    // The result is converted to the lookup field's stored form.
    return ZkStoredValue(field, source.valueAt(row, source.requireField(field.lookupResultField.trimmed())));
}

int TZKCustomMemTable::LookupSourceRow(int field) const
{
    const QVariantList *values = valuesAtRow(recNo());
    // Returns -1 when there are no current values or the field is not a lookup.
    if (!values || m_fields.value(field).kind != ZkFieldKind::Lookup)
        return -1;
    return lookupRow(m_fields.at(field), *values);
}

void TZKCustomMemTable::SetFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    // Pending edits are posted before the filter changes which rows exist.
    post();
    if (isActive() && !controlsDisabled())
        Q_EMIT aboutToReset();
    m_filtered = filtered;
    markChanged();
    if (!isActive())
        return;
    // The cursor goes to the first visible row, or -1 when there is none.
    m_cursor = positionOfRow(0);
    notifyReset();
}

double TZKCustomMemTable::sum(int field) const
{
    const ZkFieldType type = m_fields.value(field).type;
    // Money fields are summed as integers and converted to double once, at the end.
    if (type == ZkFieldType::Currency || type == ZkFieldType::BCD)
        return money::toDouble(sumMoney(field));
    double total = 0;
    // Every row is summed, including an unposted insert row.
    for (int row = 0; row < recordCount(); ++row)
        total += valueAt(row, field).toDouble();
    return total;
}

qint64 TZKCustomMemTable::sumMoney(int field) const
{
    qint64 total = 0;
    for (int row = 0; row < recordCount(); ++row)
        total += moneyAt(row, field);
    return total;
}

std::unique_ptr<TZKBlobStream> TZKCustomMemTable::CreateBlobStream(int field, QIODevice::OpenMode mode)
{
    const ZkMemField &object = std::as_const(*this).Field(field);
    // Writing needs edit mode and a writable field; read-only fields are exempt only while
    // loading.
    if (mode & QIODevice::WriteOnly) {
        if ((m_readOnly || object.readOnly) && !m_loading)
            throw data::DataSetError(QStringLiteral("Field %1 is read only").arg(object.displayName()));
        if (state() != State::Edit && state() != State::Insert)
            throw data::DataSetError(QStringLiteral("Dataset is not in edit mode."));
    }
    auto stream = std::make_unique<TZKBlobStream>(*this, field, mode);
    // A stream that cannot read clears the field at once; the written bytes replace that null when
    // the stream commits.
    if (!(mode & QIODevice::ReadOnly))
        setStoredValue(field, QVariant());
    return stream;
}
