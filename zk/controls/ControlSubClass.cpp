/*
 * Draws one control of a given kind in the menu painter's colour scheme. A style consults
 * drawPrimitive, drawControl and drawComplex: they return true after painting and false to leave
 * the element to the default drawing. Colours come from the TZKXPMenu painter, either derived for
 * the device depth or taken from its button-scheme fields. The button scheme applies when
 * ControlUseTrueXPStyle is on and the control's tag is not kPlainTag. A negative tag switches the
 * drawing off. The constructor may change an edit's Base colour, and restore() puts the saved
 * palette back.
 */
#include "ControlSubClass.h"

#include "ComponentTag.h"
#include "SystemColors.h"
#include "XPColors.h"
#include "ZKXPMenu.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

using zk::DarkerColor;
using zk::LighterColor;
using zk::SysColor;
using zk::SystemColor;

namespace {

void Frame(QPainter *p, const QRect &rect, const QColor &color)
{
    // A width-0 pen draws one-pixel lines. Shrinking the rect puts the outline on the rect's last
    // row and column instead of one pixel past them.
    p->setPen(QPen(color, 0));
    p->setBrush(Qt::NoBrush);
    p->drawRect(rect.adjusted(0, 0, -1, -1));
}

// A colour with a number added to it, red in the lowest byte, as window
// designs write colours.
QColor Plus(const QColor &color, quint32 added)
{
    // Each channel is added separately and capped at 255. For example, red 250 plus a red step of
    // 10 gives 255.
    const QColor step = zk::ColorFromBgr(added);
    return QColor(std::min(color.red() + step.red(), 255), std::min(color.green() + step.green(), 255),
        std::min(color.blue() + step.blue(), 255));
}

bool Has(const QStyleOption *option, QStyle::StateFlag flag) { return option->state & flag; }

} // namespace

// The palette is saved before any change so restore() can bring it back. The painter owns this
// object.
TControlSubClass::TControlSubClass(QWidget *control, Kind kind, TZKXPMenu &painter)
    : QObject(&painter)
    , m_control(control)
    , m_kind(kind)
    , m_painter(painter)
    , m_palette(control->palette())
{
    // Edits under the button scheme get the button surface as their background. The flag records
    // that restore() has something to undo.
    const bool edit = kind == Kind::Edit || kind == Kind::MaskEdit || kind == Kind::Memo || kind == Kind::RichEdit;
    if (edit && usesButtonScheme()) {
        QPalette colours = control->palette();
        colours.setColor(QPalette::Base, painter.BtnSurfaceNormalColor);
        control->setPalette(colours);
        m_paletteChanged = true;
    }
}

// A missing control or a negative tag leaves all drawing to the default style.
bool TControlSubClass::paints() const { return m_control && zk::ComponentTag(m_control) >= 0; }

bool TControlSubClass::usesButtonScheme() const
{
    return m_painter.ControlUseTrueXPStyle() && zk::ComponentTag(m_control) != kPlainTag;
}

void TControlSubClass::restore()
{
    if (m_control && m_paletteChanged)
        m_control->setPalette(m_palette);
    // The flag is cleared so a second restore() does not reapply the old palette.
    m_paletteChanged = false;
}

QColor TControlSubClass::parentColor() const
{
    const QWidget *parent = m_control ? m_control->parentWidget() : nullptr;
    // BtnFace stands in for the parent's colour when the control has no parent.
    return parent ? parent->palette().color(QPalette::Window) : SystemColor(SysColor::BtnFace);
}

