/*
 * TZkHint filters every event of the application and shows tool-tip text in one TFlatHintWindow,
 * which it creates on first use and keeps. A tool-tip event shows the hint at once. Entering a
 * widget starts a show timer, which uses the short pause while a hint is active. A five-second
 * timer hides each hint shown. The window reads colours, font and width from its TZkHint, places
 * itself by the pointer's screen quadrant and draws its arrow strip on the side facing the
 * pointer.
 */
#include "HintWindow.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
constexpr int kHidePauseMs = 5000;

} // namespace

TFlatHintWindow::TFlatHintWindow(TZkHint &settings)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("FlatHintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A pointer exactly on a midline counts as lower or right. On a 1920x1080 screen at the origin,
// (100, 900) is lower and left, so quadrant 3.
int TFlatHintWindow::Quadrant(const QPoint &pointer, const QRect &screen)
{
    const bool upper = pointer.y() < screen.top() + screen.height() / 2;
    const bool left = pointer.x() < screen.left() + screen.width() / 2;
    if (upper)
        return left ? 1 : 0;
    return left ? 3 : 2;
}

// The box opens away from the pointer: for quadrant 1 it lies 12 pixels right of and below the
// pointer, and the other quadrants use 5. Example: pointer (100, 100), box 120x40, quadrant 1
// gives (112, 112, 120, 40).
QRect TFlatHintWindow::Placement(const QPoint &pointer, const QSize &box, int quadrant)
{
    const int gap = quadrant == 1 ? 12 : 5;
    const int w = box.width(), h = box.height();
    const int px = pointer.x(), py = pointer.y();
    switch (quadrant) {
    case 0:
        return QRect(px - w - gap, py + gap, w, h);
    case 1:
        return QRect(px + gap, py + gap, w, h);
    case 2:
        return QRect(px - w - gap, py - h - gap, w, h);
    default:
        return QRect(px + gap, py - h - gap, w, h);
    }
}

QRect TFlatHintWindow::ArrowStrip(const QSize &box, int quadrant)
{
    // Rectangles here follow the drawing convention of right and bottom
    // lying just outside: (1, 1)-(15, H - 1) is 14 pixels wide.
    const int w = box.width(), h = box.height();
    // Left-hand quadrants open the box to the right of the pointer, so the strip goes on the box's
    // left edge, the one nearest the pointer.
    if (quadrant == 1 || quadrant == 3)
        return QRect(QPoint(1, 1), QPoint(15 - 1, h - 1 - 1));
    return QRect(QPoint(w - 15, 1), QPoint(w - 1 - 1, h - 1 - 1));
}

QPolygon TFlatHintWindow::ArrowPoints(const QRect &strip, int quadrant)
{
    // Each offset is multiplied by sx and sy, so one point list is mirrored horizontally for
    // right-side strips and vertically for lower quadrants.
    static const int offsets[17][2] = {{0, 0}, {0, 6}, {1, 6}, {1, 0}, {6, 0}, {6, 1}, {2, 1}, {2, 4}, {5, 7}, {6, 7},
        {3, 4}, {3, 3}, {6, 6}, {7, 6}, {3, 2}, {4, 2}, {7, 5}};
    // Turns the inclusive right and bottom back into one-past edges: a strip ending at x 118 gives
    // 119, so the anchor x for quadrant 0 is 116.
    const int stripRight = strip.right() + 1, stripBottom = strip.bottom() + 1;
    QPoint anchor;
    int sx = 1, sy = 1;
    switch (quadrant) {
    case 0:
        anchor = QPoint(stripRight - 3, strip.top() + 2);
        sx = -1;
        break;
    case 1:
        anchor = QPoint(strip.left() + 2, strip.top() + 2);
        break;
    case 2:
        anchor = QPoint(stripRight - 3, stripBottom - 3);
        sx = -1;
        sy = -1;
        break;
    default:
        anchor = QPoint(strip.left() + 2, stripBottom - 3);
        sy = -1;
        break;
    }
    QPolygon points;
    for (const auto &offset : offsets)
        points << anchor + QPoint(sx * offset[0], sy * offset[1]);
    return points;
}

QSize TFlatHintWindow::BoxSize(const QString &text) const
{
    const QFontMetrics metrics(m_settings.Font);
    // The 22 pixels are what paintEvent takes from the width (16 for strip and border, 3 of
    // padding each side), so with a MaxHintWidth of 200 the text wraps at 178. The 100000 height
    // leaves the text unbounded downward.
    const QRect measured = metrics.boundingRect(QRect(0, 0, m_settings.MaxHintWidth - 22, 100000), kTextFlags, text);
    return QSize(measured.width() + 22, measured.height() + 6);
}

void TFlatHintWindow::ActivateHint(const QPoint &pointer, const QString &text)
{
    m_text = text;
    setFont(m_settings.Font);
    // Falls back to the primary screen, then to a fixed 1024x768 area when there is no screen.
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Stored before the geometry is set, because paintEvent draws the strip from it.
    m_quadrant = Quadrant(pointer, area);
    setGeometry(Placement(pointer, BoxSize(text), m_quadrant));
    show();
    raise();
    update();
}

void TFlatHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    const QRect strip = ArrowStrip(size(), m_quadrant);
    const bool stripLeft = m_quadrant == 1 || m_quadrant == 3;
    const QRect textArea
        = stripLeft ? QRect(QPoint(15, 1), QPoint(w - 2, h - 2)) : QRect(QPoint(1, 1), QPoint(w - 16, h - 2));
    painter.fillRect(strip, m_settings.ColorArrowBackground);
    painter.fillRect(textArea, m_settings.ColorBackground);
    painter.setPen(m_settings.ColorBorder);
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.setPen(m_settings.ColorArrow);
    painter.drawPolyline(ArrowPoints(strip, m_quadrant));
    painter.setFont(m_settings.Font);
    painter.setPen(Qt::black);
    painter.drawText(textArea.adjusted(3, 1, -3, -1), kTextFlags, m_text);
}

