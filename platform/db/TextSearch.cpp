/*
 * Builds SQL conditions with their bound values for prefix and substring searches over one or more
 * columns of a table. Each condition goes through anyColumn, which joins the per-column conditions
 * with OR. contains narrows with the pair index when the text has a piece of two characters and
 * every column is indexed, and every path of contains keeps a LIKE on the text, so the index only
 * preselects rows. The pairs set by setSharedStart are left out of later match queries.
 */
#include "TextSearch.h"

#include "Connection.h"
#include "TextIndex.h"

namespace db {

TextSearch::TextSearch(const Connection &connection, const QString &table, const QString &column)
    : TextSearch(connection, table, QStringList{column})
{
}

TextSearch::TextSearch(const Connection &connection, const QString &table, const QStringList &columns)
    : m_connection(connection)
    , m_table(table)
    , m_columns(columns)
{
}

bool TextSearch::hasWildcard(const QString &text)
{
    return text.contains(u'%') || text.contains(u'_');
}

Condition TextSearch::anyColumn(const std::function<Condition(const QString &)> &of) const
{
    // One column needs no parentheses. With more columns, binds are appended in the same order as
    // the joined pieces, so each "?" meets its value.
    if (m_columns.size() == 1)
        return of(m_columns.first());
    Condition any;
    QStringList pieces;
    for (const QString &column : m_columns) {
        const Condition piece = of(column);
        pieces << piece.sql;
        any.binds += piece.binds;
    }
    any.sql = u'(' + pieces.join(QStringLiteral(" OR ")) + u')';
    return any;
}

Condition TextSearch::startsWith(const QString &text) const
{
    if (text.isEmpty())
        return {};
    return anyColumn([&](const QString &column) -> Condition {
        // A typed wildcard rules out the range form, so LIKE with the text as a prefix pattern is
        // used.
        if (hasWildcard(text))
            return {QStringLiteral("%1 LIKE ?").arg(column), {text + u'%'}};
        // Every value with the prefix sorts at or after it and before the
        // prefix followed by the highest character of the plane.
        return {QStringLiteral("%1 >= ? AND %1 < ?").arg(column), {text, QString(text + QChar(0xFFFF))}};
    });
}

Condition TextSearch::contains(const QString &text) const
{
    if (text.isEmpty())
        return {};
    // Typed wildcards pass through into the pattern as they are.
    const QString pattern = u'%' + text + u'%';
    // With no piece of two characters, or with any column not indexed, a plain LIKE over every
    // column is used.
    if (!isIndexed(text))
        return like(pattern);
    // The index finds the rows holding every pair of neighbouring characters
    // of the text; only those are compared with the pattern.
    if (m_connection.dialect().engine() == Engine::Postgres) {
        // Pieces, not pairs: the pairs of each piece must all be in the column's pair array.
        const QStringList pieces = SearchPieces(text);
        return anyColumn([&](const QString &column) {
            Condition found;
            QStringList holds;
            for (const QString &piece : pieces) {
                // @> asks that the column's array hold every pair of the bound piece; text_bigrams
                // folds the piece the same way it folds the column.
                holds << QStringLiteral("text_bigrams(CAST(%1 AS TEXT)) @> text_bigrams(?)").arg(column);
                found.binds << piece;
            }
            found.sql = holds.join(QStringLiteral(" AND "));
            // The LIKE is built for this column alone, so each column's pairs and its pattern are
            // tested together.
            found = found && TextSearch(m_connection, m_table, column).like(pattern);
            found.sql = u'(' + found.sql + u')';
            return found;
        });
    }
    // One look-up serves every column: the index finds the rows where each
    // pair is in one of them, and the pattern then tells which hold the text.
    Condition found{QStringLiteral("Id IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)").arg(TextIndexTableOf(m_table)),
        {matchQuery(text)}};
    // MATCH keeps rows that hold every pair in any listed column; the LIKE over all columns then
    // decides.
    found = found && like(pattern);
    found.sql = u'(' + found.sql + u')';
    return found;
}

void TextSearch::setSharedStart(const QString &start)
{
    m_sharedPairs = SearchPairs(start);
}

QString TextSearch::matchQuery(const QString &text) const
{
    const QStringList pairs = SearchPairs(text);
    QStringList narrowing = pairs;
    // For example, with a shared start of "ab" and a text of "abc", the pairs are 6162 and 6263,
    // and only 6263 is matched. If every pair is shared, all pairs are kept, so the query still
    // has a term.
    narrowing.removeIf([this](const QString &pair) { return m_sharedPairs.contains(pair); });
    QStringList terms;
    for (const QString &pair : narrowing.isEmpty() ? pairs : narrowing)
        terms << u'"' + pair + u'"';
    // For columns Name and Writer, this gives {Name Writer} : ("6162" AND "6263"), an FTS5 column
    // filter over an AND of quoted terms.
    return QStringLiteral("{%1} : (%2)").arg(m_columns.join(u' '), terms.join(QStringLiteral(" AND ")));
}

bool TextSearch::isIndexed(const QString &text) const
{
    // The same test decides the PostgreSQL path, which uses SearchPieces directly.
    if (SearchPieces(text).isEmpty())
        return false;
    for (const QString &column : m_columns) {
        if (!IsTextIndexed(m_table, column))
            return false;
    }
    return true;
}

qint64 TextSearch::idOfIndexedRow(const QString &text, qint64 n) const
{
    // Only SQLite has an index table to count in. n starts at 1, so the nth match is OFFSET n - 1;
    // with no such row the value is null, which gives -1.
    if (m_connection.dialect().engine() != Engine::Sqlite || !isIndexed(text) || n < 1)
        return -1;
    const QVariant id
        = m_connection.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ? ORDER BY rowid LIMIT 1 OFFSET ?")
                                  .arg(TextIndexTableOf(m_table)),
            {matchQuery(text), n - 1});
    return id.isNull() ? -1 : id.toLongLong();
}

Condition TextSearch::like(const QString &pattern) const
{
    const bool postgres = m_connection.dialect().engine() == Engine::Postgres;
    return anyColumn([&](const QString &column) -> Condition {
        // ILIKE on the text cast ignores case, as SQLite's LIKE does for Latin letters.
        if (postgres)
            return {QStringLiteral("CAST(%1 AS TEXT) ILIKE ?").arg(column), {pattern}};
        return {QStringLiteral("%1 LIKE ?").arg(column), {pattern}};
    });
}

} // namespace db
