/*
 * Turns the calendar into a frameless pop-up date pad. ComputeLayout sizes the cells from the
 * font, and Popup places the pad next to its caller, on the screen, and gives it the focus.
 * Accepting, cancelling and closing all go through finish, which runs the calendar's accept or
 * cancel step, hides the pad and hands the focus back to the caller.
 */
#include "ZKDatePad.h"

#include "Drawing.h"

#include <QCloseEvent>
#include <QScreen>

TZKDatePad::TZKDatePad(QWidget *parent)
    : TZKCustomCalendar(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    applyLayout();
}

void TZKDatePad::ComputeLayout(int &width, int &height)
{
    const QFontMetrics metrics(font());
    const bool weeks = Options().testFlag(TCalendarOption::coShowWeeks);
    // Example: an average character width of 6 gives a unit of round(8.4) = 8, so a pad without
    // weeks is 21*8+12 = 180 pixels wide.
    m_unit = std::max(1, zk::RoundHalfEven(metrics.averageCharWidth() * 1.4));
    m_rowHeight = std::max(1, zk::RoundHalfEven((metrics.height() + metrics.height() / 8.0) * 1.2));
    // Nine rows with the today button, eight without, plus 12 pixels.
    height = m_rowHeight * (Options().testFlag(TCalendarOption::coShowTodayBtn) ? 9 : 8) + 12;
    width = (weeks ? 25 : 21) * m_unit + 12;
    m_margin = 0;
    m_borderOffset = 0;
    m_weekWidth = weeks ? 4 * m_unit : 0;
}

void TZKDatePad::Popup(int x, int y)
{
    QWidget *origin = m_caller ? m_caller.data() : parentWidget();
    const QPoint at = origin ? origin->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    QRect bounds(at.x() + 1, at.y() + 1, width(), height());
    const QRect desk = (origin ? origin->screen() : screen())->geometry();
    // The pad moves up or left until its far edge sits on the screen's edge; bottom() and right()
    // are inclusive, hence the +1.
    if (bounds.bottom() > desk.bottom())
        bounds.moveTop(desk.bottom() + 1 - bounds.height());
    if (bounds.right() > desk.right())
        bounds.moveLeft(desk.right() + 1 - bounds.width());
    move(bounds.topLeft());
    show();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void TZKDatePad::finish(bool accepted)
{
    // A second accept or cancel after the pad has hidden does nothing.
    if (!isVisible())
        return;
    accepted ? TZKCustomCalendar::DoAccept() : TZKCustomCalendar::DoCancel();
    hide();
    if (m_caller)
        m_caller->setFocus(Qt::OtherFocusReason);
}

void TZKDatePad::DoAccept()
{
    finish(true);
}

void TZKDatePad::DoCancel()
{
    finish(false);
}

void TZKDatePad::closeEvent(QCloseEvent *event)
{
    // Closed by a click outside the pad: the choice is abandoned.
    event->ignore();
    // The close is ignored, so the widget is hidden here instead of closed and stays ready for the
    // next opening.
    DoCancel();
}
