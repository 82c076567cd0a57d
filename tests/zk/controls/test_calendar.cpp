/*
 * Drives TZKCalendar and TZKDatePad with simulated keys, clicks, drags and pop-up menus under Qt
 * Test, and checks the chosen date, the accept and cancel signal counts, the layout metrics, the
 * pop-up placement and the pixels drawn. Each test starts with "today" pinned to May 10 2017 by
 * init and cleared by cleanup, under a Chinese default locale set once for the whole run.
 * ShownCalendar gives most tests a shown, active, focused calendar whose accept and cancel spies
 * are attached before anything happens. NoticeRecorder sits beside a calendar as a sibling and
 * captures the broadcast events it sends.
 */
#include "HoverEvents.h"
#include "Screenshots.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/TextUtils.h"
#include "zk/controls/ZKCalendar.h"
#include "zk/controls/ZKDatePad.h"

#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

// A shown calendar on a date, Monday first, May 10 2017 being today.
struct ShownCalendar {
    TZKCalendar calendar;
    // The spies are attached at construction, so every count a test checks includes all accepts
    // and cancels from showing the calendar onwards.
    QSignalSpy accepts{&calendar, &TZKCustomCalendar::OnAccept};
    QSignalSpy cancels{&calendar, &TZKCustomCalendar::OnCancel};

    explicit ShownCalendar(QDate date, TCalendarOptions options = TCalendarOption::coShowPopups)
    {
        calendar.setOptions(options);
        calendar.resize(210, 190);
        calendar.Date().SetAsDate(date);
        calendar.show();
        calendar.activateWindow();
        // Focus is needed for QTest::keyClick on the calendar to reach its key handling; ready()
        // must be checked before any key or click is sent.
        calendar.setFocus();
    }
    bool ready() { return QTest::qWaitForWindowActive(&calendar); }
    void click(int cell, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&calendar, Qt::LeftButton, modifiers, calendar.CellRect(cell).center());
    }
};

