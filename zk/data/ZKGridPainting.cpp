/*
 * Paints the data grid's cells. The delegate hands each cell to the grid's paintCell, and the free
 * functions supply the parts of that painting: a cell's colours and weight worked out from its
 * inputs, its text, its grid lines and its check-box square. ResolveDataCellLook applies its rules
 * in a fixed order, and each later rule overrides the earlier ones.
 */
#include "ZKGridPainting.h"

#include "ZKCustomGrid.h"
#include "zk/controls/SystemColors.h"

#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

TZKGridDelegate::TZKGridDelegate(TZKCustomGrid &grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{
}

void TZKGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_grid.paintCell(*painter, option.rect, index);
}

// Returning false leaves every mouse and key event to the view, so the delegate never changes
// model data on its own.
bool TZKGridDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &)
{
    return false;
}

TCellLook ResolveDataCellLook(const TCellInputs &cell, const TGetCellTextStyle &textStyle)
{
    TCellLook look;
    look.text = cell.text;
    look.brush = cell.columnColor.isValid() ? cell.columnColor : cell.gridColor;
    look.fontColor = cell.fontColor.isValid() ? cell.fontColor : SystemColor(SysColor::WindowText);
    // The order sets precedence: a marked bar beats the highlight, a text-style colour beats both,
    // disabled greys the text, and a frozen cell resets to black text on the grid's colour.
    if (cell.highlighted) {
        look.brush = SystemColor(SysColor::Highlight);
        look.fontColor = SystemColor(SysColor::HighlightText);
    }
    if (cell.markedBar) {
        look.brush = SystemColor(SysColor::Light3D);
        look.fontColor = Qt::black;
    }
    if (textStyle) {
        QString text = look.text;
        QColor color = look.fontColor;
        textStyle(cell.fieldName, text, color);
        // Only a changed colour counts; a handler that rewrites just the text keeps the normal
        // look.
        if (color != look.fontColor) {
            look.bold = true;
            look.brush = SystemColor(SysColor::Light3D);
            look.fontColor = color;
        }
        look.text = text;
    }
    if (!cell.enabled)
        look.fontColor = SystemColor(SysColor::GrayText);
    if (cell.frozen) {
        look.brush = cell.gridColor;
        look.fontColor = Qt::black;
    }
    return look;
}

bool IsPureDeviceColour(const QPaintDevice *device, const QColor &colour)
{
    if (!colour.isValid() || !device || device->depth() >= 24)
        return true;
    // Stores the colour in a 16-bit pixel and reads it back; any change to its RGB means a device
    // below 24 bits cannot show it exactly.
    QImage probe(1, 1, QImage::Format_RGB16);
    probe.setPixelColor(0, 0, colour);
    return probe.pixelColor(0, 0).rgb() == colour.rgb();
}

void WriteCellText(QPainter &painter, const QRect &rect, const QString &text, Qt::Alignment alignment, int margin,
    const QColor &background)
{
    if (text.isEmpty())
        return;
    if (!IsPureDeviceColour(painter.device(), background)) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawText(rect.adjusted(margin, 2, -margin, -2),
            int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap, text);
        painter.restore();
        return;
    }
    const QFontMetrics metrics = painter.fontMetrics();
    // Only text placed by its end or its middle is measured: measuring lays
    // the text out as much as drawing it does.
    int x = rect.left() + margin;
    // Example: for a cell at left 0 and 100 pixels wide with text 40 pixels wide, right() is 99,
    // so right alignment starts at 99 + 1 - 40 - 3 = 57, and centring starts at 0 + 50 - 20 = 30.
    if (alignment & Qt::AlignRight)
        x = rect.right() + 1 - metrics.horizontalAdvance(text) - 3;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + rect.width() / 2 - metrics.horizontalAdvance(text) / 2;
    // The line's box is centred in the cell, and the baseline sits one ascent below the top of
    // that box.
    const int y = rect.top() + rect.height() / 2 - metrics.height() / 2;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.restore();
}

void DrawCellLines(QPainter &painter, const QRect &cell, const QColor &colour, bool right, bool bottom)
{
    if (right)
        painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), colour);
    if (bottom)
        painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), colour);
}

QRect CheckBoxRect(const QRect &cell)
{
    constexpr int kSide = 13;
    // Example: a 40 by 20 cell at the origin gets its square at (13, 3), since (40 - 13) / 2 = 13
    // and (20 - 13) / 2 = 3.
    return QRect(cell.left() + (cell.width() - kSide) / 2, cell.top() + (cell.height() - kSide) / 2, kSide, kSide);
}
