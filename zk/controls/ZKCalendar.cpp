/*
 * Draws and drives a month calendar: a title row with the month, the year and two arrows, a
 * weekday header, a grid of 42 day cells numbered 1 to 42 row by row, and an optional week-number
 * column and today button. ComputeLayout derives the row height, the column unit, the margin and
 * the week-column width from the client size. Every geometry method calls ensureLayout first, so a
 * size change is picked up before any rectangle is used. The date and grid come from m_date, whose
 * OnChange signal leads to dateChanged. A press records its target in m_pressed, moves track
 * whether the mouse is still over it, and finishPress acts on it at release.
 */
#include "ZKCalendar.h"

#include "Drawing.h"
#include "SystemColors.h"
#include "TextUtils.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

using zk::SysColor;
using zk::SystemColor;

namespace zk {

// The mark is built once, on the first call: a 16×16 white image with a red ellipse. Where it is
// drawn, white is passed as the transparent colour, so only the ellipse shows.
const QImage &TodayPicture()
{
    static const QImage picture = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        painter.drawEllipse(QRect(1, 2, 13, 11));
        return image;
    }();
    return picture;
}

} // namespace zk

namespace {

// One popup serves every calendar. The QPointer lets it be created again if it has been deleted.
TZkMonthPopup &MonthPopup()
{
    static QPointer<TZkMonthPopup> popup;
    if (!popup)
        popup = new TZkMonthPopup;
    return *popup;
}

// Draws an etched line: a shadow line, then a highlight line one pixel below it for a horizontal
// line, or one pixel to the right for any other line.
void EtchedLine(QPainter &painter, QPoint from, QPoint to)
{
    painter.save();
    painter.setPen(SystemColor(SysColor::BtnShadow));
    painter.drawLine(from, to);
    painter.setPen(SystemColor(SysColor::BtnHighlight));
    const QPoint step = from.y() == to.y() ? QPoint(0, 1) : QPoint(1, 0);
    painter.drawLine(from + step, to + step);
    painter.restore();
}

} // namespace

TZKCalendarColors::TZKCalendarColors(TZKCustomCalendar &calendar)
    : m_calendar(calendar)
    , m_titles(SystemColor(SysColor::WindowText))
    , m_weekEnd(QColor(128, 0, 0))
    , m_inactive(SystemColor(SysColor::Light3D))
    , m_inactiveWeekEnd(SystemColor(SysColor::InfoBk))
    , m_select(SystemColor(SysColor::Highlight))
{
}

// Each setter and Assign ends here, so a colour change repaints the calendar that owns these
// colours.
void TZKCalendarColors::changed()
{
    m_calendar.update();
}

void TZKCalendarColors::setTitles(const QColor &color)
{
    m_titles = color;
    changed();
}

void TZKCalendarColors::setWeekEnd(const QColor &color)
{
    m_weekEnd = color;
    changed();
}

void TZKCalendarColors::setInactive(const QColor &color)
{
    m_inactive = color;
    changed();
}

void TZKCalendarColors::setInactiveWeekEnd(const QColor &color)
{
    m_inactiveWeekEnd = color;
    changed();
}

void TZKCalendarColors::setSelect(const QColor &color)
{
    m_select = color;
    changed();
}

// Copies all five colours and then repaints only once.
void TZKCalendarColors::Assign(const TZKCalendarColors &other)
{
    m_titles = other.m_titles;
    m_weekEnd = other.m_weekEnd;
    m_inactive = other.m_inactive;
    m_inactiveWeekEnd = other.m_inactiveWeekEnd;
    m_select = other.m_select;
    changed();
}

TZkMonthPopup::TZkMonthPopup(QWidget *parent)
    : QMenu(parent)
{
    const QLocale locale;
    // There is one action per month, 1 to 12, with the locale's long name; the action data holds
    // the month number that PopupFor reads back.
    for (int month = 1; month <= 12; ++month)
        addAction(locale.monthName(month, QLocale::LongFormat))->setData(month);
}

bool TZkMonthPopup::PopupFor(TZKCalendarDate &date, const QPoint &bottomRight)
{
    // exec blocks while the menu is open, and the QPointer shows whether the date object was
    // destroyed in the meantime.
    QPointer<TZKCalendarDate> target(&date);
    // Places the menu so that its right edge lines up with bottomRight.
    QAction *chosen = exec(QPoint(bottomRight.x() - sizeHint().width(), bottomRight.y()));
    // Returns false when the menu is dismissed or the date is gone. A SetMonth error is shown to
    // the user and still counts as a choice, so true is returned.
    if (!chosen || !target)
        return false;
    try {
        target->SetMonth(chosen->data().toInt());
    } catch (const zk::DateEncodeError &error) {
        prompt::error(QString::fromLatin1(error.what()));
    }
    return true;
}

