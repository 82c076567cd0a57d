/*
 * Reads typed dates through one shared pattern. The year has four digits, the month and day one or
 * two, and the backreference makes the second separator repeat the first. An optional time
 * follows, and whether its hour group is empty decides which reader accepts the text.
 */
#include "DateText.h"

#include <QRegularExpression>

namespace text {

namespace {

const QRegularExpression &typedMoment()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})([-/.])(\d{1,2})\2(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
    return pattern;
}

QDate dayOf(const QRegularExpressionMatch &match)
{
    return QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
}

} // namespace

QDate ReadTypedDate(const QString &text)
{
    const QRegularExpressionMatch match = typedMoment().match(text.trimmed());
    // A text with a time is refused here, so "2024-3-5 8:30" gives an invalid date; "2024-2-30"
    // matches, but QDate makes it invalid.
    return match.hasMatch() && match.captured(5).isEmpty() ? dayOf(match) : QDate();
}

QDateTime ReadTypedDateTime(const QString &text)
{
    const QRegularExpressionMatch match = typedMoment().match(text.trimmed());
    const QDate day = match.hasMatch() ? dayOf(match) : QDate();
    if (!day.isValid())
        return {};
    if (match.captured(5).isEmpty())
        return QDateTime(day, QTime(0, 0));
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt());
    // An empty seconds group converts to 0, so "8:30" is 08:30:00; "25:00" gives an invalid time
    // and so an invalid result.
    return time.isValid() ? QDateTime(day, time) : QDateTime();
}

QString InvalidDateText()
{
    return QStringLiteral("您输入的日期不合法");
}

} // namespace text
