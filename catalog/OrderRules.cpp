/*
 * Holds the order rules for one kind against its order table, and the free helpers the list and
 * search dialog build their SQL from. OrderRules keeps references to the session and kind, so both
 * must outlive it. It takes the connection and business date from the session on each call.
 * Conditions are db::Condition pairs of SQL fragment and bound values. The quick search joins them
 * with OR, and the search dialog joins them with &&. User text goes only into bound parameters;
 * only column and table names are spliced into the SQL text.
 */
#include "OrderRules.h"

#include "dataset/Money.h"
#include "db/Connection.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

namespace catalog {

namespace {

bool HasId(const QVariant &id)
{
    // A null Id or one with empty text both count as no Id, meaning a new order.
    return !id.isNull() && !id.toString().isEmpty();
}

// A text column holding the text anywhere, the case of Latin letters ignored
// on both engines.
db::Condition Contains(const QString &column, const QString &text)
{
    // The text is wrapped in % on both sides. For example, "ab" is bound as "%ab%" and matches
    // "xAbz".
    return {QStringLiteral("lower(%1) LIKE lower(?)").arg(column), {QLatin1Char('%') + text + QLatin1Char('%')}};
}

db::Condition Equals(const QString &column, const QString &text)
{
    return {QStringLiteral("%1 = ?").arg(column), {text}};
}

} // namespace

OrderRules::OrderRules(const Session &session, const ItemKind &kind)
    : m_session(session)
    , m_kind(kind)
{
}

RuleResult OrderRules::checkCode(const QString &code, const QVariant &id) const
{
    const db::Connection &db = m_session.connection();
    // With an Id, that row itself is left out of the count, so saving an order again under its own
    // number passes. The code is trimmed before it is compared.
    const int others = HasId(id)
        ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Id <> ?").arg(m_kind.orderTable),
                {code.trimmed(), id})
              .toInt()
        : db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ?").arg(m_kind.orderTable), {code.trimmed()})
              .toInt();
    // Any other row holding the number refuses the save.
    return others > 0 ? RuleResult::Refuse(QStringLiteral("该编号已有重码！请重新录入")) : RuleResult::Ok();
}

RuleResult OrderRules::checkSave(const Row &order) const
{
    const QString code = order.text(QStringLiteral("Code")).trimmed();
    // Both values are trimmed, so a box holding only blanks counts as empty.
    if (code.isEmpty() || order.text(QStringLiteral("Name")).trimmed().isEmpty())
        return RuleResult::Refuse(QStringLiteral("编号和中文名称必须填写！"));
    return checkCode(code, order.value(QStringLiteral("Id")));
}

int OrderRules::clearComplete() const
{
    // Only exact equality matches. An order with more arrived than ordered stays, and so does one
    // where either column is NULL, since NULL never compares equal in SQL.
    return m_session.connection().exec(QStringLiteral("DELETE FROM %1 WHERE BeBuy = RegQty").arg(m_kind.orderTable));
}

QDate OrderRules::newOrderDate() const
{
    return m_session.businessDate();
}

QVariant OrderSum(const QVariant &quantity, const QVariant &price)
{
    // A null or blank quantity or price gives a null amount.
    if (quantity.isNull() || price.isNull() || quantity.toString().trimmed().isEmpty()
        || price.toString().trimmed().isEmpty())
        return {};
    bool whole = false;
    // The quantity must parse as a whole number: "3" works, while "3.5" or "3x" gives a null
    // amount.
    const qint64 count = quantity.toString().trimmed().toLongLong(&whole);
    if (!whole)
        return {};
    // The price goes through money::fromVariant, is multiplied by the count, and the product is
    // turned back into a double.
    return money::toDouble(count * money::fromVariant(price));
}

db::Condition OrderQuickSearch(const ItemKind &kind, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // For a book and the text "ab", this gives "(lower(Code) LIKE lower(?) OR lower(Name) LIKE
    // lower(?) OR lower(YName) LIKE lower(?))" with three binds of "%ab%". The outer parentheses
    // keep the OR group whole when it is ANDed with more conditions.
    db::Condition either = Contains(QStringLiteral("Code"), t);
    QStringList columns{QStringLiteral("Name")};
    if (!kind.isMagazine)
        columns << QStringLiteral("YName");
    for (const QString &column : columns) {
        const db::Condition piece = Contains(column, t);
        either.sql += QStringLiteral(" OR ") + piece.sql;
        either.binds += piece.binds;
    }
    either.sql = QLatin1Char('(') + either.sql + QLatin1Char(')');
    return either;
}

db::Condition OrderSearchCondition(const OrderSearch &search)
{
    db::Condition condition;
    // add trims each box, skips a blank one, and ANDs its piece onto what is already there.
    auto add = [&condition](const QString &value, auto piece) {
        if (const QString v = value.trimmed(); !v.isEmpty())
            condition = condition && piece(v);
    };
    auto contains = [](const QString &column) { return [column](const QString &v) { return Contains(column, v); }; };
    add(search.code, contains(QStringLiteral("Code")));
    add(search.name, contains(QStringLiteral("Name")));
    add(search.originalName, contains(QStringLiteral("YName")));
    add(search.publisher, contains(QStringLiteral("Publisher")));
    add(search.isbn, [](const QString &v) { return Equals(QStringLiteral("BookIsbn"), v); });
    // A class typed alone finds the classes holding it; after other boxes it
    // narrows to exactly that class.
    const bool classFirst = condition.isEmpty();
    add(search.classCode, [classFirst](const QString &v) {
        return classFirst ? Contains(QStringLiteral("Sortcode"), v) : Equals(QStringLiteral("Sortcode"), v);
    });
    add(search.translator, contains(QStringLiteral("Translator")));
    add(search.postNo, contains(QStringLiteral("PostNo")));
    add(search.pubNo, contains(QStringLiteral("PubNo")));
    add(search.frequency, contains(QStringLiteral("Pubfreq")));
    add(search.telephone, contains(QStringLiteral("Tel")));
    add(search.linkMan, contains(QStringLiteral("LinkMan")));
    add(search.writer, contains(QStringLiteral("Writer")));
    return condition;
}

const QStringList &MagazineFrequencies()
{
    // Built once, on the first call, and kept in this order.
    static const QStringList frequencies{QStringLiteral("周刊"), QStringLiteral("半月刊"), QStringLiteral("月刊"),
        QStringLiteral("双月刊"), QStringLiteral("季刊"), QStringLiteral("日报"), QStringLiteral("周报"),
        QStringLiteral("旬报"), QStringLiteral("半月报"), QStringLiteral("月报")};
    return frequencies;
}

} // namespace catalog