TZkYearSpin::TZkYearSpin(TZKCustomCalendar &calendar)
    : QSpinBox(&calendar)
    , m_calendar(calendar)
{
    // Years from 0 to 3000. The box stays hidden until the calendar opens it.
    setRange(0, 3000);
    setGroupSeparatorShown(false);
    setFrame(false);
    hide();
}

void TZkYearSpin::keyPressEvent(QKeyEvent *event)
{
    // Enter takes the year and Escape gives it up. Stepping and cursor keys reach the spin box,
    // and every other key is swallowed.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_calendar.CloseYearSpin(true);
        return;
    case Qt::Key_Escape:
        m_calendar.CloseYearSpin(false);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Insert:
        QSpinBox::keyPressEvent(event);
        return;
    default:
        event->accept(); // the year is chosen by stepping only
        return;
    }
}

void TZkYearSpin::focusOutEvent(QFocusEvent *event)
{
    QSpinBox::focusOutEvent(event);
    // Hiding the box inside CloseYearSpin also moves the focus away. The isVisible test stops that
    // from calling CloseYearSpin again, and a popup taking the focus does not close it.
    if (!isVisible() || event->reason() == Qt::PopupFocusReason)
        return;
    // A click on the calendar takes the year; the focus going anywhere else gives up.
    m_calendar.CloseYearSpin(QApplication::focusWidget() == &m_calendar);
}

TZKCustomCalendar::TZKCustomCalendar(QWidget *parent)
    : TZkTransControl(parent)
    , m_colors(*this)
{
    // Strong focus lets the keyboard navigate the grid. Mouse tracking lets hot areas and the
    // hover frame follow the mouse with no button held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    connect(&m_date, &TzkDate::OnChange, this, &TZKCustomCalendar::dateChanged);
    makeTitle();
}

TZKCustomCalendar::~TZKCustomCalendar() = default;

void TZKCustomCalendar::setBeginingOfWeek(TWeekDay day)
{
    m_date.SetFirstDayOfWeek(day);
    update();
}

void TZKCustomCalendar::setBevel(TCalendarBevelStyle bevel)
{
    m_bevel = bevel;
    update();
}

void TZKCustomCalendar::setSelectStyle(TSelectStyle style)
{
    m_selectStyle = style;
    update();
}

void TZKCustomCalendar::setOptions(TCalendarOptions options)
{
    m_options = options;
    // coShowWeeks and coShowTodayBtn change the layout. Turning coMonthSwitch off lets the date
    // move freely.
    applyLayout();
    m_date.SetFreeNavigation(!options.testFlag(TCalendarOption::coMonthSwitch));
    update();
}

void TZKCustomCalendar::setWeekEnds(TWeekEnds days)
{
    m_weekEnds = days;
    update();
}

int TZKCustomCalendar::clientWidth() const
{
    // A single border takes one pixel on each side.
    return width() - (SingleBorder() ? 2 : 0);
}

int TZKCustomCalendar::clientHeight() const
{
    return height() - (SingleBorder() ? 2 : 0);
}

int TZKCustomCalendar::rightEnd() const
{
    // The right end of the content, which keeps a 4-pixel inset like the left side.
    return clientWidth() - 4;
}

void TZKCustomCalendar::ComputeLayout(int &width, int &height)
{
    // Example: at 155×141 with a single border and a today button, the client is 153×139 and the
    // border offset is 2. The row height is (139−4−30)/8 = 13, the unit without weeks is
    // (153−8)/21 = 6, and the margin is (153−126−1−8)/2 = 9.
    const int single = SingleBorder() ? 1 : 0;
    const int w = width - 2 * single;
    const int h = height - 2 * single;
    m_borderOffset = single ? 2 : 0;
    const bool weeks = m_options.testFlag(TCalendarOption::coShowWeeks);
    m_rowHeight = std::max(1,
        (m_options.testFlag(TCalendarOption::coShowTodayBtn) ? h - 2 * m_borderOffset - 30 : h - 2 * m_borderOffset - 8)
            / 8);
    // Seven day columns of 3 units give 21 units. With week numbers, 4 more units are used for the
    // week column.
    m_unit = std::max(1, (w - 8) / (weeks ? 25 : 21));
    m_margin = (w - (weeks ? 25 : 21) * m_unit - single - 8) / 2;
    m_weekWidth = weeks ? 4 * m_unit : 0;
}

void TZKCustomCalendar::applyLayout()
{
    int w = width();
    int h = height();
    ComputeLayout(w, h);
    if (w != width() || h != height())
        resize(w, h);
    // m_laidOut records the size this layout belongs to, and ensureLayout compares against it.
    m_laidOut = size();
    // The title's long or short form depends on the width, so the title is rebuilt after each
    // relayout.
    makeTitle();
    update();
}

