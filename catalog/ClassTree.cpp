/*
 * Reads and changes the class tree held in the Type table through the session's connection. Reads
 * (children, find) run one query and map each row through readClass. Each change opens a
 * db::Transaction first and checks the operator's right inside it, returning before commit when
 * refused. add and update turn a db::DbError into the kSaveFailed refusal, while remove catches
 * nothing. A new child's key comes from NextChildKey applied to the largest sibling key read in
 * the same transaction.
 */
#include "ClassTree.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/Rights.h"
#include "frame/Session.h"

#include <QSqlQuery>

namespace catalog {

namespace {

const QString kSaveFailed = QStringLiteral("保存失败！");
constexpr int kLastSibling = 9999;

// The value indexes follow the column order of kClassColumns: sKey, SortCode, SortName, ParentKey
// map to key, code, name, parentKey.
ClassRow readClass(const QSqlQuery &query)
{
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), query.value(3).toString()};
}

// The trailing space lets each caller append its WHERE clause directly.
const QString kClassColumns = QStringLiteral("SELECT sKey, SortCode, SortName, ParentKey FROM Type ");

} // namespace

// Siblings' keys share the parent's prefix and a fixed four-digit tail, so MAX(sKey) as text is
// also the numerically largest. Example: parent "00" with largest child "000003" gives last 3 and
// the key "000004"; with no children the key is "000000".
std::optional<QString> NextChildKey(const QString &parentKey, const QString &largestChildKey)
{
    if (largestChildKey.isEmpty())
        return parentKey + QStringLiteral("0000");
    const int last = largestChildKey.right(4).toInt();
    // A tail of 9999 leaves no four-digit successor, so the parent's numbers are used up.
    if (last >= kLastSibling)
        return std::nullopt;
    return parentKey + QStringLiteral("%1").arg(last + 1, 4, 10, QLatin1Char('0'));
}

ClassTree::ClassTree(const Session &session)
    : m_session(session)
    , m_connection(session.connection())
{
}

bool ClassTree::mayChange() const
{
    return LoadOperatorRights(m_connection, m_session.currentOperator().code).allows(right::BookClasses);
}

RuleResult ClassTree::rightToChange() const
{
    return mayChange() ? RuleResult::Ok() : RuleResult::Refuse(kClassesRefused);
}

QList<ClassRow> ClassTree::children(const QString &parentKey) const
{
    QSqlQuery query
        = m_connection.query(kClassColumns + QStringLiteral("WHERE ParentKey = ? ORDER BY sKey"), {parentKey});
    QList<ClassRow> rows;
    while (query.next())
        rows.append(readClass(query));
    return rows;
}

std::optional<ClassRow> ClassTree::find(const QString &key) const
{
    QSqlQuery query = m_connection.query(kClassColumns + QStringLiteral("WHERE sKey = ?"), {key});
    if (!query.next())
        return std::nullopt;
    return readClass(query);
}

RuleResult ClassTree::add(const QString &parentKey, const QString &code, const QString &name, ClassRow *added) const
{
    try {
        db::Transaction transaction(m_connection);
        if (const RuleResult right = rightToChange(); !right)
            return right;
        // Read inside the transaction, so the new key is derived from the siblings present when
        // the row is written.
        const QString largest
            = m_connection.scalar(QStringLiteral("SELECT MAX(sKey) FROM Type WHERE ParentKey = ?"), {parentKey})
                  .toString();
        const std::optional<QString> key = NextChildKey(parentKey, largest);
        if (!key)
            return RuleResult::Refuse(QStringLiteral("该分类已用完,请重建分类!"));
        m_connection.exec(QStringLiteral("INSERT INTO Type (sKey, SortCode, SortName, ParentKey) VALUES (?, ?, ?, ?)"),
            {*key, code, name, parentKey});
        transaction.commit();
        // Filled only after the commit succeeds, so a refused or failed add leaves the caller's
        // row untouched.
        if (added)
            *added = {*key, code, name, parentKey};
    } catch (const db::DbError &) {
        return RuleResult::Refuse(kSaveFailed);
    }
    return RuleResult::Ok();
}

RuleResult ClassTree::update(const QString &key, const QString &code, const QString &name) const
{
    try {
        db::Transaction transaction(m_connection);
        if (const RuleResult right = rightToChange(); !right)
            return right;
        m_connection.exec(
            QStringLiteral("UPDATE Type SET SortCode = ?, SortName = ? WHERE sKey = ?"), {code, name, key});
        transaction.commit();
    } catch (const db::DbError &) {
        return RuleResult::Refuse(kSaveFailed);
    }
    return RuleResult::Ok();
}

RuleResult ClassTree::remove(const QString &key) const
{
    // Keys of two characters or fewer, the root "00" included, are refused with an empty message.
    if (key.size() <= kRootClassKey.size())
        return RuleResult::Refuse(QString());
    db::Transaction transaction(m_connection);
    if (const RuleResult right = rightToChange(); !right)
        return right;
    // Keys hold digits only, so the prefix has no wildcard of its own.
    m_connection.exec(QStringLiteral("DELETE FROM Type WHERE sKey LIKE ?"), {key + QLatin1Char('%')});
    transaction.commit();
    return RuleResult::Ok();
}

} // namespace catalog
