#pragma once
#include "db/Condition.h"
#include "frame/RowValues.h"
#include "frame/RuleResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Session;
struct ItemKind;

namespace catalog {

// The boxes of the order search dialog; an empty box adds nothing. Boxes
// the kind's dialog does not have stay empty.
struct OrderSearch {
    QString code;
    QString name;
    QString originalName; // books
    QString publisher;
    QString isbn;
    QString classCode;
    QString translator; // books
    QString postNo; // magazines
    QString pubNo; // magazines
    QString frequency; // magazines
    QString telephone; // magazines
    QString linkMan; // magazines
    QString writer;
};

// The subscription orders of one kind, book or magazine: one row per title
// ordered, keyed by its order number.
class OrderRules {
public:
    OrderRules(const Session &session, const ItemKind &kind);

    // The order number is free for the order of the Id (a null Id: a new
    // order); numbers differing only in letter case are the same number.
    RuleResult checkCode(const QString &code, const QVariant &id) const;
    // Order number and title are required, and the number must be free.
    RuleResult checkSave(const Row &order) const;
    // Deletes the orders whose arrived count has reached the ordered count
    // exactly; answers how many went.
    int clearComplete() const;

    // The date a new order starts with.
    QDate newOrderDate() const;

private:
    const Session &m_session;
    const ItemKind &m_kind;
};

// The order amount, quantity times price, with the price taken exactly; null
// when either is missing.
QVariant OrderSum(const QVariant &quantity, const QVariant &price);

// The list's quick search: order number or title (books also the original
// title) holding the text. Empty for an empty text.
db::Condition OrderQuickSearch(const ItemKind &kind, const QString &text);
// The search dialog's condition: each filled box, all of them to match. The
// class code is matched anywhere when it is the first piece and exactly when
// other boxes come before it; the ISBN is matched exactly.
db::Condition OrderSearchCondition(const OrderSearch &search);

// The publication frequencies a magazine's order and catalogue record offer.
const QStringList &MagazineFrequencies();

} // namespace catalog
