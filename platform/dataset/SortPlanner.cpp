#include "SortPlanner.h"

#include "db/Connection.h"
#include "db/Dialect.h"

#include <QRegularExpression>

namespace data {

SortPlanner::SortPlanner(const db::Connection &connection)
    : m_connection(connection)
{
}

void SortPlanner::setQuery(const QString &sql, const QVariantList &binds)
{
    m_sql = sql;
    m_unorderedSql = withoutClosingOrder(m_sql);
    m_binds = binds;
    m_keyParts.clear();
    m_countSource.reset();
    m_rowsInTable.reset();
}

void SortPlanner::setTableRows(const db::TableRows &rows)
{
    m_countSource = rows.select();
    m_rowsInTable = rows;
}

void SortPlanner::setJoinedColumn(const QString &field, const JoinedColumn &joined)
{
    m_joined.insert(field.toLower(), joined);
}

void SortPlanner::open()
{
    m_tableRows = readsTableRows();
    // A limit of the statement's own would clash with the first rows' limit.
    static const QRegularExpression limited(
        QStringLiteral(R"(\b(LIMIT|OFFSET|FETCH)\b)"), QRegularExpression::CaseInsensitiveOption);
    m_plainRows = m_tableRows && !limited.match(m_sql).hasMatch();
}

void SortPlanner::setShape(const QList<Field> &fields, int keyField)
{
    m_fields = fields;
    m_keyField = keyField;
    m_rowsReached.clear();
    m_tableSizes.clear();
}

QString SortPlanner::withoutClosingOrder(const QString &sql)
{
    static const QRegularExpression orderBy(
        QStringLiteral(R"(\bORDER\s+BY\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(
        QStringLiteral(R"(\b(LIMIT|OFFSET|FETCH)\b)"), QRegularExpression::CaseInsensitiveOption);
    // The last ORDER BY outside brackets and quotes.
    qsizetype last = -1;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (c == u'O' || c == u'o')
            && orderBy.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                   .hasMatch())
            last = i;
    }
    if (last < 0 || limit.match(sql, last).hasMatch())
        return sql;
    return sql.left(last).trimmed();
}

QString SortPlanner::source() const
{
    return QStringLiteral("(%1) q").arg(m_sql);
}

QString SortPlanner::unorderedSource() const
{
    return QStringLiteral("(%1) q").arg(m_unorderedSql);
}

QString SortPlanner::orderedSource(const Sort &sort) const
{
    return sort.fieldIndex >= 0 ? unorderedSource() : source();
}

