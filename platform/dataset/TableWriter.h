#pragma once
#include "Field.h"

#include <QVariantList>

namespace db {
class Connection;
}

namespace data {

// One write as a statement with its values; a write with nothing to do has
// no statement.
struct TableWrite {
    QString sql;
    QVariantList binds;
};

// Writes the rows of a data set to its update table as bound INSERT, UPDATE
// and DELETE statements on the table's Id column. Values come in field order;
// read-only fields (other tables' columns, the Id) are never written.
class TableWriter {
public:
    TableWriter(const db::Connection &connection, const QString &table, const QList<Field> &fields, int idField);

    bool canWrite() const { return m_idField >= 0 && !m_table.isEmpty(); }
    // Inserts the non-null values and returns the Id the engine gave the row.
    qint64 insert(const QVariantList &values) const;
    // Writes the values that differ from before; raises db::DbError when the row has gone.
    void update(qint64 id, const QVariantList &values, const QVariantList &before) const;
    // The statements insert and update run (the insert without returning
    // the Id), for a caller that runs many of them prepared: the text
    // depends only on which columns are written.
    TableWrite insertWrite(const QVariantList &values) const;
    TableWrite updateWrite(qint64 id, const QVariantList &values, const QVariantList &before) const;
    void remove(qint64 id) const;

private:
    // Raises db::DbError unless rows have a table and an Id to go to.
    void requireTable() const;
    bool writable(int field) const { return !m_fields.at(field).readOnly; }
    QVariant bindable(int field, const QVariant &value) const;

    const db::Connection &m_connection;
    QString m_table;
    QList<Field> m_fields;
    int m_idField;
};

} // namespace data
