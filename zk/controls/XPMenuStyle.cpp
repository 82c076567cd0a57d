/*
 * A proxy style that draws menus, menu bars, tool bars and tool buttons in a flat look with an
 * image column, but only while the menu painter is active and has taken the widget over;
 * everything else goes to the application's base style. Each draw call first checks drawsMenu and
 * then takes its colours from the painter's deriveColors for the paint device's depth. Items whose
 * action carries the component tag 999 keep the base style's size and look. A control the painter
 * has subclassed gets the first chance to draw a primitive, control or complex control. Submenus
 * and tool-button menus met while drawing are handed to the painter to take over.
 */
#include "XPMenuStyle.h"

#include "ComponentTag.h"
#include "ControlSubClass.h"
#include "Drawing.h"
#include "SystemColors.h"
#include "XPColors.h"
#include "ZKXPMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace zk {

namespace {

// The component tag that leaves an action to the base style for both sizing and drawing.
constexpr int kKeepOwnLook = 999;

// A filled rectangle given by its left, top and exclusive right and bottom.
void Fill(QPainter *p, int l, int t, int r, int b, const QColor &color)
{
    // An empty or inverted rectangle draws nothing, so edges that cross on a tiny item are
    // harmless.
    if (r > l && b > t)
        p->fillRect(QRect(l, t, r - l, b - t), color);
}

// Joined lines through the points, leaving out the last point as window
// drawing does.
void PolyLine(QPainter *p, std::initializer_list<QPoint> points, const QColor &color)
{
    p->save();
    p->setPen(QPen(color, 0));
    p->setRenderHint(QPainter::Antialiasing, false);
    const QPoint *previous = nullptr;
    for (const QPoint &point : points) {
        if (previous) {
            // The step is the sign of the move on each axis, and drawing to the point less one
            // step leaves the last pixel out, so two joined lines never paint their joint twice.
            // Example: a line from (0,0) to (5,0) ends at (4,0).
            const QPoint step((point.x() > previous->x()) - (point.x() < previous->x()),
                (point.y() > previous->y()) - (point.y() < previous->y()));
            // A repeated point draws nothing rather than a single pixel.
            if (point != *previous)
                p->drawLine(*previous, point - step);
        }
        // The pointer refers into the initializer list, whose elements live for the whole loop.
        previous = &point;
    }
    p->restore();
}

void Frame(QPainter *p, const QRect &rect, const QColor &color)
{
    p->save();
    p->setPen(QPen(color, 0));
    p->setBrush(Qt::NoBrush);
    // With a pen of width 0, drawRect covers one pixel more than the rectangle in each direction,
    // so the rectangle is shrunk by one to keep the outline inside it.
    p->drawRect(rect.adjusted(0, 0, -1, -1));
    p->restore();
}

// The action a menu or menu bar shows in the rectangle.
QAction *ActionAt(const QWidget *widget, const QRect &rect)
{
    if (auto *menu = qobject_cast<const QMenu *>(widget))
        return menu->actionAt(rect.center());
    if (auto *bar = qobject_cast<const QMenuBar *>(widget))
        return bar->actionAt(rect.center());
    return nullptr;
}

// The action of a menu whose caption the item shows.
QAction *ActionNamed(const QWidget *widget, const QString &text)
{
    // Only the text before the first tab is compared. Matching is on the text or the icon text,
    // and the first match wins, so actions with equal captions resolve to the earliest.
    const QString caption = text.section(QLatin1Char('\t'), 0, 0);
    for (QAction *action : widget->actions()) {
        if (action->text() == caption || action->iconText() == caption)
            return action;
    }
    return nullptr;
}

// Returns a recoloured copy: the callback receives each visible pixel's colour, and the pixel
// keeps its own alpha.
QImage Recoloured(const QImage &source, const std::function<QColor(const QColor &)> &change)
{
    // In ARGB32 each pixel can be read and written as a QRgb straight on the scan line.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Fully transparent pixels are left unchanged.
            if (qAlpha(line[x]) == 0)
                continue;
            const QColor changed = change(QColor::fromRgb(line[x]));
            line[x] = qRgba(changed.red(), changed.green(), changed.blue(), qAlpha(line[x]));
        }
    }
    return image;
}