TZkHint::TZkHint(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ZkHint1"));
    m_hidePause.setSingleShot(true);
    m_hidePause.setInterval(kHidePauseMs);
    connect(&m_hidePause, &QTimer::timeout, this, &TZkHint::hideHint);
    m_showPause.setSingleShot(true);
    connect(&m_showPause, &QTimer::timeout, this, &TZkHint::showPending);
    qApp->installEventFilter(this);
}

// The window has no parent and holds a reference to this object, so it is deleted here.
TZkHint::~TZkHint()
{
    delete m_window;
}

void TZkHint::showHint(const QPoint &pointer, const QString &hint)
{
    QString text = hint;
    bool canShow = true;
    // The callback may rewrite the text or clear canShow; an empty result also shows nothing.
    if (OnShowHint)
        OnShowHint(text, canShow, pointer);
    if (!canShow || text.isEmpty())
        return;
    if (!m_window)
        m_window = new TFlatHintWindow(*this);
    m_window->ActivateHint(pointer, text);
    m_hintActive = true;
    m_hidePause.start();
}

void TZkHint::startPause(QWidget *control)
{
    // The hint of a control without one of its own is its parent's.
    while (control && control->toolTip().isEmpty() && !control->isWindow())
        control = control->parentWidget();
    // No hint anywhere up to the window: the pending show is dropped and the next hint waits the
    // full pause.
    if (!control || control->toolTip().isEmpty()) {
        m_showPause.stop();
        m_hintActive = false;
        return;
    }
    m_pending = control;
    m_showPause.start(m_hintActive ? HintShortPause : HintPause);
}

void TZkHint::showPending()
{
    // The QPointer is null once the control is destroyed. The hint appears at the cursor's current
    // position, not where the pointer entered.
    if (m_pending && m_pending->isVisible())
        showHint(QCursor::pos(), m_pending->toolTip());
}

void TZkHint::hideHint()
{
    m_hidePause.stop();
    m_hintActive = false;
    if (m_window)
        m_window->hide();
}

bool TZkHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            break;
        const QString text = widget->toolTip();
        if (text.isEmpty()) {
            hideHint();
            break;
        }
        // Consuming the event keeps the platform tool tip from showing.
        showHint(static_cast<QHelpEvent *>(event)->globalPos(), text);
        return true;
    }
    case QEvent::Enter:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            startPause(widget);
        break;
    case QEvent::Leave:
        // The next control's hint follows after the short pause.
        if (watched == m_pending)
            m_showPause.stop();
        // Hiding here leaves m_hintActive set and the hide timer running.
        if (m_window && m_window->isVisible())
            m_window->hide();
        break;
    // Any click, key, wheel or deactivation ends the run of hints, so the next one waits the full
    // pause again.
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        m_showPause.stop();
        m_hintActive = false;
        if (m_window && m_window->isVisible())
            hideHint();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
