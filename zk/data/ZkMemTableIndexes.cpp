/*
 * Builds and switches the table's indexes. makeIndex turns a definition into a TZkIndex, checking
 * its fields through fieldList. Named indexes sit from position 1 of m_indexes, after the
 * row-order index, and m_current points at the one that orders the cursor. selectIndex,
 * SetIndexName, SetIndexFieldNames and sort change m_current while keeping the cursor on the same
 * record. UpdateIndexes brings the live indexes in line with m_indexDefs and rebuilds any that are
 * unordered.
 */
#include "ZkMemStore.h"
#include "ZkMemTable.h"

// Resolves a semicolon-separated list, trimming each name and skipping empty parts, so "Name; Id"
// gives two field positions. Only data or calculated fields of indexable types are accepted. As a
// side effect it sets m_recalcOnIndex when any field is calculated.
std::vector<int> TZKCustomMemTable::fieldList(const QString &names)
{
    std::vector<int> result;
    bool calculated = false;
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
        const int f = requireField(name.trimmed());
        const ZkMemField &field = m_fields.at(f);
        const bool kindOk = field.kind == ZkFieldKind::Data || field.kind == ZkFieldKind::Calculated;
        if (!kindOk || !ZkIsIndexableType(field.type))
            throw data::DataSetError(QStringLiteral("Can't index on field %1").arg(field.displayName()));
        calculated = calculated || field.kind == ZkFieldKind::Calculated;
        result.push_back(f);
    }
    m_recalcOnIndex = calculated;
    return result;
}

std::unique_ptr<TZkIndex> TZKCustomMemTable::makeIndex(const ZkIndexDef &def)
{
    auto index = std::make_unique<TZkIndex>();
    index->name = def.name;
    index->fieldNames = def.fields;
    index->options = def.options;
    index->descending = def.options.testFlag(ixDescending);
    index->caseInsensitive = def.options.testFlag(ixCaseInsensitive);
    index->fields = fieldList(def.fields);
    for (int f : index->fields)
        index->types.push_back(m_fields.at(f).type);
    // An index starts out ordered only when the store's slotCount is zero.
    index->ordered = m_store->slotCount() == 0;
    return index;
}

void TZKCustomMemTable::buildIndexes()
{
    m_indexes.clear();
    // m_current is pointed at the row-order index before the named indexes are created. Every
    // index, row order included, is then rebuilt from the store's records.
    m_current = &m_indexes.rowOrder();
    for (const ZkIndexDef &def : std::as_const(m_indexDefs))
        m_indexes.add(makeIndex(def));
    for (int i = 0; i < m_indexes.count(); ++i)
        rebuildIndex(m_indexes.at(i));
    m_recalcOnIndex = false;
}

void TZKCustomMemTable::rebuildIndex(TZkIndex &index)
{
    index.rebuild(m_store->records());
}

void TZKCustomMemTable::SetIndexName(const QString &name)
{
    // While the table is inactive, the name is only remembered. When active, an empty name selects
    // row order and an unknown name throws.
    if (!isActive()) {
        m_indexName = name;
        return;
    }
    if (name.isEmpty()) {
        selectIndex(&m_indexes.rowOrder());
        return;
    }
    TZkIndex *index = m_indexes.find(name);
    if (!index)
        throw EMemTableError(QStringLiteral("Index %1 does not exist").arg(name));
    selectIndex(index);
}

void TZKCustomMemTable::SetIndexFieldNames(const QString &fieldNames)
{
    if (!isActive()) {
        m_indexFieldNames = fieldNames;
        return;
    }
    if (fieldNames.isEmpty()) {
        selectIndex(&m_indexes.rowOrder());
        return;
    }
    // The field list must match an existing index's list exactly, including case and spacing. With
    // no match, the current index stays as it is and no error is raised.
    for (int i = 1; i < m_indexes.count(); ++i) {
        if (m_indexes.at(i).fieldNames == fieldNames) {
            selectIndex(&m_indexes.at(i));
            return;
        }
    }
}

void TZKCustomMemTable::selectIndex(TZkIndex *index)
{
    try {
        post();
        const ZkRecord *current = currentRecord();
        if (!controlsDisabled())
            Q_EMIT aboutToReset();
        m_current = index;
        if (index->rowOrder) {
            m_indexName.clear();
            m_indexFieldNames.clear();
        } else {
            m_indexName = index->name;
            m_indexFieldNames = index->fieldNames;
        }
        // fieldList is called again to recheck the fields and to reset m_recalcOnIndex for this
        // index.
        fieldList(index->fieldNames);
        if (!index->ordered)
            rebuildIndex(*index);
        if (!m_masterFields.isEmpty())
            masterChanged();
        markChanged();
        m_cursor = current ? index->findRecord(current) : -1;
        settleCursor();
        if (m_cursor < 0)
            m_cursor = positionOfRow(0);
    } catch (...) {
        closeCursor();
        throw;
    }
    notifyReset();
}

void TZKCustomMemTable::UpdateIndexes()
{
    const ZkRecord *current = isActive() ? currentRecord() : nullptr;
    // The loop runs backwards so that removing an index does not shift those still to be visited.
    // Indexes whose name matches no definition, ignoring case, are dropped.
    for (int i = m_indexes.count() - 1; i >= 1; --i) {
        TZkIndex *index = &m_indexes.at(i);
        const bool defined = std::any_of(m_indexDefs.begin(), m_indexDefs.end(), [index](const ZkIndexDef &def) {
            return def.name.compare(index->name, Qt::CaseInsensitive) == 0;
        });
        if (defined)
            continue;
        if (index == m_current) {
            m_current = &m_indexes.rowOrder();
            m_indexFieldNames.clear();
            m_indexName.clear();
        }
        m_indexes.remove(index);
    }
    for (const ZkIndexDef &def : std::as_const(m_indexDefs)) {
        if (!m_indexes.find(def.name))
            m_indexes.add(makeIndex(def));
    }
    if (isActive() && !controlsDisabled())
        Q_EMIT aboutToReset();
    std::exception_ptr failure;
    // Each unordered index is rebuilt. A failure does not stop the others, and the last one is
    // rethrown after the cursor and views are updated.
    for (int i = 0; i < m_indexes.count(); ++i) {
        if (m_indexes.at(i).ordered)
            continue;
        try {
            rebuildIndex(m_indexes.at(i));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    markChanged();
    if (isActive()) {
        m_cursor = current ? m_current->findRecord(current) : m_cursor;
        settleCursor();
        notifyReset();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TZKCustomMemTable::sort(const QString &field, Qt::SortOrder order)
{
    const bool descending = order == Qt::DescendingOrder;
    // Only an existing index on exactly this field name, ignoring case, with the same direction is
    // picked. No index is built, so an unmatched sort does nothing.
    for (int i = 1; i < m_indexes.count(); ++i) {
        const TZkIndex &index = m_indexes.at(i);
        if (index.fieldNames.compare(field, Qt::CaseInsensitive) == 0 && index.descending == descending) {
            selectIndex(&m_indexes.at(i));
            setSortOrder(field, order);
            return;
        }
    }
}
