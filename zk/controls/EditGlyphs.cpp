/*
 * Draws the edit buttons' 11x11 glyphs in code, with QPainter on pixmaps filled transparent, and
 * hands out one per edit data type.
 */
#include "EditGlyphs.h"

#include <QPainter>

namespace zk {

namespace {

QPixmap Calculator()
{
    QPixmap glyph(11, 11);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    // With a one-pixel pen, drawRect(0, 0, 10, 10) covers pixels 0 to 10, which is the whole
    // 11-pixel edge.
    painter.drawRect(0, 0, 10, 10);
    painter.fillRect(2, 2, 7, 2, Qt::black); // the display
    // Two rows of three one-pixel keys, at x 2, 5 and 8 and y 5 and 8.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(2 + 3 * column, 5 + 3 * row, 1, 1, Qt::black);
    return glyph;
}

QPixmap CalendarSheet()
{
    QPixmap glyph(11, 11);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.fillRect(0, 0, 11, 3, QColor(128, 0, 0));
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 10, 10);
    // Dots at x 2, 4, 6 and 8 and y 5, 7 and 9 form a 4x3 grid under the dark red band.
    for (int x = 2; x < 10; x += 2)
        for (int y = 5; y < 10; y += 2)
            painter.drawPoint(x, y);
    return glyph;
}

QPixmap Magnifier()
{
    QPixmap glyph(11, 11);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(QPen(Qt::black, 1));
    // The lens ring fits in the box 0..6; the handle is a 2-pixel line from its lower right to (9,
    // 9).
    painter.drawEllipse(0, 0, 6, 6);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(6, 6, 9, 9);
    return glyph;
}

} // namespace

QPixmap EditGlyph(TEditDataType type)
{
    switch (type) {
    case TEditDataType::edtNumber:
        return Calculator();
    case TEditDataType::edtDate:
        return CalendarSheet();
    case TEditDataType::edtFind:
        return Magnifier();
    default:
        // Other types get a null pixmap.
        return {};
    }
}

} // namespace zk
