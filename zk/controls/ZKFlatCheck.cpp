/*
 * Paints a flat check box with a QPainter, wrapped in save and restore so the caller's pen and
 * brush come back unchanged; a partial check and a disabled box share the grayed look.
 */
#include "ZKFlatCheck.h"

#include "SystemColors.h"

#include <QPainter>

namespace zk {

void DrawFlatCheckBox(QPainter &painter, const QRect &box, Qt::CheckState state, bool enabled)
{
    painter.save();
    const bool grayed = state == Qt::PartiallyChecked || !enabled;
    painter.fillRect(box, SystemColor(grayed ? SysColor::BtnFace : SysColor::Window));
    painter.setPen(SystemColor(SysColor::BtnShadow));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (state != Qt::Unchecked) {
        // The tick: three pixels thick, seven wide, as the classic check mark.
        painter.setPen(SystemColor(grayed ? SysColor::GrayText : SysColor::WindowText));
        // Centres a 7-pixel tick: for a 13×13 box at (0,0), x is 3 and y is 5, giving strokes
        // (3,5)–(5,7) and (5,7)–(9,3), each drawn at three heights.
        const int x = box.left() + (box.width() - 7) / 2;
        const int y = box.top() + (box.height() - 7) / 2 + 2;
        for (int dy = 0; dy < 3; ++dy) {
            painter.drawLine(x, y + dy, x + 2, y + 2 + dy);
            painter.drawLine(x + 2, y + 2 + dy, x + 6, y - 2 + dy);
        }
    }
    painter.restore();
}

} // namespace zk
