#pragma once
#include <QColor>
#include <QPointer>
#include <QTableView>
#include <functional>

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

enum class TSWGridDrawStateFlag {
    gdSelected = 0x1,
    gdFocused = 0x2,
    gdFixed = 0x4
};
Q_DECLARE_FLAGS(TSWGridDrawState, TSWGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSWGridDrawState)

class TZKGridDelegate;
class TZKEditorDelegate;
class TZKInplaceEdit;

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

    // The open cell editor; nullptr when no cell is edited.
    TZKInplaceEdit *InplaceEditor() const;

    // Offered every key before the grid acts on it (also the keys its
    // editor hands over); returning true keeps the key from the grid.
    using TKeyDownEvent = std::function<bool(QKeyEvent &event)>;
    void setOnKeyDown(TKeyDownEvent handler) { m_onKeyDown = std::move(handler); }
    bool DoOnKeyDown(QKeyEvent &event);

    // The grid's handling of a key going down, apart from the character it
    // types; the editor and the locate box hand their keys to it. False when
    // the key is a character for the cell, which the grid leaves alone.
    virtual bool KeyDown(QKeyEvent &event);
    // Whether the current cell's value may be changed.
    virtual bool CanEditModify() const;
    // The text the editor starts with, and its longest text (0: no limit).
    virtual QString GetEditText(const QModelIndex &index) const;
    virtual int GetEditLimit(const QModelIndex &index) const;
    // Takes the editor's text into the cell.
    virtual void SetEditText(const QModelIndex &index, const QString &text);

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
    virtual void DefaultRowHeightChanged() { }
    // The editor for a cell; the base grid's is a plain TZKInplaceEdit.
    virtual TZKInplaceEdit *CreateEditor(QWidget *parent);
    // The right button went down and up on the corner cell.
    virtual void CornerRightClicked(const QPoint &globalPos) { Q_UNUSED(globalPos) }

    void keyPressEvent(QKeyEvent *event) override;
    // A typed character belongs to the cell (it opens the editor where the
    // cell may be edited); it never moves to a row starting with it.
    void keyboardSearch(const QString &) override { }
    void applyRowHeight(int height);
    TZKGridDelegate *cellDelegate() const { return m_delegate; }

private:
    friend class TZKGridDelegate;
    friend class TZKEditorDelegate;
    void paintCell(QPainter &painter, const QRect &rect, const QModelIndex &index);
    void paintCorner(QWidget *corner);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QColor m_lineColor = Qt::black;
    QColor m_fixedColor;
    QColor m_color;
    TSWGridOptions m_gridOptions;
    TZKGridDelegate *m_delegate;
    QWidget *m_corner = nullptr;
    QPointer<TZKInplaceEdit> m_editor;
    bool m_cornerRightPressed = false;
    TKeyDownEvent m_onKeyDown;
};
