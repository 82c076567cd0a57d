#include "ZKFrameStyle.h"

#include <QPainter>

namespace zk {

void DrawFrameSides(QPainter &painter, const QRect &rect, TFrameStyle sides, const QColor &color)
{
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    painter.save();
    painter.setPen(color);
    // Lines that leave out their end point: the last pixel drawn is one short.
    if (sides.testFlag(TFrameSide::fsTop) && r - 1 > l)
        painter.drawLine(l, t, r - 2, t);
    if (sides.testFlag(TFrameSide::fsBottom) && r - 1 > l)
        painter.drawLine(l, b - 1, r - 2, b - 1);
    if (sides.testFlag(TFrameSide::fsLeft) && b - 1 > t)
        painter.drawLine(l, t, l, b - 2);
    if (sides.testFlag(TFrameSide::fsRight) && b - 1 > t)
        painter.drawLine(r - 1, t, r - 1, b - 2);
    painter.restore();
}

} // namespace zk
