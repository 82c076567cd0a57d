#pragma once
#include "Field.h"

#include <QHash>
#include <QString>
#include <utility>

class QSqlField;

namespace data {

// The columns of the library database's tables with their field types and
// lengths, read from the schema script the database is built from (the
// engines themselves do not keep Yes/No or money apart from numbers).
class SchemaCatalog {
public:
    // The catalog of the delivered schema (the library's tables and the
    // shared module's), read once.
    static const SchemaCatalog &library();
    // The shared module's tables alone (schema version 3 adds them).
    static const SchemaCatalog &sharedModule();
    // The scripts: the library's tables (schema version 1) and the shared
    // module's.
    static QString libraryScript();
    static QString sharedModuleScript();
    // A catalog of any schema script.
    static SchemaCatalog fromScript(const QString &script);

    // The names of the tables, in lower case, in schema order.
    const QStringList &tables() const { return m_tables; }
    // The columns of a table in their order; empty for an unknown table.
    QList<Field> columns(const QString &table) const;
    // The column of a table; nullptr when there is none.
    const Field *column(const QString &table, const QString &name) const;
    // The first column of that name in any table, tables in schema order.
    const Field *anyColumn(const QString &name) const;

    // The field of a query's column: the update table's column first (then
    // writable), then any table's column of that name, then the type the
    // engine reports (read-only).
    static Field describeColumn(const QSqlField &column, const QString &updateTable);

private:
    QStringList m_tables; // lower case, schema order
    QHash<QString, QList<Field>> m_columns;
    // Each column name in lower case: the table and place of its first
    // column in schema order. A list describes every column of its query
    // by it as it opens.
    QHash<QString, std::pair<QString, int>> m_firstOfName;
};

} // namespace data