// The item's picture with its bottom-left colour made see-through, unless
// it carries its own transparency.
QImage ItemImage(const QIcon &icon, const QSize &size, bool enabled)
{
    if (icon.isNull())
        return QImage();
    QImage image = icon.pixmap(size, enabled ? QIcon::Normal : QIcon::Disabled).toImage();
    if (!image.hasAlphaChannel())
        image = WithTransparentColor(image, BottomLeftColor(image));
    return image;
}

QSize IconSize(const QStyle *style, const QWidget *widget)
{
    // The small-icon metric gives a square size, used both to fetch item pictures and to measure
    // items.
    const int extent = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, widget);
    return QSize(extent, extent);
}

} // namespace

// Places the image column, check square, text and image of one item. Example with a 22-pixel
// column, an item starting at x 0 and no image: the check square is 10 by 10 and centred in the
// column, the text starts at 22, and the image x is (22 - 0) / 2 - 1 = 10.
MenuItemLayout LayoutMenuItem(const QRect &item, const QSize &image, int iconWidth, bool topLevel, bool rightToLeft)
{
    // Worked out left to right, then mirrored for right-to-left menus.
    MenuItemLayout layout;
    const bool hasImage = image.width() > 0;
    layout.imageColumn = QRect(item.left(), item.top(), iconWidth, item.height());
    if (hasImage) {
        // With an image, the square is the column less 1 pixel at the left, 2 at the top and
        // bottom and 3 at the right; an image wider than the column widens the square to the
        // image's width.
        layout.checkRect = layout.imageColumn.adjusted(1, 2, -3, -2);
        if (image.width() > iconWidth)
            layout.checkRect.setWidth(image.width());
    } else {
        layout.checkRect = QRect(0, 0, 10, 10);
        layout.checkRect.moveCenter(layout.imageColumn.center());
    }
    if (topLevel)
        layout.checkRect.setTop(layout.checkRect.top() - 1);

    layout.textRect = item;
    if (topLevel) {
        if (hasImage)
            layout.textRect.setLeft(item.left() + 4 + image.width() - 5);
    } else {
        // Menu text starts after the image column. An image wider than the column moves the text
        // start to the image width plus 4, or plus 8 right-to-left.
        layout.textRect.setLeft(item.left() + iconWidth);
        if (image.width() > iconWidth)
            layout.textRect.setLeft(item.left() + image.width() + (rightToLeft ? 8 : 4));
    }

    // An image narrower than the column is centred in it, less one pixel; a wider image starts 2
    // pixels in. Top-level images sit 1 pixel in, or 5 pixels in right-to-left.
    int imageX = image.width() < iconWidth ? item.left() + (iconWidth - image.width()) / 2 - 1 : item.left() + 2;
    if (topLevel)
        imageX = item.left() + (rightToLeft ? 5 : 1);
    layout.imageAt = QPoint(imageX, item.top() + 3);

    if (rightToLeft) {
        auto mirror = [&item](QRect r) {
            // Mirroring reflects about the item's middle: new left = left + right - old right.
            // Example: for an item spanning 0..99, a rectangle at 0..21 moves to 78..99.
            r.moveLeft(item.left() + item.right() - r.right());
            return r;
        };
        layout.imageColumn = mirror(layout.imageColumn);
        layout.checkRect = mirror(layout.checkRect);
        layout.textRect = mirror(layout.textRect);
        // The image point is mirrored the same way, using the image's right edge at x + width - 1.
        layout.imageAt.setX(item.left() + item.right() - (layout.imageAt.x() + image.width() - 1));
    }
    return layout;
}

// Gives the percent by which strip i, counted from the image side, lightens the icon colour.
// Strips across the column and 5 more add 3 each, and later strips add 1 each. Example with a
// 20-pixel column: strip 10 gives 30, and strip 30 gives 25 * 3 + 5 = 80.
int GradientStep(int strip, int iconWidth)
{
    int step = 0;
    for (int i = 0; i < strip; ++i)
        step += i < iconWidth + 5 ? 3 : 1;
    // The limit of 96 is reached from strip 46 on with a 20-pixel column.
    return std::min(step, 96);
}

