/*
 * Draws and drives a bar of stacked panel tabs, with the open panel's buttons in the space between
 * them. relayout computes the tabs, the content area and the arrow squares from the widget size
 * and tab height, and layoutButtons fills in the button rows visible from m_first. Painting and
 * hit tests read only these cached rectangles, and ensureLayout redoes them when the size has
 * changed. A press records a pressed tab, button or arrow, and the release acts on it: opening a
 * panel, running a button's onClick or scrolling, with a timer repeating the scroll while an arrow
 * is held.
 */
#include "ZKOutBar.h"

#include "Drawing.h"
#include "SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

using zk::ColorFromBgr;
using zk::SysColor;
using zk::SystemColor;

namespace {

// Tabs beyond this count are never laid out, painted or hit, and their panels cannot open.
constexpr int kMostTabs = 128;
// Interval of the timer that scrolls one more row while an arrow button is held.
constexpr int kRepeatMs = 200;

// A rectangle given by its left, top and exclusive right and bottom.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

QColor Grey() { return ColorFromBgr(8421504); }
QColor Silver() { return ColorFromBgr(12632256); }

// A frame of the given width: one colour on the top and left, the other on
// the bottom and right.
void Edge(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight, int width = 1)
{
    // Each ring is inset one pixel more than the last; the bottom and right strips are drawn last,
    // so the bottom-left and top-right corner pixels take the bottomRight colour.
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
}

} // namespace

TZKOutBar::TZKOutBar(QWidget *parent)
    : QWidget(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColor(SysColor::BtnFace));
    setPalette(colours);
    // Tracking lets mouseMoveEvent follow the hot tab and button with no mouse button held.
    setMouseTracking(true);
    resize(150, height());
    m_repeat.setInterval(kRepeatMs);
    connect(&m_repeat, &QTimer::timeout, this, &TZKOutBar::repeatScroll);
    relayout(true);
}

void TZKOutBar::setPanels(const TSWOutPanels &panels)
{
    m_panels = panels;
    relayout(true);
    update();
}

void TZKOutBar::Loaded()
{
    m_panels.removeIf([](const TSWOutPanel &panel) {
        return panel.VersionIndex > 2 || (panel.IsService > 0 && panel.IsService != 2);
    });
    for (int i = 0; i < m_panels.count(); ++i)
        m_panels[i].Buttons.removeIf([](const TSWOutButton &button) { return button.versionIndex > 2; });
    // Removed panels can leave m_panelIndex past the end; the layout then has no content area
    // until mouseMoveEvent pulls the index back to the last panel.
    relayout(true);
    update();
}

void TZKOutBar::setPanelIndex(int index)
{
    m_panelIndex = index;
    relayout(true);
    update();
}

void TZKOutBar::setTabHeight(int height)
{
    m_tabHeight = height;
    relayout(true);
    update();
}

void TZKOutBar::setImages(const std::optional<QList<QPixmap>> &images)
{
    m_images = images;
    relayout(false);
    update();
}

void TZKOutBar::setSmallImages(const std::optional<QList<QPixmap>> &images)
{
    m_smallImages = images;
    relayout(false);
    update();
}

void TZKOutBar::ensureLayout() const
{
    // Passes false so the scroll position survives; the const_cast lets the const getters below
    // bring the cached rectangles up to date.
    if (size() != m_laidOutSize)
        const_cast<TZKOutBar *>(this)->relayout(false);
}

QRect TZKOutBar::tabRect(int panel) const
{
    ensureLayout();
    return m_tabs.value(panel);
}

QRect TZKOutBar::contentRect() const
{
    ensureLayout();
    return m_content;
}

int TZKOutBar::firstVisible() const
{
    ensureLayout();
    return m_first;
}

int TZKOutBar::lastVisible() const
{
    ensureLayout();
    return m_last;
}

QRect TZKOutBar::upButtonRect() const
{
    ensureLayout();
    return m_upRect;
}

QRect TZKOutBar::downButtonRect() const
{
    ensureLayout();
    return m_downRect;
}

bool TZKOutBar::upShown() const
{
    ensureLayout();
    return m_upShown;
}

bool TZKOutBar::downShown() const
{
    ensureLayout();
    return m_downShown;
}

