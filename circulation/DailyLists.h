#pragma once
#include "db/Condition.h"

#include <QDate>
#include <QString>

struct ItemKind;

namespace circulation {

// The day's lists: copies registered, loans made, items returned and
// copies written off on one day.
enum class DailyList {
    In,
    Borrow,
    Lent,
    Reject
};

struct DailyListForm {
    QString formName;
    QString caption;
    const ItemKind *kind = nullptr;
    DailyList list = DailyList::In;
};

const DailyListForm &DailyListFormOf(DailyList list, const ItemKind &kind);

// The list's rows of the day. The loans list leaves reservations out; the
// returns list holds the loans returned that day, not those due that day.
db::Condition DailyListQuery(const DailyListForm &form, const QDate &day);

} // namespace circulation