// Records the notices broadcast to it.
class NoticeRecorder final : public QWidget {
public:
    using QWidget::QWidget;
    QList<QPair<int, qintptr>> notices;
    QList<QWidget *> senders;

protected:
    // Only the broadcast event type is recorded and then accepted by returning true; every other
    // event goes on to QWidget::event, so the widget still shows and lays out normally.
    bool event(QEvent *event) override
    {
        if (event->type() == zk::TBroadcastEvent::eventType()) {
            const auto *notice = static_cast<zk::TBroadcastEvent *>(event);
            notices << qMakePair(notice->message(), notice->parameter());
            senders << notice->sender();
            return true;
        }
        return QWidget::event(event);
    }
};

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The Chinese locale makes the weekday headers read 一 to 日 and supplies the month names that
    // titleFallsBackToTheShortMonthName compares against.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    // A fixed today gives Home and the today button a known target; cleanup passes a null date to
    // clear it again.
    void init() { zk::SetToday(D(2017, 5, 10)); }
    void cleanup() { zk::SetToday({}); }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QDate>("expected");
        // Every row starts from Feb 29 2016. The Ctrl rows move a whole year, landing on Feb 28
        // because 2015 and 2017 have no Feb 29. Page Up and Page Down move a month and keep day
        // 29, Left and Right move one day, and Up and Down move seven days.
        QTest::newRow("Ctrl+Page Down from Feb 29")
            << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << D(2017, 2, 28);
        QTest::newRow("Ctrl+Page Up") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << D(2015, 2, 28);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << D(2016, 3, 29);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << D(2016, 1, 29);
        QTest::newRow("Home is today") << int(Qt::Key_Home) << 0 << D(2017, 5, 10);
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << D(2016, 2, 28);
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << D(2016, 3, 1);
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << D(2016, 2, 22);
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << D(2016, 3, 7);
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QDate, expected);
        ShownCalendar shown(D(2016, 2, 29));
        QVERIFY(shown.ready());
        // The spy is attached only after the calendar is shown, so exactly one change means the
        // single key press moved the date once and setup added nothing.
        QSignalSpy changes(&shown.calendar, &TZKCustomCalendar::OnValueChange);
        QTest::keyClick(&shown.calendar, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown.calendar.AsDate(), expected);
        QCOMPARE(changes.count(), 1);
        // Moving the date by key never accepts it; only Return does, as the next test checks.
        QCOMPARE(shown.accepts.count(), 0);
    }

    void enterAcceptsAndEscCancels()
    {
        ShownCalendar shown(D(2017, 5, 3));
        QVERIFY(shown.ready());
        // Return and Escape are handled independently of each other: the calendar stays usable
        // after accepting, so each key adds exactly one signal.
        QTest::keyClick(&shown.calendar, Qt::Key_Return);
        QTest::keyClick(&shown.calendar, Qt::Key_Escape);
        QCOMPARE(shown.accepts.count(), 1);
        QCOMPARE(shown.cancels.count(), 1);
    }

    void clickOnACell_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<bool>("accepted");
        // June 2017 with Monday first: May 29 to 31 in cells 1 to 3, June 1 in cell 4.
        const int popups = int(TCalendarOption::coShowPopups);
        // Cell n holds June n−3. Cell 10 is June 7, cell 2 is May 30 and cell 40 is July 7.
        // Without extra options, a cell outside the month leaves June 15 unchanged. coMonthSwitch
        // turns to that month but keeps day 15 and does not accept. coFullDisplay takes the
        // clicked day itself and accepts it.
        QTest::newRow("a day of the month") << popups << 10 << D(2017, 6, 7) << true;
        QTest::newRow("previous month's cell does nothing") << popups << 2 << D(2017, 6, 15) << false;
        QTest::newRow("next month's cell does nothing") << popups << 40 << D(2017, 6, 15) << false;
        QTest::newRow("month switch turns back")
            << (popups | int(TCalendarOption::coMonthSwitch)) << 2 << D(2017, 5, 15) << false;
        QTest::newRow("month switch turns on")
            << (popups | int(TCalendarOption::coMonthSwitch)) << 40 << D(2017, 7, 15) << false;
        QTest::newRow("full display chooses it")
            << (popups | int(TCalendarOption::coFullDisplay)) << 2 << D(2017, 5, 30) << true;
    }
    void clickOnACell()
    {
        QFETCH(int, options);
        QFETCH(int, cell);
        QFETCH(QDate, expected);
        QFETCH(bool, accepted);
        ShownCalendar shown(D(2017, 6, 15), TCalendarOptions(options));
        QVERIFY(shown.ready());
        shown.click(cell);
        QCOMPARE(shown.calendar.AsDate(), expected);
        QCOMPARE(shown.accepts.count(), accepted ? 1 : 0);
    }

    void releasingOffTheGrid_data()
    {
        QTest::addColumn<bool>("cancelIfOut");
        QTest::newRow("chooses the day before the press") << false;
        QTest::newRow("with coCancelIfOut chooses nothing") << true;
    }
    void releasingOffTheGrid()
    {
        QFETCH(bool, cancelIfOut);
        TCalendarOptions options = TCalendarOption::coShowPopups;
        options.setFlag(TCalendarOption::coCancelIfOut, cancelIfOut);
        ShownCalendar shown(D(2017, 6, 15), options);
        QVERIFY(shown.ready());
        TZKCalendar &calendar = shown.calendar;
        // The press lands on June 7 and the drag passes over June 17 in cell 20, then the release
        // comes near the top edge, outside the grid.
        QTest::mousePress(&calendar, Qt::LeftButton, {}, calendar.CellRect(10).center());
        QTest::mouseMove(&calendar, calendar.CellRect(20).center());
        QTest::mouseRelease(&calendar, Qt::LeftButton, {}, QPoint(calendar.width() / 2, 4));
        // In both rows the date ends back at June 15, the date before the press; the rows differ
        // only in whether that date is accepted.
        QCOMPARE(calendar.AsDate(), D(2017, 6, 15));
        QCOMPARE(shown.accepts.count(), cancelIfOut ? 0 : 1);
    }

    void arrowsAndTodayButton()
    {
        ShownCalendar shown(D(2017, 6, 15), TCalendarOption::coShowPopups | TCalendarOption::coShowTodayBtn);
        QVERIFY(shown.ready());
        TZKCalendar &calendar = shown.calendar;
        // A plain click on the previous arrow goes back one month. Ctrl on the next arrow goes
        // forward a year, so 2017-05-15 becomes 2018-05-15. Neither click accepts.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.PrevArrowRect().center());
        QCOMPARE(calendar.AsDate(), D(2017, 5, 15));
        QTest::mouseClick(&calendar, Qt::LeftButton, Qt::ControlModifier, calendar.NextArrowRect().center());
        QCOMPARE(calendar.AsDate(), D(2018, 5, 15));
        QCOMPARE(shown.accepts.count(), 0);
        // The today button jumps to the pinned today and is the only step in this test that
        // accepts.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.TodayButtonRect().center());
        QCOMPARE(calendar.AsDate(), D(2017, 5, 10));
        QCOMPARE(shown.accepts.count(), 1);
    }

    void titleFallsBackToTheShortMonthName()
    {
        const QLocale locale;
        TZKCalendar calendar;
        calendar.Date().SetAsDate(D(2017, 12, 3));
        calendar.resize(260, 190);
        // At 260 wide the full month name fits and is padded with a space on each side; at 60 wide
        // the short name is used with no padding.
        QCOMPARE(calendar.TitleText(), u" "_qs + locale.monthName(12) + u", 2017 "_qs);
        calendar.resize(60, 190);
        QCOMPARE(calendar.TitleText(), locale.monthName(12, QLocale::ShortFormat) + u", 2017"_qs);
    }

    void weekdayHeaderFollowsTheFirstDay()
    {
        TZKCalendar calendar;
        QCOMPARE(calendar.WeekdayHeader(0), u"一"_qs);
        QCOMPARE(calendar.WeekdayHeader(6), u"日"_qs);
        calendar.setBeginingOfWeek(TWeekDay::Sun);
        QCOMPARE(calendar.WeekdayHeader(0), u"日"_qs);
        QCOMPARE(calendar.WeekdayHeader(1), u"一"_qs);
    }

    void layoutFollowsTheSize()
    {
        TZKCalendar calendar; // 155 x 141
        // The default size is 155 × 141. That gives a row height of (141 − 8) / 8 = 16 and a
        // column unit of (155 − 8) / 21 = 7.
        QCOMPARE(calendar.RowHeight(), (141 - 8) / 8);
        QCOMPARE(calendar.ColumnUnit(), (155 - 8) / 21);
        calendar.setOptions(TCalendarOption::coShowWeeks | TCalendarOption::coShowTodayBtn);
        // With weeks and the today button on, the row height becomes (141 − 30) / 8 = 13 and the
        // unit becomes (155 − 8) / 25 = 5.
        QCOMPARE(calendar.RowHeight(), (141 - 30) / 8);
        QCOMPARE(calendar.ColumnUnit(), (155 - 8) / 25);
        // A point maps back to its cell.
        for (int cell : {1, 7, 8, 36, 42})
            QCOMPARE(calendar.CellAt(calendar.CellRect(cell).center()), cell);
        // The point (2, 2) lies in the border outside every cell, so CellAt reports −1.
        QCOMPARE(calendar.CellAt(QPoint(2, 2)), -1);
    }

    void monthListSetsTheMonth()
    {
        ShownCalendar shown(D(2017, 1, 31));
        QVERIFY(shown.ready());
        QTimer chooser;
        // The timer runs while the click below is being handled. It polls every 10 ms until the
        // month menu is the visible active pop-up, then stops itself so the keys are sent only
        // once.
        connect(&chooser, &QTimer::timeout, this, [&chooser] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            chooser.stop();
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down); // February
            QTest::keyClick(menu, Qt::Key_Return);
        });
        chooser.start(10);
        QTest::mouseClick(&shown.calendar, Qt::LeftButton, {}, shown.calendar.MonthArea().center());
        // Choosing February from Jan 31 clamps the day to Feb 28, because 2017 is not a leap year.
        // Picking a month is not an accept.
        QCOMPARE(shown.calendar.AsDate(), D(2017, 2, 28));
        QCOMPARE(shown.accepts.count(), 0);
    }

    void yearSpin()
    {
        ShownCalendar shown(D(2016, 2, 29));
        QVERIFY(shown.ready());
        TZKCalendar &calendar = shown.calendar;
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.YearArea().center());
        TZkYearSpin *spin = calendar.YearSpin();
        QVERIFY(spin && spin->isVisible());
        QCOMPARE(spin->value(), 2016);
        QTest::keyClick(spin, Qt::Key_Up);
        // Typed digits are ignored, so only the arrow key changes the value, leaving 2017 rather
        // than a typed year.
        QTest::keyClicks(spin, u"99"_qs); // typing is not taken
        QCOMPARE(spin->value(), 2017);
        QTest::keyClick(spin, Qt::Key_Return);
        QVERIFY(!spin->isVisible());
        // Feb 29 does not exist in 2017, so the day clamps to 28. Return also hands the focus back
        // to the calendar.
        QCOMPARE(calendar.AsDate(), D(2017, 2, 28));
        QCOMPARE(QApplication::focusWidget(), &calendar);

        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.YearArea().center());
        QTest::keyClick(spin, Qt::Key_Up);
        // Escape in the spin throws away the year it was stepped to, leaves the date as it was,
        // and counts as a cancel of the calendar.
        QTest::keyClick(spin, Qt::Key_Escape);
        QCOMPARE(calendar.AsDate(), D(2017, 2, 28));
        QCOMPARE(shown.cancels.count(), 1);
    }

    void datePadTakesTheSpinYearBeforeTheDay()
    {
        QWidget window;
        auto *edit = new QLineEdit(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TZKDatePad pad(edit);
        pad.setCaller(edit);
        pad.Date().SetAsDate(D(2017, 6, 15));
        QSignalSpy accepts(&pad, &TZKCustomCalendar::OnAccept);
        pad.Popup(-3, edit->height());
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        QTest::mouseClick(&pad, Qt::LeftButton, {}, pad.YearArea().center());
        QVERIFY(pad.YearSpin()->isVisible());
        QTest::keyClick(pad.YearSpin(), Qt::Key_Down);
        // The spin is still open when the cell is clicked. The pad commits the spin's year first
        // and only then reads the day from the cell.
        QTest::mouseClick(&pad, Qt::LeftButton, {}, pad.CellRect(10).center());
        // June 2016 begins on a Wednesday. With Monday first, cells 1 and 2 are May 30 and 31,
        // cell 3 is June 1 and cell 10 is June 8.
        QCOMPARE(pad.AsDate(), D(2016, 6, 8)); // cell 10 of June 2016, which begins on a Wednesday
        QCOMPARE(accepts.count(), 1);
        QVERIFY(!pad.isVisible());
    }

    void datePadKeepsToTheScreen()
    {
        TZKDatePad pad;
        const QRect desk = pad.screen()->geometry();
        // Asked to open 10 pixels short of the bottom-right corner, the pad shifts so that its
        // right and bottom edges meet the screen's edges.
        pad.Popup(desk.right() - 10, desk.bottom() - 10);
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        QCOMPARE(pad.geometry().bottom(), desk.bottom());
        QCOMPARE(pad.geometry().right(), desk.right());
        pad.Popup(100, 100);
        // Where it fits, the pad opens one pixel right of and below the point it is given.
        QCOMPARE(pad.pos(), QPoint(101, 101));
    }

    void datePadGrowsWithItsFont()
    {
        TZKDatePad pad;
        const QFontMetrics small(pad.font());
        // The unit and the row height are rounded half to even from the font metrics. For example,
        // a height of 13 gives (13 + 1.625) × 1.2 = 17.55, which rounds to a row of 18.
        const int unit = zk::RoundHalfEven(small.averageCharWidth() * 1.4);
        const int row = zk::RoundHalfEven((small.height() + small.height() / 8.0) * 1.2);
        QCOMPARE(pad.size(), QSize(21 * unit + 12, 8 * row + 12));
        pad.setOptions(TCalendarOption::coShowPopups | TCalendarOption::coShowWeeks | TCalendarOption::coShowTodayBtn);
        // Weeks add four units of width and the today button adds one row; the 12 pixels of border
        // stay the same.
        QCOMPARE(pad.size(), QSize(25 * unit + 12, 9 * row + 12));
        const QSize before = pad.size();
        QFont large = pad.font();
        large.setPointSize(large.pointSize() * 2);
        pad.setFont(large);
        QVERIFY(pad.width() > before.width() && pad.height() > before.height());
    }

    void datePadCancelsWhenClosedFromOutside()
    {
        TZKDatePad pad;
        QSignalSpy cancels(&pad, &TZKCustomCalendar::OnCancel);
        pad.Popup(10, 10);
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        // Closing the pad by any route other than accept counts as a cancel, exactly once.
        pad.close(); // what a click outside a pop-up does
        QVERIFY(!pad.isVisible());
        QCOMPARE(cancels.count(), 1);
    }

    // The picture shows the chosen day framed, the other days without.
    void screenshots()
    {
        ShownCalendar shown(D(2017, 5, 3),
            TCalendarOption::coShowPopups | TCalendarOption::coShowWeeks | TCalendarOption::coShowToday
                | TCalendarOption::coShowTodayBtn | TCalendarOption::coFullDisplay);
        shown.calendar.resize(230, 200);
        QVERIFY(shown.ready());
        // The chosen day sits in a sunken frame, which no other day has.
        const QImage picture = shown.calendar.grab().toImage();
        const QColor shadow = zk::SystemColor(zk::SysColor::BtnShadow);
        const auto framed = [&](int cell) {
            const QRect rect = shown.calendar.CellRect(cell);
            // A cell counts as framed when both the middle of its left edge and the middle of its
            // top edge are drawn in the button shadow colour.
            return picture.pixelColor(rect.left(), rect.center().y()) == shadow
                && picture.pixelColor(rect.center().x(), rect.top()) == shadow;
        };
        const int chosen = shown.calendar.Date().CurrentCell();
        QCOMPARE(shown.calendar.Date().CellDay(chosen), 3);
        QVERIFY(framed(chosen));
        // The next day and the day two weeks later are checked as unframed, to show that the frame
        // belongs only to the chosen cell.
        QVERIFY(!framed(chosen + 1));
        QVERIFY(!framed(chosen + 14));
        SaveScreenshot(shown.calendar, u"calendar"_qs);

        TZKDatePad pad;
        pad.setOptions(TCalendarOption::coShowPopups | TCalendarOption::coShowTodayBtn | TCalendarOption::coShowToday);
        pad.Date().SetAsDate(D(2017, 5, 3));
        pad.Popup(20, 20);
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        SaveScreenshot(pad, u"datepad"_qs);
    }

    // The calendar tells its parent's other controls of the mouse coming and
    // going and of its enabled state.
    void noticesToTheSiblings()
    {
        QWidget form;
        auto *calendar = new TZKCalendar(&form);
        auto *sibling = new NoticeRecorder(&form);
        form.resize(300, 220);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Enter(*calendar);
        Leave(*calendar);
        calendar->setEnabled(false);
        // A disabled calendar tells nothing of the mouse.
        Enter(*calendar);
        Leave(*calendar);
        calendar->setEnabled(true);
        // The expected order is mouse enter, then mouse leave, then enabled-changed with 0 on
        // disabling and with 1 on enabling. The hover while disabled adds nothing between the two
        // enabled-changed notices.
        const QList<QPair<int, qintptr>> expected{
            {cnMouseEnter, 0}, {cnMouseLeave, 0}, {cnEnabledChanged, 0}, {cnEnabledChanged, 1}};
        QCOMPARE(sibling->notices, expected);
        // Every notice names the calendar as its sender, so the sibling can tell whose state
        // changed.
        for (QWidget *sender : std::as_const(sibling->senders))
            QCOMPARE(sender, calendar);
    }
};

QTEST_MAIN(TestCalendar)
#include "test_calendar.moc"