QRect TZKOutBar::buttonRect(int button) const
{
    ensureLayout();
    // m_buttons holds only the visible rows, indexed from m_first; buttons scrolled out of view
    // give an empty rectangle.
    return button >= m_first && button <= m_last ? m_buttons[button - m_first].row : QRect();
}

QRect TZKOutBar::imageRect(int button) const
{
    ensureLayout();
    return button >= m_first && button <= m_last ? m_buttons[button - m_first].frame : QRect();
}

int TZKOutBar::tabAt(const QPoint &pos) const
{
    ensureLayout();
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].contains(pos))
            return i;
    }
    return -1;
}

int TZKOutBar::buttonAt(const QPoint &pos, bool frameOnly) const
{
    ensureLayout();
    for (int i = 0; i < m_buttons.size(); ++i) {
        if ((frameOnly ? m_buttons[i].frame : m_buttons[i].row).contains(pos))
            return m_first + i;
    }
    return -1;
}

const std::optional<QList<QPixmap>> &TZKOutBar::imagesOf(const TSWOutPanel &panel) const
{
    return panel.SmallImages ? m_smallImages : m_images;
}

QSize TZKOutBar::imageSize(const TSWOutPanel &panel) const
{
    const std::optional<QList<QPixmap>> &images = imagesOf(panel);
    // The first picture sets the size for the whole list; an empty list or a null first picture
    // falls back to 16 or 24 pixels square.
    if (images && !images->isEmpty() && !images->first().isNull())
        return images->first().size();
    return panel.SmallImages ? QSize(16, 16) : QSize(24, 24);
}

void TZKOutBar::relayout(bool resetScroll)
{
    m_laidOutSize = size();
    const int w = width();
    const int n = std::min(m_panels.count(), kMostTabs);
    // The open panel takes what the tabs leave; the tabs after it stand at the bottom.
    const int space = height() - n * m_tabHeight - 2;
    m_tabs.clear();
    m_content = QRect();
    int y = 1;
    for (int i = 0; i < n; ++i) {
        // Each tab is tabHeight-1 high, leaving a one-pixel gap, and the content follows the open
        // tab, space-1 high. Example: height 300, three panels, tab height 23 and panel 0 open
        // give space 229, tab 0 on rows 1 to 22, content on rows 24 to 251, and tabs 1 and 2
        // starting at rows 253 and 276.
        m_tabs << Ltrb(1, y, w - 2, y + m_tabHeight - 1);
        y += m_tabHeight;
        if (i == m_panelIndex) {
            const int tabBottom = y - 1;
            m_content = Ltrb(1, tabBottom + 1, w - 2, tabBottom + space);
            y += space;
        }
    }
    const int right = m_content.left() + m_content.width();
    const int top = m_content.top();
    const int bottom = m_content.top() + m_content.height();
    // The arrows are 19-pixel squares in the content's top-right and bottom-right corners, 6
    // pixels in from its right and 5 or 6 from its top or bottom; with no open panel they come
    // from an empty rectangle but stay hidden.
    m_upRect = Ltrb(right - 25, top + 5, right - 6, top + 24);
    m_downRect = Ltrb(right - 25, bottom - 25, right - 6, bottom - 6);
    if (resetScroll)
        m_first = 0;
    layoutButtons();
}

