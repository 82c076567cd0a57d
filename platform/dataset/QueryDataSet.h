#pragma once
#include "RowDataSet.h"
#include "TableWriter.h"

namespace db {
class Connection;
}

namespace data {

// A data set that reads every row of one query of the library database into
// memory (a record dialog's row, a short list). Values are read with bound
// parameters; posted changes go to the update table, if one is set, through
// a TableWriter.
class QueryDataSet : public RowDataSet {
    Q_OBJECT
public:
    explicit QueryDataSet(const db::Connection &connection, QObject *parent = nullptr);

    void setSql(const QString &sql, const QVariantList &binds = {});
    // The table that posted rows are written to; the query must return its Id.
    void setUpdateTable(const QString &table);

    // Runs the query; raises db::DbError when it fails (the set then stays closed).
    void open();
    void close() { makeInactive(); }
    // Runs the query again, keeping the sort and, where it is still there,
    // the current record.
    void requery();

protected:
    void writeInsert(int slot) override;
    void writeUpdate(int slot, const QVariantList &before) override;
    void writeDelete(int slot) override;

private:
    void load(std::optional<qint64> keepRecord);
    QVariantList rowValues(int slot) const;
    qint64 idOf(int slot) const;
    TableWriter writer() const;

    const db::Connection &m_connection;
    QString m_sql;
    QVariantList m_binds;
    QString m_updateTable;
    int m_idField = -1;
};

} // namespace data
