/*
 * Links an in-memory table to a master data set and lets it share another table's record store.
 * SetMasterSource first walks the chain of masters to refuse a cycle, then swaps its signal
 * connections; after that, every master signal reruns masterChanged. masterChanged builds
 * m_masterKey from the master's current values in the fields SetMasterFields names, moves the
 * cursor to the first row and notifies a reset. SetAttachedTo makes the table share its owner's
 * ZkRecordStore and take the owner's field definitions, and detach gives the table a fresh store
 * of its own. The key and field count are cleared when there is no master, no master fields, or a
 * master move the link cannot follow.
 */
#include "ZkMemStore.h"
#include "ZkMemTable.h"
#include "ZkMemValues.h"

void TZKCustomMemTable::SetMasterSource(data::DataSet *master)
{
    // The walk follows MasterSource through each TZKCustomMemTable in the chain and stops at the
    // first link that is not one. A cycle through this table is therefore refused before anything
    // changes. For example, if B's master is A, setting B as A's master goes B, then A == this,
    // and throws.
    for (data::DataSet *link = master; link;) {
        if (link == this)
            throw data::DataSetError(QStringLiteral("Selfreferencing master/detail relations not allowed."));
        auto *table = qobject_cast<TZKCustomMemTable *>(link);
        link = table ? table->MasterSource() : nullptr;
    }
    // Old connections are dropped before new ones are made, so a previous master no longer drives
    // this table.
    for (const QMetaObject::Connection &connection : std::as_const(m_masterConnections))
        disconnect(connection);
    m_masterConnections.clear();
    m_master = master;
    if (master) {
        // A master's move cannot raise into the master's code: a link that
        // cannot follow shows nothing until it is set right.
        auto follow = [this] {
            try {
                masterChanged();
            } catch (const data::DataSetError &) {
                // This is the same cleared state masterChanged sets when there is no master or no
                // master fields.
                m_masterKey.clear();
                m_masterFieldCount = 0;
            }
        };
        // Each of these four master signals reruns masterChanged, so the key follows the master's
        // current record.
        m_masterConnections << connect(master, &data::DataSet::currentChanged, this, follow);
        m_masterConnections << connect(master, &data::DataSet::rowChanged, this, follow);
        m_masterConnections << connect(master, &data::DataSet::reset, this, follow);
        m_masterConnections << connect(master, &data::DataSet::stateChanged, this, follow);
        // A master whose controls are disabled tells of no move; the detail
        // goes to its first record.
        m_masterConnections << connect(master, &data::DataSet::aboutToReset, this, [this, master] {
            // The detail only moves on its own when the master suppresses its controls and this
            // table is open.
            if (!master->controlsDisabled() || !isActive())
                return;
            try {
                first();
            } catch (const data::DataSetError &) {
                // A pending edit the detail cannot post stays where it is.
            }
        });
    }
    // Runs once now so the key matches the new master at once; unlike the connected handlers, an
    // error here reaches the caller.
    masterChanged();
}

void TZKCustomMemTable::SetMasterFields(const QString &fieldNames)
{
    // The names are stored before masterChanged reads them, so an error raised there leaves the
    // new names in place.
    m_masterFields = fieldNames;
    masterChanged();
}

void TZKCustomMemTable::masterChanged()
{
    // A closed table is left as it is.
    if (!isActive())
        return;
    if (!m_master || m_masterFields.isEmpty()) {
        m_masterKey.clear();
        m_masterFieldCount = 0;
        markChanged();
        notifyReset();
        return;
    }
    // Names are separated by semicolons and empty pieces are skipped, so "A;;B" gives two names.
    // The i-th name feeds the i-th field of the current index.
    const QStringList names = m_masterFields.split(u';', Qt::SkipEmptyParts);
    // More names than current index fields is an error. Fewer is allowed, and m_masterFieldCount
    // records how many leading index fields the key uses.
    if (int(m_current->fields.size()) < names.size())
        throw data::DataSetError(QStringLiteral("Number of masterfields doesn't correspond to number of indexfields."));
    // The key has one slot per table field and is null everywhere except at the index fields, the
    // same layout keyRecord builds for searches.
    QVariantList key;
    for (int f = 0; f < m_fields.size(); ++f)
        key << QVariant();
    for (int i = 0; i < names.size(); ++i) {
        const int f = m_current->fields[size_t(i)];
        // An inactive master gives null for every key field.
        const QVariant value = m_master->isActive() ? m_master->value(names.at(i).trimmed()) : QVariant();
        // With emptyIsNull, an empty text or number becomes null, and any other value is converted
        // to this field's stored form. A value that does not convert throws, and the connected
        // handler catches it.
        key[f] = ZkStoredValue(m_fields.at(f), value, true);
    }
    // Any pending edit is posted under the old key before the set of rows changes.
    post();
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    m_masterKey = key;
    m_masterFieldCount = int(names.size());
    markChanged();
    // The cursor goes to the first row under the new key.
    m_cursor = positionOfRow(0);
    notifyReset();
}

void TZKCustomMemTable::SetAttachedTo(TZKCustomMemTable *owner)
{
    if (owner == this)
        throw EMemTableError(QStringLiteral("Cant attach memorytable to it self."));
    // Closing and detaching first means every attach starts from the table's own store; a null
    // owner leaves the table detached.
    Close();
    detach();
    if (!owner)
        return;
    // Only one level is allowed: the owner must still use its own store.
    if (owner->m_attachedTo)
        throw EMemTableError(QStringLiteral("Cant attach to another table which itself is an attachment."));
    // The table leaves its current store and joins the owner's, so both tables hold the same
    // shared store.
    m_store->leave(this);
    m_store = owner->m_store;
    m_store->join(this);
    m_attachedTo = owner;
    // An inactive owner with its own fields passes on only its Data-kind fields as definitions,
    // dropping calculated and lookup fields. Otherwise the owner's definitions are copied as they
    // are.
    if (!owner->isActive() && owner->m_ownFields) {
        m_fieldDefs.clear();
        for (const ZkMemField &field : std::as_const(owner->m_fields)) {
            if (field.kind == ZkFieldKind::Data)
                m_fieldDefs << ZkFieldDef{field.name, field.type, field.size, field.required};
        }
    } else {
        m_fieldDefs = owner->m_fieldDefs;
    }
}

void TZKCustomMemTable::detach()
{
    if (!m_attachedTo)
        return;
    m_store->leave(this);
    // A new store for this table alone; the former owner keeps the old one.
    m_store = std::make_shared<ZkRecordStore>(this);
    m_store->join(this);
    m_attachedTo = nullptr;
}
