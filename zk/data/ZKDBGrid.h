#pragma once
#include "ZKBookmarkList.h"
#include "ZKColumns.h"
#include "ZKCustomGrid.h"
#include "ZKGridPainting.h"
#include "ZKTitleTree.h"
#include "dataset/DataSet.h"
#include "zk/controls/LookupHooks.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <functional>

namespace data {
class DataSetModel;
}
class TZKTitleHeader;
class TZKIndicatorHeader;
class TZKFrozenColumns;
class TZKDBGridInplaceEdit;
class TFindEdit;
class TZkIMEPad;
class QMenu;

enum class TZKDBGridOption {
    dgEditing = 0x1,
    dgAlwaysShowEditor = 0x2,
    dgTitles = 0x4,
    dgIndicator = 0x8,
    dgColumnResize = 0x10,
    dgColLines = 0x20,
    dgRowLines = 0x40,
    dgTabs = 0x80,
    dgRowSelect = 0x100,
    dgAlwaysShowSelection = 0x200,
    dgConfirmDelete = 0x400,
    dgCancelOnExit = 0x800,
    dgMultiSelect = 0x1000,
    dgAllowDelete = 0x2000,
    dgAllowAdd = 0x4000,
    dgReceiptMode = 0x8000,
    dgSelectedBar = 0x10000,
};
Q_DECLARE_FLAGS(TZKDBGridOptions, TZKDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZKDBGridOptions)

// Raised when the grid cannot take a setting, as too many frozen columns.
class TZKGridError : public std::runtime_error {
public:
    explicit TZKGridError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// The in-house data grid: shows a data set through its own columns
// (TZKColumn, titles from the layout), keeps the data set's cursor and the
// grid's current row together, and keeps a list of marked records.
//
// Titles with "_" are drawn as bands over several columns; the first
// FrozenCols visible columns stay in place while the others scroll; the
// indicator column shows the current record, its state and the marks.
class TZKDBGrid : public TZKCustomGrid {
    Q_OBJECT
public:
    explicit TZKDBGrid(QWidget *parent = nullptr);
    ~TZKDBGrid() override;

    data::DataSet *DataSource() const { return m_dataSet; }
    // Shows a data set; clears the marked records first.
    void setDataSource(data::DataSet *dataSet);

    TZKDBGridColumns &Columns() { return m_columns; }
    const TZKDBGridColumns &Columns() const { return m_columns; }
    // Columns bound to every field of the data set, titled by field name.
    void RebuildColumnsFromFields();
    // Applies the columns' settings (visibility, order, titles, widths),
    // rebuilds the title bands and the frozen part, and sets the row height.
    void LayoutChanged();
    // Applies the columns' widths and tab stops without a new layout.
    void SetColumnAttributes();

    TZKDBGridOptions Options() const { return m_options; }
    void setOptions(TZKDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    int FrozenCols() const { return m_frozenCols; }
    // Raises TZKGridError, keeping the old value, when no column would be
    // left to scroll.
    void setFrozenCols(int count);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void setDefaultDrawing(bool on);
    QFont TitleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    // The colour of the title texts; invalid (the default) is the system's
    // button text colour.
    QColor TitleFontColor() const { return m_titleFontColor; }
    void setTitleFontColor(const QColor &color);

    // The column of the current cell; nullptr when there is none.
    TZKColumn *SelectedColumn() const;
    // The collection index of the current column; -1 when there is none.
    int SelectedIndex() const;
    void setSelectedIndex(int index);
    // The field of the current column; nullptr when it has none.
    const data::Field *SelectedField() const;
    // The grid column showing a collection column; -1 when it is hidden.
    int viewColumnOf(const TZKColumn *column) const;
    TZKColumn *columnAtView(int viewColumn) const;
    // Visible columns that stay in place, at the left.
    int frozenViewColumns() const { return m_frozenShown; }

    TBookmarkList &SelectedRows() { return m_selected; }
    const TBookmarkList &SelectedRows() const { return m_selected; }
    bool CurrentRowSelected() const;
    void setCurrentRowSelected(bool selected);
    // Marks or unmarks the record at a row without moving to it.
    void ToggleRowSelected(int row);
    bool RowSelected(int row) const;

    // Whether the cell editor is open.
    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }

    // Whether Ctrl+F may look for a value in the current column: there is a
    // field and it is no date or time.
    bool CanLocateSelectedField() const;

