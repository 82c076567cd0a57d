/*
 * Implements the calculator pop-up: a fixed 84×104 grid of 19 keys feeding characters to m_calc
 * from clicks and typed keys. Press closes through Accept when the calculator returns true;
 * Escape, a click outside or Cancel close without it. Accept and Cancel hide the pad, give focus
 * back to its parent, then run the SetCallbacks callbacks.
 */
#include "ZKNumPad.h"

#include "Drawing.h"
#include "SystemColors.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kWidth = 84;
constexpr int kHeight = 104;
constexpr int kEqualsKey = 18;

// Row by row, four keys a row; the last row has C, back space and "=" (two wide).
constexpr char16_t kKeys[] = u"789/456*123-0.~+C\b\r";

} // namespace

TZKNumPad::TZKNumPad(QWidget *parent, QChar decimalSeparator)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_calc(decimalSeparator.isNull() ? QLocale().decimalPoint().at(0) : decimalSeparator)
    , m_color(zk::SystemColor(zk::SysColor::BtnFace))
{
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every calculator change repaints the pad, then calls the change callback if one is set.
    m_calc.onChange = [this] {
        update();
        if (m_change)
            m_change();
    };
}

void TZKNumPad::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TZKNumPad::SetCallbacks(std::function<void()> accept, std::function<void()> cancel, std::function<void()> change)
{
    m_accept = std::move(accept);
    m_cancel = std::move(cancel);
    m_change = std::move(change);
}

void TZKNumPad::Press(QChar key)
{
    if (m_calc.Press(key))
        Accept();
}

void TZKNumPad::Popup(int x, int y)
{
    m_calc.StartOnOpen();
    const QPoint at = parentWidget() ? parentWidget()->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    // The pad's right edge lines up with the point and its top sits one pixel below; it is then
    // pulled up or left to stay on the screen.
    QRect bounds(at.x() - kWidth + 1, at.y() + 1, kWidth, kHeight);
    const QScreen *shown = parentWidget() ? parentWidget()->screen() : screen();
    const QRect desk = shown->geometry();
    if (bounds.bottom() > desk.bottom())
        bounds.moveTop(desk.bottom() + 1 - kHeight);
    if (bounds.right() > desk.right())
        bounds.moveLeft(desk.right() + 1 - kWidth);
    move(bounds.topLeft());
    show();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void TZKNumPad::Accept()
{
    hide();
    // Focus goes back to the parent before the callback runs, so the callback sees the parent
    // focused.
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    if (m_accept)
        m_accept();
}

void TZKNumPad::Cancel()
{
    hide();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    if (m_cancel)
        m_cancel();
}

void TZKNumPad::closeEvent(QCloseEvent *event)
{
    // Closed by a click outside the pad: the choice is abandoned.
    event->ignore();
    if (isVisible())
        Cancel();
}

int TZKNumPad::KeyAt(const QPoint &point)
{
    if (point.x() < 2 || point.y() < 2 || point.x() >= 80 || point.y() >= 100)
        return -1;
    // Keys are 20-pixel squares from (2,2): (70,90) gives 68 / 20 = 3 and 88 / 20 = 4, so 3 + 16 =
    // 19, folded into 18, the two-wide "=".
    const int key = (point.x() - 2) / 20 + (point.y() - 2) / 20 * 4;
    return key > kEqualsKey ? kEqualsKey : key;
}

QRect TZKNumPad::KeyRect(int key)
{
    return QRect(2 + 20 * (key % 4), 2 + 20 * (key / 4), key == kEqualsKey ? 40 : 20, 20);
}

QChar TZKNumPad::KeyChar(int key) const
{
    const QChar c = kKeys[key];
    if (c == u'.')
        return m_calc.DecimalSeparator();
    return c == u'~' ? QChar(u'_') : c;
}

QString TZKNumPad::KeyLabel(int key) const
{
    const QChar c = kKeys[key];
    if (c == u'\b')
        return QStringLiteral("<-");
    if (c == u'\r')
        return QStringLiteral("=");
    if (c == u'~')
        return QStringLiteral("±");
    return KeyChar(key);
}

int TZKNumPad::keyOfChar(QChar c) const
{
    // Maps a typed character to the key it lights: both decimal marks to 13, '_' to 14, C to 16,
    // backspace to 17; '=' and Enter light none.
    if (c == u'.' || c == u',' || c == m_calc.DecimalSeparator())
        return 13;
    if (c == u'_')
        return 14;
    if (c.toUpper() == u'C')
        return 16;
    if (c == u'\b')
        return 17;
    if (!c.isDigit() && c != u'/' && c != u'*' && c != u'-' && c != u'+')
        return -1;
    for (int key = 0; key < 16; ++key)
        if (kKeys[key] == c)
            return key;
    return -1;
}

void TZKNumPad::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const QChar c = text.isEmpty() ? QChar() : text.at(0);
    // The lit key stays sunken until keyReleaseEvent clears it.
    m_litKey = event->key() == Qt::Key_Backspace ? 17 : keyOfChar(c);
    update();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Press(u'\r');
        return;
    case Qt::Key_Escape:
        // While a number is in progress Escape sends C to the calculator; only in NewNumber does
        // it cancel the pad.
        if (m_calc.EntryState() != zk::PocketCalculator::State::NewNumber)
            Press(u'C');
        else
            Cancel();
        return;
    case Qt::Key_Backspace:
        // The "<-" key lights up and acts, as a click on it does.
        Press(u'\b');
        return;
    default:
        break;
    }
    // Both '.' and ',' go in as the pad's own separator.
    if (c == u'.' || c == u',')
        Press(m_calc.DecimalSeparator());
    else if (c.isDigit() || QStringLiteral("%*+-/=Cc_").contains(c))
        Press(c);
    event->accept();
}

