#include "TextSearch.h"

#include "Connection.h"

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
    const QString pattern = text;
    if (m_connection.dialect().engine() == Engine::Postgres)
        return {QStringLiteral("CAST(%1 AS TEXT) ILIKE ?").arg(m_column), {u'%' + pattern + u'%'}};
    return {QStringLiteral("%1 LIKE ?").arg(m_column), {u'%' + pattern + u'%'}};
}

} // namespace db