XPMenuStyle::XPMenuStyle(TZKXPMenu &painter)
    : QProxyStyle(QApplication::style()->name())
    , m_painter(painter)
{
}

bool XPMenuStyle::drawsMenu(const QWidget *widget) const
{
    // Every change this style makes depends on this test; a widget that fails it gets the base
    // style throughout.
    return m_painter.Active() && m_painter.isTakenOver(widget);
}

int XPMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (drawsMenu(widget) && qobject_cast<const QMenu *>(widget)) {
        switch (metric) {
        case PM_MenuPanelWidth:
            // A flat frame is a line, a 2-pixel band inside it and a 2-pixel shadow.
            return m_painter.FlatMenu() ? 3 : 1;
        // Zero margins let items reach the inner edge of the frame, so the image column painted by
        // drawMenuBackground lines up with each item's own column.
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 0;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize XPMenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // The base size is kept for other options or content types, for widgets not taken over, and
    // for items whose action is tagged to keep its own look.
    if (!item || (type != CT_MenuItem && type != CT_MenuBarItem) || !drawsMenu(widget)
        || ComponentTag(ActionNamed(widget, item->text)) == kKeepOwnLook)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    // A separator is measured as a one-dash caption; other items split their text at the first tab
    // into caption and shortcut.
    const QString caption = separator ? QStringLiteral("-") : item->text.section(QLatin1Char('\t'), 0, 0);
    const QString shortcut = item->text.section(QLatin1Char('\t'), 1);
    // An item without an icon passes an empty size to measureItem.
    const QSize image = item->icon.isNull() ? QSize() : IconSize(this, widget);
    return m_painter.measureItem(caption, shortcut, image, type == CT_MenuBarItem, size);
}

void XPMenuStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // The menu primitives are tried first, then any control subclass; if neither draws, the base
    // style does.
    if (drawsMenu(widget)
        && (drawMenuPrimitive(element, option, painter, widget)
            || drawControlPrimitive(element, option, painter, widget)))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool XPMenuStyle::drawMenuPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_PanelMenu:
        // Only a real QMenu gets this panel; other widgets fall through to the base style.
        if (!qobject_cast<const QMenu *>(widget))
            return false;
        drawMenuBackground(option->rect, painter, widget);
        return true;
    case PE_FrameMenu:
        if (!qobject_cast<const QMenu *>(widget))
            return false;
        if (m_painter.FlatMenu())
            drawMenuFrame(option, painter);
        else
            Frame(painter, option->rect, m_painter.deriveColors(painter->device()->depth()).menuBorder);
        return true;
    case PE_PanelMenuBar:
        // No widget type is checked here, so any taken-over widget gets its menu-bar panel in the
        // bar colour.
        painter->fillRect(option->rect, m_painter.deriveColors(painter->device()->depth()).menuBar);
        return true;
    case PE_PanelToolBar: {
        if (!qobject_cast<const QToolBar *>(widget))
            return false;
        // The band of a control bar, a shade lighter than the bar.
        const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
        const QColor band = option->palette.color(QPalette::Window);
        // In high colour the band is lightened by 6 percent.
        painter->fillRect(option->rect, colors.highColor ? LighterColor(band, 6) : band);
        return true;
    }
    case PE_IndicatorToolBarHandle: {
        // The grip: short lines on every other row, each darker than the last.
        const QColor band = option->palette.color(QPalette::Window);
        const QRect r = option->rect;
        int amount = 30;
        // Each line is 3 pixels wide at left + 3, and its rows run from 5 below the top to 5 above
        // the bottom. Example: a 20-pixel-high grip gets rows at top + 5, 7, 9, 11 and 13,
        // darkened by 30, 37, 44, 51 and 58.
        for (int y = r.top() + 5; y < r.bottom() + 1 - 5; y += 2) {
            Fill(painter, r.left() + 3, y, r.left() + 6, y + 1, DarkerColor(band, amount));
            amount += 7;
        }
        return true;
    }
    default:
        return false;
    }
}

bool XPMenuStyle::drawControlPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    TControlSubClass *subclass = m_painter.subclassOf(widget);
    // A widget without a subclass leaves the primitive to the base style.
    return subclass && subclass->drawPrimitive(element, option, painter);
}

