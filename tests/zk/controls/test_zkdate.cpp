/*
 * Tests the date value and the calendar grid date against QDate, with today pinned by zk::SetToday
 * before each test and cleared after it. Stepping by day, week, month and year is checked on both
 * types through Apply, which calls the same step methods on each. The grid tests read cell
 * indexes, weekdays, month offsets, week numbers and today's cell from a grid of 42 cells in six
 * rows. The last two tests trace how free navigation and the first day of the week change the way
 * the grid follows the date.
 */
#include "zk/controls/ZkDate.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One value per step method. Each is passed through the data table as an int and turned back into
// an Op for Apply.
enum class Op {
    PrevDay,
    NextDay,
    PrevWeek,
    NextWeek,
    PrevMonth,
    NextMonth,
    PrevYear,
    NextYear
};

// Also accepts the calendar date, as steps() passes one.
void Apply(TzkDate &date, Op op)
{
    switch (op) {
    case Op::PrevDay:
        return date.PrevDay();
    case Op::NextDay:
        return date.NextDay();
    case Op::PrevWeek:
        return date.PrevWeek();
    case Op::NextWeek:
        return date.NextWeek();
    case Op::PrevMonth:
        return date.PrevMonth();
    case Op::NextMonth:
        return date.NextMonth();
    case Op::PrevYear:
        return date.PrevYear();
    case Op::NextYear:
        return date.NextYear();
    }
}

QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

} // namespace

