#pragma once
#include "ZKBookmarkList.h"
#include "ZKCustomGrid.h"
#include "ZKVColumns.h"
#include "dataset/DataSet.h"
#include "zk/controls/LookupHooks.h"

#include <QFont>
#include <QPointer>
#include <functional>

class TZkIMEPad;
class TVGridTitleHeader;
class TVGridIndicatorHeader;
class TVGridModel;

enum class TDBVGridOption {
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
    dgReceiptMode = 0x2000,
};
Q_DECLARE_FLAGS(TDBVGridOptions, TDBVGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBVGridOptions)

// The record operations the keyboard may perform.
enum class TDBGridModeItem {
    dmDelete = 0x1,
    dmAppend = 0x2,
    dmInsert = 0x4,
    dmNext = 0x8,
};
Q_DECLARE_FLAGS(TDBGridMode, TDBGridModeItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridMode)

// The vertical record grid: the data grid on its side. Each field is a row,
// captioned in the title column at the left; one record column shows the
// data set's current record, read top to bottom like a form; the indicator
// row above it shows the record's state. The keyboard and the horizontal
// scroll bar move the data set itself from record to record.
//
// In Qt's terms the title column is the vertical header, the indicator row
// the horizontal header, and the view has one row per field row and one
// column.
class TZKDBVGrid : public TZKCustomGrid {
    Q_OBJECT
public:
    explicit TZKDBVGrid(QWidget *parent = nullptr);
    ~TZKDBVGrid() override;

    data::DataSet *DataSource() const { return m_dataSet; }
    // Shows a data set; clears the selection list.
    void setDataSource(data::DataSet *dataSet);

    // The field rows; with none of the user's, one default row per field.
    TZKDBVGridColumns &Columns() { return m_columns; }
    const TZKDBVGridColumns &Columns() const { return m_columns; }
    void LayoutChanged();

    TDBVGridOptions Options() const { return m_options; }
    void setOptions(TDBVGridOptions options);
    TDBGridMode DBGridMode() const { return m_mode; }
    void setDBGridMode(TDBGridMode mode) { m_mode = mode; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    int TitlesWidth() const { return m_titlesWidth; }
    // Takes effect at once while titles are shown; a layout with the
    // indicator shown sets the title column to 100 pixels all the same.
    void setTitlesWidth(int width);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int width);
    QFont TitleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    // The colour of the field titles (black by default).
    QColor TitleFontColor() const { return m_titleFontColor; }
    void setTitleFontColor(const QColor &color);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void setDefaultDrawing(bool on);

    // The grid as cells: the indicator row and the title column count.
    int RowCount() const;
    int ColCount() const;
    int TitleColumnWidth() const { return m_titleColumnWidth; }
    int RecordColumnWidth() const;

    // The row of the current field; nullptr when there is none.
    TVColumn *SelectedColumn() const;
    int SelectedIndex() const;
    // Selects a field row as a click on it would (asking OnColExit).
    bool setSelectedIndex(int index);
    const data::Field *SelectedField() const;
    TVColumn *columnAtRow(int row) const;

    TBookmarkList &SelectedRows() { return m_selected; }
    bool CurrentRecordSelected() const;
    void setCurrentRecordSelected(bool selected);

    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }
    // The input-code pad that rows with IMEControl fill through OnCellTextChange.
    TZkIMEPad *ImePad() const { return m_imePad; }

    bool KeyDown(QKeyEvent &event) override;
    bool CanEditModify() const override;
    QString GetEditText(const QModelIndex &index) const override;
    int GetEditLimit(const QModelIndex &index) const override;
    void SetEditText(const QModelIndex &index, const QString &text) override;

    // The cell's edit button (its ellipsis, Down or keypad "+"):
    // OnEditButtonClick when assigned, even on a read-only grid; otherwise on
    // an editable grid the date dialog for a date-time field and the lookup
    // action for any other.
    void EditButtonClick();
    void setOnEditButtonClick(std::function<void()> handler) { m_onEditButtonClick = std::move(handler); }
    // Moves through the records as the horizontal scroll bar does.
    void ScrollRecords(QAbstractSlider::SliderAction action);

    // Asked before the current field row is left; a handler refuses by
    // clearing canExit.
    using TColExitEvent = std::function<void(bool &canExit)>;
    void setOnColExit(TColExitEvent handler) { m_onColExit = std::move(handler); }
    using TDrawDataCellEvent
        = std::function<void(QPainter &painter, const QRect &rect, const QString &fieldName, TSWGridDrawState state)>;
    using TDrawColumnCellEvent = std::function<void(
        QPainter &painter, const QRect &rect, int dataCol, TVColumn *column, TSWGridDrawState state)>;
    // The first is offered the cells of default rows only.
    void setOnDrawDataCell(TDrawDataCellEvent handler) { m_onDrawDataCell = std::move(handler); }
    void setOnDrawColumnCell(TDrawColumnCellEvent handler) { m_onDrawColumnCell = std::move(handler); }
    // The text of an input-code row changed: the handler fills the pad's candidates.
    using TCellTextChangeEvent = std::function<void(const QString &cellText, TZkIMEPad &pad)>;
    // A candidate was taken: the handler gives its code.
    using TCellImeCodeEvent = std::function<void(int itemIndex, QString &code)>;
    void setOnCellTextChange(TCellTextChangeEvent handler) { m_onCellTextChange = std::move(handler); }
    void setOnCellImeCode(TCellImeCodeEvent handler) { m_onCellImeCode = std::move(handler); }

    // The cell editor's side of the input-code pad: the row's text changed,
    // and a candidate's code is asked for.
    void CellTextChanged(const QString &cellText);
    QString CellImeCode(int itemIndex);
    void DoHotKeyHint(const QString &hint) { Q_EMIT HotKeyHint(hint); }