void XPMenuStyle::drawMenuBackground(const QRect &rect, QPainter *painter, const QWidget *widget) const
{
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    painter->fillRect(rect, colors.background);
    // The column starts inside the panel frame, whose width is 3 for flat menus and 1 otherwise.
    const int inset = pixelMetric(PM_MenuPanelWidth, nullptr, widget);
    QRect column(rect.left() + inset, rect.top(), m_painter.IconWidth(), rect.height());
    // Right-to-left menus put the column against the right edge, inside the frame.
    if (widget->layoutDirection() == Qt::RightToLeft)
        column.moveRight(rect.right() - inset);
    painter->fillRect(column, colors.iconColumn);
}

void XPMenuStyle::drawMenuFrame(const QStyleOption *option, QPainter *painter) const
{
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    const QRect r = option->rect;
    // right and b are exclusive edges, one past the last pixel, matching the arguments Fill takes.
    const int l = r.left(), t = r.top(), right = r.left() + r.width(), b = r.top() + r.height();
    const bool rtl = option->direction == Qt::RightToLeft;
    // The line round the menu, short of the 2-pixel shadow at right and bottom.
    Frame(painter, QRect(l, t, r.width() - 2, r.height() - 2), colors.menuBorder);
    // The bands just inside it at the top and down the image side.
    const QRect top(l + 1, t + 1, r.width() - 4, 2);
    // The top band fades with the same steps as the item gradient, so it matches the items below
    // it.
    if (m_painter.Gradient() && colors.highColor) {
        for (int i = 0; i < top.width(); ++i) {
            // Right-to-left, strip 0 is at the right end, next to the image column.
            const int x = rtl ? top.right() - i : top.left() + i;
            painter->fillRect(QRect(x, top.top(), 1, 2),
                LighterColor(colors.iconColumn, GradientStep(i, m_painter.IconWidth())));
        }
    } else {
        painter->fillRect(top, colors.background);
    }
    // A 2-pixel stub of the image colour reaches 3 pixels past the column across the top, and a
    // 2-pixel strip runs down the image side, both inside the line.
    const int columnWidth = m_painter.IconWidth() + 3;
    if (rtl) {
        Fill(painter, right - 3 - columnWidth, t + 1, right - 3, t + 3, colors.iconColumn);
        Fill(painter, right - 5, t + 1, right - 3, b - 3, colors.iconColumn);
    } else {
        Fill(painter, l + 1, t + 1, l + 1 + columnWidth, t + 3, colors.iconColumn);
        Fill(painter, l + 1, t + 1, l + 3, b - 3, colors.iconColumn);
    }
    // The shadow along the bottom and the right, with the corners it leaves
    // in the button-face colour.
    Fill(painter, l + 2, b - 2, right, b, colors.menuShadow);
    Fill(painter, right - 2, t + 2, right, b, colors.menuShadow);
    // Each corner square is 2 by 2.
    Fill(painter, l, b - 2, l + 2, b, SystemColor(SysColor::BtnFace));
    Fill(painter, right - 2, t, right, t + 2, SystemColor(SysColor::BtnFace));
}

void XPMenuStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (drawsMenu(widget)) {
        switch (element) {
        case CE_MenuItem:
            // The action is found from the item's rectangle; only items carrying the tag go on to
            // the base style.
            if (ComponentTag(ActionAt(widget, option->rect)) != kKeepOwnLook) {
                drawMenuItem(option, painter, widget);
                return;
            }
            // An item that keeps its own look stands on the menu's own ground.
            painter->fillRect(option->rect, option->palette.window());
            break;
        case CE_MenuBarItem:
            if (ComponentTag(ActionAt(widget, option->rect)) != kKeepOwnLook) {
                drawMenuBarItem(option, painter, widget);
                return;
            }
            break;
        case CE_MenuEmptyArea:
            drawMenuBackground(option->rect, painter, widget);
            return;
        case CE_MenuBarEmptyArea:
            // The menu that holds what does not fit on a narrow bar is made
            // only when needed; it is drawn like the bar's other menus.
            for (QMenu *menu : widget->findChildren<QMenu *>())
                m_painter.takeOverSubmenu(menu);
            painter->fillRect(option->rect, m_painter.deriveColors(painter->device()->depth()).menuBar);
            return;
        default:
            // Other elements go first to the widget's control subclass, when it has one.
            if (TControlSubClass *subclass = m_painter.subclassOf(widget);
                subclass && subclass->drawControl(element, option, painter))
                return;
            break;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void XPMenuStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    if (drawsMenu(widget)) {
        // Only tool buttons whose parent is a tool bar get the flat button; other buttons may
        // still be drawn by a subclass.
        if (control == CC_ToolButton && qobject_cast<const QToolBar *>(widget->parentWidget())) {
            drawToolButton(option, painter, widget);
            return;
        }
        if (TControlSubClass *subclass = m_painter.subclassOf(widget);
            subclass && subclass->drawComplex(control, option, painter, *this))
            return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

namespace {

// The selection of an item in a menu bar's top row (and of a tool button
// with a menu): a fill, a frame open at the bottom, and at its right either
// a plain dark strip or, on a menu bar in high colour, a soft shadow.
void DrawBarSelection(QPainter *p, const QRect &rect, const XPDerivedColors &colors, const QColor &bar, bool plain)
{
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    // In plain mode the frame stops 3 pixels short of the right edge to leave room for the 2-pixel
    // dark strip; the soft shadow needs 8. The fill runs up to and including the frame's right
    // side at x.
    const int x = plain ? r - 3 : r - 8;
    Fill(p, l, t, x + 1, b, colors.selectFill);
    // The polyline leaves out its last point, so the right side ends at b - 1 and the frame stays
    // open at the bottom.
    PolyLine(p, {QPoint(l, b - 1), QPoint(l, t), QPoint(x, t), QPoint(x, b)}, colors.selectBorder);
    if (plain) {
        // The dark strip starts 2 pixels down, and the 2-by-2 square above it is refilled with the
        // bar colour.
        Fill(p, r - 2, t + 2, r, b, DarkerColor(bar, 70));
        Fill(p, r - 2, t, r, t + 2, bar);
        return;
    }
    // For the soft shadow, nested fills from r - 7 each start lower, are narrower and are darker
    // (10, 30, 60, 100). Short lines in the bar colour and lighter shades then shape its upper
    // corner.
    Fill(p, r - 7, t, r, b, DarkerColor(bar, 10));
    Fill(p, r - 7, t + 3, r - 2, b, DarkerColor(bar, 30));
    Fill(p, r - 7, t + 5, r - 3, b, DarkerColor(bar, 60));
    Fill(p, r - 7, t + 6, r - 5, b, DarkerColor(bar, 100));
    PolyLine(p, {QPoint(r - 5, t + 1), QPoint(r - 1, t + 1), QPoint(r - 1, t + 6)}, bar);
    PolyLine(p, {QPoint(r - 3, t + 2), QPoint(r - 2, t + 2), QPoint(r - 2, t + 3), QPoint(r - 3, t + 3)}, bar);
    PolyLine(p,
        {QPoint(r - 6, t + 3), QPoint(r - 3, t + 3), QPoint(r - 3, t + 6), QPoint(r - 4, t + 6), QPoint(r - 4, t + 3)},
        DarkerColor(bar, 10));
    PolyLine(p, {QPoint(r - 5, t + 5), QPoint(r - 4, t + 5), QPoint(r - 4, t + 9)}, DarkerColor(bar, 30));
    PolyLine(p, {QPoint(r - 6, t + 5), QPoint(r - 6, t + 7)}, DarkerColor(bar, 40));
}

// The check mark of a checked item in its square.
void DrawCheck(QPainter *p, const QStyleOptionMenuItem &item, const QRect &square, bool hasImage,
    const XPDerivedColors &colors)
{
    const bool enabled = item.state & QStyle::State_Enabled;
    const bool selected = item.state & QStyle::State_Selected;
    const QColor fill = selected ? colors.checkedAreaSelected : colors.checkedArea;
    p->save();
    // Antialiasing is on only for exclusive (radio) items.
    p->setRenderHint(QPainter::Antialiasing, item.checkType == QStyleOptionMenuItem::Exclusive);
    if (item.checkType == QStyleOptionMenuItem::Exclusive) {
        p->setPen(QPen(enabled ? colors.selectBorder : colors.disabled, 1));
        p->setBrush(fill);
        // The half-pixel insets keep the 1-pixel pen inside the square's pixels.
        const QRectF shape = QRectF(square).adjusted(0.5, 0.5, -0.5, -0.5);
        // With an image, the radio mark is a rounded square behind the image; without one, it is a
        // circle.
        if (hasImage)
            p->drawRoundedRect(shape, 3, 3);
        else
            p->drawEllipse(shape);
        p->restore();
        return;
    }
    p->fillRect(square, fill);
    Frame(p, square, hasImage ? colors.selectBorder : colors.checkFrame);
    p->restore();
    // An item with an image shows its checked state only by the framed square behind the image; no
    // tick is drawn.
    if (hasImage)
        return;
    const QColor tick = enabled ? QColor(Qt::black) : colors.disabled;
    // r and b are exclusive edges. The tick is drawn as three lines for the short stroke down to
    // the bottom and two lines for the long stroke up towards the top right.
    const int l = square.left(), t = square.top(), r = square.left() + square.width(),
              b = square.top() + square.height();
    PolyLine(p, {QPoint(l + 1, t + 5), QPoint(l + 4, b - 2)}, tick);
    PolyLine(p, {QPoint(l + 2, t + 5), QPoint(l + 4, b - 3)}, tick);
    PolyLine(p, {QPoint(l + 2, t + 4), QPoint(l + 5, b - 3)}, tick);
    PolyLine(p, {QPoint(l + 4, b - 3), QPoint(r + 2, t - 1)}, tick);
    PolyLine(p, {QPoint(l + 4, b - 2), QPoint(r - 2, t + 3)}, tick);
}

} // namespace

void XPMenuStyle::drawMenuItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return;
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // A submenu that appeared after the painter was switched on is
        // taken over the first time its item is drawn.
        if (QAction *action = ActionAt(widget, item->rect); action && action->menu())
            m_painter.takeOverSubmenu(action->menu());
    }
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    const bool rtl = item->direction == Qt::RightToLeft;
    const bool enabled = item->state & QStyle::State_Enabled;
    // A disabled item never shows as selected.
    const bool selected = (item->state & QStyle::State_Selected) && enabled;
    // A checked flag on an item that is not checkable is ignored.
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    const QRect rect = item->rect;
    // Disabled items fetch the picture in its disabled mode; it is greyed further below.
    QImage image = ItemImage(item->icon, IconSize(this, widget), enabled);
    // With no icon the image size is empty, which selects the no-image positions in
    // LayoutMenuItem.
    const MenuItemLayout layout = LayoutMenuItem(rect, image.size(), m_painter.IconWidth(), false, rtl);

    painter->save();
    // The gradient covers the whole item, image column included, so the separate column fill is
    // needed only without it.
    if (m_painter.Gradient() && colors.highColor) {
        for (int i = 0; i < rect.width(); ++i) {
            const int x = rtl ? rect.right() - i : rect.left() + i;
            painter->fillRect(QRect(x, rect.top(), 1, rect.height()),
                LighterColor(colors.iconColumn, GradientStep(i, m_painter.IconWidth())));
        }
    } else {
        painter->fillRect(rect, colors.background);
        painter->fillRect(layout.imageColumn, colors.iconColumn);
    }
    if (selected && m_painter.DrawSelect()) {
        // Flat menus pull the selection band in by one pixel at the right.
        const QRect band = rect.adjusted(0, 1, m_painter.FlatMenu() ? -1 : 0, -1);
        painter->fillRect(band, colors.selectFill);
        Frame(painter, band, colors.selectBorder);
    }
    // The check is drawn before the image, so the image sits on top of its framed square.
    if (checked)
        DrawCheck(painter, *item, layout.checkRect, !image.isNull(), colors);

    if (!image.isNull()) {
        QPoint at = layout.imageAt;
        if (!enabled) {
            // In a disabled image, each pixel is greyed by the painter's GrayLevel and then
            // lightened by 40 percent.
            image = Recoloured(image, [this](const QColor &c) {
                return LighterColor(GreyColor(c, m_painter.GrayLevel()), 40);
            });
        } else if (selected && !checked) {
            // A selected image is raised one pixel up and to the left. A solid copy of its shape,
            // in the selection fill darkened by 50, is drawn 2 pixels down-right of that spot.
            at -= QPoint(1, 1);
            const QColor shadow = DarkerColor(colors.selectFill, 50);
            painter->drawImage(at + QPoint(2, 2), Recoloured(image, [shadow](const QColor &) { return shadow; }));
        } else if (!checked && colors.highColor) {
            // An idle image in high colour is lightened by DimLevel percent; checked images keep
            // their full colour.
            image = Recoloured(image, [this](const QColor &c) { return LighterColor(c, m_painter.DimLevel()); });
        }
        painter->drawImage(at, image);
    }

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const QRect text = layout.textRect;
        // The separator is a 1-pixel line at the text area's vertical middle, kept 7 pixels away
        // from the image side.
        const int y = text.top() + RoundHalfEven(text.height() / 2.0);
        if (rtl)
            Fill(painter, text.left(), y, text.left() + text.width() - 7, y + 1, colors.separator);
        else
            Fill(painter, text.left() + 7, y, text.left() + text.width(), y + 1, colors.separator);
        painter->restore();
        return;
    }

    QColor textColor = enabled ? m_painter.FontColor() : colors.disabled;
    // selected already implies enabled, so a disabled item keeps the disabled colour.
    if (selected)
        textColor = colors.selectText;
    painter->setFont(m_painter.Font());
    const QFontMetrics metrics(m_painter.Font());
    // The bounding height of "W" sets the text band, which is then centred in the item.
    const int lineHeight = metrics.boundingRect(QStringLiteral("W")).height();
    QRect text = layout.textRect.adjusted(rtl ? 0 : kMenuCaptionInset, 0, rtl ? -kMenuCaptionInset : 0, 0);
    text.setTop(text.top() + (text.height() - lineHeight) / 2);
    text.setHeight(lineHeight);
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::AlignVCenter
        | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    // A leading space pads the caption; the shortcut after the tab is drawn on its own below.
    const QString caption = QStringLiteral(" ") + item->text.section(QLatin1Char('\t'), 0, 0);
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
        // The default item looks bold: four darker copies, each a pixel off.
        const QColor ground = selected ? colors.selectFill : colors.background;
        const QPoint shifts[] = {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(-1, 0)};
        // Each shift pairs with its amount, all darkening the item's ground: right by 30, down by
        // 30, diagonally by 40 and left by 60.
        const int amounts[] = {30, 30, 40, 60};
        for (int i = 0; i < 4; ++i) {
            painter->setPen(DarkerColor(ground, amounts[i]));
            painter->drawText(text.translated(shifts[i]), flags, caption);
        }
    }
    painter->setPen(textColor);
    painter->drawText(text, flags, caption);
    const QString shortcut = item->text.section(QLatin1Char('\t'), 1);
    if (!shortcut.isEmpty()) {
        // A negative amount lightens: red and blue gain 40 and green gains 42, each capped at 255,
        // so black text gives (40, 42, 40).
        painter->setPen(colors.highColor ? DarkerColor(textColor, -40) : textColor);
        painter->drawText(
            text.adjusted(rtl ? 10 : 0, 0, rtl ? 0 : -10, 0), Qt::TextSingleLine | (rtl ? Qt::AlignLeft : Qt::AlignRight),
            shortcut);
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The submenu mark: a small triangle pointing away from the image side.
        const int mid = rect.top() + rect.height() / 2;
        // The triangle's tip is 6 pixels from the far edge; it is 4 pixels deep and 8 pixels tall.
        const int tip = rtl ? rect.left() + 6 : rect.right() - 6;
        const int dir = rtl ? 1 : -1;
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(textColor);
        painter->drawPolygon(QPolygon({QPoint(tip, mid), QPoint(tip + dir * 4, mid - 4), QPoint(tip + dir * 4, mid + 4)}));
    }
    painter->restore();
}

