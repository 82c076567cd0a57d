/*
 * Combines two WHERE pieces under AND: an empty side yields the other, and parentheses keep each
 * side's ORs grouped.
 */
#include "Condition.h"

namespace db {

Condition Condition::operator&&(const Condition &other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return {QLatin1Char('(') + sql + QStringLiteral(") AND (") + other.sql + QLatin1Char(')'), binds + other.binds};
}

} // namespace db
