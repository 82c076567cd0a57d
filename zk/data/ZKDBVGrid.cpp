/*
 * Shows one record of a data set on its side: each column of the collection is a table row, the
 * record is the single table column, and the horizontal scroll bar steps through records rather
 * than pixels. TVGridModel supplies only the row count and edit flags; text comes from cellText
 * and painting from DrawCell. setDataSource connects the data set's signals so record moves
 * refresh the model and any open editor, and a reset rebuilds the layout. LayoutChanged rebuilds
 * rows, heights and widths under the m_laying flag, which also keeps header signals from feeding
 * back into it. Edits pass through SetEditText into the data set, which is put into edit state
 * first.
 */
#include "ZKDBVGrid.h"

#include "ZKDBVGridInplaceEdit.h"
#include "ZKDataGridSteps.h"
#include "ZKFieldFormats.h"
#include "ZKGridPainting.h"
#include "ZKGridPictures.h"
#include "ZKVGridHeaders.h"
#include "dataset/DataSetModel.h"
#include "zk/controls/LookupHooks.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/ZKIMEPad.h"

#include <QPainter>
#include <QScrollBar>

using zk::SysColor;
using zk::SystemColor;

// The field rows of the grid with the current record as the one column.
class TVGridModel final : public QAbstractTableModel {
public:
    explicit TVGridModel(TZKDBVGrid &grid)
        : QAbstractTableModel(&grid)
        , m_grid(grid)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // One row per column of the collection; child indexes have none.
        return parent.isValid() ? 0 : m_grid.Columns().Count();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    // The model holds no values: cells are drawn by DrawCell and edit text comes from cellText.
    QVariant data(const QModelIndex &, int) const override { return {}; }
    QVariant headerData(int, Qt::Orientation, int) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A row is editable only when the grid allows editing, is not read-only, and its column
        // and bound field are both writable.
        if (m_grid.Options().testFlag(TDBVGridOption::dgEditing) && !m_grid.ReadOnly()) {
            const TVColumn *column = m_grid.columnAtRow(index.row());
            const data::Field *field = column ? column->Field() : nullptr;
            if (field && !column->ReadOnly && !field->readOnly)
                result |= Qt::ItemIsEditable;
        }
        return result;
    }
    void relayout()
    {
        // A reset makes the view pick up the new row count.
        beginResetModel();
        endResetModel();
    }
    void refresh()
    {
        // With no rows nothing is emitted, so no index of row -1 is built.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
    }

private:
    TZKDBVGrid &m_grid;
};

namespace {

// A change to any of these options makes setOptions rebuild the layout.
constexpr auto kLayoutOptions = TDBVGridOptions(TDBVGridOption::dgEditing) | TDBVGridOption::dgAlwaysShowEditor
    | TDBVGridOption::dgTitles | TDBVGridOption::dgIndicator | TDBVGridOption::dgColLines | TDBVGridOption::dgRowLines
    | TDBVGridOption::dgRowSelect | TDBVGridOption::dgAlwaysShowSelection;

} // namespace

TZKDBVGrid::TZKDBVGrid(QWidget *parent)
    : TZKCustomGrid(parent)
    , m_columns(this)
    , m_options(TDBVGridOption::dgEditing | TDBVGridOption::dgTitles | TDBVGridOption::dgIndicator
          | TDBVGridOption::dgColumnResize | TDBVGridOption::dgColLines | TDBVGridOption::dgRowLines
          | TDBVGridOption::dgTabs | TDBVGridOption::dgConfirmDelete | TDBVGridOption::dgCancelOnExit)
    , m_titleFont(font())
    , m_titleHeader(new TVGridTitleHeader(*this))
    , m_indicator(new TVGridIndicatorHeader(*this))
    , m_imePad(new TZkIMEPad(this))
{
    m_model = new TVGridModel(*this);
    setVerticalHeader(m_titleHeader);
    setHorizontalHeader(m_indicator);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // No scroll bars unless asked for; the horizontal one, when shown, moves
    // through the records rather than across the one record column.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bar actions step through records instead of scrolling pixels.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
        [this](int action) { ScrollRecords(QAbstractSlider::SliderAction(action)); });
    setGridOptions(TSWGridOption::goFixedVertLine | TSWGridOption::goFixedHorzLine | TSWGridOption::goVertLine
        | TSWGridOption::goHorzLine | TSWGridOption::goColSizing | TSWGridOption::goColMoving | TSWGridOption::goEditing
        | TSWGridOption::goTabs);
    connect(&m_columns, &TZKDBVGridColumns::layoutChanged, this, &TZKDBVGrid::LayoutChanged);
    connect(m_titleHeader, &QHeaderView::sectionMoved, this, &TZKDBVGrid::rowMoved);
    // A user resize of the record column becomes the default width; resizes made during layout are
    // left out.
    connect(m_indicator, &QHeaderView::sectionResized, this, [this](int, int, int size) {
        if (!m_laying)
            m_defaultColWidth = size;
    });
    connect(m_imePad, &TZkIMEPad::MouseDown, this, [this] {
        GridTakePadClick(*this, *m_imePad, SelectedColumn(), [this](int itemIndex) { return CellImeCode(itemIndex); });
    });
    applyOptionsToView();
    LayoutChanged();
}

