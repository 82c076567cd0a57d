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

} // namespace db
