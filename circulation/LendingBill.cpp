/*
 * Lines of a lending bill, their field lookup and the bill's counters. removeLine undoes a line's
 * share of billCount and quantity according to its state, and sortByState orders the lines by
 * StateRank.
 */
#include "LendingBill.h"

#include <algorithm>

namespace circulation {

// A higher rank sorts first: reservations, then renewals, then new loans and returns together,
// then every other state.
int StateRank(const QString &state)
{
    if (state == billstate::Reserved)
        return 3;
    if (state == billstate::Renewed)
        return 2;
    if (state == billstate::NewLoan || state == billstate::NewReturn)
        return 1;
    return 0;
}

QVariant BillLine::value(const QString &field) const
{
    // Field names match case-insensitively; any other name falls through to the copy's values
    // under the lowercased name.
    const QString name = field.toLower();
    if (name == QLatin1String("code"))
        return code;
    if (name == QLatin1String("rcode"))
        return readerCode;
    if (name == QLatin1String("state"))
        return state;
    if (name == QLatin1String("borrowdate"))
        return borrowDate;
    if (name == QLatin1String("returndate"))
        return returnDate;
    // An invalid renewal date yields a null QVariant rather than an invalid date.
    if (name == QLatin1String("renewdate"))
        return renewDate.isValid() ? QVariant(renewDate) : QVariant();
    if (name == QLatin1String("renewtimes"))
        return renewTimes;
    if (name == QLatin1String("exceedday"))
        return exceedDay;
    if (name == QLatin1String("exceedfund"))
        return exceedFund;
    return copy.value(name);
}

int LendingBill::find(const QString &code) const
{
    for (int row = 0; row < lines.size(); ++row)
        if (lines[row].code.compare(code, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

bool LendingBill::hasMarkedLines() const
{
    return std::any_of(lines.begin(), lines.end(), [](const BillLine &line) { return line.isMarked(); });
}

void LendingBill::sortByState()
{
    // stable_sort keeps lines of equal rank in their existing order.
    std::stable_sort(lines.begin(), lines.end(),
        [](const BillLine &a, const BillLine &b) { return StateRank(a.state) > StateRank(b.state); });
}

void LendingBill::removeLine(int row)
{
    // A row outside the list changes nothing.
    if (row < 0 || row >= lines.size())
        return;
    const QString state = lines[row].state;
    // A reservation was never counted; a new loan counts in both, a renewal
    // or a return only in the bill's quantity.
    if (state == billstate::NewLoan)
        --billCount;
    if (state == billstate::NewLoan || state == billstate::Renewed || state == billstate::NewReturn)
        --quantity;
    lines.removeAt(row);
}

void LendingBill::clear()
{
    reader = DeskReader();
    limits = CategoryLimits();
    lines.clear();
    billCount = 0;
    quantity = 0;
}

} // namespace circulation