TZKDBVGrid::~TZKDBVGrid()
{
    setModel(nullptr);
}

void TZKDBVGrid::setDataSource(data::DataSet *dataSet)
{
    m_selected.Clear();
    m_selecting = false;
    // Every connection from the old data set to this grid is dropped before the new one is linked.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &data::DataSet::currentChanged, this, &TZKDBVGrid::recordChanged);
        // A changed row only needs its values redrawn; moves, inserts and removals also update the
        // editor.
        connect(dataSet, &data::DataSet::rowChanged, this, [this] { m_model->refresh(); });
        connect(dataSet, &data::DataSet::rowInserted, this, &TZKDBVGrid::recordChanged);
        connect(dataSet, &data::DataSet::rowRemoved, this, &TZKDBVGrid::recordChanged);
        connect(dataSet, &data::DataSet::stateChanged, this, [this] { m_indicator->viewport()->update(); });
        connect(dataSet, &data::DataSet::reset, this, &TZKDBVGrid::LayoutChanged);
    }
    LayoutChanged();
}

void TZKDBVGrid::recordChanged()
{
    m_model->refresh();
    viewport()->update();
    m_indicator->viewport()->update();
    // An open editor shows the record now current.
    if (TZKInplaceEdit *editor = InplaceEditor(); editor && EditorMode())
        editor->UpdateContents();
}

void TZKDBVGrid::LayoutChanged()
{
    // The guard stops nested calls, e.g. from signals raised by the model reset below.
    if (m_laying)
        return;
    m_laying = true;
    // The current row is kept to restore afterwards; an invalid index gives row 0.
    const int currentRow = std::max(0, currentIndex().row());
    // Rows of the user's own replace the default ones; without any, every
    // field of the data set gets a default row.
    if (!m_columns.AllDefault()) {
        // Columns of the user's own replace the default rows.
        m_columns.dropDefaultRows();
    } else {
        QStringList names;
        if (linkActive()) {
            for (const data::Field &field : m_dataSet->fields())
                names << field.name;
        }
        m_columns.setDefaultRows(names);
    }
    m_model->relayout();
    layoutRowHeight();
    setColumnWidth(0, m_defaultColWidth);
    // With the indicator shown the title width is forced to 100, overriding any set width.
    if (m_options.testFlag(TDBVGridOption::dgIndicator))
        m_titleColumnWidth = 100;
    applyTitleColumnWidth();
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(std::min(currentRow, m_model->rowCount() - 1), 0));
    m_laying = false;
    viewport()->update();
    m_indicator->viewport()->update();
}

void TZKDBVGrid::layoutRowHeight()
{
    // The text height of a font is the height of "Wg" in it.
    int height = QFontMetrics(font()).height() + 3;
    if (m_options.testFlag(TDBVGridOption::dgRowLines))
        height += 1;
    // Rows are never lower than 20 pixels.
    height = std::max(height, 20);
    if (m_options.testFlag(TDBVGridOption::dgTitles)) {
        int titles = QFontMetrics(m_titleFont).height();
        for (int i = 0; i < m_columns.Count(); ++i) {
            const QFont &own = m_columns.Items(i)->Title.Font;
            // A column's title font counts only when it has been set explicitly.
            if (own.resolveMask() != 0)
                titles = std::max(titles, QFontMetrics(own).height());
        }
        // Title text 16 pixels high needs a row of at least 20.
        height = std::max(height, titles + 4);
    }
    applyRowHeight(height);
    m_indicator->setFixedHeight(height);
}

void TZKDBVGrid::applyTitleColumnWidth()
{
    m_titleHeader->setFixedWidth(m_titleColumnWidth);
    updateGeometries();
}

