/*
 * Provides a plain widget that keeps a fill colour (the button face by default) and a Times New
 * Roman 9-point canvas font. Derived controls call its protected helpers from their paint code to
 * fill areas, erase frames in that colour and draw one-pixel button frames.
 */
#include "ZkTransControl.h"

#include "SystemColors.h"

#include <QPainter>

TZkTransControl::TZkTransControl(QWidget *parent)
    : QWidget(parent)
    , m_canvasFont(QStringLiteral("Times New Roman"), 9)
    , m_color(zk::SystemColor(zk::SysColor::BtnFace))
{
}

void TZkTransControl::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TZkTransControl::FillBackground(QPainter &painter, const QRect &rect) const
{
    painter.fillRect(rect, m_color);
}

void TZkTransControl::ClearFrame(QPainter &painter, const QRect &rect, int n) const
{
    // Pen and brush are restored afterwards, so the caller's painter state is unchanged.
    painter.save();
    painter.setPen(m_color);
    painter.setBrush(Qt::NoBrush);
    QRect frame = rect;
    // Each pass draws one ring and shrinks the rectangle by a pixel on every side. It stops early
    // once nothing is left; e.g. n = 1 on a 10 x 10 rectangle paints the outer two rings.
    for (int i = 0; i <= n && frame.width() > 0 && frame.height() > 0; ++i) {
        // With a one-pixel pen drawRect covers one pixel more than the rectangle, so the -1 keeps
        // the ring inside it.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        frame.adjust(1, 1, -1, -1);
    }
    painter.restore();
}

void TZkTransControl::ButtonFrame(QPainter &painter, const QRect &rect, bool sunken)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(zk::SystemColor(zk::SysColor::BtnShadow));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(zk::SystemColor(zk::SysColor::HighlightText));
    if (sunken) {
        painter.drawLine(rect.left() + 1, rect.bottom() - 1, rect.right() - 1, rect.bottom() - 1);
        painter.drawLine(rect.right() - 1, rect.top() + 1, rect.right() - 1, rect.bottom() - 1);
    } else {
        painter.drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
        painter.drawLine(rect.left() + 1, rect.top() + 1, rect.left() + 1, rect.bottom() - 1);
    }
    painter.restore();
}
