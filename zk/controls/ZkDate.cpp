/*
 * Holds a calendar date as three separate numbers and moves it by days, weeks, months and years. A
 * derived calendar also keeps a 6 x 7 grid of day numbers for the month it shows. After
 * construction each stored change goes through SetAsDate, which calls the virtual Change only when
 * the fields really differ. The calendar's Change rebuilds the grid when needed before the base
 * emits OnChange, so listeners see a grid that matches the date. Today is a process-wide value a
 * test can fix with SetToday, and Encode limits dates to the years 1 to 9999.
 */
#include "ZkDate.h"

#include <QLocale>
#include <algorithm>

namespace zk {

namespace {

QDate &FixedToday()
{
    // A function-local static: one fixed date shared by all callers, starting invalid, which means
    // the clock.
    static QDate date;
    return date;
}

} // namespace

QDate Today()
{
    return FixedToday().isValid() ? FixedToday() : QDate::currentDate();
}

void SetToday(QDate date)
{
    FixedToday() = date;
}

DateEncodeError::DateEncodeError()
    : std::runtime_error("Invalid argument to date encode")
{
}

QString WeekdayTitle(int sundayBased)
{
    // QLocale numbers Monday 1 to Sunday 7, so only Sunday (0) needs mapping; 1 to 6 already name
    // Monday to Saturday.
    return QLocale().dayName(sundayBased == 0 ? 7 : sundayBased, QLocale::NarrowFormat);
}

} // namespace zk

namespace {

// Year, month and day as a date of the years 1 to 9999; invalid otherwise.
QDate Encode(int year, int month, int day)
{
    // QDate itself accepts years outside this range, so the bound is checked here; an impossible
    // month or day still gives QDate's invalid date.
    if (year < 1 || year > 9999)
        return {};
    return QDate(year, month, day);
}

QDate EncodeOrThrow(int year, int month, int day)
{
    const QDate date = Encode(year, month, day);
    if (!date.isValid())
        throw zk::DateEncodeError();
    return date;
}

int DateOrderOf(const QString &format)
{
    // The first of d, m or y in either case decides: "yyyy-MM-dd" gives 2, "dd.MM.yyyy" 0; a
    // format with none of them gives 0.
    for (QChar c : format) {
        switch (c.toLower().unicode()) {
        case u'd':
            return 0;
        case u'm':
            return 1;
        case u'y':
            return 2;
        default:
            break;
        }
    }
    return 0;
}

} // namespace

TzkDate::TzkDate(const QString &shortDateFormat, QChar separator)
    : m_order(DateOrderOf(shortDateFormat))
    , m_separator(separator)
{
    // The fields are set directly, so no Change and no OnChange run during construction.
    const QDate today = zk::Today();
    m_year = quint16(today.year());
    m_month = quint16(today.month());
    m_day = quint16(today.day());
}

bool TzkDate::IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int TzkDate::DaysOfMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // Example: month 2 gives 29 in 2024 and 28 in 2023.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int TzkDate::DaysInMonth(int month) const
{
    return DaysOfMonth(m_year, month);
}

QDate TzkDate::AsDate() const
{
    // Cleared fields (all 0) read as no date; a day within 1 to 31 but past the month's end, such
    // as 31 April, is rejected by QDate inside Encode.
    if (m_year == 0 || m_month < 1 || m_month > 12 || m_day < 1 || m_day > 31)
        return {};
    return Encode(m_year, m_month, m_day);
}

void TzkDate::SetAsDate(QDate date)
{
    const quint16 year = date.isValid() ? quint16(date.year()) : 0;
    const quint16 month = date.isValid() ? quint16(date.month()) : 0;
    const quint16 day = date.isValid() ? quint16(date.day()) : 0;
    // Equal fields return early, so OnChange fires only on a real change; clearing an already
    // cleared date emits nothing.
    if (year == m_year && month == m_month && day == m_day)
        return;
    m_year = year;
    m_month = month;
    m_day = day;
    Change();
}

QString TzkDate::AsText() const
{
    const QDate date = AsDate();
    if (!date.isValid())
        return {};
    const QString y = QString::number(date.year());
    const QString m = QString::number(date.month());
    const QString d = QString::number(date.day());
    // Order 0 gives d m y, 1 gives m d y, 2 gives y m d; 3 May 2017 with '-' and order 2 reads
    // "2017-5-3".
    const QStringList parts = m_order == 0 ? QStringList{d, m, y}
        : m_order == 1                     ? QStringList{m, d, y}
                                           : QStringList{y, m, d};
    return parts.join(m_separator);
}

void TzkDate::SetYMD(int year, int month, int day)
{
    // Only one step of wrap is made: month 14 or -1 stays out of range, DaysOfMonth gives 0, the
    // day becomes 0 and encoding throws.
    if (month == 0) {
        month = 12;
        --year;
    } else if (month == 13) {
        month = 1;
        ++year;
    }
    // The day shrinks to the month's length, e.g. SetYMD(2023, 2, 31) stores 28 February 2023 and
    // SetYMD(2024, 2, 31) 29 February 2024.
    day = std::min(day, DaysOfMonth(year, month));
    SetAsDate(EncodeOrThrow(year, month, day));
}

