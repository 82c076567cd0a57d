/*
 * Paints and drives a self-drawn button whose look comes from three flags: m_hot, set on enter and
 * cleared on leave; m_pressed, held between a left press and its release; and m_mainPressed, which
 * says whether that press landed left of the menu part. paintEvent turns these flags into a flat,
 * raised or sunken edge for each part and draws the drop-down triangle. It then hands the
 * remaining rectangle to paintContent for the glyph and caption. Only presses on the main part
 * reach QAbstractButton, so its click and pressed handling comes from there; a release on the menu
 * part instead runs the popup menu below the button.
 */
#include "ZkButton.h"

#include "Drawing.h"
#include "SystemColors.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

namespace {

// The glyph's shape for a disabled button: every pixel that is not of the
// top-left pixel's colour, white or silver.
QBitmap Shape(const QPixmap &glyph)
{
    // Converting to ARGB32 makes pixel() carry alpha, so a transparent pixel is recognised
    // whatever the pixmap's own format.
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    // The top-left pixel is taken as the background colour, so every pixel of that colour drops
    // out of the shape, even inside the drawing.
    const QRgb corner = image.pixel(0, 0);
    QImage mask(image.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const QRgb rgb = pixel & 0xFFFFFF;
            const bool background = qAlpha(pixel) == 0 || pixel == corner || rgb == 0xFFFFFF || rgb == 0xC0C0C0;
            mask.setPixel(x, y, background ? 0 : 1);
        }
    }
    return QBitmap::fromImage(mask);
}

// Draws a disabled glyph as an engraved shape. The area is first filled with the button face. The
// shape is then drawn in the highlight colour one pixel down and right, and in the shadow colour
// on top at the glyph's place. Transparent background mode makes QPainter draw only the bitmap's
// set bits in the pen colour, so the highlight shows only where the offset copy sticks out.
void Embossed(QPainter &painter, const QPoint &at, const QPixmap &glyph)
{
    const QBitmap shape = Shape(glyph);
    painter.fillRect(QRect(at, glyph.size()), SystemColor(SysColor::BtnFace));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(SystemColor(SysColor::BtnHighlight));
    painter.drawPixmap(at + QPoint(1, 1), shape);
    painter.setPen(SystemColor(SysColor::BtnShadow));
    painter.drawPixmap(at, shape);
}

} // namespace

// NoFocus means the button never takes keyboard focus by tab or click; the starting size matches
// sizeHint.
TZkButton::TZkButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_color(SystemColor(SysColor::BtnFace))
{
    setFocusPolicy(Qt::NoFocus);
    resize(32, 22);
}

void TZkButton::setText(const QString &text)
{
    // The stored caption is whatever m_language's Apply returns for the given text, so text()
    // afterwards returns Apply's result.
    QAbstractButton::setText(m_language.Apply(text));
}

void TZkButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
}

void TZkButton::setButtonStyle(TZkButtonStyle style)
{
    m_style = style;
    update();
}

void TZkButton::setLayout(TSWLayOut layout)
{
    m_layout = layout;
    update();
}

void TZkButton::setVersionIndex(int index)
{
    m_versionIndex = index;
    // Only hides: setting an index of 2 or less later does not show the button again.
    if (index > 2)
        hide();
}

void TZkButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TZkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With sbsNormal menuWidth is 0 and main covers the whole widget; otherwise the rightmost 9
    // pixels form the menu part, e.g. 23 and 9 pixels for the default width of 32.
    const int menu = menuWidth();
    const QRect main(0, 0, width() - menu, height());
    const QRect menuPart(width() - menu, 0, menu, height());
    painter.fillRect(rect(), m_color);

    Look mainLook = Look::Flat;
    Look menuLook = Look::Flat;
    // While the button is pressed with the mouse over it, the pressed part is sunken and the other
    // raised. Hovering alone, or a press whose cursor has left, raises both parts. A disabled
    // button stays flat.
    if (isEnabled()) {
        if (m_pressed && m_hot) {
            mainLook = m_mainPressed ? Look::Sunken : Look::Raised;
            menuLook = m_mainPressed ? Look::Raised : Look::Sunken;
        } else if (m_hot || m_pressed) {
            mainLook = menuLook = Look::Raised;
        }
    }
    if (mainLook != Look::Flat)
        zk::Draw3DEdge(painter, main.adjusted(0, 0, -1, -1), mainLook == Look::Raised);
    if (menu > 0 && menuLook != Look::Flat)
        zk::Draw3DEdge(painter, menuPart.adjusted(0, 0, -1, -1), menuLook == Look::Raised);

    if (menu > 0) {
        // A small triangle pointing down: five pixels wide, three rows high.
        const int left = menuPart.left() + 2;
        // For the default height of 22 the rows are 9 to 11; row r runs from left + r to left + 4
        // - r, giving 5, 3 and 1 pixels.
        const int top = (height() - 3) / 2;
        auto triangle = [&](int dy, const QColor &colour) {
            painter.setPen(colour);
            for (int row = 0; row < 3; ++row)
                painter.drawLine(left + row, top + row + dy, left + 4 - row, top + row + dy);
        };
        if (isEnabled()) {
            triangle(0, palette().color(QPalette::ButtonText));
        } else {
            // A disabled triangle is engraved like the glyph: highlight one row lower, shadow on
            // top.
            triangle(1, SystemColor(SysColor::BtnHighlight));
            triangle(0, SystemColor(SysColor::BtnShadow));
        }
    }
    // Content comes last so glyph and caption lie over the fill and the edges.
    paintContent(painter, main);
}

