#include "ClassStatistics.h"

#include "db/Connection.h"
#include "frame/ItemKind.h"

namespace circulation {

namespace {

const int kLevelWidth = 4;

// The children of the class with the figures the engine summed per child
// key; "figures" are the columns of b, each shown as 0 when b has no row.
// The result is a handful of rows without a key, so a data set reads it
// whole in one run instead of running it again for keys, rows and sums.
db::Condition ChildrenWith(const QString &figures, const db::Condition &grouped, const QString &classKey)
{
    return {QStringLiteral("SELECT a.SortCode, a.SortName, %1 FROM Type a LEFT JOIN (%2) b "
                           "ON b.ChildKey = a.sKey WHERE a.ParentKey = ? ORDER BY a.sKey")
                .arg(figures, grouped.sql),
        grouped.binds + QVariantList{classKey}};
}

db::Condition StateFilter(HoldingState state)
{
    switch (state) {
    case HoldingState::Any:
        return {};
    case HoldingState::In:
        return {QStringLiteral("(b.IsOut IS NULL OR b.IsOut NOT IN (?, ?))"),
            {QStringLiteral("外借"), QStringLiteral("报废")}};
    case HoldingState::Out:
        return {QStringLiteral("b.IsOut = ?"), {QStringLiteral("外借")}};
    case HoldingState::WrittenOff:
        return {QStringLiteral("b.IsOut = ?"), {QStringLiteral("报废")}};
    }
    return {};
}

} // namespace

db::Condition HoldingsByClass(const ItemKind &kind, const QString &classKey, HoldingState state)
{
    const db::Condition filter
        = db::Condition{QStringLiteral("b.sKey LIKE ?"), {classKey + QLatin1Char('%')}} && StateFilter(state);
    // Prices are added in whole ten-thousandths, as money is everywhere:
    // a sum of binary fractions over a large library shows as
    // 2274853.30000001.
    const db::Condition grouped{
        QStringLiteral("SELECT c.ChildKey, COUNT(*) AS BookQty, "
                       "SUM(CAST(ROUND(c.BookPrice * 10000) AS BIGINT)) / 10000.0 AS BookSum FROM "
                       "(SELECT substr(b.sKey, 1, ?) AS ChildKey, b.BookPrice FROM %1 b WHERE %2) c "
                       "GROUP BY c.ChildKey")
            .arg(kind.copyView, filter.sql),
        QVariantList{int(classKey.size()) + kLevelWidth} + filter.binds};
    return ChildrenWith(
        QStringLiteral("COALESCE(b.BookSum, 0) AS BookSum, COALESCE(b.BookQty, 0) AS BookQty"), grouped, classKey);
}

db::Condition LoansByClass(const ItemKind &kind, const QString &classKey, const QDate &from, const QDate &to)
{
    // Straight from the loan table, so that the period narrows the loans
    // before anything is joined or grouped. The loans are counted per copy
    // first, from the index of their dates that holds their copies, and
    // each copy then takes its class once, the copies in the order of their
    // codes, so that the look-ups walk the copies' index instead of jumping
    // about it once per loan. The counts are then summed per class code, and
    // each code takes its class (the lowest key of the code, as the copy
    // views have it) once.
    const db::Condition grouped{
        QStringLiteral("SELECT c.ChildKey, SUM(c.BookQty) AS BookQty, SUM(c.BeQty) AS BeQty, "
                       "SUM(c.NotQty) AS NotQty FROM "
                       "(SELECT substr(t.sKey, 1, ?) AS ChildKey, g.BookQty, g.BeQty, g.NotQty FROM "
                       "(SELECT k.SortCode, SUM(n.BookQty) AS BookQty, SUM(n.BeQty) AS BeQty, "
                       "SUM(n.NotQty) AS NotQty FROM "
                       "(SELECT l.Code, COUNT(*) AS BookQty, "
                       "SUM(CASE WHEN l.State = ? THEN 1 ELSE 0 END) AS BeQty, "
                       "SUM(CASE WHEN l.State = ? THEN 1 ELSE 0 END) AS NotQty "
                       "FROM %1 l WHERE l.State <> ? AND l.BorrowDate >= ? AND l.BorrowDate <= ? GROUP BY l.Code) n "
                       "JOIN %2 k ON k.Code = n.Code GROUP BY k.SortCode) g "
                       "JOIN Type t ON t.sKey = (SELECT MIN(x.sKey) FROM Type x WHERE x.SortCode = g.SortCode) "
                       "WHERE t.sKey LIKE ?) c "
                       "GROUP BY c.ChildKey")
            .arg(kind.loanTable, kind.copyTable),
        {int(classKey.size()) + kLevelWidth, QStringLiteral("已还"), QStringLiteral("未还"), QStringLiteral("预约"),
            from, to, classKey + QLatin1Char('%')}};
    return ChildrenWith(QStringLiteral("COALESCE(b.BookQty, 0) AS BookQty, COALESCE(b.BeQty, 0) AS BeQty, "
                                       "COALESCE(b.NotQty, 0) AS NotQty"),
        grouped, classKey);
}

std::optional<QString> ClassKeyOfCode(const db::Connection &connection, const QString &code)
{
    const QVariant key
        = connection.scalar(QStringLiteral("SELECT MIN(sKey) FROM Type WHERE SortCode = ?"), {code.trimmed()});
    if (key.isNull() || !key.isValid())
        return std::nullopt;
    return key.toString();
}

} // namespace circulation
