/*
 * Paints a push button by hand instead of through the style: a button-face fill, a one-pixel dark
 * frame that gets a second inner line when the button is the default or has focus, then the
 * picture and caption centred together as one block, and a dotted focus rectangle. The text
 * constructor passes its caption through the language step once; later calls to setText are not
 * passed through it.
 */
#include "ZKBitBtn.h"

#include "Drawing.h"
#include "SystemColors.h"

#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

TZKBitBtn::TZKBitBtn(QWidget *parent)
    : QPushButton(parent)
{
}

TZKBitBtn::TZKBitBtn(const QString &text, QWidget *parent)
    : QPushButton(parent)
{
    // The language step runs once, on the text the button is made with.
    setText(zk::TLanguageStep().Apply(text));
}

void TZKBitBtn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, SystemColor(SysColor::BtnFace));
    // The default button has a second frame line, as a dialog shows it.
    const bool thick = isDefault() || hasFocus();
    painter.setPen(SystemColor(SysColor::DkShadow3D));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (thick)
        painter.drawRect(area.adjusted(1, 1, -2, -2));
    // While the button is held down the content moves one pixel right and down, so it looks
    // pressed without a bevel.
    const int shift = isDown() ? 1 : 0;
    QRect content = area.adjusted(3, 3, -3, -3).translated(shift, shift);

    const QPixmap picture
        = icon().isNull() ? QPixmap() : icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text());
    // The 4-pixel gap is used only when there is both a picture and a caption.
    const int gap = picture.isNull() || text().isEmpty() ? 0 : 4;
    const int total = (picture.isNull() ? 0 : picture.width()) + gap + textWidth;
    // The picture and text are centred as one block. For example, a 16-pixel picture, a gap of 4
    // and a 40-pixel caption give a total of 60, so in a 100-pixel content area the block starts
    // 20 pixels in.
    int x = content.left() + (content.width() - total) / 2;
    if (!picture.isNull()) {
        painter.drawPixmap(x, content.top() + (content.height() - picture.height()) / 2, picture);
        x += picture.width() + gap;
    }
    painter.setFont(font());
    // Disabled text uses the gray-text colour, and the picture above is taken in its Disabled
    // mode.
    painter.setPen(isEnabled() ? SystemColor(SysColor::BtnText) : SystemColor(SysColor::GrayText));
    painter.drawText(QRect(x, content.top(), textWidth + 1, content.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        painter.setPen(QPen(SystemColor(SysColor::BtnText), 1, Qt::DotLine));
        painter.drawRect(area.adjusted(3, 3, -4, -4));
    }
}
