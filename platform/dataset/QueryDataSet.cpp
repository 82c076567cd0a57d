#include "QueryDataSet.h"

#include "Money.h"
#include "SchemaCatalog.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QSqlField>
#include <QSqlRecord>

namespace data {
namespace {

// A field's type: the update table's column first, then any table's column
// of that name, then what the engine reports.
Field describe(const QSqlField &column, const QString &updateTable)
{
    const SchemaCatalog &catalog = SchemaCatalog::library();
    const Field *known = updateTable.isEmpty() ? nullptr : catalog.column(updateTable, column.name());
    const bool ownColumn = known != nullptr;
    if (!known)
        known = catalog.anyColumn(column.name());
    Field field;
    if (known) {
        field = *known;
    } else {
        switch (column.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            field.type = FieldType::Integer;
            break;
        case QMetaType::Double:
            field.type = FieldType::Float;
            break;
        case QMetaType::Bool:
            field.type = FieldType::Boolean;
            break;
        case QMetaType::QDate:
            field.type = FieldType::Date;
            break;
        case QMetaType::QDateTime:
            field.type = FieldType::DateTime;
            break;
        case QMetaType::QByteArray:
            field.type = FieldType::Blob;
            break;
        default:
            field.type = FieldType::String;
            break;
        }
    }
    field.name = column.name();
    field.readOnly = !ownColumn || field.type == FieldType::AutoInc;
    return field;
}

} // namespace

QueryDataSet::QueryDataSet(const db::Connection &connection, QObject *parent)
    : DataSet(parent)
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
    load(isActive() && !isEmpty() ? std::optional<qint64>(bookmark()) : std::nullopt);
}

void QueryDataSet::load(std::optional<qint64> keepRecord)
{
    QSqlQuery query = m_connection.query(m_sql, m_binds);
    const QSqlRecord record = query.record();
    QList<Field> fields;
    for (int i = 0; i < record.count(); ++i)
        fields << describe(record.field(i), m_updateTable);
    m_idField = m_updateTable.isEmpty() ? -1 : indexOfField(fields, QStringLiteral("Id"));

    startLoading(fields);
    const int columns = int(fields.size());
    while (query.next()) {
        const int slot = loadRow({}, 0);
        for (int f = 0; f < columns; ++f)
            loadValue(slot, f, query.value(f));
        setRecordId(slot, m_idField >= 0 ? query.value(m_idField).toLongLong() : slot);
    }
    finishLoading(keepRecord);
}

bool QueryDataSet::writable(int field) const
{
    return !fields().at(field).readOnly;
}

QVariant QueryDataSet::bindable(int slot, int field) const
{
    const RowStore &rows = store();
    if (rows.isNull(slot, field))
        return QVariant(QMetaType(QMetaType::QString));
    // Decimal text keeps the amount exact on its way into NUMERIC.
    if (fields().at(field).type == FieldType::Currency)
        return money::toText(rows.integer(slot, field));
    return rows.value(slot, field);
}

void QueryDataSet::requireIdField() const
{
    if (m_idField < 0)
        throw db::DbError(QStringLiteral("Rows of this query cannot be written: it has no update table with an Id"), m_sql);
}

qint64 QueryDataSet::idOf(int slot) const
{
    requireIdField();
    return store().integer(slot, m_idField);
}

void QueryDataSet::writeInsert(int slot)
{
    requireIdField();
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int f = 0; f < fields().size(); ++f) {
        if (!writable(f) || store().isNull(slot, f))
            continue;
        columns << fields().at(f).name;
        marks << QStringLiteral("?");
        values << bindable(slot, f);
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_updateTable)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_updateTable, columns.join(u", "), marks.join(u", "));
    const qint64 id = m_connection.insert(sql, values);
    loadValue(slot, m_idField, id);
    setRecordId(slot, id);
}

void QueryDataSet::writeUpdate(int slot, const QVariantList &before)
{
    QStringList assignments;
    QVariantList values;
    for (int f = 0; f < fields().size(); ++f) {
        if (!writable(f) || store().value(slot, f) == before.value(f))
            continue;
        assignments << fields().at(f).name + QStringLiteral(" = ?");
        values << bindable(slot, f);
    }
    if (assignments.isEmpty())
        return;
    values << idOf(slot);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?").arg(m_updateTable, assignments.join(u", "));
    if (m_connection.exec(sql, values) != 1)
        throw db::DbError(QStringLiteral("The row is no longer in the table"), sql);
}

void QueryDataSet::writeDelete(int slot)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(m_updateTable);
    m_connection.exec(sql, {idOf(slot)});
}

} // namespace data
