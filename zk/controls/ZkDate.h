#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <array>
#include <stdexcept>

namespace zk {

// The computer's date, as the calendars show it; a test may fix it
// (an invalid date gives the clock back).
QDate Today();
void SetToday(QDate date);

// The short date format and separator every date of the program is written in.
inline constexpr char16_t kShortDateFormat[] = u"yyyy-MM-dd";
inline constexpr char16_t kDateSeparator = u'-';

// Year, month and day that do not form a date of the years 1 to 9999.
class DateEncodeError : public std::runtime_error {
public:
    DateEncodeError();
};

} // namespace zk

enum class TWeekDay {
    Mon,
    Tue,
    Wed,
    Thu,
    Fri,
    Sat,
    Sun
};

// A date kept as year, month and day, stepped by days, weeks, months and
// years. Fields that do not form a date read as no date (an invalid QDate).
class TzkDate : public QObject {
    Q_OBJECT
public:
    // The fields start at today's date; the order of AsText is the order of
    // the first of the letters d, M and y in the short date format.
    explicit TzkDate(const QString &shortDateFormat = QString::fromUtf16(zk::kShortDateFormat),
        QChar separator = zk::kDateSeparator);

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    // 0 day first, 1 month first, 2 year first.
    int DateOrder() const { return m_order; }

    QDate AsDate() const;
    // A valid date is split into the fields, any other clears them; a date
    // equal to the stored one changes nothing.
    void SetAsDate(QDate date);
    // The numbers without leading zeros in the date order ("2017-5-3").
    QString AsText() const;
    int DaysInMonth(int month) const;

    // Month 0 is December of the year before and 13 January of the year
    // after; the day is limited to the month's days. Raises DateEncodeError
    // for a year outside 1 to 9999.
    void SetYMD(int year, int month, int day);
    void SetYear(int year);
    virtual void SetMonth(int month);

    void PrevDay();
    void NextDay();
    void PrevWeek();
    void NextWeek();
    virtual void PrevMonth();
    virtual void NextMonth();
    void PrevYear();
    void NextYear();
    void AddDays(int days);

    static bool IsLeapYear(int year);
    static int DaysOfMonth(int year, int month);
    // The date moved by days, months and years; carry runs a day past the
    // month's end into the next months, limit stops at the month's last day.
    enum class Overflow {
        Carry,
        Limit
    };
    static QDate Step(QDate date, int days, int months, int years, Overflow overflow);

Q_SIGNALS:
    void OnChange();

protected:
    // Runs on every stored change.
    virtual void Change();
    void stepBy(int days, int months, int years, Overflow overflow);

private:
    quint16 m_year = 0;
    quint16 m_month = 0;
    quint16 m_day = 0;
    int m_order = 0;
    QChar m_separator;
};

// A date with the 6 x 7 grid of day numbers of the month a calendar shows:
// the first weekday chosen freely, the rows' week numbers, today's cell.
// Cells are numbered 1 to 42.
class TZKCalendarDate : public TzkDate {
    Q_OBJECT
public:
    explicit TZKCalendarDate(const QString &shortDateFormat = QString::fromUtf16(zk::kShortDateFormat),
        QChar separator = zk::kDateSeparator);

    TWeekDay FirstDayOfWeek() const { return m_firstDayOfWeek; }
    void SetFirstDayOfWeek(TWeekDay day);
    // With free navigation the grid stays while the date moves into the
    // neighbouring months' cells; without it the grid follows the month.
    bool FreeNavigation() const { return m_freeNavigation; }
    void SetFreeNavigation(bool on) { m_freeNavigation = on; }

    QDate FirstCellDate() const { return m_firstCellDate; }
    int FirstIndex() const { return m_firstIndex; }
    int LastIndex() const { return m_lastIndex; }
    // The year and month the grid was built for.
    int GridYear() const { return m_gridYear; }
    int GridMonth() const { return m_gridMonth; }
    int CellDay(int cell) const { return m_cells.at(cell - 1); }
    // Week number of row 1 to 6.
    int WeekNumber(int row) const { return m_weeks.at(row - 1); }
    // The cell of the stored date, -1 when it is not in the grid.
    int CurrentCell() const;
    // Today's cell, 255 when today is not in the grid.
    int TodayCell() const { return m_todayCell; }
    bool GridRebuilt() const { return m_rebuilt; }

    // -1 before the month's first cell, +1 after its last, else 0.
    int CellMonthOffset(int cell) const;
    TWeekDay CellWeekday(int cell) const;
    void MoveToCell(int cell);
    // The next stored change rebuilds the grid whatever the date.
    void ForceRebuild() { m_forceRebuild = true; }

    void SetMonth(int month) override;
    void PrevMonth() override;
    void NextMonth() override;

protected:
    void Change() override;

private:
    void buildGrid();
    void stepMonth(int months);

    TWeekDay m_firstDayOfWeek = TWeekDay::Mon;
    QDate m_firstCellDate;
    int m_firstIndex = 1;
    int m_lastIndex = 1;
    int m_gridYear = 0;
    int m_gridMonth = 0;
    std::array<quint8, 42> m_cells{};
    std::array<quint8, 6> m_weeks{};
    int m_current = -1;
    int m_todayCell = 255;
    bool m_rebuilt = false;
    bool m_freeNavigation = false;
    bool m_forceRebuild = false;
};

namespace zk {

// The name a calendar's weekday column shows for a day (Sunday = 0 to
// Saturday = 6): the locale's narrow name, "一" for Monday in Chinese.
QString WeekdayTitle(int sundayBased);

} // namespace zk