void TZKCustomCalendar::ensureLayout() const
{
    if (size() != m_laidOut)
        const_cast<TZKCustomCalendar *>(this)->applyLayout();
}

void TZKCustomCalendar::makeTitle()
{
    const QLocale locale;
    // Before the grid has a year and month, January 1900 stands in so that a title can still be
    // measured.
    const QDate month(
        m_date.GridYear() > 0 ? m_date.GridYear() : 1900, m_date.GridMonth() > 0 ? m_date.GridMonth() : 1, 1);
    QFont bold = m_canvasFont;
    bold.setBold(true);
    const QString year = QString::number(month.year());
    // The long form is padded with spaces. If it does not fit between the arrows (client width
    // less two row heights and 8 pixels), the short month name is used without padding. Both forms
    // keep the comma that MonthArea and YearArea split on.
    m_title = u" "_qs + locale.monthName(month.month(), QLocale::LongFormat) + u", "_qs + year + u" "_qs;
    if (QFontMetrics(bold).horizontalAdvance(m_title) >= clientWidth() - 2 * m_rowHeight - 8)
        m_title = locale.monthName(month.month(), QLocale::ShortFormat) + u", "_qs + year;
}

QString TZKCustomCalendar::WeekdayHeader(int column) const
{
    // Columns are counted from the first day of the week and wrap by 7. For example, with a
    // first-day value of 5, column 3 gives 9, which wraps to 2.
    int day = int(m_date.FirstDayOfWeek()) + column + 1;
    if (day > 6)
        day -= 7;
    return zk::WeekdayTitle(day);
}

QRect TZKCustomCalendar::PrevArrowRect() const
{
    ensureLayout();
    // A square of one row height, 4 pixels in from the left and 2 pixels down.
    return QRect(QPoint(4, 2), QPoint(m_rowHeight + 4 - 1, m_rowHeight + 3 - 1));
}

QRect TZKCustomCalendar::NextArrowRect() const
{
    ensureLayout();
    return QRect(QPoint(rightEnd() - m_rowHeight, 2), QPoint(rightEnd() - 1, m_rowHeight + 3 - 1));
}

QRect TZKCustomCalendar::TitleRect() const
{
    ensureLayout();
    // The title lies between the arrow areas, with the same inset from both sides.
    return QRect(QPoint(m_unit + 14, 2), QPoint(clientWidth() - m_unit - 14 - 1, m_rowHeight + 2 - 1));
}

QRect TZKCustomCalendar::MonthArea() const
{
    ensureLayout();
    QFont bold = m_canvasFont;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QRect title = TitleRect();
    // The title is drawn centred, so its text starts at the centre less half its width. The month
    // part runs from there up to the comma.
    const int left = title.center().x() - metrics.horizontalAdvance(m_title) / 2;
    const int comma = m_title.indexOf(u',');
    return QRect(left, title.top(), metrics.horizontalAdvance(m_title.left(comma)), title.height());
}

QRect TZKCustomCalendar::YearArea() const
{
    ensureLayout();
    QFont bold = m_canvasFont;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QRect title = TitleRect();
    const int left = title.center().x() - metrics.horizontalAdvance(m_title) / 2;
    const int comma = m_title.indexOf(u',');
    // The year part runs from just after the comma to the end of the title text, so it includes
    // the padding spaces.
    const int start = left + metrics.horizontalAdvance(m_title.left(comma + 1));
    return QRect(start, title.top(), left + metrics.horizontalAdvance(m_title) - start, title.height());
}

QRect TZKCustomCalendar::TodayButtonRect() const
{
    ensureLayout();
    const int h = clientHeight();
    // A strip 20 pixels tall that ends 2 pixels above the bottom border offset.
    return QRect(QPoint(4, h - m_borderOffset - 22), QPoint(rightEnd() - 1, h - m_borderOffset - 2 - 1));
}

QRect TZKCustomCalendar::CellRect(int cell) const
{
    ensureLayout();
    // Cells start below the title row and the weekday row. A cell's column is (cell−1)%7 and its
    // row is (cell−1)/7, so cell 9 is in column 1 of row 1.
    const int top = m_borderOffset + 2 * m_rowHeight + 6;
    return QRect(m_weekWidth + m_margin + 4 + (cell - 1) % 7 * 3 * m_unit, top + (cell - 1) / 7 * m_rowHeight,
        3 * m_unit, m_rowHeight);
}

int TZKCustomCalendar::CellAt(const QPoint &point) const
{
    ensureLayout();
    const int left = m_weekWidth + m_margin + 4;
    const int top = m_borderOffset + 2 * m_rowHeight + 6;
    if (point.x() < left || point.x() >= left + 21 * m_unit || point.y() < top || point.y() >= top + 6 * m_rowHeight)
        return -1;
    // Returns the inverse of CellRect; points outside the grid give −1. Example: with row height
    // 13, offset 0, unit 7 and left 4, the point (30, 50) gives column 26/21 = 1 and row term
    // (50−6)/13 = 3, so 21−13 = 8 and the cell is 1+8 = 9.
    return (point.x() - left) / (3 * m_unit) + (point.y() - m_borderOffset - 6) / m_rowHeight * 7 - 13;
}

