/*
 * Paints a panel as up to three nested frames, an outer bevel, a flat border and an inner bevel,
 * over a face tiled from the nearest enclosing panel's picture, with an optional caption centred
 * in what the frames leave. updateMargins keeps the contents margins equal to the frame widths, so
 * child widgets sit inside them. As a splitter aligned to a side, each missing frame part becomes
 * a one-pixel line on the inner edge, and a strip along that edge takes mouse drags that fix the
 * panel's height or width.
 */
#include "ZKPanel.h"

#include "Drawing.h"
#include "SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

namespace {

// Draws a frame of the width inside the rectangle and shrinks the rectangle
// by it: a bevel, raised or lowered, or a flat border of the colour given.
void Frame3D(QPainter &painter, QRect &rect, int width, bool raised, const std::optional<QColor> &flat = std::nullopt)
{
    // Stops once the rectangle is used up, even if fewer rings than the width were drawn.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        if (flat) {
            painter.setPen(*flat);
            painter.drawLine(rect.topLeft(), rect.topRight());
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            painter.drawLine(rect.topRight(), rect.bottomRight());
        } else {
            zk::Draw3DEdge(painter, rect, raised);
        }
        rect.adjust(1, 1, -1, -1);
    }
}

QColor Light()
{
    return SystemColor(SysColor::BtnHighlight);
}

QColor Dark()
{
    return SystemColor(SysColor::BtnShadow);
}

} // namespace

TZKPanel::TZKPanel(QWidget *parent)
    : QWidget(parent)
    , m_color(SystemColor(SysColor::BtnFace))
{
    // Sets the margins for the default single raised outer bevel, 1 pixel on each side.
    updateMargins();
}

void TZKPanel::setCaption(const QString &caption)
{
    // Stored after m_language.Apply, so Caption returns that result rather than the text given.
    m_caption = m_language.Apply(caption);
    update();
}

void TZKPanel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TZKPanel::setBevelOuter(TPanelBevel bevel)
{
    m_bevelOuter = bevel;
    updateMargins();
}

void TZKPanel::setBevelInner(TPanelBevel bevel)
{
    m_bevelInner = bevel;
    updateMargins();
}

void TZKPanel::setBevelWidth(int width)
{
    // A bevel is kept at least 1 pixel wide and a border at least 0.
    m_bevelWidth = std::max(1, width);
    updateMargins();
}

void TZKPanel::setBorderWidth(int width)
{
    m_borderWidth = std::max(0, width);
    updateMargins();
}

void TZKPanel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TZKPanel::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
    // Nested panels without a picture tile this one, so they repaint too; findChildren searches
    // all levels.
    for (TZKPanel *nested : findChildren<TZKPanel *>())
        nested->update();
}

void TZKPanel::setSplitter(bool on)
{
    m_splitter = on;
    // Tracking lets the cursor change over the sizing strip with no button held.
    setMouseTracking(on);
    updateMargins();
}

void TZKPanel::setAlign(TPanelAlign align)
{
    m_align = align;
    updateMargins();
}

int TZKPanel::splitterLines() const
{
    if (!m_splitter || m_align == TPanelAlign::alNone || m_align == TPanelAlign::alClient)
        return 0;
    // Counts the missing parts, 0 to 3; the defaults of a raised outer bevel, no border and no
    // inner bevel give 2.
    return (m_bevelOuter == TPanelBevel::bvNone) + (m_borderWidth == 0) + (m_bevelInner == TPanelBevel::bvNone);
}

void TZKPanel::updateMargins()
{
    // Example: an outer bevel of width 2, a border of 1 and no inner bevel make margins of 3, and
    // as a top-aligned splitter one line is added at the bottom, making 4.
    const int frame = (m_bevelOuter != TPanelBevel::bvNone ? m_bevelWidth : 0) + m_borderWidth
        + (m_bevelInner != TPanelBevel::bvNone ? m_bevelWidth : 0);
    QMargins margins(frame, frame, frame, frame);
    const int lines = splitterLines();
    switch (m_align) {
    case TPanelAlign::alTop:
        margins.setBottom(margins.bottom() + lines);
        break;
    case TPanelAlign::alBottom:
        margins.setTop(margins.top() + lines);
        break;
    case TPanelAlign::alLeft:
        margins.setRight(margins.right() + lines);
        break;
    case TPanelAlign::alRight:
        margins.setLeft(margins.left() + lines);
        break;
    default:
        break;
    }
    setContentsMargins(margins);
    update();
}

void TZKPanel::paintPicture(QPainter &painter)
{
    // The picture of the nearest panel outward that has one, placed so that
    // nested panels continue its pattern.
    QPoint offset;
    const TZKPanel *owner = this;
    // Climbs through parent panels while they have no picture, adding each position, so offset
    // ends as this panel's place in the owner; a parent that is not a TZKPanel ends the search
    // with no picture.
    while (owner && owner->m_picture.width() < 1) {
        offset += owner->pos();
        owner = qobject_cast<const TZKPanel *>(owner->parentWidget());
    }
    if (!owner || owner->m_picture.height() < 1) {
        painter.fillRect(rect(), SystemColor(SysColor::BtnFace));
        return;
    }
    const QPixmap &tile = owner->m_picture;
    // The double modulo keeps the start between -(width-1) and 0 for negative offsets too.
    // Example: offset 50 with a 32-pixel tile gives x0 = -18, since point 0 here is point 50 of
    // the owner, 18 pixels into its second tile.
    const int x0 = -(((offset.x() % tile.width()) + tile.width()) % tile.width());
    const int y0 = -(((offset.y() % tile.height()) + tile.height()) % tile.height());
    for (int y = y0; y < height(); y += tile.height()) {
        for (int x = x0; x < width(); x += tile.width())
            painter.drawPixmap(x, y, tile);
    }
}

void TZKPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPicture(painter);

    QRect area = rect();
    const bool splitting = splitterLines() > 0;
    // A splitter's missing bevel or border is one line on its inner edge,
    // which moves that edge in by a pixel.
    auto edgeLine = [&](const QColor &colour) {
        painter.setPen(colour);
        switch (m_align) {
        case TPanelAlign::alTop:
            painter.drawLine(area.bottomLeft(), area.bottomRight());
            area.setBottom(area.bottom() - 1);
            break;
        case TPanelAlign::alBottom:
            painter.drawLine(area.topLeft(), area.topRight());
            area.setTop(area.top() + 1);
            break;
        case TPanelAlign::alLeft:
            painter.drawLine(area.topRight(), area.bottomRight());
            area.setRight(area.right() - 1);
            break;
        case TPanelAlign::alRight:
            painter.drawLine(area.topLeft(), area.bottomLeft());
            area.setLeft(area.left() + 1);
            break;
        default:
            break;
        }
    };
    // Raised: highlight on a top or left edge, shadow on a bottom or right one.
    const bool innerEdgeIsBottomRight = m_align == TPanelAlign::alTop || m_align == TPanelAlign::alLeft;
    // Example: aligned to the top, the inner edge is the bottom, so a raised line there is Dark
    // and a lowered one Light.
    auto bevelColour = [&](bool raised) { return raised == innerEdgeIsBottomRight ? Dark() : Light(); };

    // Each part shrinks area by its width in turn. Example: with the defaults, a top-aligned
    // splitter has, inside its outer bevel at the bottom, a button-face line for the missing
    // border and above it a shadow line for the missing inner bevel.
    if (m_bevelOuter != TPanelBevel::bvNone) {
        Frame3D(painter, area, m_bevelWidth, m_bevelOuter == TPanelBevel::bvRaised);
    } else if (splitting) {
        edgeLine(bevelColour(m_bevelInner == TPanelBevel::bvRaised));
    }
    if (m_borderWidth > 0)
        Frame3D(painter, area, m_borderWidth, false, m_color);
    else if (splitting)
        edgeLine(SystemColor(SysColor::BtnFace));
    if (m_bevelInner != TPanelBevel::bvNone) {
        Frame3D(painter, area, m_bevelWidth, m_bevelInner == TPanelBevel::bvRaised);
    } else if (splitting) {
        edgeLine(bevelColour(m_bevelOuter != TPanelBevel::bvLowered));
    }

    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const int lineHeight = fontMetrics().height();
        // The caption is one line of font height, centred vertically in what the frames leave;
        // vertical flags in the alignment are dropped, and with no horizontal flag it is centred
        // across.
        const QRect line(area.left(), area.top() + (area.height() - lineHeight) / 2, area.width(), lineHeight);
        const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
        painter.drawText(
            line, int((horizontal ? horizontal : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextExpandTabs), m_caption);
    }
}

bool TZKPanel::inSizingStrip(const QPoint &pos) const
{
    if (!m_splitter || !rect().contains(pos))
        return false;
    // The strip is 3 pixels wide with no border, otherwise the border width plus 2, measured from
    // the inner edge.
    const int strip = m_borderWidth == 0 ? 3 : m_borderWidth + 2;
    switch (m_align) {
    case TPanelAlign::alTop:
        return pos.y() >= height() - strip;
    case TPanelAlign::alBottom:
        return pos.y() < strip;
    case TPanelAlign::alLeft:
        return pos.x() >= width() - strip;
    case TPanelAlign::alRight:
        return pos.x() < strip;
    default:
        return false;
    }
}

void TZKPanel::mousePressEvent(QMouseEvent *event)
{
    // A left press in the strip starts a drag and is accepted rather than passed to QWidget.
    if (event->button() == Qt::LeftButton && inSizingStrip(event->position().toPoint())) {
        m_dragging = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TZKPanel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_splitter) {
        // Top and bottom panels resize vertically, left and right ones horizontally; during a drag
        // the sizing cursor stays even outside the strip.
        const bool vertical = m_align == TPanelAlign::alTop || m_align == TPanelAlign::alBottom;
        if (m_dragging || inSizingStrip(at))
            setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        else
            unsetCursor();
    }
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The dragged edge follows the mouse; the parent's layout places the panel again.
    switch (m_align) {
    case TPanelAlign::alTop:
        // The new size is the mouse's distance from the outer edge, at least 1. Example: a bottom
        // panel 100 high dragged to y = -20 becomes 120.
        setFixedHeight(std::max(1, at.y()));
        break;
    case TPanelAlign::alBottom:
        setFixedHeight(std::max(1, height() - at.y()));
        break;
    case TPanelAlign::alLeft:
        setFixedWidth(std::max(1, at.x()));
        break;
    case TPanelAlign::alRight:
        setFixedWidth(std::max(1, width() - at.x()));
        break;
    default:
        break;
    }
    event->accept();
}

void TZKPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        // Ends the drag; the size set by the last move stays.
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
