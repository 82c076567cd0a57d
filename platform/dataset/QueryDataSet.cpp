/*
 * Reads a query's whole result into the row store that RowDataSet keeps and writes posted rows
 * back through a TableWriter for the update table. load describes the columns, fills one slot per
 * result row, checks that the result was read to its end and then lets RowDataSet sort and place
 * the cursor. Record ids are the Id column when an update table is set, else the slot numbers.
 */
#include "QueryDataSet.h"

#include "Money.h"
#include "SchemaCatalog.h"
#include "db/Connection.h"
#include "db/RowsRead.h"

#include <QSqlField>
#include <QSqlRecord>

namespace data {
QueryDataSet::QueryDataSet(const db::Connection &connection, QObject *parent)
    : RowDataSet(parent)
    , m_connection(connection)
{
}

void QueryDataSet::setSql(const QString &sql, const QVariantList &binds)
{
    m_sql = sql;
    m_binds = binds;
}

void QueryDataSet::setUpdateTable(const QString &table)
{
    m_updateTable = table;
}

void QueryDataSet::open()
{
    load(std::nullopt);
}

void QueryDataSet::requery()
{
    // The current record's bookmark is kept only when there is one; an inactive or empty set
    // reopens on its first row, as open does.
    load(isActive() && !isEmpty() ? std::optional<qint64>(bookmark()) : std::nullopt);
}

void QueryDataSet::load(std::optional<qint64> keepRecord)
{
    QSqlQuery query = m_connection.query(m_sql, m_binds);
    const QSqlRecord record = query.record();
    QList<Field> fields;
    for (int i = 0; i < record.count(); ++i)
        fields << SchemaCatalog::describeColumn(record.field(i), m_updateTable);
    // Without an update table there is no Id to write by, so record ids fall back to slot numbers
    // below.
    m_idField = m_updateTable.isEmpty() ? -1 : indexOfField(fields, QStringLiteral("Id"));

    startLoading(fields);
    const int columns = int(fields.size());
    while (query.next()) {
        const int slot = loadRow({}, 0);
        for (int f = 0; f < columns; ++f)
            loadValue(slot, f, query.value(f));
        setRecordId(slot, m_idField >= 0 ? query.value(m_idField).toLongLong() : slot);
    }
    try {
        db::RequireEveryRowRead(query, m_sql);
    } catch (...) {
        // Part of a result would pass for all of it.
        makeInactive();
        // The set is emptied and closed before the error goes on, so no partial rows stay visible.
        throw;
    }
    finishLoading(keepRecord);
}

QVariantList QueryDataSet::rowValues(int slot) const
{
    QVariantList values;
    for (int f = 0; f < fields().size(); ++f)
        values << store().value(slot, f);
    return values;
}

qint64 QueryDataSet::idOf(int slot) const
{
    // 0 without an Id field; the writer is then given no row to address.
    return m_idField < 0 ? 0 : store().integer(slot, m_idField);
}

TableWriter QueryDataSet::writer() const
{
    return TableWriter(m_connection, m_updateTable, fields(), m_idField);
}

void QueryDataSet::writeInsert(int slot)
{
    const qint64 id = writer().insert(rowValues(slot));
    // The new row's Id and its bookmark both take the id the insert returned.
    loadValue(slot, m_idField, id);
    setRecordId(slot, id);
}

void QueryDataSet::writeUpdate(int slot, const QVariantList &before)
{
    writer().update(idOf(slot), rowValues(slot), before);
}

void QueryDataSet::writeDelete(int slot)
{
    writer().remove(idOf(slot));
}

} // namespace data
