/*
 * Turns the filled rows of the lookup's condition page into one bound condition. It also holds two
 * small rules of the lookup window: the row limit of a kind and the menu column of a search-field
 * item. Each row becomes either a comparison with a typed value or a LIKE search built by
 * db::TextSearch. Rows with no value, or with an operator word not listed here, add nothing.
 */
#include "SelectConditions.h"

#include "db/TextSearch.h"
#include "text/TextHelpers.h"

namespace lookup {

namespace {

// MenuColumnOf divides by this, so it is the height of a full menu column.
constexpr int kItemsPerMenuColumn = 15;

bool IsTextType(const QString &type)
{
    return text::InCommaList(QStringLiteral("Datetime,Varchar,Char"), type);
}

// The value compared with, by the field's type.
QVariant ComparedValue(const ConditionRow &row)
{
    // The checks run in order: text type, then Boolean, whole number, real number, and finally the
    // text itself. For example, "12" gives 12, "1.5" gives 1.5, "1e3" gives 1000.0 and "abc" stays
    // "abc".
    const QString value = row.FieldValue.trimmed();
    if (IsTextType(row.FieldType))
        return value;
    if (row.FieldType.compare(QLatin1String("Boolean"), Qt::CaseInsensitive) == 0)
        return value == QStringLiteral("是") ? 1 : 0;
    bool whole = false;
    const qlonglong integer = value.toLongLong(&whole);
    if (whole)
        return integer;
    bool number = false;
    const double real = value.toDouble(&number);
    return number ? QVariant(real) : QVariant(value);
}

std::optional<db::Condition> Comparison(const db::Connection &connection, const ConditionRow &row)
{
    // The column is qualified by the table when one is stored, for example "T.Code"; otherwise it
    // is the bare field name.
    const QString column = row.TableName.isEmpty() ? row.FieldName : row.TableName + u'.' + row.FieldName;
    static const QList<std::pair<QString, QString>> operators = {
        {QStringLiteral("等于"), QStringLiteral("=")},
        {QStringLiteral("不等于"), QStringLiteral("<>")},
        {QStringLiteral("大于"), QStringLiteral(">")},
        {QStringLiteral("小于"), QStringLiteral("<")},
        {QStringLiteral("小于等于"), QStringLiteral("<=")},
        {QStringLiteral("大于等于"), QStringLiteral(">=")},
    };
    // The operator word must match exactly, and the value is bound as the single parameter.
    for (const auto &[name, sign] : operators) {
        if (row.OperateChar == name)
            return db::Condition{QStringLiteral("%1 %2 ?").arg(column, sign), {ComparedValue(row)}};
    }
    const QString value = row.FieldValue.trimmed();
    const db::TextSearch search(connection, row.TableName, column);
    // These give a prefix, a suffix and a contains pattern around the trimmed value.
    if (row.OperateChar == QStringLiteral("前几位字符为"))
        return search.like(value + u'%');
    if (row.OperateChar == QStringLiteral("后几位字符为"))
        return search.like(u'%' + value);
    if (row.OperateChar == QStringLiteral("包含于"))
        return search.like(u'%' + value + u'%');
    return std::nullopt;
}

} // namespace

db::Condition SelectCondition(const db::Connection &connection, const QList<ConditionRow> &rows)
{
    db::Condition condition;
    for (const ConditionRow &row : rows) {
        // The empty check is on the untrimmed value, so a value of spaces still compares, with an
        // empty trimmed string.
        if (row.FieldValue.isEmpty())
            continue;
        if (const auto comparison = Comparison(connection, row))
            condition = condition && *comparison;
    }
    return condition;
}

std::optional<int> SelectRowLimit(const QString &kind, const QString &limitedKinds, int limit)
{
    if (!text::InCommaList(limitedKinds, kind))
        return std::nullopt;
    // For a listed kind, 20 gives 100 and 50 stays 50.
    return limit < 30 ? 100 : limit;
}

int MenuColumnOf(int item)
{
    return item / kItemsPerMenuColumn;
}

} // namespace lookup