bool TControlSubClass::drawPrimitive(
    QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter) const
{
    if (!paints())
        return false;
    switch (element) {
    case QStyle::PE_PanelLineEdit:
    case QStyle::PE_FrameLineEdit:
        // Only single-line edits are drawn here. Memo and rich-edit frames come through
        // CE_ShapedFrame in drawControl.
        if (m_kind != Kind::Edit && m_kind != Kind::MaskEdit)
            return false;
        // The panel element also fills the background. The frame element draws only the outline.
        if (element == QStyle::PE_PanelLineEdit)
            painter->fillRect(option->rect, option->palette.color(QPalette::Base));
        drawEditFrame(option, painter);
        return true;
    case QStyle::PE_IndicatorCheckBox:
        if (m_kind != Kind::CheckBox)
            return false;
        drawCheckMark(option, painter, false);
        return true;
    case QStyle::PE_IndicatorRadioButton:
        if (m_kind != Kind::RadioButton)
            return false;
        drawCheckMark(option, painter, true);
        return true;
    default:
        return false;
    }
}

bool TControlSubClass::drawControl(QStyle::ControlElement element, const QStyleOption *option, QPainter *painter) const
{
    if (!paints())
        return false;
    if (element == QStyle::CE_ShapedFrame && (m_kind == Kind::Memo || m_kind == Kind::RichEdit)) {
        drawEditFrame(option, painter);
        return true;
    }
    if (element == QStyle::CE_ShapedFrame && m_kind == Kind::Panel) {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (!frame)
            return false;
        // A panel that is neither raised nor sunken is reported as drawn, so it gets no frame at
        // all. The bevel is at least one pixel wide.
        const bool raised = frame->state & QStyle::State_Raised;
        const bool sunken = frame->state & QStyle::State_Sunken;
        if (raised || sunken)
            drawBevelFrame(
                painter, option->rect, std::max(1, frame->lineWidth), raised, option->palette.color(QPalette::Window));
        return true;
    }
    if (element == QStyle::CE_PushButtonBevel && (m_kind == Kind::Button || m_kind == Kind::BitBtn)) {
        // A BitBtn outside the button scheme uses a corner arc of 4; everything else uses the
        // painter's BtnRoundArc.
        drawButtonFace(option, painter, m_kind == Kind::BitBtn && !usesButtonScheme() ? 4 : m_painter.BtnRoundArc);
        return true;
    }
    return false;
}

void TControlSubClass::drawEditFrame(const QStyleOption *option, QPainter *painter) const
{
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    const bool lit = Has(option, QStyle::State_MouseOver) || Has(option, QStyle::State_HasFocus);
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // Without frame options the frame counts as single. A line width of 0 means no single frame.
    const bool single = !frame || frame->lineWidth > 0;
    QColor color;
    // Hover or focus lightens the select border by 60, or by 80 for a non-rich edit without a
    // single frame. At rest, a single frame is the parent colour darkened by 60; otherwise it is
    // the parent colour itself, so it blends into the parent.
    if (lit)
        color = LighterColor(colors.selectBorder, m_kind == Kind::RichEdit || single ? 60 : 80);
    else
        color = single ? DarkerColor(parentColor(), 60) : parentColor();
    painter->save();
    Frame(painter, option->rect, color);
    painter->restore();
}

