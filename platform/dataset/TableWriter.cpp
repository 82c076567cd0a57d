/*
 * Builds bound INSERT, UPDATE and DELETE statements for one table keyed by its Id column, and runs
 * them through the connection. Each write first passes requireTable, and each value goes through
 * bindable. insertWrite and updateWrite only build the text and binds; insert, update and remove
 * run them, and update also checks that exactly one row changed.
 */
#include "TableWriter.h"

#include "Money.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QStringList>

namespace data {

TableWriter::TableWriter(
    const db::Connection &connection, const QString &table, const QList<Field> &fields, int idField)
    : m_connection(connection)
    , m_table(table)
    , m_fields(fields)
    , m_idField(idField)
{
}

void TableWriter::requireTable() const
{
    if (!canWrite())
        throw db::DbError(QStringLiteral("Rows of this query cannot be written: it has no update table with an Id"));
}

QVariant TableWriter::bindable(int field, const QVariant &value) const
{
    // Null and invalid values both bind as a null of text type; currency values bind as decimal
    // text.
    if (value.isNull() || !value.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    // Decimal text keeps the amount exact on its way into NUMERIC.
    if (m_fields.at(field).type == FieldType::Currency)
        return money::toText(money::fromVariant(value));
    return value;
}

TableWrite TableWriter::insertWrite(const QVariantList &values) const
{
    requireTable();
    QStringList columns;
    QStringList marks;
    QVariantList binds;
    for (int f = 0; f < m_fields.size(); ++f) {
        const QVariant value = values.value(f);
        // Null values are left out, so their columns take the table's defaults; e.g. values
        // {"Tea", null} over Name, Note give INSERT INTO t (Name) VALUES (?).
        if (!writable(f) || value.isNull() || !value.isValid())
            continue;
        columns << m_fields.at(f).name;
        marks << QStringLiteral("?");
        binds << bindable(f, value);
    }
    // With no column to write, DEFAULT VALUES still creates a row.
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, columns.join(u", "), marks.join(u", "));
    return {sql, binds};
}

qint64 TableWriter::insert(const QVariantList &values) const
{
    const TableWrite write = insertWrite(values);
    return m_connection.insert(write.sql, write.binds);
}

TableWrite TableWriter::updateWrite(qint64 id, const QVariantList &values, const QVariantList &before) const
{
    requireTable();
    QStringList assignments;
    QVariantList binds;
    for (int f = 0; f < m_fields.size(); ++f) {
        // Only writable fields whose value differs from before are assigned.
        if (!writable(f) || values.value(f) == before.value(f))
            continue;
        assignments << m_fields.at(f).name + QStringLiteral(" = ?");
        binds << bindable(f, values.value(f));
    }
    if (assignments.isEmpty())
        return {};
    // The Id goes last, to match the placeholder of WHERE Id = ?.
    binds << id;
    return {QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?").arg(m_table, assignments.join(u", ")), binds};
}

void TableWriter::update(qint64 id, const QVariantList &values, const QVariantList &before) const
{
    const TableWrite write = updateWrite(id, values, before);
    // An update that touches no row means the Id is gone; an update with no changes runs no
    // statement.
    if (!write.sql.isEmpty() && m_connection.exec(write.sql, write.binds) != 1)
        throw db::DbError(QStringLiteral("The row is no longer in the table"), write.sql);
}

void TableWriter::remove(qint64 id) const
{
    requireTable();
    m_connection.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(m_table), {id});
}

} // namespace data