    bool KeyDown(QKeyEvent &event) override;
    bool CanEditModify() const override;
    QString GetEditText(const QModelIndex &index) const override;
    int GetEditLimit(const QModelIndex &index) const override;
    void SetEditText(const QModelIndex &index, const QString &text) override;

    // The action of a cell's edit button (its ellipsis, or keypad "+"):
    // OnEditButtonClick when assigned (not on a read-only grid); otherwise on
    // an editable grid the date dialog for a date or date-time field and the
    // lookup action for any other field.
    virtual void EditButtonClick();
    void setOnEditButtonClick(std::function<void()> handler) { m_onEditButtonClick = std::move(handler); }

    // The title menu: rebuilt and shown at the position. Its entries act by
    // their tag (TitleMenuClick).
    void ShowTitleMenu(const QPoint &globalPos);
    QMenu *TitleMenu() const { return m_titleMenu; }
    // Marks every record, keeping the current one.
    void SelectAll();
    // The locate box over the current column's title (Ctrl+F); beeps and
    // shows nothing on an inactive or empty grid.
    void ShowFindEdit();
    TFindEdit *FindEdit() const;

    // Raised when the current column is about to be left; a handler may
    // refuse by clearing canExit and explain in err (shown as "提示").
    using TColExitEvent = std::function<void(bool &canExit, QString &err)>;
    void setOnColExit(TColExitEvent handler) { m_onColExit = std::move(handler); }
    // Drawing of a data cell after the grid's own: by its field, and by its
    // data column and column.
    using TDrawDataCellEvent
        = std::function<void(QPainter &painter, const QRect &rect, const QString &fieldName, TSWGridDrawState state)>;
    using TDrawColumnCellEvent = std::function<void(
        QPainter &painter, const QRect &rect, int dataCol, TZKColumn *column, TSWGridDrawState state)>;
    void setOnDrawDataCell(TDrawDataCellEvent handler) { m_onDrawDataCell = std::move(handler); }
    void setOnDrawColumnCell(TDrawColumnCellEvent handler) { m_onDrawColumnCell = std::move(handler); }
    // The cell text of an input-code column changed: the handler fills the
    // pad's candidates. A candidate was taken: the handler gives its code.
    using TCellTextChangeEvent = std::function<void(const QString &cellText, TZkIMEPad &pad)>;
    using TCellImeCodeEvent = std::function<void(int itemIndex, QString &code)>;
    void setOnCellTextChange(TCellTextChangeEvent handler) { m_onCellTextChange = std::move(handler); }
    void setOnCellImeCode(TCellImeCodeEvent handler) { m_onCellImeCode = std::move(handler); }
    // Offered each data cell's field name, text and font colour.
    void setOnGetCellTextStyle(TGetCellTextStyle handler);

    // The input-code pad the columns with IMEControl fill.
    TZkIMEPad *ImePad() const { return m_imePad; }

    // The title tree: its root, and the leaf of each shown column.
    const THeadTreeNode &TitleRoot() const { return m_titleRoot; }
    const THeadTreeNode *TitleLeaf(int viewColumn) const { return m_titleLeaves.value(viewColumn); }
    int TitleHeight() const { return m_titleHeight; }

Q_SIGNALS:
    void TitleClick(TZKColumn *column);
    void CellClick(TZKColumn *column);
    void DblClick();
    void ColEnter();
    void HotKeyHint(const QString &hint);
    // The title menu's "保存设置": the owner keeps what it wants of the layout.
    void SaveTitleClick();
    // The user moved a column from one place of the collection to another.
    void ColumnMoved(int fromIndex, int toIndex);

protected:
    void DrawCell(QPainter &painter, const QRect &rect, const QModelIndex &index, TSWGridDrawState state) override;
    bool IsFixedColumn(int column) const override;
    void DefaultRowHeightChanged() override;
    // Whether a data cell is drawn highlighted; frozen columns never are.
    virtual bool HighlightCell(const QModelIndex &index) const;
    // Asks OnColExit whether the current column may be left.
    virtual void ColExit(bool &canExit, QString &err);
    virtual void DoGetCellTextStyle(const QString &fieldName, QString &text, QColor &color);
    virtual void DoHotKeyHint(const QString &hint);
    // The input-code side: the cell text of a column with IMEControl
    // changed, and a candidate's code is asked for; each offers it to its handler.
    virtual void DoCellTextChange(const QString &cellText);
    virtual void DoCellImeCode(int itemIndex, QString &code);
    virtual void DoSaveTitleClick() { Q_EMIT SaveTitleClick(); }
    virtual void DoColumnMoved(int fromIndex, int toIndex) { Q_EMIT ColumnMoved(fromIndex, toIndex); }
    virtual void DrawDataCell(QPainter &painter, const QRect &rect, const QString &fieldName, TSWGridDrawState state);
    virtual void DrawColumnCell(
        QPainter &painter, const QRect &rect, int dataCol, TZKColumn *column, TSWGridDrawState state);
    // The pop-up editor of an object field; fields of this grid have none.
    virtual void ShowPopupEditor(TZKColumn *column) { Q_UNUSED(column) }
    // The lookup of a field whose data set is a bill structure, through the
    // hook the program installs (zk/controls/LookupHooks.h).
    virtual void RunLookupAction()
    {
        if (const auto &runLookup = zk::LookupHooks().RunLookupAction)
            runLookup(this);
    }
    // One entry of the title menu, by its tag.
    virtual void TitleMenuClick(int tag);