void TzkDate::SetYear(int year)
{
    if (year != m_year)
        SetYMD(year, m_month, m_day);
}

void TzkDate::SetMonth(int month)
{
    if (month != m_month)
        SetYMD(m_year, month, m_day);
}

QDate TzkDate::Step(QDate date, int days, int months, int years, Overflow overflow)
{
    if (!date.isValid())
        return {};
    // Division and remainder truncate towards zero, as the month arithmetic expects.
    int month = date.month() + months % 12;
    int year = date.year() + years + months / 12;
    // Example: 31 January 2023 with months = -13 gives month 1 - 1 = 0 and year 2023 - 1 = 2022,
    // corrected here to December 2021.
    if (month <= 0) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    int day = date.day() + days;
    // Each pass moves one month back and counts the shortfall from that month's end: 1 March 2023
    // minus one day gives day 0, then February and 28 - 0 = 28, so 28 February 2023.
    while (day <= 0) {
        if (--month == 0) {
            month = 12;
            --year;
        }
        day = DaysOfMonth(year, month) - std::abs(day);
    }
    // Carry: 31 January 2023 plus one day is day 32, which becomes 1 February. Limit: NextMonth
    // from 31 January gives 31 February, clamped to 28.
    if (overflow == Overflow::Carry) {
        while (day > DaysOfMonth(year, month)) {
            day -= DaysOfMonth(year, month);
            if (++month == 13) {
                month = 1;
                ++year;
            }
        }
    } else {
        day = std::min(day, DaysOfMonth(year, month));
    }
    return Encode(year, month, day);
}

void TzkDate::stepBy(int days, int months, int years, Overflow overflow)
{
    // A step past the years 1 to 9999 leaves the date as it is.
    const QDate date = Step(AsDate(), days, months, years, overflow);
    if (date.isValid())
        SetAsDate(date);
}

// A backward day step never passes the month's end, so Limit serves here; the forward day steps
// need Carry to roll into the next month.
void TzkDate::PrevDay()
{
    stepBy(-1, 0, 0, Overflow::Limit);
}

void TzkDate::NextDay()
{
    stepBy(1, 0, 0, Overflow::Carry);
}

void TzkDate::PrevWeek()
{
    stepBy(-7, 0, 0, Overflow::Limit);
}

void TzkDate::NextWeek()
{
    stepBy(7, 0, 0, Overflow::Carry);
}

void TzkDate::PrevMonth()
{
    stepBy(0, -1, 0, Overflow::Limit);
}

void TzkDate::NextMonth()
{
    stepBy(0, 1, 0, Overflow::Limit);
}

void TzkDate::PrevYear()
{
    stepBy(0, 0, -1, Overflow::Limit);
}

void TzkDate::NextYear()
{
    stepBy(0, 0, 1, Overflow::Limit);
}

void TzkDate::AddDays(int days)
{
    // Uses QDate's own day arithmetic instead of Step, and a cleared date stays cleared.
    const QDate date = AsDate();
    if (date.isValid())
        SetAsDate(date.addDays(days));
}

void TzkDate::Change()
{
    Q_EMIT OnChange();
}

TZKCalendarDate::TZKCalendarDate(const QString &shortDateFormat, QChar separator)
    : TzkDate(shortDateFormat, separator)
{
    // The base constructor set the fields without Change, so the grid for today's month is built
    // here.
    buildGrid();
}

void TZKCalendarDate::SetFirstDayOfWeek(TWeekDay day)
{
    if (day == m_firstDayOfWeek)
        return;
    m_firstDayOfWeek = day;
    // The grid is rebuilt at once, without Change or OnChange.
    buildGrid();
}

int TZKCalendarDate::CurrentCell() const
{
    const QDate date = AsDate();
    if (!date.isValid() || !m_firstCellDate.isValid())
        return -1;
    const qint64 offset = m_firstCellDate.daysTo(date);
    // Cells count from 1, so offset 0 is cell 1; an offset past 41 lies beyond row 6.
    return offset >= 0 && offset <= 41 ? int(offset) + 1 : -1;
}

int TZKCalendarDate::CellMonthOffset(int cell) const
{
    if (cell < m_firstIndex)
        return -1;
    return cell > m_lastIndex ? 1 : 0;
}

TWeekDay TZKCalendarDate::CellWeekday(int cell) const
{
    // Cell 1 with Mon (0) first gives 1 + 0 + 6 = 7, reduced to 0 = Mon; cell 7 gives 6 = Sun;
    // cell 1 with Sun (6) first gives 13, reduced to 6 = Sun.
    int day = cell % 7 + int(m_firstDayOfWeek) + 6;
    while (day > 6)
        day -= 7;
    return TWeekDay(day);
}

void TZKCalendarDate::MoveToCell(int cell)
{
    const int current = CurrentCell();
    // The date moves by the cell difference through AddDays, so picking a cell outside the month
    // moves into the neighbouring month.
    if (cell != current && cell < 43)
        AddDays(cell - current);
}