void XPMenuStyle::drawMenuBarItem(const QStyleOption *option, QPainter *painter, const QWidget *) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return;
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    const bool rtl = item->direction == Qt::RightToLeft;
    const bool enabled = item->state & QStyle::State_Enabled;
    // A pressed (sunken) item is drawn as selected too.
    const bool selected = item->state & (QStyle::State_Selected | QStyle::State_Sunken);
    painter->save();
    painter->fillRect(item->rect, colors.menuBar);
    if (selected && m_painter.DrawSelect())
        DrawBarSelection(painter, item->rect, colors, colors.menuBar, !colors.highColor || rtl);
    QColor textColor = enabled ? m_painter.FontColor() : colors.disabled;
    // Unlike a menu item, a disabled bar item can still show the selection, but it keeps the
    // disabled text colour.
    if (selected && enabled)
        textColor = colors.selectText;
    // With system colours, the selected text is chosen against the icon-column colour; this
    // overrides the colours above, disabled items included.
    if (selected && m_painter.UseSystemColors())
        textColor = ContrastTextColor(colors.iconColumn, m_painter.FontColor());
    // Without an image size, the text keeps the whole item rectangle.
    const MenuItemLayout layout = LayoutMenuItem(item->rect, QSize(), m_painter.IconWidth(), true, rtl);
    painter->setFont(m_painter.Font());
    painter->setPen(textColor);
    // The text is moved 3 pixels off the leading edge and centred, and the whole text is drawn
    // without splitting it at a tab.
    painter->drawText(layout.textRect.adjusted(rtl ? 0 : 3, 0, rtl ? -3 : 0, 0),
        Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignHCenter,
        item->text);
    painter->restore();
}

} // namespace zk