void TControlSubClass::drawCheckMark(const QStyleOption *option, QPainter *painter, bool round) const
{
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    const bool enabled = Has(option, QStyle::State_Enabled);
    const bool hot = enabled && (Has(option, QStyle::State_MouseOver) || Has(option, QStyle::State_HasFocus));
    const bool down = Has(option, QStyle::State_Sunken);
    const bool grayed = Has(option, QStyle::State_NoChange);
    const bool checked = Has(option, QStyle::State_On);
    const bool scheme = usesButtonScheme();
    // The box is a square of the rect's shorter side, centred in the rect.
    const int side = std::min(option->rect.width(), option->rect.height());
    QRect box(0, 0, side, side);
    box.moveCenter(option->rect.center());

    // Later assignments win. A grayed square box has a fixed face, hover switches face and border
    // to the select colours, a press replaces the face, and the button scheme replaces both.
    QColor face = grayed && !round ? zk::ColorFromBgr(12632256) : SystemColor(SysColor::Window);
    QColor border = SystemColor(SysColor::BtnShadow);
    if (hot) {
        face = colors.selectFill;
        border = colors.selectBorder;
    }
    if (down)
        face = colors.checkedAreaSelected;
    if (scheme) {
        face = down ? m_painter.BtnSurfaceDownColor : m_painter.BtnSurfaceNormalColor;
        border = enabled ? m_painter.BtnOutLineBorderColor : m_painter.ControlDisabledBorderColor;
    }
    // The first matching case picks the mark: disabled, then pressed square, then grayed square.
    // The button scheme, while enabled, overrides it.
    QColor mark = SystemColor(SysColor::Highlight);
    if (!enabled)
        mark = colors.disabled;
    else if (down && !round)
        mark = SystemColor(SysColor::Window);
    else if (grayed && !round)
        mark = zk::ColorFromBgr(8421504);
    if (scheme && enabled)
        mark = m_painter.RdoChkControlChkColor;

    painter->save();
    if (round) {
        painter->setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the antialiased one-pixel circle sharp. The checked dot is
        // inset a quarter of the side on each edge, so its diameter is half the box; for a side of
        // 13 the inset is 3.25.
        const QRectF circle = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(border, 1));
        painter->setBrush(face);
        painter->drawEllipse(circle);
        if (scheme && hot) {
            painter->setPen(QPen(m_painter.BtnInnerBorderMoveColor, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
        if (checked) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            painter->drawEllipse(circle.adjusted(side / 4.0, side / 4.0, -side / 4.0, -side / 4.0));
        }
        painter->restore();
        return;
    }
    painter->fillRect(box, face);
    Frame(painter, box, border);
    if (scheme && hot)
        Frame(painter, box.adjusted(1, 1, -1, -1), m_painter.BtnInnerBorderMoveColor);
    if (grayed) {
        // A grayed box shows a filled inner square inset 3 pixels, whether checked or not, and
        // draws no tick.
        painter->fillRect(box.adjusted(3, 3, -3, -3), m_painter.RdoChkControlChkColor);
    } else if (checked) {
        // The tick: one bent line drawn three times, a pixel lower each time.
        const int l = box.left(), t = box.top(), w = box.width();
        painter->setPen(QPen(mark, 0));
        // For a 13-pixel box at (0,0), the first pass runs (3,4) → (5,7) → (9,3), and each later
        // pass is one pixel lower.
        for (int row = 0; row < 3; ++row) {
            const QPoint start(l + 3, t + w / 2 - 2 + row);
            const QPoint bend(l + w / 2 - 1, t + w - 6 + row);
            const QPoint end(l + w - 4, t + 3 + row);
            painter->drawLine(start, bend);
            painter->drawLine(bend, end);
        }
    }
    painter->restore();
}

void TControlSubClass::drawButtonFace(const QStyleOption *option, QPainter *painter, int arc) const
{
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    const bool enabled = Has(option, QStyle::State_Enabled);
    const bool hot = enabled && Has(option, QStyle::State_MouseOver);
    const bool focused = Has(option, QStyle::State_HasFocus);
    const bool pressed = Has(option, QStyle::State_Sunken) || Has(option, QStyle::State_On);
    // The half-pixel inset keeps the antialiased outline sharp, and the corner radius is half the
    // arc.
    const QRectF face = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = arc / 2.0;
    painter->save();
    // Filling with the parent colour first makes the corners outside the rounded shape match the
    // parent.
    painter->fillRect(option->rect, parentColor());
    painter->setRenderHint(QPainter::Antialiasing);
    if (usesButtonScheme()) {
        painter->setPen(QPen(enabled ? m_painter.BtnOutLineBorderColor : m_painter.ControlDisabledBorderColor, 1));
        painter->setBrush(pressed ? m_painter.BtnSurfaceDownColor : m_painter.BtnSurfaceNormalColor);
        painter->drawRoundedRect(face, radius, radius);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QRect r = option->rect;
        // This is a one-pixel line two pixels above the bottom, inset 2 pixels at each side.
        painter->fillRect(QRect(r.left() + 2, r.bottom() - 2, r.width() - 4, 1),
            pressed ? m_painter.BtnSurfaceDownBottomLineColor : m_painter.BtnSurfaceBottomLineColor);
        // Focus takes precedence over hover. The second, inner ring uses the first ring's colour
        // plus a fixed offset.
        if (!pressed && (focused || hot)) {
            const QColor inner = focused ? m_painter.BtnInnerBorderFocusColor : m_painter.BtnInnerBorderMoveColor;
            Frame(painter, r.adjusted(1, 1, -1, -1), inner);
            Frame(painter, r.adjusted(2, 2, -2, -2), Plus(inner, focused ? 131586 : 131584));
        }
        painter->restore();
        return;
    }
    // Outside the button scheme, a hovered button is a lighter BtnFace; otherwise it takes the
    // painter's icon-column colour.
    const QColor fill = hot ? LighterColor(SystemColor(SysColor::BtnFace), 60) : colors.iconColumn;
    painter->setPen(QPen(LighterColor(colors.selectBorder, 30), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(face, radius, radius);
    // A darker edge inside the frame: top and left while pressed, bottom and right otherwise.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(DarkerColor(fill, 30), 0));
    // The rect is shrunk 1 pixel at the top and left and 2 at the bottom and right, so the edge
    // lines fall just inside the outline.
    const QRect r = option->rect.adjusted(1, 1, -2, -2);
    if (pressed) {
        painter->drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
        painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
    } else {
        painter->drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
        painter->drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
    }
    painter->restore();
}

void TControlSubClass::drawBevelFrame(
    QPainter *painter, const QRect &rect, int width, bool raised, const QColor &colour) const
{
    // Each of the width rings is inset one more pixel. The bottom and right lines are drawn after
    // the top and left, so the top-right and bottom-left corner pixels take the bottom-right
    // colour.
    const QColor dark = DarkerColor(colour, 60);
    const QColor light = LighterColor(colour, 60);
    const QColor topLeft = raised ? light : dark;
    const QColor bottomRight = raised ? dark : light;
    painter->save();
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
    painter->restore();
}

bool TControlSubClass::drawComplex(
    QStyle::ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QStyle &style) const
{
    if (!paints())
        return false;
    const XPDerivedColors colors = m_painter.deriveColors(painter->device()->depth());
    const bool enabled = Has(option, QStyle::State_Enabled);
    const bool hot = enabled && Has(option, QStyle::State_MouseOver);
    const bool focused = Has(option, QStyle::State_HasFocus);
    const bool scheme = usesButtonScheme();

    // Only combo boxes, speed buttons and group boxes are drawn here, each when the kind matches.
    // Other cases return false.
    if (control == QStyle::CC_ComboBox && m_kind == Kind::Combo) {
        const QRect r = option->rect;
        const QColor own = option->palette.color(QPalette::Base);
        const bool dropped = Has(option, QStyle::State_On);
        const bool pressed = Has(option, QStyle::State_Sunken);
        painter->save();
        painter->fillRect(r, own);
        // The outline is the select border on hover, lighter when focused, and otherwise the
        // control's own base, which makes it invisible. The button scheme, while enabled,
        // overrides all three.
        QColor outline = hot ? colors.selectBorder : focused ? LighterColor(colors.selectBorder, 60) : own;
        if (scheme && enabled)
            outline = m_painter.BtnOutLineBorderColor;
        Frame(painter, r, outline);
        const QRect inner = r.adjusted(2, 2, -2, -2);
        // The drop button is 16 pixels wide inside a 2-pixel inset. It sits at the right, or at
        // the left for right-to-left layouts.
        QRect button(0, inner.top(), 16, inner.height());
        if (option->direction == Qt::RightToLeft)
            button.moveLeft(inner.left());
        else
            button.moveRight(inner.right());
        const QPoint centre = button.center();
        if (scheme) {
            painter->fillRect(button, m_painter.BtnSurfaceNormalColor);
            QColor innerFace;
            // The first matching state picks the inner face: dropped, then pressed, then hover,
            // then focus. If none matches, the colour stays invalid and only the plain surface
            // shows.
            if (dropped)
                innerFace = m_painter.ComboboxSurfaceDropColor;
            else if (pressed)
                innerFace = m_painter.BtnSurfaceDownColor;
            else if (hot)
                innerFace = m_painter.ComboboxSurfaceMoveColor;
            else if (focused)
                innerFace = m_painter.BtnInnerBorderFocusColor;
            if (innerFace.isValid())
                painter->fillRect(button.adjusted(1, 1, -1, -1), innerFace);
            painter->setPen(QPen(m_painter.ComboBoxChkColor, 2));
            painter->drawPolyline(
                QPolygon({centre + QPoint(-4, -2), centre + QPoint(0, 2), centre + QPoint(4, -2)}));
        } else {
            painter->fillRect(button, dropped ? colors.checkedAreaSelected : colors.selectFill);
            const QColor arrow = enabled ? QColor(Qt::black) : colors.disabled;
            // Three rows 5, 3 and 1 pixels wide, each one pixel lower and further right, form a
            // small downward triangle.
            for (int i = 0; i < 3; ++i)
                painter->fillRect(QRect(centre.x() - 2 + i, centre.y() - 1 + i, 5 - 2 * i, 1), arrow);
        }
        painter->restore();
        return true;
    }

    if (control == QStyle::CC_ToolButton && m_kind == Kind::SpeedButton) {
        const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        if (!button)
            return false;
        const bool down = Has(option, QStyle::State_On);
        const bool pressed = Has(option, QStyle::State_Sunken);
        const bool flat = Has(option, QStyle::State_AutoRaise);
        painter->save();
        // A checked speed button gets the checked-area fill and a select-border frame. A flat
        // button that is not hovered or pressed gets no face at all.
        if (down) {
            painter->fillRect(option->rect, hot ? colors.checkedAreaSelected : colors.checkedArea);
            Frame(painter, option->rect, colors.selectBorder);
        } else if (!flat || hot || pressed) {
            drawButtonFace(option, painter, m_painter.BtnRoundArc);
        }
        QStyleOptionToolButton label = *button;
        // The label is drawn from a copy with the pressed and checked states removed, so the style
        // draws it in its normal state over the face drawn here.
        label.state &= ~(QStyle::State_Sunken | QStyle::State_On);
        style.drawControl(QStyle::CE_ToolButtonLabel, &label, painter, m_control);
        painter->restore();
        return true;
    }

    if (control == QStyle::CC_GroupBox && m_kind == Kind::GroupBox) {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (!box)
            return false;
        const QColor colour = option->palette.color(QPalette::Window);
        const QFontMetrics metrics = m_control->fontMetrics();
        // The frame starts half a font height down, so the caption line crosses its top edge. The
        // frame is a one-pixel sunken bevel.
        const QRect frame = option->rect.adjusted(0, metrics.height() / 2, 0, 0);
        painter->save();
        drawBevelFrame(painter, frame, 1, false, colour);
        if (!box->text.isEmpty()) {
            const int width = metrics.horizontalAdvance(box->text);
            // The caption starts 9 pixels in from the left edge, or from the right edge in
            // right-to-left layouts. Its rect is filled with the parent colour to hide the frame
            // line behind the text.
            QRect caption(option->rect.left() + 9, option->rect.top(), width, metrics.height());
            if (option->direction == Qt::RightToLeft)
                caption.moveRight(option->rect.right() - 9);
            painter->fillRect(caption, parentColor());
            painter->setPen(enabled ? box->textColor : colors.disabled);
            painter->drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, box->text);
        }
        painter->restore();
        return true;
    }
    return false;
}
