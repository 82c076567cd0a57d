/*
 * Report functions for dates and times. Each takes ReportValue arguments and answers
 * WrongArguments when their count, kinds or values do not fit. Dates are read from text by
 * ReadDateTime. Times are read by ReadTime, which also takes a bare time of day. Results are
 * integers, day counts, or text built with date masks or the default locale, and date arithmetic
 * stays within 16-bit day numbers from 1900-01-01.
 */
#include "DisplayMask.h"
#include "ReportFunctionBodies.h"

#include <QLocale>
#include <QRegularExpression>

namespace zk::reportfn {

std::optional<QDateTime> ReadDateTime(const QString &text)
{
    // Takes year-month-day with optional hours and minutes, seconds and up to three fraction
    // digits, spaces allowed around; "2024-3-5 9:07" reads as 2024-03-05 09:07:00.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Absent parts capture empty text, which toInt reads as 0, so a bare date is at midnight. The
    // fraction is padded on the right, so ".5" is 500 ms and ".05" is 50 ms.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
        match.captured(7).leftJustified(3, u'0').toInt());
    // Parts out of range, such as 2023-02-30 or 25:00, give nullopt rather than an adjusted date.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

namespace {

std::optional<QDateTime> DateArgument(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::String)
        return std::nullopt;
    return ReadDateTime(args[0].text);
}

// part is a QDate member such as &QDate::day, called on the date read from the single argument.
ReportValue DatePart(const Args &args, const QString &function, int (QDate::*part)() const)
{
    const std::optional<QDateTime> value = DateArgument(args);
    return value ? ReportValue::Integer((value->date().*part)()) : WrongArguments(function);
}

std::optional<QTime> ReadTime(const QString &text)
{
    // A bare time of day is tried first, with fewer parts each time; "9:5" reads as 09:05.
    for (const QString &format : {QStringLiteral("H:m:s.zzz"), QStringLiteral("H:m:s"), QStringLiteral("H:m")}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    if (const std::optional<QDateTime> value = ReadDateTime(text))
        return value->time();
    return std::nullopt;
}

// Dates are kept as 16-bit day numbers counted from 1900-01-01.
const QDate kFirstDay(1900, 1, 1);
// 65535 days after 1900-01-01 is 2079-06-06, so the year checks below allow 1899 to 2080.
const QDate kLastDay = kFirstDay.addDays(65535);

} // namespace

ReportValue LongDate(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::String)
        return WrongArguments(QStringLiteral("LongDate"));
    const std::optional<QDateTime> value = ReadDateTime(args[0].text);
    // Text that is not a date gives the blank form instead of an error.
    return ReportValue::String(value ? FormatDateTimeMask(QStringLiteral("yyyy\"年\"mm\"月\"dd\"日\""), *value)
                                     : QStringLiteral("    年  月  日"));
}

ReportValue LongDate1(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::String)
        return WrongArguments(QStringLiteral("LongDate1"));
    const std::optional<QDateTime> value = ReadDateTime(args[0].text);
    // The ten spaces match the width of a yyyy-mm-dd date.
    return ReportValue::String(
        value ? FormatDateTimeMask(QStringLiteral("yyyy\"-\"mm\"-\"dd"), *value) : QString(10, u' '));
}

ReportValue DateDiff(const Args &args)
{
    if (args.size() != 2 || args[0].kind != ReportValue::Kind::String || args[1].kind != ReportValue::Kind::String)
        return WrongArguments(QStringLiteral("DATEDIFF"));
    const std::optional<QDateTime> from = ReadDateTime(args[0].text);
    const std::optional<QDateTime> to = ReadDateTime(args[1].text);
    if (!from || !to)
        return WrongArguments(QStringLiteral("DATEDIFF"));
    // Whole days plus the time difference as a fraction of a day: from 2024-01-01 12:00 to
    // 2024-01-03 is 2 - 0.5 = 1.5. An earlier second date gives a negative count.
    const double days = from->date().daysTo(to->date())
        + (to->time().msecsSinceStartOfDay() - from->time().msecsSinceStartOfDay()) / 86400000.0;
    return ReportValue::Float(days);
}

ReportValue FormatDateTime(const Args &args)
{
    if (args.size() != 2 || args[0].kind != ReportValue::Kind::String || args[1].kind != ReportValue::Kind::String)
        return WrongArguments(QStringLiteral("FORMATDATETIME"));
    const std::optional<QDateTime> value = ReadDateTime(args[0].text);
    return value ? ReportValue::String(FormatDateTimeMask(args[1].text, *value))
                 : WrongArguments(QStringLiteral("FORMATDATETIME"));
}