void TZkButton::paintContent(QPainter &painter, const QRect &main)
{
    const QString caption = text();
    const QFontMetrics metrics = fontMetrics();
    QPoint glyphAt;
    QRect captionRect = main;
    int captionFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    const QSize glyph = m_glyph.size();
    // A glyph without a caption is centred in the main part whatever the layout; e.g. a 16-pixel
    // glyph in a 23-pixel main part starts at x = 3.
    if (!m_glyph.isNull() && caption.isEmpty()) {
        glyphAt = QPoint(main.left() + (main.width() - glyph.width()) / 2, (main.height() - glyph.height()) / 2);
    } else if (!m_glyph.isNull()) {
        switch (m_layout) {
        case TSWLayOut::GlyphTop:
            // Glyph 4 pixels from the top, caption aligned to the bottom 2 pixels above the lower
            // edge.
            glyphAt = QPoint(main.left() + (main.width() - glyph.width()) / 2, 4);
            captionRect = main.adjusted(0, 0, 0, -2);
            captionFlags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextShowMnemonic;
            break;
        case TSWLayOut::GlyphBottom:
            glyphAt = QPoint(main.left() + (main.width() - glyph.width()) / 2, main.height() - 4 - glyph.height());
            captionRect = main.adjusted(0, 2, 0, 0);
            captionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
            break;
        case TSWLayOut::GlyphLeft:
            glyphAt = QPoint(5, (main.height() - glyph.height()) / 2);
            captionRect = main.adjusted(glyph.width() + 10, 0, 0, 0);
            captionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
            break;
        case TSWLayOut::GlyphRight:
            captionRect = main.adjusted(5, 0, 0, 0);
            captionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
            // The glyph follows the caption: the caption's 5-pixel margin plus its advance plus a
            // 5-pixel gap gives advance + 10.
            glyphAt = QPoint(metrics.horizontalAdvance(caption) + 10, (main.height() - glyph.height()) / 2);
            break;
        }
    }
    if (!m_glyph.isNull()) {
        if (isEnabled())
            painter.drawPixmap(glyphAt, m_glyph);
        else
            Embossed(painter, glyphAt, m_glyph);
    }
    if (caption.isEmpty())
        return;
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(captionRect, captionFlags, caption);
    } else {
        // Disabled caption: a highlight copy at the place, then a shadow copy one pixel up and
        // left over it.
        painter.setPen(SystemColor(SysColor::BtnHighlight));
        painter.drawText(captionRect, captionFlags, caption);
        painter.setPen(SystemColor(SysColor::BtnShadow));
        painter.drawText(captionRect.translated(-1, -1), captionFlags, caption);
    }
}

void TZkButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // A disabled button never becomes hot, so it stays flat under the mouse; leaving always clears
    // the flag.
    if (isEnabled())
        m_hot = true;
    update();
}

void TZkButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hot = false;
    update();
}

void TZkButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_pressed = true;
        // A sbsButtonMenu button treats every press as on the menu part; otherwise x decides, e.g.
        // x = 25 on a 32-wide button is not below 23 and so is on the menu part.
        m_mainPressed = m_style != TZkButtonStyle::sbsButtonMenu && event->position().x() < width() - menuWidth();
        update();
    }
    // m_mainPressed keeps the last left press's value, so presses of other mouse buttons follow it
    // too. Menu-part presses are accepted without the base class, which therefore never starts a
    // press or click for them.
    if (m_mainPressed)
        QAbstractButton::mousePressEvent(event);
    else
        event->accept();
}

void TZkButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    // Cleared first, so both paths below repaint without the pressed look.
    m_pressed = false;
    if (m_mainPressed) {
        // The click follows only a release inside the button.
        QAbstractButton::mouseReleaseEvent(event);
        update();
        return;
    }
    event->accept();
    // The menu opens only when the release is over the button and a menu is set; the QPointer
    // reads null once the menu is deleted. exec blocks until the menu closes, showing it at the
    // button's bottom-left corner.
    if (m_hot && m_menu) {
        m_menu->exec(mapToGlobal(QPoint(0, height())));
        // Once the menu closes the cursor may be elsewhere; clearing hot then keeps the button
        // from staying raised.
        if (!rect().contains(mapFromGlobal(QCursor::pos())))
            m_hot = false;
    }
    update();
}

void TZkButton::keyPressEvent(QKeyEvent *event)
{
    // A keyboard click counts only when the last press was on the main part.
    if (!m_mainPressed && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TZkButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // Enabling or disabling changes every look and colour, and a font change moves the caption, so
    // both repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}