void TZKOutBar::layoutButtons()
{
    m_buttons.clear();
    m_last = -1;
    m_upShown = false;
    m_downShown = false;
    // No open panel, or no picture list for its kind, leaves no rows, m_last at -1 and both arrows
    // hidden.
    if (m_panelIndex < 0 || m_panelIndex >= m_tabs.size() || !imagesOf(m_panels[m_panelIndex]))
        return;
    const TSWOutPanel &panel = m_panels[m_panelIndex];
    const QSize image = imageSize(panel);
    // Rows are the picture height plus 9 for small pictures (25 with the 16-pixel default) or plus
    // 28 for large ones (52 with 24).
    const int rowHeight = panel.SmallImages ? image.height() + 9 : image.height() + 28;
    const int count = panel.Buttons.count();
    // Keeps a scroll position valid after buttons were removed; an empty panel gives 0.
    m_first = std::clamp(m_first, 0, std::max(count - 1, 0));
    // As many whole rows as fit in the content height plus one, from m_first. Example: content 228
    // high and rows of 52 give 229/52 = 4 rows, so with 10 buttons and m_first 0 the last is 3 and
    // the down arrow shows.
    m_last = std::min((m_content.height() + 1) / rowHeight + m_first - 1, count - 1);
    const int left = m_content.left() + 2;
    const int right = m_content.left() + m_content.width() - 2;
    for (int i = m_first; i <= m_last; ++i) {
        const int top = m_content.top() + 2 + (i - m_first) * rowHeight;
        ButtonPlace place;
        place.row = Ltrb(left, top, right, top + rowHeight);
        if (panel.SmallImages) {
            // Small pictures get a frame 4 pixels larger at the row's left, with the text beside
            // it over the frame's height.
            place.frame = QRect(left + 2, top + 2, image.width() + 4, image.height() + 4);
            place.text = Ltrb(place.frame.right() + 1 + 4, place.frame.top(), right, place.frame.bottom() + 1);
        } else {
            // Large pictures get a frame 10 wider and 8 taller, centred across the row, with the
            // text below it down to the row's end.
            place.frame = QRect(0, top + 4, image.width() + 10, image.height() + 8);
            place.frame.moveLeft(left + (right - left - place.frame.width()) / 2);
            place.text = Ltrb(left, place.frame.bottom() + 1 + 2, right, top + rowHeight);
        }
        m_buttons << place;
    }
    m_upShown = m_first > 0;
    m_downShown = m_last < count - 1;
}

bool TZKOutBar::scrollBy(int rows)
{
    ensureLayout();
    if (m_panelIndex < 0 || m_panelIndex >= m_panels.count())
        return false;
    // Moves exactly one row whatever the size of rows; only its sign counts. It returns false at
    // the top or with the last button in view, which is what stops the repeat timer.
    if (rows < 0 && m_first > 0)
        --m_first;
    else if (rows > 0 && m_last >= 0 && m_last < m_panels[m_panelIndex].Buttons.count() - 1)
        ++m_first;
    else
        return false;
    // The tabs and the content area do not depend on the scroll, so only the rows are redone.
    layoutButtons();
    update();
    return true;
}

void TZKOutBar::repeatScroll()
{
    if (!scrollBy(m_scrollHeld))
        m_repeat.stop();
}

void TZKOutBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout(false);
}

void TZKOutBar::paintEvent(QPaintEvent *)
{
    // Laying out on every paint keeps the rectangles current with panel and button lists changed
    // since the last layout.
    relayout(false);
    QPainter painter(this);
    painter.fillRect(rect(), Grey());
    Edge(painter, rect(), Qt::black, SystemColor(SysColor::BtnHighlight));
    for (int i = 0; i < m_tabs.size(); ++i)
        paintTab(painter, i);
    if (m_content.isEmpty())
        return;
    painter.fillRect(m_content, Grey());
    for (int i = m_first; i <= m_last; ++i)
        paintButton(painter, i);
    if (m_upShown)
        paintScrollButton(painter, m_upRect, m_scrollHeld < 0, true);
    if (m_downShown)
        paintScrollButton(painter, m_downRect, m_scrollHeld > 0, false);
}

void TZKOutBar::paintTab(QPainter &painter, int panel) const
{
    const QRect tab = m_tabs[panel];
    painter.fillRect(tab, Silver());
    // A pressed tab sinks with a two-pixel edge, the hot tab gets a black lower edge, and the
    // others a plain raised one.
    if (panel == m_pressedTab)
        Edge(painter, tab, SystemColor(SysColor::BtnShadow), SystemColor(SysColor::BtnHighlight), 2);
    else if (panel == m_hotTab)
        Edge(painter, tab, SystemColor(SysColor::BtnHighlight), Qt::black);
    else
        Edge(painter, tab, SystemColor(SysColor::Light3D), SystemColor(SysColor::BtnShadow));
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(tab, Qt::AlignCenter | Qt::TextSingleLine, m_panels[panel].Text);
}

