#include "TextSearch.h"

#include "Connection.h"
#include "TextIndex.h"

namespace db {

TextSearch::TextSearch(const Connection &connection, const QString &table, const QString &column)
    : m_connection(connection)
    , m_table(table)
    , m_column(column)
{
}

bool TextSearch::hasWildcard(const QString &text)
{
    return text.contains(u'%') || text.contains(u'_');
}

Condition TextSearch::startsWith(const QString &text) const
{
    if (text.isEmpty())
        return {};
    if (hasWildcard(text))
        return {QStringLiteral("%1 LIKE ?").arg(m_column), {text + u'%'}};
    // Every value with the prefix sorts at or after it and before the prefix
    // followed by the highest character of the plane.
    return {QStringLiteral("%1 >= ? AND %1 < ?").arg(m_column), {text, QString(text + QChar(0xFFFF))}};
}

Condition TextSearch::contains(const QString &text) const
{
    if (text.isEmpty())
        return {};
    // Typed wildcards pass through into the pattern as they are.
    const QString pattern = u'%' + text + u'%';
    const bool postgres = m_connection.dialect().engine() == Engine::Postgres;
    const Condition compared = like(pattern);
    const QStringList pieces = SearchPieces(text);
    if (!isIndexed(text))
        return compared;
    // The index finds the rows holding every pair of neighbouring characters
    // of the text; only those are compared with the pattern.
    Condition found;
    if (postgres) {
        QStringList holds;
        for (const QString &piece : pieces) {
            holds << QStringLiteral("text_bigrams(CAST(%1 AS TEXT)) @> text_bigrams(?)").arg(m_column);
            found.binds << piece;
        }
        found.sql = holds.join(QStringLiteral(" AND "));
    } else {
        const QString index = TextIndexTableOf(m_table);
        found.sql = QStringLiteral("Id IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)").arg(index);
        found.binds << matchQuery(text);
    }
    found = found && compared;
    found.sql = u'(' + found.sql + u')';
    return found;
}

QString TextSearch::matchQuery(const QString &text) const
{
    QStringList terms;
    for (const QString &pair : SearchPairs(text))
        terms << u'"' + pair + u'"';
    return QStringLiteral("{%1} : (%2)").arg(m_column, terms.join(QStringLiteral(" AND ")));
}

bool TextSearch::isIndexed(const QString &text) const
{
    return IsTextIndexed(m_table, m_column) && !SearchPieces(text).isEmpty();
}

qint64 TextSearch::indexedRows(const QString &text, qint64 atMost) const
{
    if (m_connection.dialect().engine() != Engine::Sqlite || !isIndexed(text))
        return -1;
    return m_connection
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM %1 WHERE %1 MATCH ? LIMIT ?)")
                    .arg(TextIndexTableOf(m_table)),
            {matchQuery(text), atMost})
        .toLongLong();
}

Condition TextSearch::like(const QString &pattern) const
{
    if (m_connection.dialect().engine() == Engine::Postgres)
        return {QStringLiteral("CAST(%1 AS TEXT) ILIKE ?").arg(m_column), {pattern}};
    return {QStringLiteral("%1 LIKE ?").arg(m_column), {pattern}};
}

} // namespace db
