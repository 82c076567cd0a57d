/*
 * Draws the grids' small pictures in code. Indicator marks go on a 9 by 11 pixmap and
 * column-button glyphs on a 12 by 12 one. Each starts transparent and gets a fresh painter with a
 * black pen, so anything not drawn stays clear. DefaultGlyphFor maps a field type to one of the
 * glyphs.
 */
#include "ZKGridPictures.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kIndicatorWidth = 9;
constexpr int kIndicatorHeight = 11;

// The fill is needed because a new QPixmap's contents are undefined until painted.
QPixmap Blank(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    return picture;
}

// With a height of 11, mid is 5, so the triangle's corners are (left, 1), (left + 4, 5) and (left,
// 9). The caller's black pen also outlines it.
void Arrow(QPainter &painter, int left)
{
    // A solid triangle pointing right, four pixels wide.
    const int mid = kIndicatorHeight / 2;
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(left, mid - 4), QPoint(left + 4, mid), QPoint(left, mid + 4)}));
}

// A 3 by 3 square covering rows 4 to 6 around the middle row 5.
void Dot(QPainter &painter, int left)
{
    const int mid = kIndicatorHeight / 2;
    painter.fillRect(QRect(left, mid - 1, 3, 3), Qt::black);
}

} // namespace

QPixmap IndicatorImage(TIndicatorImage which)
{
    QPixmap picture = Blank(kIndicatorWidth, kIndicatorHeight);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    switch (which) {
    case TIndicatorImage::Arrow:
        // Starting at column 2 puts the arrow's tip at column 6, well inside the 9-pixel width.
        Arrow(painter, 2);
        break;
    case TIndicatorImage::Edit:
        // An I-beam: the caret of a cell being edited.
        painter.drawLine(4, 1, 4, kIndicatorHeight - 2);
        painter.drawLine(2, 0, 6, 0);
        painter.drawLine(2, kIndicatorHeight - 1, 6, kIndicatorHeight - 1);
        break;
    case TIndicatorImage::Insert:
        // An asterisk: a new row not yet written.
        painter.drawLine(4, 2, 4, 8);
        painter.drawLine(1, 5, 7, 5);
        painter.drawLine(2, 3, 6, 7);
        painter.drawLine(2, 7, 6, 3);
        break;
    case TIndicatorImage::MultiDot:
        // Alone, the dot covers columns 5 to 7. Beside the arrow, whose tip is at column 4, it
        // moves to columns 6 to 8 so that the two do not touch.
        Dot(painter, 5);
        break;
    case TIndicatorImage::MultiArrow:
        Arrow(painter, 0);
        Dot(painter, 6);
        break;
    }
    return picture;
}

QPixmap ColumnGlyph(TColumnGlyph which)
{
    QPixmap picture = Blank(12, 12);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    switch (which) {
    case TColumnGlyph::Date:
        // A calendar leaf: a frame, a dark heading and a grid of days.
        painter.drawRect(0, 1, 11, 10);
        painter.fillRect(QRect(1, 2, 10, 2), QColor(128, 0, 0));
        // The days are dots on every second pixel: rows 5, 7 and 9 by columns 2, 4, 6 and 8,
        // twelve in all.
        for (int y = 5; y <= 9; y += 2) {
            for (int x = 2; x <= 9; x += 2)
                painter.drawPoint(x, y);
        }
        break;
    case TColumnGlyph::Memo:
        // A page with lines of text.
        painter.fillRect(QRect(1, 0, 10, 12), Qt::white);
        painter.drawRect(1, 0, 9, 11);
        // Four text lines, on rows 3, 5, 7 and 9.
        for (int y = 3; y <= 9; y += 2)
            painter.drawLine(3, y, 8, y);
        break;
    case TColumnGlyph::Button:
        // Three 2 by 2 dots starting at columns 2, 5 and 8 near the bottom: an ellipsis.
        for (int x = 2; x <= 8; x += 3)
            painter.fillRect(QRect(x, 8, 2, 2), Qt::black);
        break;
    }
    return picture;
}

TColumnGlyph DefaultGlyphFor(data::FieldType type)
{
    switch (type) {
    case data::FieldType::Date:
    case data::FieldType::DateTime:
        return TColumnGlyph::Date;
    case data::FieldType::Memo:
        return TColumnGlyph::Memo;
    // Any type other than the date types and memo falls here, including types added later.
    default:
        return TColumnGlyph::Button;
    }
}