bool TZKCustomCalendar::cellShown(int cell) const
{
    // Cells of the previous or next month are shown only with coFullDisplay.
    return cell >= 1 && cell <= 42
        && (m_date.CellMonthOffset(cell) == 0 || m_options.testFlag(TCalendarOption::coFullDisplay));
}

QColor TZKCustomCalendar::cellColor(int cell) const
{
    if (!isEnabled())
        return SystemColor(SysColor::GrayText);
    const TWeekDay day = m_date.CellWeekday(cell);
    const bool weekEnd = (day == TWeekDay::Sat && m_weekEnds.testFlag(TWeekEnd::Sat))
        || (day == TWeekDay::Sun && m_weekEnds.testFlag(TWeekEnd::Sun));
    // Days outside the current month use the inactive colours, and weekend days among them use the
    // inactive weekend colour.
    if (m_date.CellMonthOffset(cell) != 0)
        return weekEnd ? m_colors.InactiveWeekEnd() : m_colors.Inactive();
    return weekEnd ? m_colors.WeekEnd() : palette().color(QPalette::WindowText);
}

void TZKCustomCalendar::dateChanged()
{
    // The title is rebuilt only when the grid was rebuilt. Any tracked drag cell is dropped,
    // because the grid may have moved.
    if (m_date.GridRebuilt())
        makeTitle();
    m_trackCell = -1;
    update();
    Q_EMIT OnValueChange();
}

void TZKCustomCalendar::DoCancel()
{
    Q_EMIT OnCancel();
}

void TZKCustomCalendar::DoAccept()
{
    Q_EMIT OnAccept();
}

void TZKCustomCalendar::setToday()
{
    // Without coFullDisplay the grid is forced to rebuild before moving to today.
    if (!m_options.testFlag(TCalendarOption::coFullDisplay))
        m_date.ForceRebuild();
    m_date.SetAsDate(zk::Today());
}

void TZKCustomCalendar::OpenMonthList()
{
    m_sunkenTitleArea = MonthName;
    // Uses repaint rather than update so that the sunken month frame is visible before the
    // blocking popup runs.
    repaint();
    const QRect area = MonthArea();
    // The painting is shifted by the single border, so the popup corner is shifted the same way.
    const QPoint corner = mapToGlobal(area.bottomRight() + QPoint(SingleBorder() ? 1 : 0, SingleBorder() ? 1 : 0));
    MonthPopup().PopupFor(m_date, corner);
    m_sunkenTitleArea = NoArea;
    m_hot = NoArea;
    update();
}

void TZKCustomCalendar::OpenYearSpin()
{
    // The spin box is created on first use and reused afterwards.
    if (!m_yearSpin)
        m_yearSpin = new TZkYearSpin(*this);
    m_hot = NoArea;
    // The box takes the calendar's background and title colours so that it blends into the title
    // row.
    QPalette colours = m_yearSpin->palette();
    colours.setColor(QPalette::Base, Color());
    colours.setColor(QPalette::Text, m_colors.Titles());
    m_yearSpin->setPalette(colours);
    m_yearSpin->setFont(m_canvasFont);
    const QFontMetrics metrics(m_canvasFont);
    QRect area = YearArea();
    area.setHeight(std::max(area.height(), metrics.height()));
    const int offset = SingleBorder() ? 1 : 0;
    // The box is wide enough for about five average characters, plus a square as tall as the box
    // for its arrows.
    const int editWidth = 5 * metrics.averageCharWidth() + 6;
    m_yearSpin->setGeometry(area.x() + 2 + offset, area.y() + offset, editWidth + 3 + area.height(), area.height());
    m_yearSpin->setValue(m_date.Year());
    m_yearSpin->show();
    m_yearSpin->setFocus(Qt::OtherFocusReason);
    update();
}

void TZKCustomCalendar::CloseYearSpin(bool takeYear)
{
    // m_closingSpin blocks re-entry, because hiding the box below can bring focusOutEvent back
    // here.
    if (m_closingSpin || !m_yearSpin || !m_yearSpin->isVisible())
        return;
    m_closingSpin = true;
    const int year = m_yearSpin->value();
    m_yearSpin->hide();
    if (takeYear) {
        try {
            m_date.SetYear(year);
        } catch (const zk::DateEncodeError &error) {
            prompt::error(QString::fromLatin1(error.what()));
        }
        // After the year is taken, the focus returns to the calendar. Closing without the year
        // emits OnCancel.
        setFocus(Qt::OtherFocusReason);
    } else {
        DoCancel();
    }
    m_closingSpin = false;
}

