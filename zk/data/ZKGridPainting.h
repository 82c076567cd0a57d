#pragma once
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

class TZKCustomGrid;

// Hands every cell of a grid's view to the grid's own painting.
class TZKGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TZKGridDelegate(TZKCustomGrid &grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The grid paints its Yes/No cells itself; a click does not toggle them.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    TZKCustomGrid &m_grid;
};

// What decides the look of one data cell of the data grid.
struct TCellInputs {
    QString fieldName;
    QString text;
    QColor gridColor; // the grid's background
    QColor columnColor; // invalid: the grid's
    QColor fontColor; // the column's font colour
    bool frozen = false;
    bool highlighted = false;
    bool markedBar = false; // in the selection list, with selected-bar painting
    bool enabled = true;
};

struct TCellLook {
    QColor brush;
    QColor fontColor;
    bool bold = false;
    QString text;
};

// Offered the field name, the text and the font colour; may change both.
using TGetCellTextStyle = std::function<void(const QString &fieldName, QString &text, QColor &color)>;

// The data grid's rules for a cell's background, text colour and weight:
// highlight, selected bar, the text-style handler (a changed colour makes
// bold text on the 3D-light colour), disabled text, and frozen columns that
// are always black text on the grid's colour.
TCellLook ResolveDataCellLook(const TCellInputs &cell, const TGetCellTextStyle &textStyle);

// Writes the text of a cell on the given background. On a background the
// device shows as it is: one line, clipped to the cell and centred
// vertically, left aligned after the margin, right aligned 3 pixels from the
// right edge, or centred. On a background the device can only approximate
// (fewer colours than 24 bits): word-wrapped from the top, inside the margin.
// An invalid background counts as one the device shows.
void WriteCellText(QPainter &painter, const QRect &rect, const QString &text, Qt::Alignment alignment, int margin = 1,
    const QColor &background = QColor());
// Whether the device shows the colour exactly.
bool IsPureDeviceColour(const QPaintDevice *device, const QColor &colour);

// The one-pixel lines at a cell's right and bottom edges, in the colour.
// Filled as rectangles, the pixels a pen of one pixel would draw: a line
// through the painter's stroker costs several times the cell's text.
void DrawCellLines(QPainter &painter, const QRect &cell, const QColor &colour, bool right, bool bottom);

// The 13 x 13 square of a Yes/No cell, centred in the cell.
QRect CheckBoxRect(const QRect &cell);