void TZKOutBar::paintButton(QPainter &painter, int button) const
{
    const ButtonPlace &place = m_buttons[button - m_first];
    const TSWOutPanel &panel = m_panels[m_panelIndex];
    // Only the picture frame shows press and hover; a button that is neither has no edge.
    if (button == m_pressedButton)
        Edge(painter, place.frame, Qt::black, Silver());
    else if (button == m_hotButton)
        Edge(painter, place.frame, Silver(), Qt::black);
    // The list is present here, because layoutButtons makes no rows for a panel without one.
    const QList<QPixmap> &images = *imagesOf(panel);
    const int index = panel.Buttons[button].ImageIndex;
    // An ImageIndex outside the list draws no picture, but the text still shows.
    if (index >= 0 && index < images.size()) {
        QRect picture(QPoint(), imageSize(panel));
        picture.moveCenter(place.frame.center());
        painter.drawPixmap(picture, images[index]);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    const int align = panel.SmallImages ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignHCenter | Qt::AlignTop;
    painter.drawText(place.text, align | Qt::TextSingleLine, panel.Buttons[button].Text);
}

void TZKOutBar::paintScrollButton(QPainter &painter, const QRect &rect, bool pressed, bool up) const
{
    zk::DrawButtonFace(painter, rect, pressed);
    // A triangle of five lines, the widest at its base.
    const QPoint centre = rect.center() + (pressed ? QPoint(1, 1) : QPoint());
    // For up, row i is 2i+1 wide, from 1 pixel at the top to 9 at the base, and down reverses it;
    // the rows run from two above to two below the centre, shifted one pixel down and right while
    // pressed.
    for (int i = 0; i < 5; ++i) {
        const int half = up ? i : 4 - i;
        painter.fillRect(QRect(centre.x() - half, centre.y() - 2 + i, 2 * half + 1, 1), Qt::black);
    }
}

void TZKOutBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int tab = tabAt(pos);
    setCursor(tab >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // While the left button is held, the hot tab and button stay as they were.
    if (event->buttons() & Qt::LeftButton)
        return;
    if (tab != m_hotTab)
        m_hotTab = tab;
    // An index left past the end, as Loaded can leave it, is brought back to the last panel with
    // the scroll reset.
    if (m_panelIndex >= m_panels.count() && m_panels.count() > 0) {
        m_panelIndex = m_panels.count() - 1;
        relayout(true);
    }
    // Hover uses the whole row, though only a press on the picture frame starts a click.
    m_hotButton = buttonAt(pos);
    update();
}

void TZKOutBar::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hotTab = -1;
    m_hotButton = -1;
    update();
}

void TZKOutBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Arrows come before tabs and buttons, and only while shown. A press does not scroll yet: the
    // timer scrolls every 200 ms while held and the release scrolls once more, so a quick click
    // moves one row.
    if ((m_upShown && m_upRect.contains(pos)) || (m_downShown && m_downRect.contains(pos))) {
        m_scrollHeld = m_upShown && m_upRect.contains(pos) ? -1 : 1;
        m_repeat.start();
    } else if (const int tab = tabAt(pos); tab >= 0) {
        m_pressedTab = tab;
    } else {
        m_pressedButton = buttonAt(pos, true);
    }
    update();
}

void TZKOutBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_scrollHeld != 0) {
        m_repeat.stop();
        // m_scrollHeld is cleared before the last scroll so the arrow is painted released.
        const int rows = std::exchange(m_scrollHeld, 0);
        scrollBy(rows);
        update();
        return;
    }
    if (m_pressedTab >= 0) {
        // The tab opens wherever the mouse is let go.
        const int tab = std::exchange(m_pressedTab, -1);
        setPanelIndex(tab);
        // The callback is copied out first, so it stays alive even if it replaces the panels it
        // came from.
        if (const std::function<void()> click = m_panels[tab].onClick)
            click();
        return;
    }
    // A button counts as clicked wherever the mouse is released; its pressed state is cleared and
    // a repaint requested before its callback runs.
    if (m_pressedButton >= 0 && m_panelIndex >= 0 && m_panelIndex < m_panels.count()) {
        const int button = std::exchange(m_pressedButton, -1);
        update();
        if (const std::function<void()> click = m_panels[m_panelIndex].Buttons[button].onClick)
            click();
    }
}