TZKCustomCalendar::Area TZKCustomCalendar::hotAreaAt(const QPoint &point) const
{
    const bool popups = m_options.testFlag(TCalendarOption::coShowPopups);
    // The arrows are always hot. The other areas are hot only with coShowPopups, and the today
    // button only when it is shown.
    if (PrevArrowRect().contains(point))
        return PrevArrow;
    if (NextArrowRect().contains(point))
        return NextArrow;
    if (!popups)
        return NoArea;
    if (m_options.testFlag(TCalendarOption::coShowTodayBtn) && TodayButtonRect().contains(point))
        return TodayButton;
    if (MonthArea().contains(point))
        return MonthName;
    if (YearArea().contains(point))
        return YearName;
    return NoArea;
}

void TZKCustomCalendar::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_PageUp:
        // With Ctrl, PageUp and PageDown step a year instead of a month.
        ctrl ? m_date.PrevYear() : m_date.PrevMonth();
        break;
    case Qt::Key_PageDown:
        ctrl ? m_date.NextYear() : m_date.NextMonth();
        break;
    case Qt::Key_Home:
        m_date.SetAsDate(zk::Today());
        break;
    case Qt::Key_Left:
        m_date.PrevDay();
        break;
    case Qt::Key_Right:
        m_date.NextDay();
        break;
    case Qt::Key_Up:
        m_date.PrevWeek();
        break;
    case Qt::Key_Down:
        m_date.NextWeek();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DoAccept();
        break;
    case Qt::Key_Escape:
        DoCancel();
        break;
    default:
        // Keys not handled here go to the base class, which decides whether to accept them.
        TZkTransControl::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TZKCustomCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        TZkTransControl::mousePressEvent(event);
        return;
    }
    // An open year box closes first, taking its year.
    if (m_yearSpin && m_yearSpin->isVisible())
        CloseYearSpin(true);
    // Painting is translated past the single border, so mouse points are moved into the same
    // client coordinates before any hit test.
    const QPoint point = event->position().toPoint() - QPoint(SingleBorder() ? 1 : 0, SingleBorder() ? 1 : 0);
    m_pressed = NoArea;
    if (CellAt(point) != -1) {
        m_pressed = Grid;
        // Remembers the current day, so a release off the grid can fall back to it.
        m_pressCell = m_date.CurrentCell();
        m_trackCell = m_pressCell;
    } else if (PrevArrowRect().contains(point)) {
        m_pressed = PrevArrow;
    } else if (NextArrowRect().contains(point)) {
        m_pressed = NextArrow;
    } else if (m_options.testFlag(TCalendarOption::coShowTodayBtn) && TodayButtonRect().contains(point)) {
        m_pressed = TodayButton;
    } else if (m_options.testFlag(TCalendarOption::coShowPopups) && MonthArea().contains(point)) {
        // The month list and the year box open at once. They return without tracking a press, so
        // no release action follows.
        OpenMonthList();
        return;
    } else if (m_options.testFlag(TCalendarOption::coShowPopups) && YearArea().contains(point)) {
        OpenYearSpin();
        return;
    }
    m_pressedUnderMouse = m_pressed != NoArea;
    // Runs the move logic once, so the pressed state and its look are right before the mouse
    // moves.
    mouseMoveEvent(event);
}

void TZKCustomCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint() - QPoint(SingleBorder() ? 1 : 0, SingleBorder() ? 1 : 0);
    if (m_pressed == Grid) {
        const int cell = CellAt(point);
        // The tracked cell keeps the last day under the mouse while the mouse is off the grid.
        // Only m_pressedUnderMouse shows that it has left.
        if (cell != -1)
            m_trackCell = cell;
        m_pressedUnderMouse = cell != -1;
    } else if (m_pressed == PrevArrow) {
        m_pressedUnderMouse = PrevArrowRect().contains(point);
    } else if (m_pressed == NextArrow) {
        m_pressedUnderMouse = NextArrowRect().contains(point);
    } else if (m_pressed == TodayButton) {
        m_pressedUnderMouse = TodayButtonRect().contains(point);
    } else if (!m_yearSpin || !m_yearSpin->isVisible()) {
        // With no press and no year box open, the hover highlight and the raised hot area follow
        // the mouse.
        m_highlight = CellAt(point);
        m_hot = hotAreaAt(point);
    }
    update();
}

void TZKCustomCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        TZkTransControl::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint() - QPoint(SingleBorder() ? 1 : 0, SingleBorder() ? 1 : 0);
    finishPress(point, event->modifiers());
    m_pressed = NoArea;
    m_pressedUnderMouse = false;
    m_trackCell = -1;
    if (!m_yearSpin || !m_yearSpin->isVisible())
        m_hot = rect().contains(event->position().toPoint()) ? hotAreaAt(point) : NoArea;
    update();
}