bool SortPlanner::readsTableRows() const
{
    if (m_updateTable.isEmpty())
        return false;
    // Compiled once: a list opens at every search.
    static const QRegularExpression wholeRows(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+(\w+)(\s+(WHERE|ORDER|GROUP|LIMIT)\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression combined(
        QStringLiteral(R"(\b(UNION|INTERSECT|EXCEPT)\b)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch whole = wholeRows.match(m_sql);
    return whole.hasMatch() && whole.captured(1).compare(m_updateTable, Qt::CaseInsensitive) == 0
        && !combined.match(m_sql).hasMatch();
}

QString SortPlanner::byKey(int field, const QString &keyTest, QVariantList &binds) const
{
    if (m_tableRows) {
        binds.clear();
        const QString columns = field < 0 ? QStringLiteral("*") : db::Dialect::quoteIdentifier(m_fields.at(field).name);
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4")
            .arg(columns, m_updateTable, db::Dialect::quoteIdentifier(m_fields.at(m_keyField).name), keyTest);
    }
    binds = m_binds;
    const QString columns = field < 0 ? QStringLiteral("*") : column(field);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4").arg(columns, unorderedSource(), keyColumn(), keyTest);
}

QString SortPlanner::column(int field) const
{
    return QStringLiteral("q.") + db::Dialect::quoteIdentifier(m_fields.at(field).name);
}

QString SortPlanner::orderBy(const Sort &sort, bool ofTable) const
{
    const int f = sort.fieldIndex;
    if (f < 0)
        return {};
    auto name = [&](int field) {
        return ofTable ? db::Dialect::quoteIdentifier(m_fields.at(field).name) : column(field);
    };
    const db::Dialect &dialect = m_connection.dialect();
    const FieldType type = m_fields.at(f).type;
    const QString key = isText(type) ? dialect.textOrder(name(f)) : name(f);
    return QStringLiteral(" ORDER BY %1 %2, %3 %4")
        .arg(key, dialect.direction(sort.descending), name(m_keyField), dialect.direction(sort.descending));
}

const JoinedColumn *SortPlanner::joinedSort(const Sort &sort) const
{
    if (sort.fieldIndex < 0)
        return nullptr;
    const auto found = m_joined.constFind(sort.field.toLower());
    if (found == m_joined.cend() || !manyRowsToWalk(sort)
        || (found->followsEntryOrder && !holdsMuchOf(sort, found->table)))
        return nullptr;
    return &*found;
}

bool SortPlanner::holdsMuchOf(const Sort &sort, const QString &table) const
{
    // Asked once per opening: a click asks for the walk it sorts by more
    // than once (its first rows, then its keys).
    auto size = m_tableSizes.constFind(table);
    if (size == m_tableSizes.cend()) {
        size = m_tableSizes.insert(
            table, m_connection.scalar(QStringLiteral("SELECT MAX(Id) FROM %1").arg(table)).toLongLong());
    }
    const qint64 quarter = (*size + 3) / 4;
    return sort.rowCount ? *sort.rowCount >= quarter : rowsReach(quarter);
}

bool SortPlanner::manyRowsToWalk(const Sort &sort) const
{
    return sort.rowCount ? *sort.rowCount >= m_fewestRowsWalked : rowsReach(m_fewestRowsWalked);
}

bool SortPlanner::rowsReach(qint64 bound) const
{
    const auto known = m_rowsReached.constFind(bound);
    if (known != m_rowsReached.cend())
        return *known;
    // Counted no further than the bound, from the count's cheaper source
    // where there is one: a large list answers at once.
    const db::Condition rows = m_countSource.value_or(db::Condition{m_unorderedSql, m_binds});
    const qint64 counted = m_connection
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM (%1) c LIMIT %2) q")
                                           .arg(withoutClosingOrder(rows.sql))
                                           .arg(bound),
                                   rows.binds)
                               .toLongLong();
    m_rowsReached.insert(bound, counted >= bound);
    return counted >= bound;
}

QString SortPlanner::sortedRows(const Sort &sort, bool keysOnly, QVariantList &binds) const
{
    const JoinedColumn *joined = joinedSort(sort);
    binds = m_binds;
    if (!joined && !keysOnly && m_plainRows) {
        // The table's rows in the click's order straight from the table: the
        // statement a click runs at once is no longer than it needs to be.
        return sort.fieldIndex >= 0 ? m_unorderedSql + orderBy(sort, true) : m_sql;
    }
    if (!joined) {
        return QStringLiteral("SELECT %1 FROM %2%3")
            .arg(keysOnly ? keyColumn() : QStringLiteral("*"), orderedSource(sort), orderBy(sort));
    }
    QStringList columns;
    for (int f = keysOnly ? m_keyField : 0; f < (keysOnly ? m_keyField + 1 : int(m_fields.size())); ++f)
        columns << QStringLiteral("w.") + db::Dialect::quoteIdentifier(m_fields.at(f).name);
    JoinedColumn walked = *joined;
    // A list read whole with its first rows tests its own few rows for a
    // lacking code, not every code of the code source.
    if (sort.fewRowsReadWhole)
        walked.linkSource.clear();
    JoinedSort walk{m_connection.dialect(), walked, unorderedSource(), columns, m_keyField,
        isText(m_fields.at(sort.fieldIndex).type), sort.descending};
    // The first rows leave out the search for rows lacking a table row when
    // the reader found none; the keys read after them never do, so that a
    // row whose table row went meanwhile still comes.
    walk.withMissing
        = !joined->listsOwnRows && (keysOnly || !m_fieldsWithEveryJoinedRow.contains(sort.field.toLower()));
    if (walk.withMissing)
        binds += m_binds;
    // Only a column whose order follows the rows' entry has the list's rows
    // bunched in its index: elsewhere they are met all along the walk.
    if (joined->listsOwnRows && joined->followsEntryOrder && m_rowsInTable && !m_rowsInTable->where.isEmpty()
        && m_rowsInTable->table.compare(joined->table, Qt::CaseInsensitive) == 0) {
        walk.walkedWhere = m_rowsInTable->where.sql;
        binds = m_rowsInTable->where.binds + binds;
    }
    return walk.statement();
}

QString SortPlanner::firstRowsStatement(const Sort &sort, QVariantList &binds) const
{
    return QStringLiteral("%1 LIMIT %2").arg(sortedRows(sort, false, binds)).arg(kFirstRows);
}

QList<db::Condition> SortPlanner::keyStatements(const Sort &sort) const
{
    if (!m_keyParts.isEmpty() && sort.fieldIndex < 0)
        return m_keyParts;
    db::Condition keys;
    keys.sql = sortedRows(sort, true, keys.binds);
    return {keys};
}

db::Condition SortPlanner::joinedRowChecks()
{
    QStringList checks;
    m_checkedJoinedFields.clear();
    for (auto it = m_joined.cbegin(); it != m_joined.cend(); ++it) {
        if (indexOfField(m_fields, it.key()) < 0 || it->listsOwnRows)
            continue;
        const QString check = AnyRowWithoutJoinedRow(*it, unorderedSource());
        const qsizetype same = checks.indexOf(check);
        if (same >= 0) {
            m_checkedJoinedFields[same] << it.key();
        } else {
            checks << check;
            m_checkedJoinedFields << QStringList{it.key()};
        }
    }
    if (checks.isEmpty())
        return {};
    // A check over the list's rows takes its binds once for each.
    QVariantList binds;
    for (const QString &check : std::as_const(checks)) {
        if (check.contains(unorderedSource()))
            binds += m_binds;
    }
    return {QStringLiteral("SELECT ") + checks.join(QStringLiteral(", ")), binds};
}

void SortPlanner::takeJoinedRowChecks(const QVariantList &values)
{
    for (qsizetype i = 0; i < m_checkedJoinedFields.size(); ++i) {
        if (!values.value(i).toBool()) {
            for (const QString &field : std::as_const(m_checkedJoinedFields.at(i)))
                m_fieldsWithEveryJoinedRow.insert(field);
        }
    }
}

QString SortPlanner::sumColumn(int field, bool money) const
{
    // Money is added in whole ten-thousandths, never as floating values.
    return money ? QStringLiteral("SUM(CAST(ROUND(%1 * 10000) AS BIGINT))").arg(column(field))
                 : QStringLiteral("SUM(%1)").arg(column(field));
}

db::Condition SortPlanner::totalsStatement(const std::vector<std::pair<int, bool>> &sums) const
{
    if (m_countSource && sums.empty())
        return {QStringLiteral("SELECT COUNT(*) FROM (%1) q").arg(m_countSource->sql), m_countSource->binds};
    QStringList columns{QStringLiteral("COUNT(*)")};
    for (const auto &[field, money] : sums)
        columns << sumColumn(field, money);
    return {QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), unorderedSource()), m_binds};
}

} // namespace data
