#include "JoinedSort.h"

#include "db/Dialect.h"

namespace data {
namespace {

// The condition on the list's rows (named source) whose code no row of the
// joined table has. Over the code source's index this reads each code once
// and no row of the list; otherwise every row of the list is tested.
QString lacking(const JoinedColumn &joined, const char *source)
{
    const QString &code = joined.codeInList();
    const QString missing = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 s WHERE s.%2 = %3.%4)");
    if (joined.linkSource.isEmpty())
        return missing.arg(joined.table, joined.link, QLatin1String(source), code);
    return QStringLiteral("%1.%2 IN (SELECT c.%2 FROM (SELECT DISTINCT %2 FROM %3) c WHERE %4)")
        .arg(QLatin1String(source), code, joined.linkSource, missing.arg(joined.table, joined.link, "c", code));
}

} // namespace

QString JoinedSort::statement() const
{
    // The walk comes first in the merge, so that its sort value's collation
    // orders it. The rows without a table row carry no sort term of their
    // own: a constant term would make SQLite sort the whole walk instead of
    // reading it in its index's order.
    const bool sqlite = dialect.engine() == db::Engine::Sqlite;
    const QString direction = dialect.direction(descending);
    // The table's names are written plain, so that the server folds them as
    // it folded them when the table was made.
    const QString value = QStringLiteral("s.") + joined.column;
    QString walked = joined.table;
    if (!walkedWhere.isEmpty()) {
        const QString index
            = sqlite && !joined.orderIndex.isEmpty() ? QStringLiteral(" INDEXED BY ") + joined.orderIndex : QString();
        walked = QStringLiteral("(SELECT * FROM %1%2 WHERE %3)").arg(joined.table, index, walkedWhere);
    }
    // SQLite is held to the walk: the table outside, the list's rows looked
    // up by their code.
    const QString walk = QStringLiteral("SELECT %1 AS \"_sortvalue\", s.Id AS \"_sortrow\", q.* FROM %2 s "
                                        "%3 %4 ON q.%5 = s.%6")
                             .arg(text ? dialect.textOrder(value) : value, walked,
                                 sqlite ? QStringLiteral("CROSS JOIN") : QStringLiteral("JOIN"), rows,
                                 joined.codeInList(), joined.link);
    const QString order = QStringLiteral("ORDER BY 1 %1, 2 %1, %2 %1").arg(direction).arg(keyColumn + 3);
    if (!withMissing)
        return QStringLiteral("SELECT %1 FROM (%2 %3) w").arg(columns.join(QStringLiteral(", ")), walk, order);
    const QString alone = QStringLiteral("SELECT NULL, NULL, q.* FROM %1 WHERE %2").arg(rows, lacking(joined, "q"));
    return QStringLiteral("SELECT %1 FROM (%2 UNION ALL %3 %4) w")
        .arg(columns.join(QStringLiteral(", ")), walk, alone, order);
}

QString AnyRowWithoutJoinedRow(const JoinedColumn &joined, const QString &rows)
{
    // With a code source, any of its codes, read from its index: not every
    // row of the list through the list's query.
    if (!joined.linkSource.isEmpty()) {
        return QStringLiteral("EXISTS (SELECT 1 FROM (SELECT DISTINCT %1 FROM %2) c "
                              "WHERE NOT EXISTS (SELECT 1 FROM %3 s WHERE s.%4 = c.%1))")
            .arg(joined.codeInList(), joined.linkSource, joined.table, joined.link);
    }
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(rows, lacking(joined, "q"));
}

} // namespace data