int TZKDBVGrid::RowCount() const
{
    // Six columns with the indicator give 7 rows.
    return m_columns.Count() + (m_options.testFlag(TDBVGridOption::dgIndicator) ? 1 : 0);
}

int TZKDBVGrid::ColCount() const
{
    // Two columns with titles shown, one without.
    return (m_options.testFlag(TDBVGridOption::dgTitles) ? 1 : 0) + 1;
}

int TZKDBVGrid::RecordColumnWidth() const
{
    return columnWidth(0);
}

void TZKDBVGrid::setTitlesWidth(int width)
{
    // The width is stored always but applied only while titles are shown.
    m_titlesWidth = width;
    if (m_options.testFlag(TDBVGridOption::dgTitles)) {
        m_titleColumnWidth = width;
        applyTitleColumnWidth();
    }
}

void TZKDBVGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    // The flag keeps the resize handler from running during this programmatic change; the width is
    // already stored above.
    m_laying = true;
    setColumnWidth(0, width);
    m_laying = false;
}

void TZKDBVGrid::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    LayoutChanged();
}

void TZKDBVGrid::setTitleFontColor(const QColor &color)
{
    m_titleFontColor = color;
    verticalHeader()->viewport()->update();
}

void TZKDBVGrid::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    viewport()->update();
}

void TZKDBVGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyOptionsToView();
}

void TZKDBVGrid::setOptions(TDBVGridOptions options)
{
    // Turning multi-select off drops every mark.
    if (m_options.testFlag(TDBVGridOption::dgMultiSelect) && !options.testFlag(TDBVGridOption::dgMultiSelect)) {
        m_selected.Clear();
        m_selecting = false;
    }
    // Every grid line is drawn and fixed cells are flat whatever the options say.
    TSWGridOptions grid = TSWGridOption::goFixedVertLine | TSWGridOption::goFixedHorzLine | TSWGridOption::goVertLine
        | TSWGridOption::goHorzLine | TSWGridOption::goReceiptMode;
    if (options.testFlag(TDBVGridOption::dgColumnResize))
        grid |= TSWGridOption::goColSizing | TSWGridOption::goRowMoving;
    if (options.testFlag(TDBVGridOption::dgTabs))
        grid |= TSWGridOption::goTabs;
    if (options.testFlag(TDBVGridOption::dgRowSelect)) {
        grid |= TSWGridOption::goRowSelect;
        // Row select removes editing and the always-open editor from the stored options.
        options &= ~TDBVGridOptions(TDBVGridOption::dgEditing | TDBVGridOption::dgAlwaysShowEditor);
    }
    if (options.testFlag(TDBVGridOption::dgEditing))
        grid |= TSWGridOption::goEditing;
    if (options.testFlag(TDBVGridOption::dgAlwaysShowEditor))
        grid |= TSWGridOption::goAlwaysShowEditor;
    // Only a change in the layout options triggers a full rebuild.
    const bool relayout = (options & kLayoutOptions) != (m_options & kLayoutOptions);
    m_options = options;
    setGridOptions(grid);
    applyOptionsToView();
    if (relayout)
        LayoutChanged();
    viewport()->update();
    m_indicator->viewport()->update();
}

