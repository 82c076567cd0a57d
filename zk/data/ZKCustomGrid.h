#pragma once
#include <QColor>
#include <QTableView>

enum class TSWGridOption {
    goFixedVertLine = 0x1,
    goFixedHorzLine = 0x2,
    goVertLine = 0x4,
    goHorzLine = 0x8,
    goRangeSelect = 0x10,
    goDrawFocusSelected = 0x20,
    goRowSizing = 0x40,
    goColSizing = 0x80,
    goRowMoving = 0x100,
    goColMoving = 0x200,
    goEditing = 0x400,
    goTabs = 0x800,
    goRowSelect = 0x1000,
    goAlwaysShowEditor = 0x2000,
    goThumbTracking = 0x4000,
    goReceiptMode = 0x8000,
};
Q_DECLARE_FLAGS(TSWGridOptions, TSWGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSWGridOptions)

enum class TSWGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TSWGridDrawState, TSWGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSWGridDrawState)

class TZKGridDelegate;

// The base grid of the in-house library: every grid line in one colour,
// flat fixed cells in their own colour, selected cells on the tooltip
// colour, and a typed "+" that never reaches the grid (it is the key that
// opens pads and lookups elsewhere).
class TZKCustomGrid : public QTableView {
    Q_OBJECT
public:
    explicit TZKCustomGrid(QWidget *parent = nullptr);
    ~TZKCustomGrid() override;

    QColor LineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    QColor FixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor &color);
    // Background of the data cells.
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    int DefaultRowHeight() const;
    void setDefaultRowHeight(int height);
    TSWGridOptions GridOptions() const { return m_gridOptions; }
    void setGridOptions(TSWGridOptions options);

protected:
    // Paints a cell's content after the grid has filled it; the rectangle
    // leaves out the grid lines.
    virtual void DrawCell(QPainter &painter, const QRect &rect, const QModelIndex &index, TSWGridDrawState state) = 0;
    // Whether a column stays in place while the others scroll.
    virtual bool IsFixedColumn(int column) const;
    // Whether the cell lies in the grid's selection (the current cell, or its
    // row when whole rows are selected).
    virtual bool IsCellSelected(const QModelIndex &index) const;
    // Called after the default row height changed.
    virtual void DefaultRowHeightChanged() {}

    void keyPressEvent(QKeyEvent *event) override;
    void applyRowHeight(int height);
    TZKGridDelegate *cellDelegate() const { return m_delegate; }

private:
    friend class TZKGridDelegate;
    void paintCell(QPainter &painter, const QRect &rect, const QModelIndex &index);
    void paintCorner(QWidget *corner);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QColor m_lineColor = Qt::black;
    QColor m_fixedColor;
    QColor m_color;
    TSWGridOptions m_gridOptions;
    TZKGridDelegate *m_delegate;
    QWidget *m_corner = nullptr;
};