void TZKCustomCalendar::finishPress(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // The press is cleared before acting, so the date changes made below repaint without a pressed
    // look.
    const Area pressed = m_pressed;
    m_pressed = NoArea;
    switch (pressed) {
    case PrevArrow:
        // The arrows and the today button act only if the mouse is released over the same target
        // that was pressed.
        if (PrevArrowRect().contains(point))
            ctrl ? m_date.PrevYear() : m_date.PrevMonth();
        return;
    case NextArrow:
        if (NextArrowRect().contains(point))
            ctrl ? m_date.NextYear() : m_date.NextMonth();
        return;
    case TodayButton:
        if (TodayButtonRect().contains(point)) {
            setToday();
            DoAccept();
        }
        return;
    case Grid:
        break;
    default:
        return;
    }
    const int cell = CellAt(point);
    if (cell == -1) {
        // Released off the grid: the day current before the press is chosen,
        // or with coCancelIfOut nothing is.
        if (m_options.testFlag(TCalendarOption::coCancelIfOut))
            return;
        m_date.MoveToCell(m_pressCell);
        DoAccept();
        return;
    }
    // A day of the shown month, or any day with coFullDisplay, is chosen and accepted. A day of a
    // neighbouring month with coMonthSwitch only switches to that month and accepts nothing;
    // without coMonthSwitch nothing happens.
    if (m_options.testFlag(TCalendarOption::coFullDisplay) || m_date.CellMonthOffset(cell) == 0) {
        m_date.MoveToCell(cell);
        DoAccept();
        return;
    }
    if (m_options.testFlag(TCalendarOption::coMonthSwitch))
        m_date.CellMonthOffset(cell) < 0 ? m_date.PrevMonth() : m_date.NextMonth();
}

void TZKCustomCalendar::enterEvent(QEnterEvent *event)
{
    TZkTransControl::enterEvent(event);
    DoMouseEnter();
    // The parent is told of enter and leave only while the calendar is enabled.
    if (isEnabled())
        zk::BroadcastToParent(this, cnMouseEnter, 0);
}

void TZKCustomCalendar::leaveEvent(QEvent *event)
{
    TZkTransControl::leaveEvent(event);
    // While a press is in progress the hot area is kept, so the pressed target still draws.
    if (m_pressed == NoArea)
        m_hot = NoArea;
    m_highlight = -1;
    update();
    DoMouseLeave();
    if (isEnabled())
        zk::BroadcastToParent(this, cnMouseLeave, 0);
}

void TZKCustomCalendar::changeEvent(QEvent *event)
{
    TZkTransControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
        zk::BroadcastToParent(this, cnEnabledChanged, isEnabled() ? 1 : 0);
    } else if (event->type() == QEvent::FontChange) {
        // Drawn in Times New Roman 9 whatever the font; the font's colour is kept.
        m_canvasFont = font();
        m_canvasFont.setFamily(QStringLiteral("Times New Roman"));
        m_canvasFont.setPointSize(9);
        // Relayout also rebuilds the title, which is measured in the new font.
        applyLayout();
        if (m_yearSpin)
            m_yearSpin->setFont(m_canvasFont);
    }
}

void TZKCustomCalendar::resizeEvent(QResizeEvent *event)
{
    TZkTransControl::resizeEvent(event);
    applyLayout();
}