void TZKDBVGrid::applyOptionsToView()
{
    m_titleHeader->setVisible(m_options.testFlag(TDBVGridOption::dgTitles));
    m_indicator->setVisible(m_options.testFlag(TDBVGridOption::dgIndicator));
    const TSWGridOptions grid = GridOptions();
    m_indicator->setSectionResizeMode(
        grid.testFlag(TSWGridOption::goColSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    m_titleHeader->setSectionsMovable(grid.testFlag(TSWGridOption::goRowMoving));
    const bool editable = m_options.testFlag(TDBVGridOption::dgEditing) && !m_readOnly;
    // A mouse press opens the editor itself (on the cell already current).
    setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

int TZKDBVGrid::fixedMargin() const
{
    const TSWGridOptions grid = GridOptions();
    // 1 with both fixed lines and no receipt mode, 2 otherwise.
    return grid.testFlag(TSWGridOption::goFixedVertLine) && grid.testFlag(TSWGridOption::goFixedHorzLine)
            && !grid.testFlag(TSWGridOption::goReceiptMode)
        ? 1
        : 2;
}

TVColumn *TZKDBVGrid::columnAtRow(int row) const
{
    return row >= 0 && row < m_columns.Count() ? m_columns.Items(row) : nullptr;
}

TVColumn *TZKDBVGrid::SelectedColumn() const
{
    return columnAtRow(currentIndex().row());
}

int TZKDBVGrid::SelectedIndex() const
{
    return SelectedColumn() ? currentIndex().row() : -1;
}

bool TZKDBVGrid::setSelectedIndex(int index)
{
    return SelectFieldRow(index);
}

const data::Field *TZKDBVGrid::SelectedField() const
{
    const TVColumn *column = SelectedColumn();
    return column ? column->Field() : nullptr;
}

bool TZKDBVGrid::CurrentRecordSelected() const
{
    // Marks are kept as bookmarks, so the test uses the current record's bookmark.
    return linkActive() && m_dataSet->recNo() >= 0 && m_selected.Contains(m_dataSet->bookmark());
}

void TZKDBVGrid::setCurrentRecordSelected(bool selected)
{
    // Setting the state it already has does nothing and repaints nothing.
    if (!linkActive() || m_dataSet->recNo() < 0 || selected == CurrentRecordSelected())
        return;
    if (selected)
        m_selected.Insert(m_dataSet->bookmark());
    else
        m_selected.Remove(m_dataSet->bookmark());
    viewport()->update();
    m_indicator->viewport()->update();
}

int TZKDBVGrid::indicatorImage() const
{
    // -1 means no image when there is no current record.
    if (!linkActive() || m_dataSet->recNo() < 0)
        return -1;
    switch (m_dataSet->state()) {
    case data::DataSet::State::Edit:
        return int(TIndicatorImage::Edit);
    case data::DataSet::State::Insert:
        return int(TIndicatorImage::Insert);
    default:
        return int(CurrentRecordSelected() ? TIndicatorImage::MultiArrow : TIndicatorImage::Arrow);
    }
}

QString TZKDBVGrid::cellText(int row, bool display) const
{
    const TVColumn *column = columnAtRow(row);
    if (!linkActive() || !column || m_dataSet->recNo() < 0)
        return {};
    // A column naming no field of the data set shows no text.
    const int field = m_dataSet->fieldIndex(column->FieldName);
    if (field < 0)
        return {};
    // Yes/No values are written as words; the check box is the editor's.
    if (m_dataSet->fields().at(field).type == data::FieldType::Boolean) {
        const QVariant value = m_dataSet->value(field);
        // A null value shows as empty text.
        return value.isNull() ? QString() : value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    // Display text is formatted for drawing; the other form is the model's display text, used as
    // edit text.
    return display ? FieldDisplayText(*m_dataSet, m_dataSet->recNo(), field)
                   : data::DataSetModel::displayText(*m_dataSet, m_dataSet->recNo(), field);
}

bool TZKDBVGrid::IsCellSelected(const QModelIndex &index) const
{
    // With whole records selected the record column is one selection.
    return GridOptions().testFlag(TSWGridOption::goRowSelect) ? index.isValid() : TZKCustomGrid::IsCellSelected(index);
}

bool TZKDBVGrid::HighlightCell(const QModelIndex &index) const
{
    // A marked record highlights every cell, focused or not.
    if (m_options.testFlag(TDBVGridOption::dgMultiSelect) && CurrentRecordSelected())
        return true;
    return IsCellSelected(index) && (hasFocus() || m_options.testFlag(TDBVGridOption::dgAlwaysShowSelection));
}

void TZKDBVGrid::DrawCell(QPainter &painter, const QRect &rect, const QModelIndex &index, TSWGridDrawState state)
{
    TVColumn *column = columnAtRow(index.row());
    // With no current record only the background is filled.
    if (!linkActive() || !column || m_dataSet->recNo() < 0) {
        painter.fillRect(rect, Color());
        return;
    }
    QColor brush = column->Color.isValid() ? column->Color : Color();
    QColor text = SystemColor(SysColor::WindowText);
    if (HighlightCell(index)) {
        brush = SystemColor(SysColor::Highlight);
        text = SystemColor(SysColor::HighlightText);
    }
    painter.setFont(column->Font.resolveMask() != 0 ? column->Font : font());
    painter.fillRect(rect, brush);
    if (m_defaultDrawing) {
        painter.setPen(text);
        WriteCellText(painter, rect, cellText(index.row(), true), column->CellAlignment(), 2, brush);
    }
    // The data-cell hook runs only for default rows and the column hook for every row; save and
    // restore keep either from changing the painter for what follows.
    if (column->IsDefault() && m_onDrawDataCell) {
        painter.save();
        m_onDrawDataCell(painter, rect, column->FieldName, state);
        painter.restore();
    }
    if (m_onDrawColumnCell) {
        painter.save();
        m_onDrawColumnCell(painter, rect, index.row(), column, state);
        painter.restore();
    }
}

void TZKDBVGrid::updateGeometries()
{
    TZKCustomGrid::updateGeometries();
    // The horizontal bar counts records, not pixels.
    QScrollBar *bar = horizontalScrollBar();
    const QSignalBlocker quiet(bar);
    // Ten records give a range of 0 to 9, one record per step.
    bar->setRange(0, linkActive() ? std::max(0, m_dataSet->recordCount() - 1) : 0);
    bar->setPageStep(1);
}

void TZKDBVGrid::scrollContentsBy(int, int dy)
{
    // Horizontal pixel scrolling is dropped, since the bar counts records.
    TZKCustomGrid::scrollContentsBy(0, dy);
}

void TZKDBVGrid::rowMoved(int, int oldVisual, int newVisual)
{
    // The collection follows the drag, so that the order shown is the rows' order.
    if (m_laying || oldVisual == newVisual)
        return;
    m_laying = true;
    m_titleHeader->blockSignals(true);
    // The header is put back with its signals blocked, so the row order comes only from the
    // collection's move below.
    m_titleHeader->moveSection(newVisual, oldVisual);
    m_titleHeader->blockSignals(false);
    m_laying = false;
    m_columns.Move(oldVisual, newVisual);
    Q_EMIT ColumnMoved(oldVisual, newVisual);
}

TZKInplaceEdit *TZKDBVGrid::CreateEditor(QWidget *parent)
{
    return new TDBVGridInplaceEdit(*this, parent);
}

bool TZKDBVGrid::CanEditModify() const
{
    const TVColumn *column = SelectedColumn();
    const data::Field *field = SelectedField();
    return linkActive() && m_dataSet->recNo() >= 0 && !m_readOnly && m_options.testFlag(TDBVGridOption::dgEditing)
        && column && !column->ReadOnly && field && !field->readOnly;
}

QString TZKDBVGrid::GetEditText(const QModelIndex &index) const
{
    return cellText(index.row());
}

int TZKDBVGrid::GetEditLimit(const QModelIndex &index) const
{
    const TVColumn *column = columnAtRow(index.row());
    const data::Field *field = column ? column->Field() : nullptr;
    // A string field with a size limits the text to that size; other fields take the base limit.
    return field && field->type == data::FieldType::String && field->size > 0 ? field->size
                                                                              : TZKCustomGrid::GetEditLimit(index);
}

void TZKDBVGrid::SetEditText(const QModelIndex &index, const QString &text)
{
    const TVColumn *column = columnAtRow(index.row());
    const int field = linkActive() && column ? m_dataSet->fieldIndex(column->FieldName) : -1;
    if (field < 0 || m_dataSet->recNo() < 0 || !CanEditModify())
        return;
    const data::Field &definition = m_dataSet->fields().at(field);
    // A Yes/No row has no text: its editor turns the value over directly.
    if (definition.type == data::FieldType::Boolean || text == cellText(index.row()))
        return;
    // Text the helper takes is handled there and not written as a value.
    if (GridStructureTakesText(m_dataSet, m_dataSet->recNo(), field, text))
        return;
    // A browsing data set is switched to edit before the value is set.
    if (m_dataSet->state() == data::DataSet::State::Browse)
        m_dataSet->edit();
    m_dataSet->setValue(field, GridCellValue(definition, text));
}

void TZKDBVGrid::EditButtonClick()
{
    // A handler replaces the built-in behaviour entirely, read-only or not.
    if (m_onEditButtonClick) {
        m_onEditButtonClick();
        return;
    }
    if (m_readOnly)
        return;
    const data::Field *field = SelectedField();
    if (field && field->type == data::FieldType::DateTime) {
        // A date field opens the date picker when one is hooked in, then the editor reloads the
        // value it may have set.
        if (const auto &pickDate = zk::LookupHooks().PickDate)
            pickDate(m_dataSet, m_dataSet->fieldIndex(field->name));
        if (TZKInplaceEdit *editor = InplaceEditor())
            editor->UpdateContents();
        return;
    }
    // Other fields run the lookup action.
    RunLookupAction();
}

void TZKDBVGrid::CellTextChanged(const QString &cellText)
{
    GridOfferCellText(*this, *m_imePad, m_onCellTextChange, cellText);
}

QString TZKDBVGrid::CellImeCode(int itemIndex)
{
    QString code;
    // Without a handler the code is empty.
    if (m_onCellImeCode)
        m_onCellImeCode(itemIndex, code);
    return code;
}
