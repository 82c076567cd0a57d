#pragma once
#include <QColor>
#include <QFlags>
#include <QRect>

class QPainter;

// The sides on which a flat control draws a one-pixel line.
enum class TFrameSide {
    fsTop = 0x1,
    fsBottom = 0x2,
    fsLeft = 0x4,
    fsRight = 0x8
};
Q_DECLARE_FLAGS(TFrameStyle, TFrameSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFrameStyle)

namespace zk {

// Draws the chosen sides along the edges of the rectangle (L, T, R, B with R
// and B exclusive): top from (L, T) to (R-1, T), bottom on B-1, left on L,
// right on R-1; each line leaves out its end point.
void DrawFrameSides(QPainter &painter, const QRect &rect, TFrameStyle sides, const QColor &color);

} // namespace zk