class TestZkDate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every test starts with today fixed at 10 May 2017, so a default-built date is predictable.
    // Cleanup passes an empty date to remove the pin.
    void init() { zk::SetToday(D(2017, 5, 10)); }
    void cleanup() { zk::SetToday({}); }

    void steps_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("op");
        QTest::addColumn<QDate>("expected");
        // A month step keeps the day when it exists; otherwise it falls to the last day of the
        // target month.
        QTest::newRow("next month from Jan 31") << D(2017, 1, 31) << int(Op::NextMonth) << D(2017, 2, 28);
        QTest::newRow("next month from Jan 31, leap") << D(2016, 1, 31) << int(Op::NextMonth) << D(2016, 2, 29);
        QTest::newRow("prev month from Mar 31") << D(2017, 3, 31) << int(Op::PrevMonth) << D(2017, 2, 28);
        QTest::newRow("prev month over the year") << D(2017, 1, 15) << int(Op::PrevMonth) << D(2016, 12, 15);
        QTest::newRow("next month over the year") << D(2016, 12, 31) << int(Op::NextMonth) << D(2017, 1, 31);
        QTest::newRow("prev day from Mar 1") << D(2017, 3, 1) << int(Op::PrevDay) << D(2017, 2, 28);
        QTest::newRow("prev day from Mar 1, leap") << D(2016, 3, 1) << int(Op::PrevDay) << D(2016, 2, 29);
        QTest::newRow("prev day from Jan 1") << D(2017, 1, 1) << int(Op::PrevDay) << D(2016, 12, 31);
        QTest::newRow("next day from Dec 31") << D(2017, 12, 31) << int(Op::NextDay) << D(2018, 1, 1);
        QTest::newRow("next day, 1900 not leap") << D(1900, 2, 28) << int(Op::NextDay) << D(1900, 3, 1);
        QTest::newRow("next day, 2000 leap") << D(2000, 2, 28) << int(Op::NextDay) << D(2000, 2, 29);
        QTest::newRow("prev week over the year") << D(2017, 1, 3) << int(Op::PrevWeek) << D(2016, 12, 27);
        QTest::newRow("next week over the year") << D(2017, 12, 28) << int(Op::NextWeek) << D(2018, 1, 4);
        QTest::newRow("next week over February") << D(2016, 2, 25) << int(Op::NextWeek) << D(2016, 3, 3);
        // A year step clamps 29 February to the 28th in a common year.
        QTest::newRow("next year from Feb 29") << D(2016, 2, 29) << int(Op::NextYear) << D(2017, 2, 28);
        QTest::newRow("prev year from Feb 29") << D(2000, 2, 29) << int(Op::PrevYear) << D(1999, 2, 28);
        // Stepping past year 9999 leaves the date as it is.
        QTest::newRow("last year stays") << D(9999, 6, 1) << int(Op::NextYear) << D(9999, 6, 1);
    }
    void steps()
    {
        QFETCH(QDate, from);
        QFETCH(int, op);
        QFETCH(QDate, expected);
        TzkDate date;
        date.SetAsDate(from);
        Apply(date, Op(op));
        QCOMPARE(date.AsDate(), expected);
        // The grid's date steps alike.
        TZKCalendarDate calendar;
        calendar.SetAsDate(from);
        Apply(calendar, Op(op));
        QCOMPARE(calendar.AsDate(), expected);
    }

    void leapYears_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("february");
        QTest::newRow("1900") << 1900 << 28;
        QTest::newRow("2000") << 2000 << 29;
        QTest::newRow("2016") << 2016 << 29;
        QTest::newRow("2017") << 2017 << 28;
        QTest::newRow("2100") << 2100 << 28;
    }
    void leapYears()
    {
        QFETCH(int, year);
        QFETCH(int, february);
        QCOMPARE(TzkDate::DaysOfMonth(year, 2), february);
        TZKCalendarDate date;
        date.SetAsDate(D(year, 2, 1));
        QCOMPARE(date.DaysInMonth(2), february);
        // The grid's first and last indexes span exactly the days of the month.
        QCOMPARE(date.LastIndex() - date.FirstIndex() + 1, february);
    }

    void asText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        // Fields appear in the order their letters first occur in the format, without leading
        // zeros and with the full year even for yy. The separator comes from the constructor, not
        // from the format.
        QTest::newRow("year first") << u"yyyy-MM-dd"_qs << u"-"_qs << u"2017-5-3"_qs;
        QTest::newRow("day first") << u"dd-MM-yyyy"_qs << u"-"_qs << u"3-5-2017"_qs;
        QTest::newRow("month first") << u"M/d/yy"_qs << u"/"_qs << u"5/3/2017"_qs;
        // A format with no date letters falls back to day, month, year.
        QTest::newRow("no letter: day first") << u"--"_qs << u"."_qs << u"3.5.2017"_qs;
    }
    void asText()
    {
        QFETCH(QString, format);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        TzkDate date(format, separator.at(0));
        date.SetAsDate(D(2017, 5, 3));
        QCOMPARE(date.AsText(), text);
    }

    void fieldsAndValues()
    {
        TzkDate date;
        QCOMPARE(date.AsDate(), D(2017, 5, 10)); // starts today
        QSignalSpy changes(&date, &TzkDate::OnChange);
        // Setting the date already held does not emit OnChange.
        date.SetAsDate(D(2017, 5, 10));
        QCOMPARE(changes.count(), 0); // the same date changes nothing
        date.SetAsDate({});
        QCOMPARE(changes.count(), 1);
        // An empty date zeroes all three fields.
        QCOMPARE(date.Year() + date.Month() + date.Day(), 0);
        QVERIFY(!date.AsDate().isValid());
        QCOMPARE(date.AsText(), QString());
        date.NextDay(); // no date to step from
        QVERIFY(!date.AsDate().isValid());

        // An out-of-range month rolls over: 13 becomes January of the next year, and 0 becomes
        // December of the previous one.
        date.SetYMD(2017, 13, 31);
        QCOMPARE(date.AsDate(), D(2018, 1, 31));
        date.SetYMD(2017, 0, 31);
        QCOMPARE(date.AsDate(), D(2016, 12, 31));
        // A day past the month's end is clamped, and SetMonth then keeps that clamped day.
        date.SetYMD(2017, 2, 31);
        QCOMPARE(date.AsDate(), D(2017, 2, 28));
        date.SetMonth(4);
        QCOMPARE(date.AsDate(), D(2017, 4, 28));
        // A year outside 1 to 9999 throws and leaves the date unchanged.
        QVERIFY_THROWS_EXCEPTION(zk::DateEncodeError, date.SetYear(0));
        QVERIFY_THROWS_EXCEPTION(zk::DateEncodeError, date.SetYMD(10000, 1, 1));
        QCOMPARE(date.AsDate(), D(2017, 4, 28));
        // AddDays crosses the month end: 28 April + 3 = 1 May.
        date.AddDays(3);
        QCOMPARE(date.AsDate(), D(2017, 5, 1));
    }

    void grid_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<QDate>("firstCell");
        QTest::addColumn<QList<int>>("someCells"); // cells 1, first index, last index, 42
        QTest::newRow("May 2017 starts on the first day")
            << D(2017, 5, 3) << int(TWeekDay::Mon) << 1 << D(2017, 5, 1) << QList<int>{1, 1, 31, 11};
        // 1 October 2017 is a Sunday, so with Monday first it lands in cell 7 and the grid begins
        // on 25 September. Cell 42 is 25 September + 41 = 5 November.
        QTest::newRow("Oct 2017 starts on Sunday, Monday first")
            << D(2017, 10, 3) << int(TWeekDay::Mon) << 7 << D(2017, 9, 25) << QList<int>{25, 1, 31, 5};
        QTest::newRow("Oct 2017, Sunday first")
            << D(2017, 10, 3) << int(TWeekDay::Sun) << 1 << D(2017, 10, 1) << QList<int>{1, 1, 31, 11};
        QTest::newRow("Feb 2016, leap") << D(2016, 2, 29) << int(TWeekDay::Mon) << 1 << D(2016, 2, 1)
                                        << QList<int>{1, 1, 29, 13};
        // 1 February 1900 was a Thursday, cell 4 with Monday first, and that February has 28 days.
        QTest::newRow("Feb 1900, not leap")
            << D(1900, 2, 10) << int(TWeekDay::Mon) << 4 << D(1900, 1, 29) << QList<int>{29, 1, 28, 11};
        QTest::newRow("Jan 2017, Saturday first")
            << D(2017, 1, 9) << int(TWeekDay::Sat) << 2 << D(2016, 12, 31) << QList<int>{31, 1, 31, 10};
    }
    void grid()
    {
        QFETCH(QDate, date);
        QFETCH(int, firstDay);
        QFETCH(int, firstIndex);
        QFETCH(QDate, firstCell);
        QFETCH(QList<int>, someCells);
        TZKCalendarDate calendar;
        calendar.SetFirstDayOfWeek(TWeekDay(firstDay));
        calendar.SetAsDate(date);
        QCOMPARE(calendar.FirstIndex(), firstIndex);
        QCOMPARE(calendar.FirstCellDate(), firstCell);
        QCOMPARE(calendar.LastIndex(), firstIndex + TzkDate::DaysOfMonth(date.year(), date.month()) - 1);
        const QList<int> cells{calendar.CellDay(1), calendar.CellDay(calendar.FirstIndex()),
            calendar.CellDay(calendar.LastIndex()), calendar.CellDay(42)};
        QCOMPARE(cells, someCells);
        // The current date's cell is the number of days from the first cell plus one.
        QCOMPARE(calendar.CurrentCell(), int(firstCell.daysTo(date)) + 1);
        for (int cell = 1; cell <= 42; ++cell)
            QCOMPARE(int(calendar.CellWeekday(cell)), (firstCell.addDays(cell - 1).dayOfWeek() - 1));
        QCOMPARE(calendar.CellMonthOffset(1), firstIndex > 1 ? -1 : 0);
        // Cell 42 is in the next month in every case, since at most 6 leading cells plus 31 days
        // reach only cell 37.
        QCOMPARE(calendar.CellMonthOffset(42), 1);
    }

    void weekNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<int>>("weeks");
        QTest::newRow("May 2017") << D(2017, 5, 3) << QList<int>{18, 19, 20, 21, 22, 23};
        QTest::newRow("January starts again at 1") << D(2017, 1, 3) << QList<int>{1, 2, 3, 4, 5, 6};
        // Rows count upward, and the row that reaches into January starts again at 1.
        QTest::newRow("December runs into the new year") << D(2014, 12, 3) << QList<int>{49, 50, 51, 52, 53, 1};
    }
    void weekNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(QList<int>, weeks);
        TZKCalendarDate calendar;
        calendar.SetAsDate(date);
        QList<int> rows;
        for (int row = 1; row <= 6; ++row)
            rows << calendar.WeekNumber(row);
        QCOMPARE(rows, weeks);
    }

    void todayCell()
    {
        TZKCalendarDate calendar; // May 2017, Monday first: May 1 in cell 1
        // 10 May is the tenth cell of a grid that starts on 1 May.
        QCOMPARE(calendar.TodayCell(), 10);
        calendar.SetAsDate(D(2017, 6, 20)); // the June grid starts on May 29
        // 255 marks a today that the shown grid does not contain.
        QCOMPARE(calendar.TodayCell(), 255);
        zk::SetToday(D(2017, 5, 5));
        calendar.SetAsDate(D(2017, 4, 20)); // the April grid runs from March 27 to May 7
        // 27 to 31 March fill cells 1 to 5 and April fills cells 6 to 35, so 5 May is cell 40.
        QCOMPARE(calendar.TodayCell(), 40);
    }

    void gridFollowsTheMonthUnlessNavigationIsFree()
    {
        TZKCalendarDate fixed;
        fixed.SetAsDate(D(2017, 5, 31));
        fixed.NextDay();
        // Without free navigation, leaving the month rebuilds the grid for June.
        QVERIFY(fixed.GridRebuilt());
        QCOMPARE(fixed.GridMonth(), 6);

        TZKCalendarDate free;
        free.SetFreeNavigation(true);
        free.SetAsDate(D(2017, 5, 31));
        free.NextDay(); // June 1 is in cell 32 of the May grid
        QVERIFY(!free.GridRebuilt());
        QCOMPARE(free.GridMonth(), 5);
        QCOMPARE(free.CurrentCell(), 32);
        // From the shown May grid one month back is April, and the day 1 from 1 June is kept.
        free.PrevMonth(); // from the month shown, not from June
        QCOMPARE(free.AsDate(), D(2017, 4, 1));
        QCOMPARE(free.GridMonth(), 4);

        free.SetAsDate(D(2017, 4, 30));
        free.MoveToCell(1); // March 27, the grid's first cell
        QCOMPARE(free.AsDate(), D(2017, 3, 27));
        QCOMPARE(free.GridMonth(), 4);
        // The next month is counted from the grid month, April, keeping day 27, so the result is
        // 27 May.
        free.NextMonth();
        QCOMPARE(free.AsDate(), D(2017, 5, 27));
    }

    void firstDayChangeRebuilds()
    {
        TZKCalendarDate calendar;
        calendar.SetAsDate(D(2017, 10, 3));
        QCOMPARE(calendar.CurrentCell(), 9);
        calendar.SetFirstDayOfWeek(TWeekDay::Sun);
        // With Sunday first the grid starts on 1 October, so 3 October moves from cell 9 (counted
        // from 25 September) to cell 3.
        QCOMPARE(calendar.CurrentCell(), 3);
        QCOMPARE(int(calendar.CellWeekday(1)), int(TWeekDay::Sun));
    }
};

// Uses the GUI-less test main, since only date logic is exercised.
QTEST_GUILESS_MAIN(TestZkDate)
#include "test_zkdate.moc"