void TZKCalendarDate::SetMonth(int month)
{
    // Forcing the rebuild makes the grid follow the new month even under free navigation, where a
    // date still inside the grid would otherwise keep it.
    m_forceRebuild = true;
    TzkDate::SetMonth(month);
}

void TZKCalendarDate::stepMonth(int months)
{
    QDate from = AsDate();
    const int current = CurrentCell();
    if (m_freeNavigation && from.isValid() && current > 0) {
        // Back to the month the grid shows before stepping from it.
        int year = from.year();
        // Example on a June 2023 grid: 31 May lies in a cell with offset -1, so month 6 and day
        // min(31, 30) = 30; NextMonth then gives 30 July.
        int month = from.month() - CellMonthOffset(current);
        if (month == 0) {
            month = 12;
            --year;
        } else if (month == 13) {
            month = 1;
            ++year;
        }
        from = Encode(year, month, std::min(from.day(), DaysOfMonth(year, month)));
    }
    m_forceRebuild = true;
    // The forced rebuild moves the grid to the stepped month when Change runs.
    const QDate date = Step(from, 0, months, 0, Overflow::Limit);
    if (date.isValid())
        SetAsDate(date);
}

void TZKCalendarDate::PrevMonth()
{
    stepMonth(-1);
}

void TZKCalendarDate::NextMonth()
{
    stepMonth(1);
}

void TZKCalendarDate::Change()
{
    m_rebuilt = false;
    const int current = CurrentCell();
    // Without free navigation the grid follows as soon as the date leaves the month's own cells;
    // with it, only once the date falls outside all 42 cells.
    const bool rebuild
        = m_forceRebuild || (m_freeNavigation ? current == -1 : current < m_firstIndex || current > m_lastIndex);
    m_forceRebuild = false;
    // The grid is rebuilt before the base emits OnChange, so listeners read the new grid and
    // GridRebuilt together.
    if (rebuild) {
        buildGrid();
        m_rebuilt = true;
    }
    TzkDate::Change();
}

void TZKCalendarDate::buildGrid()
{
    const int year = Year();
    const int month = Month();
    const QDate first = Encode(year, month, 1);
    // A cleared date (year 0) keeps the previous grid.
    if (!first.isValid())
        return;
    const int weekday = first.dayOfWeek() - 1; // Monday 0 to Sunday 6
    // The double remainder keeps the offset in 0 to 6 even when the difference is negative. June
    // 2023 starts on a Thursday (3); with Monday first this gives m_firstIndex 4 and m_lastIndex
    // 30 + 4 - 1 = 33.
    m_firstIndex = ((weekday - int(m_firstDayOfWeek)) % 7 + 7) % 7 + 1;
    m_lastIndex = DaysOfMonth(year, month) + m_firstIndex - 1;
    int prevMonth = month - 1;
    int prevYear = year;
    if (prevMonth == 0) {
        prevMonth = 12;
        --prevYear;
    }
    const int p = DaysOfMonth(prevYear, prevMonth);
    // Continuing: p = 31, so the first cell is 31 - 4 + 2 = 29 May; cells 1 to 3 hold 29 to 31,
    // and cells 34 to 42 hold 1 to 9.
    m_firstCellDate = m_firstIndex == 1 ? first : Encode(prevYear, prevMonth, p - m_firstIndex + 2);
    m_gridYear = year;
    m_gridMonth = month;
    for (int i = 1; i <= 42; ++i) {
        const int day = i < m_firstIndex ? p + i - m_firstIndex + 1
            : i <= m_lastIndex           ? i - m_firstIndex + 1
                                         : i - m_lastIndex;
        m_cells[i - 1] = quint8(day);
    }

    // Rows counted in weeks from January 1 of the previous month's year,
    // starting again at 1 once a year's 365 days are passed.
    const QDate j = Encode(prevYear, 1, 1);
    // For June 2023, d is 148 days from 1 January to 29 May, so row 1 is 148 / 7 rounded, plus 1,
    // giving 22, and s = 155.
    const qint64 d = j.isValid() && m_firstCellDate.isValid() ? j.daysTo(m_firstCellDate) : 0;
    qint64 s = d + 7;
    m_weeks[0] = quint8(qRound(double(d) / 7) + 1);
    // January counts from the previous year: January 2024 with 1 January as first cell gives d =
    // 365 and s = 372, past 365, so row 1 is week 1.
    if (s > 365) {
        m_weeks[0] = 1;
        s = 0;
    }
    for (int row = 1; row < 6; ++row) {
        if (s > 365) {
            m_weeks[row] = 1;
            s = 0;
        } else {
            m_weeks[row] = quint8(m_weeks[row - 1] + 1);
        }
        s += 7;
    }

    const qint64 today = m_firstCellDate.isValid() ? m_firstCellDate.daysTo(zk::Today()) : -1;
    // Set only here, so today's cell is refreshed when the grid is rebuilt, not when the clock's
    // day changes.
    m_todayCell = today >= 0 && today <= 41 ? int(today) + 1 : 255;
}
