/*
 * Small shared helpers: a digit test, weekday names and the row-count text of a paged list.
 */
#include "SharedRoutines.h"

#include "dataset/PagedDataSet.h"

bool IsAllDigits(const QString &text)
{
    for (const QChar c : text) {
        // Only ASCII 0 to 9 pass; full-width digits lie above '9' and fail.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString WeekdayName(int n)
{
    static const char16_t *const names[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    return n >= 0 && n <= 6 ? QString::fromUtf16(names[n]) : QString();
}

QString RowCountText(const data::PagedDataSet &rows)
{
    if (!rows.isActive())
        return QStringLiteral("0");
    switch (rows.shownTotals().count) {
    case data::ShownTotals::Count::Final:
        // When the final count is not known, the number of rows read so far is shown instead.
        return QString::number(rows.knownCount().value_or(rows.rowsRead()));
    case data::ShownTotals::Count::RowsHeldAndMore:
        // A read that cannot go on shows the rows it has, marked as not all.
        return QString::number(rows.rowsRead()) + u'+';
    case data::ShownTotals::Count::Nothing:
        break;
    }
    // The still-reading case, Count::Nothing, leaves the switch and gives an empty text.
    return {};
}
