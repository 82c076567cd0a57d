#pragma once
#include <QString>
#include <QVariantList>

namespace db {

// A piece of a WHERE clause with its bound values: what a condition dialog
// hands to a query window. Values never enter the SQL text.
struct Condition {
    QString sql;
    QVariantList binds;

    bool isEmpty() const { return sql.trimmed().isEmpty(); }
    // Both conditions; an empty side drops out.
    Condition operator&&(const Condition &other) const;
    // The condition, or one that is always true when it is empty.
    QString sqlOrTrue() const { return isEmpty() ? QStringLiteral("1 = 1") : sql; }
};

// The rows of one table under a condition on its own columns.
struct TableRows {
    QString table;
    Condition where;

    // "SELECT * FROM <table> WHERE <where>", with where's binds.
    Condition select() const
    {
        return {QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where.sqlOrTrue()), where.binds};
    }
};

} // namespace db
