#pragma once
#include <QProxyStyle>

class TZKXPMenu;

namespace zk {

// Where the parts of a menu item stand in its rectangle: the image column,
// the square of the check mark, the text and the image's top-left corner.
struct MenuItemLayout {
    QRect imageColumn;
    QRect checkRect;
    QRect textRect;
    QPoint imageAt;
};
MenuItemLayout LayoutMenuItem(const QRect &item, const QSize &image, int iconWidth, bool topLevel, bool rightToLeft);

// The strips of a gradient menu row: strip i (from the image side) is
// lightened by the step returned for it, starting at 0, growing by 3 while
// inside the image column plus 5 pixels and by 1 after, at most 96.
int GradientStep(int strip, int iconWidth);

// The look of the menu painter: draws the widgets it was set on by the
// painter (menus, menu bars, tool bars and controls) from the painter's
// properties and leaves everything else to the underlying style.
class XPMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit XPMenuStyle(TZKXPMenu &painter);

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget) const override;
    QSize sizeFromContents(
        ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;

private:
    bool drawsMenu(const QWidget *widget) const;
    bool drawMenuPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const;
    bool drawControlPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const;
    void drawMenuItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawMenuBarItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawMenuFrame(const QStyleOption *option, QPainter *painter) const;
    void drawMenuBackground(const QRect &rect, QPainter *painter, const QWidget *widget) const;
    void drawToolButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;

    TZKXPMenu &m_painter;
};

} // namespace zk
