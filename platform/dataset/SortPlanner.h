#pragma once
#include "Field.h"
#include "JoinedSort.h"
#include "db/Condition.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace data {

// The statements of a paged list over its query: the query as a subquery,
// its first rows and its keys under the present sort, its rows by key, its
// count and sums. A sort by a column taken from a joined table walks that
// table's index (JoinedSort) where the list holds enough rows for the walk
// to pay; the planner decides, counting the list's rows no further than it
// needs to.
class SortPlanner {
public:
    // Rows an open or a sort reads whole with its first statement: what a
    // maximised grid shows. The keys after them come from the event loop.
    static constexpr int kFirstRows = 50;
    // A list of fewer rows is sorted by the engine rather than walked, unless set.
    static constexpr int kFewestRowsWalked = 10000;

    // The present sort, and what the list knows of its size.
    struct Sort {
        // The field sorted by, by name and position; none: the query's own order.
        QString field;
        int fieldIndex = -1;
        bool descending = false;
        // The list's count, where it is known.
        std::optional<qint64> rowCount;
        // The list was read whole with its first rows.
        bool fewRowsReadWhole = false;
    };

    explicit SortPlanner(const db::Connection &connection);

    // The query and its binds; drops the key parts, the count's source and
    // the table rows given for the last one.
    void setQuery(const QString &sql, const QVariantList &binds);
    const QString &sql() const { return m_sql; }
    const QVariantList &binds() const { return m_binds; }
    void setUpdateTable(const QString &table) { m_updateTable = table; }
    const QString &updateTable() const { return m_updateTable; }
    void setOrderedKeyParts(QList<db::Condition> parts) { m_keyParts = std::move(parts); }
    void setCountSource(const db::Condition &rows) { m_countSource = rows; }
    void setTableRows(const db::TableRows &rows);
    void setJoinedColumn(const QString &field, const JoinedColumn &joined);
    void setFewestRowsWalked(int rows) { m_fewestRowsWalked = rows; }

    // The query is opened: whether it reads its update table's rows is
    // looked at again.
    void open();
    // The result's fields and the position of its key (-1: none); what was
    // counted of the last result is forgotten.
    void setShape(const QList<Field> &fields, int keyField);

    // The statement without its closing ORDER BY, when one ends it and no
    // LIMIT or OFFSET depends on it.
    static QString withoutClosingOrder(const QString &sql);

    // The query as a subquery named q: as written; without its closing
    // ORDER BY; and the one a read of the keys runs under the sort.
    QString source() const;
    QString unorderedSource() const;
    QString orderedSource(const Sort &sort) const;
    // A field of q, and the key.
    QString column(int field) const;
    QString keyColumn() const { return column(m_keyField); }
    // The statement that reads a field (every field for -1) of the rows
    // whose key passes the test, a text with placeholders for the keys; the
    // binds before the keys are set. A query that reads table rows gives its
    // rows by key from the table, without working through its condition
    // again (a row that no longer matches it stays until the next query);
    // any other is read through the query.
    QString byKey(int field, const QString &keyTest, QVariantList &binds) const;

    // The ORDER BY of the sort, over q's columns or, when asked, over the
    // update table's own.
    QString orderBy(const Sort &sort, bool ofTable = false) const;
    // The joined column the sort walks, if any.
    const JoinedColumn *joinedSort(const Sort &sort) const;
    // The statement of the first rows under the sort, with its binds.
    QString firstRowsStatement(const Sort &sort, QVariantList &binds) const;
    // The statements giving the keys in the sort's order, one after another.
    QList<db::Condition> keyStatements(const Sort &sort) const;

    // Whether some row of the list lacks a row of each joined table, in one
    // statement; its answer is given to takeJoinedRowChecks.
    db::Condition joinedRowChecks();
    void takeJoinedRowChecks(const QVariantList &values);
    // The answers are of a list no longer read.
    void forgetJoinedRowChecks() { m_fieldsWithEveryJoinedRow.clear(); }

    // SUM over the query of a field, as whole ten-thousandths when asked.
    QString sumColumn(int field, bool money) const;
    // The count and the sums of these fields (as money when paired with
    // true) over the query, in one statement.
    db::Condition totalsStatement(const std::vector<std::pair<int, bool>> &sums) const;

private:
    // The statement of the query's rows (only their keys when asked) under
    // the sort, with its binds.
    QString sortedRows(const Sort &sort, bool keysOnly, QVariantList &binds) const;
    // Whether the query reads every column of the update table and nothing
    // else, so that a row of a key can be read from the table itself.
    bool readsTableRows() const;
    // Whether the list holds at least the rows worth a walk.
    bool manyRowsToWalk(const Sort &sort) const;
    // Whether the list holds a quarter of the table's rows or more (the
    // table's largest Id standing for their number).
    bool holdsMuchOf(const Sort &sort, const QString &table) const;
    // Whether the query as opened gives that many rows, counted no further.
    bool rowsReach(qint64 bound) const;

    const db::Connection &m_connection;
    QString m_sql;
    QString m_unorderedSql;
    QVariantList m_binds;
    QString m_updateTable;
    bool m_tableRows = false;
    // The query reads table rows and sets no limit: its first rows are read
    // by the statement itself with the sort's ORDER BY, not through q.
    bool m_plainRows = false;
    QList<Field> m_fields;
    int m_keyField = -1;
    QHash<QString, JoinedColumn> m_joined; // by lower-case field name
    int m_fewestRowsWalked = kFewestRowsWalked;
    mutable QHash<qint64, bool> m_rowsReached; // by bound: rowsReach's answers for the query as opened
    mutable QHash<QString, qint64> m_tableSizes; // by table: its largest Id, read once per opening
    QList<db::Condition> m_keyParts;
    std::optional<db::Condition> m_countSource;
    std::optional<db::TableRows> m_rowsInTable;
    QList<QStringList> m_checkedJoinedFields; // the joined fields of each check asked for
    QSet<QString> m_fieldsWithEveryJoinedRow; // joined fields (lower case) whose table lacks no code of the list
};

} // namespace data