void TZKNumPad::keyReleaseEvent(QKeyEvent *event)
{
    m_litKey = -1;
    update();
    event->accept();
}

void TZKNumPad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedKey = KeyAt(event->position().toPoint());
    m_pressedUnderMouse = m_pressedKey >= 0;
    update();
}

void TZKNumPad::mouseMoveEvent(QMouseEvent *event)
{
    const int key = KeyAt(event->position().toPoint());
    // While a button is held, moving only tracks whether the pressed key is still under the mouse;
    // otherwise it sets the hover key.
    if (m_pressedKey >= 0)
        m_pressedUnderMouse = key == m_pressedKey;
    else
        m_hotKey = key;
    update();
}

void TZKNumPad::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int key = KeyAt(event->position().toPoint());
    const int pressed = m_pressedKey;
    m_pressedKey = -1;
    m_pressedUnderMouse = false;
    m_hotKey = key;
    update();
    // A key acts only when released over the key it was pressed on.
    if (pressed >= 0 && key == pressed)
        Press(KeyChar(pressed));
}

void TZKNumPad::leaveEvent(QEvent *)
{
    m_hotKey = -1;
    update();
}

void TZKNumPad::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    zk::Draw3DEdge(painter, rect(), true);
    painter.setFont(font());
    for (int key = 0; key <= kEqualsKey; ++key) {
        const QRect square = KeyRect(key);
        painter.fillRect(square, m_color);
        const bool sunken = (key == m_pressedKey && m_pressedUnderMouse) || key == m_litKey;
        // A pressed key dragged off stays raised, as does the hover key; a sunken label moves one
        // pixel down and right.
        const bool raised = !sunken && (key == m_hotKey || key == m_pressedKey);
        if (sunken || raised)
            zk::Draw3DEdge(painter, square.adjusted(0, 0, -1, -1), raised);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(square.translated(sunken ? 1 : 0, sunken ? 1 : 0), Qt::AlignCenter, KeyLabel(key));
    }
}
