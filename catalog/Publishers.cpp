/*
 * Checks publisher rows before they are saved or deleted, and builds the SQL conditions for the
 * publisher list and the picker searches. PublisherRules keeps a reference to one connection and
 * answers each check with a single bound scalar query, looking only at whether that query gave a
 * valid value. Both searches pass the patterns they build through LikeValue, so a typed backslash
 * matches the same rows on PostgreSQL as on SQLite.
 */
#include "Publishers.h"

#include "db/Connection.h"

namespace catalog {

QString DuplicatePrefixText()
{
    return QStringLiteral("该出版社Isbn已有重复！请重新录入");
}

QString LikeValue(const db::Connection &connection, const QString &pattern)
{
    if (connection.dialect().engine() == db::Engine::Postgres) {
        QString escaped = pattern;
        // QString::replace works in place, so the pattern is copied first. For example, a\b is
        // sent as a\\b on PostgreSQL and unchanged on SQLite.
        return escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    }
    return pattern;
}

PublisherRules::PublisherRules(const db::Connection &connection)
    : m_connection(connection)
{
}

RuleResult PublisherRules::checkDelete(const Row &publisher) const
{
    const QVariant used = m_connection.scalar(
        QStringLiteral("SELECT 1 FROM Bookinfo WHERE Publisher = ? LIMIT 1"), {publisher.text(QStringLiteral("Code"))});
    // A valid result means some book row still names this publisher's Code, so the delete is
    // refused.
    if (used.isValid())
        return RuleResult::Refuse(QStringLiteral("该出版社还有图书数据,不能删除!"));
    return RuleResult::Ok();
}

RuleResult PublisherRules::checkSave(const Row &publisher, bool adding) const
{
    if (publisher.text(QStringLiteral("Code")).isEmpty())
        return RuleResult::Refuse(QStringLiteral("名称必须填写！"));
    // Only an addition checks the prefix. When an edit keeps its prefix, the lookup would
    // otherwise find the edited row itself.
    if (adding && prefixTaken(publisher.text(QStringLiteral("Isbn"))))
        return RuleResult::Refuse(DuplicatePrefixText());
    return RuleResult::Ok();
}

bool PublisherRules::prefixTaken(const QString &prefix) const
{
    if (prefix.isEmpty())
        return false;
    return m_connection.scalar(QStringLiteral("SELECT 1 FROM BookPub WHERE Isbn = ? LIMIT 1"), {prefix}).isValid();
}

db::Condition PublisherRules::listSearch(const QString &text) const
{
    if (text.isEmpty())
        return {};
    // The prefix column is compared whole with the raw text, so it takes no pattern. For "ab" the
    // name is matched with %ab% and the three input codes with ab%.
    const QString anywhere = LikeValue(m_connection, QLatin1Char('%') + text + QLatin1Char('%'));
    const QString start = LikeValue(m_connection, text + QLatin1Char('%'));
    // Input codes are stored in small letters; the operator may type capitals.
    return {QStringLiteral("Code LIKE ? OR Isbn = ? OR UPPER(PY) LIKE UPPER(?) OR UPPER(WB) LIKE UPPER(?) "
                           "OR UPPER(WBH) LIKE UPPER(?)"),
        {anywhere, text, start, start, start}};
}

db::Condition PublisherRules::pickerSearch(const QString &text) const
{
    // Unlike listSearch, an empty text is not treated as a special case here, so the pattern
    // becomes %% and every row with a non-null name or code matches.
    const QString anywhere = LikeValue(m_connection, QLatin1Char('%') + text + QLatin1Char('%'));
    return {
        QStringLiteral("Code LIKE ? OR UPPER(PY) LIKE UPPER(?) OR UPPER(WB) LIKE UPPER(?) OR UPPER(WBH) LIKE UPPER(?)"),
        {anywhere, anywhere, anywhere, anywhere}};
}

} // namespace catalog
