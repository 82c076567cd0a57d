/*
 * Paints a QLabel's text itself so it can be raised, recessed or shadowed, fill its own ground and
 * draw frame lines; each setter stores a field and repaints. Text passes through m_language.Apply
 * on the way in. As a link, hovering changes font and style, and a left release inside emits
 * clicked.
 */
#include "ZKLabel.h"

#include "SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

TZKLabel::TZKLabel(QWidget *parent)
    : TZKLabel(QString(), parent)
{
}

// Both constructors end here, so an initial text also passes through the language step; the ground
// defaults to the button face colour.
TZKLabel::TZKLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
    , m_shadowColor(SystemColor(SysColor::BtnShadow))
    , m_color(SystemColor(SysColor::BtnFace))
{
    setText(text);
}

void TZKLabel::setText(const QString &text)
{
    QLabel::setText(m_language.Apply(text));
}

void TZKLabel::setTextStyle(TTextStyle style)
{
    m_textStyle = style;
    update();
}

void TZKLabel::setShadowDepth(int depth)
{
    m_shadowDepth = depth;
    update();
}

void TZKLabel::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    update();
}

void TZKLabel::setFrameStyle(TFrameStyle sides)
{
    m_frameStyle = sides;
    update();
}

void TZKLabel::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void TZKLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TZKLabel::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

void TZKLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    if (!m_transparent)
        painter.fillRect(area, m_color);
    painter.setFont(font());
    // Only the horizontal part of alignment() is used, left when unset; the text is always one
    // line, centred vertically, with mnemonics drawn unless it is plain text.
    Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignLeft;
    const int flags = int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs)
        | (textFormat() == Qt::PlainText ? 0 : Qt::TextShowMnemonic);
    auto drawAt = [&](int dx, int dy, const QColor &color) {
        painter.setPen(color);
        painter.drawText(area.translated(dx, dy), flags, text());
    };
    const int depth = m_shadowDepth;
    // Offsets are ShadowDepth pixels: at depth 1, raised draws the shadow at (1,1) and the
    // highlight at (-1,-1), then the main text covers the middle.
    switch (m_textStyle) {
    case TTextStyle::tsRaised:
        drawAt(depth, depth, SystemColor(SysColor::BtnShadow));
        drawAt(-depth, -depth, SystemColor(SysColor::BtnHighlight));
        break;
    case TTextStyle::tsRecessed:
        drawAt(depth, depth, SystemColor(SysColor::BtnHighlight));
        drawAt(-depth, -depth, SystemColor(SysColor::BtnShadow));
        break;
    case TTextStyle::tsShadow:
        drawAt(depth, depth, m_shadowColor);
        break;
    case TTextStyle::tsNone:
    case TTextStyle::tsFrame:
        break;
    }
    drawAt(0, 0, isEnabled() ? m_fontColor : SystemColor(SysColor::GrayText));
    // Frame lines take the font colour and are drawn under every text style, tsFrame included.
    zk::DrawFrameSides(painter, area, m_frameStyle, m_fontColor);
}

void TZKLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (!m_linkControl)
        return;
    QFont linkFont = font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setTextStyle(TTextStyle::tsRaised);
}

void TZKLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (!m_linkControl)
        return;
    QFont plain = font();
    plain.setBold(false);
    plain.setUnderline(false);
    setFont(plain);
    setTextStyle(TTextStyle::tsNone);
}

void TZKLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left release that ends inside the label counts as a click; a link then looks recessed
    // until the mouse leaves.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Q_EMIT clicked();
    if (m_linkControl)
        setTextStyle(TTextStyle::tsRecessed);
}