ReportValue CalcDate(const Args &args)
{
    const QString name = QStringLiteral("CALCDATE");
    if (args.size() != 4 || args[0].kind != ReportValue::Kind::String)
        return WrongArguments(name);
    for (int i = 1; i < 4; ++i) {
        // Arguments are date, days, months and years. Bounding each by a million keeps the sums
        // well within qint64 and the day offset within int.
        if (args[i].kind != ReportValue::Kind::Integer || std::abs(args[i].integer) > 1000000)
            return WrongArguments(name);
    }
    const std::optional<QDateTime> value = ReadDateTime(args[0].text);
    if (!value)
        return WrongArguments(name);
    const QDate date = value->date();
    // months counts from 0 for January of the start year. Example: 2024-03-15 moved back 3 months
    // gives 3 - 3 - 1 = -1, a yearShift of -((1 + 11) / 12) = -1, and month ((-1 % 12) + 12) % 12
    // + 1 = 12, so December 2023.
    const qint64 months = date.month() + args[2].integer - 1;
    // Whole years below the month run down, so twelve months back is one year.
    const qint64 yearShift = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const qint64 year = date.year() + args[3].integer + yearShift;
    const int month = int(((months % 12) + 12) % 12) + 1;
    // The year is checked before QDate is built. One year of slack on each side lets added days
    // carry the date back into range, and the exact bounds are checked afterwards.
    if (year < kFirstDay.year() - 1 || year > kLastDay.year() + 1)
        return WrongArguments(name);
    // The day is kept and may run past the month's end into the next month.
    const QDate result = QDate(int(year), month, 1).addDays(date.day() - 1 + args[1].integer);
    if (result < kFirstDay || result > kLastDay)
        return WrongArguments(name);
    return ReportValue::String(FormatDateTimeMask(kShortDateMask, QDateTime(result, QTime(0, 0))));
}

ReportValue ExtractDay(const Args &args)
{
    return DatePart(args, QStringLiteral("EXTRACTDAY"), &QDate::day);
}

ReportValue ExtractMonth(const Args &args)
{
    return DatePart(args, QStringLiteral("EXTRACTMONTH"), &QDate::month);
}

ReportValue ExtractYear(const Args &args)
{
    return DatePart(args, QStringLiteral("EXTRACTYEAR"), &QDate::year);
}

ReportValue DayOfWeek(const Args &args)
{
    // Qt numbers Monday 1 to Sunday 7, so % 7 + 1 turns Sunday into 1, Monday into 2 and Saturday
    // into 7.
    const std::optional<QDateTime> value = DateArgument(args);
    if (!value)
        return WrongArguments(QStringLiteral("DAYOFWEEK"));
    // Sunday is 1 and Saturday 7.
    return ReportValue::Integer(value->date().dayOfWeek() % 7 + 1);
}

ReportValue DayString(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::Integer || args[0].integer < 1 || args[0].integer > 7)
        return WrongArguments(QStringLiteral("DAYSTRING"));
    // Reverses DayOfWeek's numbering: 1 (Sunday) becomes Qt's 7, and 2 to 7 become 1 to 6.
    const int day = args[0].integer == 1 ? 7 : int(args[0].integer) - 1;
    return ReportValue::String(QLocale().dayName(day, QLocale::LongFormat));
}

ReportValue MonthString(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::Integer || args[0].integer < 1 || args[0].integer > 12)
        return WrongArguments(QStringLiteral("MONTHSTRING"));
    return ReportValue::String(QLocale().monthName(int(args[0].integer), QLocale::LongFormat));
}

ReportValue CalcTime(const Args &args)
{
    const QString name = QStringLiteral("CALCTIME");
    if (args.size() != 4 || args[0].kind != ReportValue::Kind::String)
        return WrongArguments(name);
    for (int i = 1; i < 4; ++i) {
        if (args[i].kind != ReportValue::Kind::Integer || std::abs(args[i].integer) > 1000000)
            return WrongArguments(name);
    }
    // Arguments are time, hours, minutes and seconds, each bounded as in CALCDATE.
    const std::optional<QTime> time = ReadTime(args[0].text);
    if (!time)
        return WrongArguments(name);
    // Example: 10:00:30 plus 45 seconds gives 75, which carries to 10:01:15. Plus 100 seconds
    // gives 130, and one carry leaves 70, so the time is refused.
    qint64 seconds = args[3].integer + time->second();
    qint64 minutes = args[2].integer + time->minute();
    qint64 hours = args[1].integer + time->hour();
    // One borrow or carry per unit; exactly 60 or 24 stays and is refused.
    if (seconds < 0) {
        seconds += 60;
        --minutes;
    } else if (seconds > 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes < 0) {
        minutes += 60;
        --hours;
    } else if (minutes > 60) {
        minutes -= 60;
        ++hours;
    }
    // Hours wrap once: 23:00 plus 2 hours gives 25, then 1:00.
    if (hours < 0)
        hours += 24;
    else if (hours > 24)
        hours -= 24;
    // The input's milliseconds are kept unchanged.
    const QTime result(int(hours), int(minutes), int(seconds), time->msec());
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || !result.isValid())
        return WrongArguments(name);
    // The locale's time format, without a time zone: a time of day has none.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    // trimmed drops the spaces left at either end where the letter was removed.
    return ReportValue::String(QLocale().toString(result, format.trimmed()));
}

} // namespace zk::reportfn
