/*
 * Builds the eight daily-list forms, one per list and item kind, and turns a form and a day into
 * the condition for that list's rows. The window holds a reference to its form, so the forms live
 * in a function-local static table for the program's lifetime.
 */
#include "DailyLists.h"

#include "LoanQueries.h"
#include "frame/ItemKind.h"

#include <array>

namespace circulation {

namespace {

DailyListForm MakeDailyListForm(DailyList list, const ItemKind &kind)
{
    // Indexed by the DailyList value, so the order here must match the enum's order In, Borrow,
    // Lent, Reject.
    static const std::array<std::pair<const char16_t *, const char16_t *>, 4> names = {{
        {u"FrmQryDayIn", u"每日进书"},
        {u"FrmQryDayBorrow", u"每日借阅"},
        {u"FrmQryDayLent", u"每日还书"},
        {u"FrmQryDayReject", u"每日报损"},
    }};
    const auto &[formName, caption] = names[size_t(list)];
    DailyListForm form;
    // A magazine form takes the book form's name with "1" appended, e.g. FrmQryDayIn becomes
    // FrmQryDayIn1, while the caption stays the same.
    form.formName = QString::fromUtf16(formName) + (kind.isMagazine ? QStringLiteral("1") : QString());
    form.caption = QString::fromUtf16(caption);
    form.kind = &kind;
    form.list = list;
    return form;
}

} // namespace

const DailyListForm &DailyListFormOf(DailyList list, const ItemKind &kind)
{
    // Built once on the first call; row 0 holds the book kind's forms and row 1 the magazine
    // kind's, chosen below by isMagazine.
    static const auto forms = [] {
        std::array<std::array<DailyListForm, 4>, 2> all;
        for (int k = 0; k < 2; ++k)
            for (int l = 0; l < 4; ++l)
                all[size_t(k)][size_t(l)] = MakeDailyListForm(DailyList(l), k == 0 ? BookKind() : MagazineKind());
        return all;
    }();
    return forms[kind.isMagazine ? 1 : 0][size_t(list)];
}

db::Condition DailyListQuery(const DailyListForm &form, const QDate &day)
{
    const ItemKind &kind = *form.kind;
    switch (form.list) {
    case DailyList::In:
        return SelectWhere(kind.copyTable, {QStringLiteral("RegDate = ?"), {day}});
    case DailyList::Borrow:
        return SelectWhere(
            kind.loanView, {QStringLiteral("State <> ? AND BorrowDate = ?"), {QStringLiteral("预约"), day}});
    case DailyList::Lent:
        return SelectWhere(
            kind.loanView, {QStringLiteral("State = ? AND ReturnDate = ?"), {QStringLiteral("已还"), day}});
    case DailyList::Reject:
        return SelectWhere(kind.writeOffView, {QStringLiteral("RejectDate = ?"), {day}});
    }
    return {};
}

} // namespace circulation