    TZKInplaceEdit *CreateEditor(QWidget *parent) override;
    void CornerRightClicked(const QPoint &globalPos) override;

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    friend class TZKTitleHeader;
    friend class TZKIndicatorHeader;
    friend class TZKFrozenColumns;
    friend class TZKDBGridInplaceEdit;

    void followDataSet(int row);
    void dataSetReset();
    // The grid's own drawing of a data cell.
    void drawCellContent(QPainter &painter, const QRect &rect, const QModelIndex &index, const TZKColumn &column);
    void sectionResized(int logical, int oldSize, int newSize);
    void sectionMoved(int logical, int oldVisual, int newVisual);
    void applyColumnWidths();
    void layoutRowHeight();
    void layoutTitles();
    void layoutFrozen();
    int frozenWidth() const;

    // Keyboard and movement (ZKDBGridKeys.cpp).
    bool linkActive() const;
    void closeCellEditor();
    // Closes the editor without taking its text.
    void cancelCellEditor();
    bool isTabStop(int viewColumn) const;
    bool MoveCol(int target, int direction);
    bool offerColExit();
    void Tab(bool forward);
    bool NextRow(bool select, bool shift);
    bool PriorRow(bool select, bool shift);
    void doSelection(bool shift, int direction);
    void clearSelectionList();
    void moveToRowKeepingColumn(int row);
    void deleteMarkedOrCurrent(bool fromFirst);
    bool confirmDelete() const;

    QPointer<data::DataSet> m_dataSet;
    data::DataSetModel *m_model = nullptr;
    TZKDBGridColumns m_columns;
    QList<TZKColumn *> m_shown; // visible columns in grid order
    TZKDBGridOptions m_options;
    TBookmarkList m_selected;
    bool m_readOnly = false;
    int m_frozenCols = 0;
    int m_frozenShown = 0;
    // The current column when the model last began a reset, which leaves
    // the view without a current cell until the data set's row is followed.
    int m_columnBeforeReset = -1;
    // The horizontal scroll when the rows were last reset, until the grid
    // has laid out its columns again; -1 when none is pending.
    int m_acrossBeforeReset = -1;
    bool m_defaultDrawing = true;
    bool m_laying = false;
    QFont m_titleFont;
    std::optional<TTitleTextHeights> m_titleHeights; // in the title font, made when first needed
    QColor m_titleFontColor;
    THeadTreeNode m_titleRoot{QStringLiteral("根接点"), 0, 10};
    QList<THeadTreeNode *> m_titleLeaves;
    // The columns the tree was built from: a reset or a sort that changes
    // no caption or width keeps the tree.
    std::optional<QList<TTitleColumn>> m_titleColumns;
    int m_titleHeight = 0;
    TZKTitleHeader *m_titleHeader;
    TZKIndicatorHeader *m_indicator;
    TZKFrozenColumns *m_frozen;
    TColExitEvent m_onColExit;
    TDrawDataCellEvent m_onDrawDataCell;
    TDrawColumnCellEvent m_onDrawColumnCell;
    TCellTextChangeEvent m_onCellTextChange;
    TCellImeCodeEvent m_onCellImeCode;
    std::function<void()> m_onEditButtonClick;
    QMenu *m_titleMenu;
    TZkIMEPad *m_imePad;
    QPointer<TFindEdit> m_findEdit;
    TGetCellTextStyle m_onGetCellTextStyle;
    bool m_inColExit = false;
    bool m_selecting = false;
    qint64 m_selectionAnchor = 0;
};