void TZKCustomCalendar::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    // With a single border, the frame is drawn and the painter is then translated, so all geometry
    // below is relative to the client area.
    if (SingleBorder()) {
        painter.setPen(SystemColor(SysColor::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.translate(1, 1);
    }
    // Layers are painted in order: background, edge, weekdays, title, today button, days, weeks,
    // then the selection over the day numbers and the today mark on top.
    FillBackground(painter, QRect(0, 0, clientWidth(), clientHeight()));
    painter.setFont(m_canvasFont);
    paintEdge(painter);
    paintWeekdays(painter);
    paintTitle(painter);
    if (m_options.testFlag(TCalendarOption::coShowTodayBtn))
        paintTodayButton(painter);
    paintDays(painter);
    if (m_options.testFlag(TCalendarOption::coShowWeeks))
        paintWeeks(painter);
    paintSelection(painter);
    if (m_options.testFlag(TCalendarOption::coShowToday))
        paintTodayMark(painter);
}

void TZKCustomCalendar::paintEdge(QPainter &painter)
{
    const QRect client(0, 0, clientWidth(), clientHeight());
    // bsNone clears a 2-pixel frame. Otherwise two nested 3D edges are drawn, raised or sunken.
    if (m_bevel == TCalendarBevelStyle::bsNone) {
        ClearFrame(painter, client, 2);
        return;
    }
    const bool raised = m_bevel == TCalendarBevelStyle::bsRaised;
    zk::Draw3DEdge(painter, client, raised);
    zk::Draw3DEdge(painter, client.adjusted(1, 1, -1, -1), raised);
}

void TZKCustomCalendar::paintWeekdays(QPainter &painter)
{
    QFont bold = m_canvasFont;
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.setPen(m_colors.Titles());
    // The weekday row sits below the title row, with its text on the bottom edge above the etched
    // line.
    const int top = m_borderOffset + m_rowHeight + 2;
    for (int i = 0; i < 7; ++i) {
        const QRect column(m_weekWidth + m_margin + 4 + i * 3 * m_unit, top, 3 * m_unit, m_rowHeight);
        painter.drawText(column, Qt::AlignHCenter | Qt::AlignBottom, WeekdayHeader(i));
    }
    painter.restore();
    EtchedLine(painter, QPoint(4, top + m_rowHeight), QPoint(rightEnd(), top + m_rowHeight));
}

void TZKCustomCalendar::paintArrow(QPainter &painter, const QRect &rect, bool left, bool pressed)
{
    QRect box = rect;
    // Wide areas are narrowed to a 10-pixel box around their centre. Example: a 13×13 rectangle
    // gives a 10×13 box and a half-size of 5, so the triangle is 4 pixels wide and 10 pixels tall.
    // A pressed arrow moves one pixel right and down.
    if (box.width() > 10)
        box = QRect(box.center().x() - 4, box.top(), 10, box.height());
    const int half = std::min(box.width(), box.height()) / 2;
    const QPoint centre = box.center() + (pressed ? QPoint(1, 1) : QPoint());
    QPolygon triangle;
    if (left)
        triangle << QPoint(centre.x() - half / 2, centre.y()) << QPoint(centre.x() + half / 2, centre.y() - half)
                 << QPoint(centre.x() + half / 2, centre.y() + half);
    else
        triangle << QPoint(centre.x() + half / 2, centre.y()) << QPoint(centre.x() - half / 2, centre.y() - half)
                 << QPoint(centre.x() - half / 2, centre.y() + half);
    painter.save();
    painter.setBrush(SystemColor(isEnabled() ? SysColor::WindowText : SysColor::GrayText));
    painter.setPen(m_colors.Titles());
    painter.drawPolygon(triangle);
    painter.setPen(SystemColor(SysColor::BtnHighlight));
    // Points 1 and 2 form the vertical back edge of the triangle, which gets a highlight line.
    painter.drawLine(triangle.at(1), triangle.at(2));
    painter.restore();
}

void TZKCustomCalendar::paintTitle(QPainter &painter)
{
    QFont bold = m_canvasFont;
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.setPen(m_colors.Titles());
    painter.drawText(TitleRect(), Qt::AlignCenter | Qt::TextSingleLine, m_title);
    painter.restore();
    const bool prevDown = m_pressed == PrevArrow && m_pressedUnderMouse;
    const bool nextDown = m_pressed == NextArrow && m_pressedUnderMouse;
    paintArrow(painter, PrevArrowRect(), true, prevDown);
    paintArrow(painter, NextArrowRect(), false, nextDown);
    // Pressed targets are sunken while the mouse is over them; the hot area is raised.
    for (Area area : {PrevArrow, NextArrow, TodayButton}) {
        if (m_pressed != area)
            continue;
        const QRect rect = area == PrevArrow ? PrevArrowRect()
            : area == NextArrow              ? NextArrowRect()
                                             : TodayButtonRect();
        ButtonFrame(painter, rect, m_pressedUnderMouse);
    }
    if (m_sunkenTitleArea == MonthName)
        ButtonFrame(painter, MonthArea(), true);
    // The raised hot frame shows only when nothing is pressed.
    if (m_pressed == NoArea && m_hot != NoArea) {
        const QRect rect = m_hot == PrevArrow ? PrevArrowRect()
            : m_hot == NextArrow              ? NextArrowRect()
            : m_hot == TodayButton            ? TodayButtonRect()
            : m_hot == MonthName              ? MonthArea()
                                              : YearArea();
        ButtonFrame(painter, rect, false);
    }
}

void TZKCustomCalendar::paintTodayButton(QPainter &painter)
{
    const int h = clientHeight();
    EtchedLine(painter, QPoint(4, h - m_borderOffset - 24), QPoint(rightEnd(), h - m_borderOffset - 24));
    const QRect button = TodayButtonRect();
    int x = button.x() + 2;
    if (m_options.testFlag(TCalendarOption::coShowToday)) {
        const QImage &picture = zk::TodayPicture();
        const int height = std::max(1, button.height() - 4);
        // The mark is scaled to the button height less 4 and keeps its aspect. For example, a
        // 20-pixel button gives a 16×16 mark, and the date text then starts 26 pixels further
        // right.
        const int width = picture.width() * height / picture.height();
        zk::StretchDrawTransparent(
            painter, picture, zk::TransparentColor::of(Qt::white), QRect(), QRect(x, button.y() + 2, width, height));
        x += width + 10;
    }
    painter.save();
    painter.setPen(m_colors.Titles());
    painter.drawText(QRect(x, button.y(), button.right() - x, button.height()), Qt::AlignVCenter | Qt::AlignLeft,
        u" "_qs + zk::Today().toString(QString::fromUtf16(zk::kShortDateFormat)));
    painter.restore();
}

void TZKCustomCalendar::paintDays(QPainter &painter)
{
    painter.save();
    for (int cell = 1; cell <= 42; ++cell) {
        if (!cellShown(cell))
            continue;
        painter.setPen(cellColor(cell));
        painter.drawText(CellRect(cell), Qt::AlignCenter, QString::number(m_date.CellDay(cell)));
    }
    painter.restore();
}

void TZKCustomCalendar::paintWeeks(QPainter &painter)
{
    const bool fullDisplay = m_options.testFlag(TCalendarOption::coFullDisplay);
    painter.save();
    for (int row = 1; row <= 6; ++row) {
        QColor colour = isEnabled() ? palette().color(QPalette::WindowText) : SystemColor(SysColor::GrayText);
        // Row 6 belongs wholly to the next month when cell 36 does. It is skipped unless
        // coFullDisplay is set, and then it is drawn in the inactive colour.
        if (row == 6 && m_date.CellMonthOffset(36) > 0) {
            if (!fullDisplay)
                continue;
            if (isEnabled())
                colour = m_colors.Inactive();
        }
        const QRect cell = CellRect(1 + (row - 1) * 7);
        painter.setPen(colour);
        painter.drawText(QRect(m_margin + 4, cell.y(), 3 * m_unit, m_rowHeight), Qt::AlignCenter,
            QString::number(m_date.WeekNumber(row)));
    }
    painter.restore();
    // The vertical etched line separates the 3-unit week-number column from the day grid.
    const int x = m_margin + 3 * m_unit + 4;
    const int top = CellRect(1).top();
    EtchedLine(painter, QPoint(x, top), QPoint(x, top + 6 * m_rowHeight));
}

void TZKCustomCalendar::paintSelection(QPainter &painter)
{
    // During a drag on the grid, the tracked cell is drawn as selected, not the current day.
    const int selected = m_pressed == Grid && m_trackCell > 0 ? m_trackCell : m_date.CurrentCell();
    // The hover frame is drawn only with hsFrame, while nothing is pressed, on a shown cell other
    // than the selected one.
    if (m_hilightStyle == THilightStyle::hsFrame && m_pressed == NoArea && m_highlight != selected
        && cellShown(m_highlight))
        ButtonFrame(painter, CellRect(m_highlight), false);
    if (!cellShown(selected) || m_selectStyle == TSelectStyle::ssNone)
        return;
    const QRect rect = CellRect(selected);
    QFont bold = m_canvasFont;
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    // ssFrame clears the cell and redraws its number in bold inside a sunken frame. The other
    // style fills an ellipse in the select colour and writes the number in white.
    if (m_selectStyle == TSelectStyle::ssFrame) {
        FillBackground(painter, rect);
        painter.setPen(cellColor(selected));
        painter.drawText(rect, Qt::AlignCenter, QString::number(m_date.CellDay(selected)));
        ButtonFrame(painter, rect, true);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_colors.Select());
        painter.setPen(m_colors.Select());
        painter.drawEllipse(rect.adjusted(0, 1, -1, -2));
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, QString::number(m_date.CellDay(selected)));
    }
    painter.restore();
}

void TZKCustomCalendar::paintTodayMark(QPainter &painter)
{
    const int cell = m_date.TodayCell();
    if (!cellShown(cell))
        return;
    const QRect rect = CellRect(cell);
    const QImage &picture = zk::TodayPicture();
    // The mark is stretched to the cell height, centred across the cell and drawn over the number,
    // with white left transparent.
    const int width = picture.width() * rect.height() / picture.height();
    zk::StretchDrawTransparent(painter, picture, zk::TransparentColor::of(Qt::white), QRect(),
        QRect(rect.center().x() - width / 2, rect.top(), width, rect.height()));
}

TZKCalendar::TZKCalendar(QWidget *parent)
    : TZKCustomCalendar(parent)
{
    resize(155, 141);
}

void TZKCalendar::setBorderStyle(TCalendarBorderStyle style)
{
    m_borderStyle = style;
    // The border style decides whether there is a single border, which changes the client size and
    // so the layout.
    applyLayout();
}

void TZKCalendar::mousePressEvent(QMouseEvent *event)
{
    // Taking focus first lets an open year box lose focus to the calendar itself, so its
    // focusOutEvent takes the year before the base handler runs.
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    TZKCustomCalendar::mousePressEvent(event);
}
