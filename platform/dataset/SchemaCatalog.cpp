/*
 * Builds a catalog of tables and typed columns by reading a schema script line by line, taking
 * only the columns inside CREATE TABLE blocks. The delivered catalogs are built once from scripts
 * held in Qt resources. describeColumn then gives each query column a field: from the update
 * table's column when there is one, else from the first same-named column of any table, else from
 * the type the engine reports.
 */
#include "SchemaCatalog.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlField>

namespace data {
namespace {

bool parseColumn(const QString &line, Field *field)
{
    // A column line is a name and one known type, followed by whitespace, a comma or the line's
    // end; constraint lines and other types do not match and are skipped.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\w+)\\s+(INTEGER PRIMARY KEY "
                       "AUTOINCREMENT|INTEGER|SMALLINT|REAL|NUMERIC(?:\\(\\d+,\\d+\\))?|VARCHAR\\((\\d+)\\)|TEXT|DATE|"
                       "TIMESTAMP|BLOB|BOOLEAN)(?=[\\s,]|$)"));
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return false;
    const QString type = m.captured(2);
    field->name = m.captured(1);
    field->size = 0;
    // The longer INTEGER PRIMARY KEY AUTOINCREMENT comes first in the alternation, so the plain
    // INTEGER branch cannot take it.
    if (type.startsWith(u"INTEGER PRIMARY"))
        field->type = FieldType::AutoInc;
    else if (type == u"INTEGER")
        field->type = FieldType::Integer;
    else if (type == u"SMALLINT")
        field->type = FieldType::SmallInt;
    else if (type == u"REAL")
        field->type = FieldType::Float;
    else if (type.startsWith(u"NUMERIC"))
        field->type = FieldType::Currency;
    else if (type.startsWith(u"VARCHAR")) {
        field->type = FieldType::String;
        // Only the VARCHAR branch has the third group, holding its length; every other type keeps
        // size 0.
        field->size = m.captured(3).toInt();
    } else if (type == u"TEXT")
        field->type = FieldType::Memo;
    else if (type == u"DATE")
        field->type = FieldType::Date;
    else if (type == u"TIMESTAMP")
        field->type = FieldType::DateTime;
    else if (type == u"BLOB")
        field->type = FieldType::Blob;
    else
        field->type = FieldType::Boolean;
    // Boolean is the only type left for the final else; only AutoInc columns are read-only.
    field->readOnly = field->type == FieldType::AutoInc;
    return true;
}

} // namespace

SchemaCatalog SchemaCatalog::fromScript(const QString &script)
{
    // A table starts only on a trimmed line exactly CREATE TABLE name (, in upper case.
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+) \\($"));
    SchemaCatalog catalog;
    QString table;
    const QStringList lines = script.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (table.isEmpty()) {
            const QRegularExpressionMatch m = createTable.match(line);
            if (m.hasMatch()) {
                // Table names are kept in lower case, the key every lookup lowers to.
                table = m.captured(1).toLower();
                catalog.m_tables << table;
            }
            continue;
        }
        // A line beginning with a closing bracket ends the table; later lines wait for the next
        // CREATE TABLE.
        if (line.startsWith(u')')) {
            table.clear();
            continue;
        }
        Field field;
        if (parseColumn(line, &field)) {
            catalog.m_columns[table] << field;
            const QString name = field.name.toLower();
            // The first table in script order keeps a name; later columns of the same name do not
            // replace it.
            if (!catalog.m_firstOfName.contains(name))
                catalog.m_firstOfName.insert(name, {table, int(catalog.m_columns[table].size() - 1)});
        }
    }
    return catalog;
}

QString SchemaCatalog::libraryScript()
{
    QFile file(QStringLiteral(":/library/schema.sql"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QString SchemaCatalog::sharedModuleScript()
{
    QFile file(QStringLiteral(":/library/shared-schema.sql"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

const SchemaCatalog &SchemaCatalog::library()
{
    // The newline keeps the last line of one script and the first of the other apart; both
    // catalogs are built on first use only.
    static const SchemaCatalog catalog = fromScript(libraryScript() + u'\n' + sharedModuleScript());
    return catalog;
}

const SchemaCatalog &SchemaCatalog::sharedModule()
{
    static const SchemaCatalog catalog = fromScript(sharedModuleScript());
    return catalog;
}

QList<Field> SchemaCatalog::columns(const QString &table) const
{
    return m_columns.value(table.toLower());
}

const Field *SchemaCatalog::column(const QString &table, const QString &name) const
{
    const auto found = m_columns.constFind(table.toLower());
    if (found == m_columns.constEnd())
        return nullptr;
    const int i = indexOfField(*found, name);
    return i < 0 ? nullptr : &found->at(i);
}

const Field *SchemaCatalog::anyColumn(const QString &name) const
{
    const auto found = m_firstOfName.constFind(name.toLower());
    // The pointer is into this catalog's own lists.
    return found == m_firstOfName.constEnd() ? nullptr : &m_columns.constFind(found->first)->at(found->second);
}

Field SchemaCatalog::describeColumn(const QSqlField &column, const QString &updateTable)
{
    const SchemaCatalog &catalog = library();
    // The update table is looked up first; only a column found there counts as the list's own.
    const Field *known = updateTable.isEmpty() ? nullptr : catalog.column(updateTable, column.name());
    const bool ownColumn = known != nullptr;
    if (!known)
        known = catalog.anyColumn(column.name());
    Field field;
    if (known) {
        // A column found only in another table still gives its type and size.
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
    // The name is taken as the query spells it.
    field.name = column.name();
    // Columns of other tables and of the engine's own types are read-only, and so is any AutoInc.
    field.readOnly = !ownColumn || field.type == FieldType::AutoInc;
    return field;
}

} // namespace data
