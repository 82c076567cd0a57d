/*
 * Checks reader categories against the database before they are saved or deleted, and supplies a
 * new category's starting values. Each check runs one COUNT query through the session's connection
 * and returns either Ok or a refusal that carries the message to show.
 */
#include "ReaderCategoryStore.h"

#include "db/Connection.h"
#include "frame/Session.h"

namespace circulation {

ReaderCategoryStore::ReaderCategoryStore(const Session &session)
    : m_session(session)
{
}

RuleResult ReaderCategoryStore::checkName(const QString &name) const
{
    // The name is trimmed before counting, so " A " and "A" are compared as the same Code.
    const int taken = m_session.connection()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM ReaderType WHERE Code = ?"), {name.trimmed()})
                          .toInt();
    return taken > 0 ? RuleResult::Refuse(QStringLiteral("该类别已有重码！请重新录入")) : RuleResult::Ok();
}

RuleResult ReaderCategoryStore::checkSave(const Row &row, bool adding) const
{
    const QString name = row.text(QStringLiteral("Code")).trimmed();
    if (name.isEmpty())
        return RuleResult::Refuse(QStringLiteral("类型名称必须填写！"));
    // Only a new category is checked for a taken name; an edited category would otherwise find its
    // own row and be refused.
    if (adding) {
        if (RuleResult free = checkName(name); !free)
            return free;
    }
    for (const QString &column : NumberColumns()) {
        // An empty or non-numeric value converts to 0 and passes; only a value below 0 refuses.
        if (row.value(column).toLongLong() < 0)
            return RuleResult::Refuse(QStringLiteral("册数、天数和续借次数不能小于0！"));
    }
    return RuleResult::Ok();
}

RuleResult ReaderCategoryStore::checkDelete(const QString &name) const
{
    // Unlike checkName, this compares the name untrimmed.
    const int readers = m_session.connection()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE SortCode = ?"), {name})
                            .toInt();
    return readers > 0 ? RuleResult::Refuse(QStringLiteral("该类型还有读者数据,不能删除!")) : RuleResult::Ok();
}

const QStringList &ReaderCategoryStore::NumberColumns()
{
    static const QStringList columns = {QStringLiteral("CeQty"), QStringLiteral("LimitDay"),
        QStringLiteral("RenewTime"), QStringLiteral("CeQty1"), QStringLiteral("LimitDay1")};
    return columns;
}

Row ReaderCategoryStore::newCategory()
{
    return {{QStringLiteral("IsLimit"), false}, {QStringLiteral("IsLimit1"), false}};
}

} // namespace circulation
