#pragma once
#include "db/Condition.h"

#include <QList>
#include <optional>

namespace db {
class Connection;
}

namespace lookup {

// One filled row of the lookup dialog's condition page.
struct ConditionRow {
    QString FieldName;
    QString TableName;
    QString OperateChar;
    QString FieldValue;
    QString FieldType;
};

// The condition of every row with a value, joined by "and" in row order.
// Column and table names come from the stored structure; the values are
// bound: the comparisons take the trimmed value (Boolean "是" as 1, any
// other as 0; a number for a numeric type), the three LIKE forms a
// pattern with the value as typed, so "%" and "_" stay wildcards. A row
// whose operator is unknown compares nothing and is left out.
db::Condition SelectCondition(const db::Connection &connection, const QList<ConditionRow> &rows);

// The row limit of a kind: the limit when the kind is one of the limited
// kinds (a comma-separated list), raised to 100 when it is below 30.
std::optional<int> SelectRowLimit(const QString &kind, const QString &limitedKinds, int limit);

// The menu column of the n-th search-field menu item (from 1): every
// fifteenth item starts a new column.
int MenuColumnOf(int item);

} // namespace lookup
