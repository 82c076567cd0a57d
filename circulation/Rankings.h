#pragma once
#include "db/Condition.h"

#include <QDate>
#include <QString>
#include <optional>

struct ItemKind;

namespace db {
class Dialect;
}

namespace circulation {

// A ranking window: the readers by the loans they made in a period, or the
// items by the times they were lent in it.
struct RankingForm {
    QString formName;
    QString caption;
    const ItemKind *kind = nullptr;
    bool readers = false;
};

// 读者排行榜 and 借书排行榜 of each kind.
const RankingForm &ReaderRankingForm(const ItemKind &kind);
const RankingForm &ItemRankingForm(const ItemKind &kind);

// The period and the lower limits of a ranking; the overdue limit serves
// the reader rankings only.
struct RankingLimits {
    QDate from;
    QDate to;
    int borrowQty = 0;
    int overdue = 0;
};

// The ranking's rows with a placeholder rank column OrderId. Only loans
// count (reservations do not), and only those made in the period; a reader
// or item without any shows an empty BorrowQty, counted as 0 against the
// limit. Readers are ranked by their loans in the period, then by the items
// they hold now; items by their loans in the period.
db::Condition RankingQuery(const RankingForm &form, const RankingLimits &limits, const db::Dialect &dialect);
// The keys of RankingQuery's rows in its order, as statements read one
// after another (data::PagedDataSet::setOrderedKeyParts): the items lent in
// the period, ranked, then the rest in the order of their codes, so that
// counting an item ranking does not sort every item. None for readers,
// whose order no index gives.
QList<db::Condition> RankingKeyParts(const RankingForm &form, const RankingLimits &limits, const db::Dialect &dialect);
// RankingQuery's rows given more cheaply to count
// (data::PagedDataSet::setCountSource) where a lower limit of 0 lets every
// reader or item through whatever its loans: the readers past the overdue
// limit, or every item, without adding up the period's loans. None where
// the loans decide which rows are listed.
std::optional<db::Condition> RankingCountSource(const RankingForm &form, const RankingLimits &limits);

// The limits as the window's second caption shows them.
QString RankingLimitLine(const RankingForm &form, const RankingLimits &limits);

} // namespace circulation