namespace zk {

void XPMenuStyle::drawToolButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (!button)
        return;
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    // The colour comes from the parent tool bar, whose presence drawComplexControl has already
    // checked.
    const QColor bar = widget->parentWidget()->palette().color(QPalette::Window);
    const bool enabled = button->state & QStyle::State_Enabled;
    // Hover counts only on enabled buttons, while pressed and checked are read regardless.
    const bool hot = enabled && (button->state & QStyle::State_MouseOver);
    const bool pressed = button->state & QStyle::State_Sunken;
    const bool checked = button->state & QStyle::State_On;
    const bool withMenu = button->features & (QStyleOptionToolButton::Menu | QStyleOptionToolButton::HasMenu);
    if (withMenu) {
        // A button's drop-down menu is handed to the painter when the button is drawn.
        if (auto *tool = qobject_cast<const QToolButton *>(widget); tool && tool->menu())
            m_painter.takeOverSubmenu(tool->menu());
    }
    painter->save();
    // The ground is the bar colour, lightened by 16 percent in high colour.
    painter->fillRect(button->rect, colors.highColor ? LighterColor(bar, 16) : bar);
    if (withMenu && (hot || pressed)) {
        // A button with a menu gets the bar-style selection with the plain strip when it is hot or
        // pressed.
        DrawBarSelection(painter, button->rect, colors, bar, true);
    } else if (hot || pressed || checked) {
        // Hot and also pressed or checked takes the checked-selected fill, and hot alone takes the
        // selection fill. A pressed or checked button that is not hot takes the checked-area fill.
        const QColor fill = hot ? (pressed || checked ? colors.checkedAreaSelected : colors.selectFill)
                                : colors.checkedArea;
        painter->fillRect(button->rect, fill);
        Frame(painter, button->rect, colors.selectBorder);
    }
    QStyleOptionToolButton label = *button;
    // Sunken and on are cleared on a copy, so the base style draws the label in its plain state
    // over the ground painted here.
    label.state &= ~(QStyle::State_Sunken | QStyle::State_On);
    if (button->features & QStyleOptionToolButton::MenuButtonPopup) {
        // The small arrow of a drop-down button, 10 pixels from its right edge.
        const int x = button->rect.right() + 1 - 10;
        const int y = button->rect.center().y();
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? QColor(Qt::black) : colors.disabled);
        painter->drawPolygon(QPolygon({QPoint(x, y - 1), QPoint(x + 5, y - 1), QPoint(x + 2, y + 2)}));
        // The arrow's top edge runs from x to x + 5 at y - 1, with its tip at x + 2, y + 2, and
        // the label's right edge stops 3 pixels before x.
        label.rect.setRight(x - 3);
    }
    // Only the label comes from the base style; the ground, frame and arrow are drawn above.
    QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
    painter->restore();
}

} // namespace zk