Q_SIGNALS:
    void TitleClick(TVColumn *column);
    void CellClick(TVColumn *column);
    void DblClick();
    void ColEnter();
    void HotKeyHint(const QString &hint);
    // The user dragged a field row from one place of the collection to another.
    void ColumnMoved(int fromIndex, int toIndex);

protected:
    void DrawCell(QPainter &painter, const QRect &rect, const QModelIndex &index, TSWGridDrawState state) override;
    bool IsCellSelected(const QModelIndex &index) const override;
    TZKInplaceEdit *CreateEditor(QWidget *parent) override;
    // Whether a data cell is drawn highlighted.
    virtual bool HighlightCell(const QModelIndex &index) const;
    // The lookup of a field whose data set is a bill structure, through the
    // hook the program installs (zk/controls/LookupHooks.h).
    virtual void RunLookupAction()
    {
        if (const auto &runLookup = zk::LookupHooks().RunLookupAction)
            runLookup(this);
    }

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TVGridTitleHeader;
    friend class TVGridIndicatorHeader;

    void recordChanged();
    void layoutRowHeight();
    void applyTitleColumnWidth();
    void applyOptionsToView();
    void rowMoved(int logical, int oldVisual, int newVisual);
    // The text of a field row: as shown (in its display format) or as edited.
    QString cellText(int row, bool display = false) const;
    // The indicator picture of the record column; -1 for none.
    int indicatorImage() const;
    // 1 with both line kinds on and receipt mode off (the cells shrink by a
    // pixel), else 2: the left margin of captions and the indicator picture.
    int fixedMargin() const;

    // Keyboard and movement (ZKDBVGridKeys.cpp).
    bool linkActive() const;
    bool isEditableRow(int row) const;
    void clearSelectionList();
    void writeEditorText();
    void closeCellEditor();
    void hideCellEditor();
    bool offerColExit();
    bool SelectFieldRow(int row);
    void Tab(bool forward);
    void MoveRecord(int distance, bool shift);
    void NextRecord();
    void PriorRecord();
    void deleteRecords();
    bool confirmDelete() const;

    QPointer<data::DataSet> m_dataSet;
    TVGridModel *m_model = nullptr;
    TZKDBVGridColumns m_columns;
    TDBVGridOptions m_options;
    TDBGridMode m_mode = TDBGridMode(TDBGridModeItem::dmDelete) | TDBGridModeItem::dmAppend | TDBGridModeItem::dmInsert;
    TBookmarkList m_selected;
    bool m_readOnly = false;
    int m_titlesWidth = 100;
    int m_titleColumnWidth = 100;
    int m_defaultColWidth = 120;
    QFont m_titleFont;
    QColor m_titleFontColor = Qt::black;
    bool m_defaultDrawing = true;
    bool m_laying = false;
    bool m_inColExit = false;
    bool m_selecting = false;
    qint64 m_selectionAnchor = 0;
    TVGridTitleHeader *m_titleHeader;
    TVGridIndicatorHeader *m_indicator;
    TZkIMEPad *m_imePad;
    TColExitEvent m_onColExit;
    TDrawDataCellEvent m_onDrawDataCell;
    TDrawColumnCellEvent m_onDrawColumnCell;
    TCellTextChangeEvent m_onCellTextChange;
    TCellImeCodeEvent m_onCellImeCode;
    std::function<void()> m_onEditButtonClick;
};
