#pragma once
#include <QRect>
#include <Qt>

class QPainter;

namespace zk {

// A flat check box, as the in-house controls and the grids draw it: a window
// coloured square with a one-pixel shadow frame and a black tick; a grayed box
// has a face-coloured ground and a gray tick.
void DrawFlatCheckBox(QPainter &painter, const QRect &box, Qt::CheckState state, bool enabled);

} // namespace zk
