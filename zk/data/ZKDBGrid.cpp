/*
 * Shows a data set in a table view through GridModel, which maps each view column to a visible
 * TZKColumn and its field. LayoutChanged is the hub: it gathers the visible columns into m_shown
 * and gives their field indexes to the model, then sets widths, row height, the title tree and the
 * frozen overlay. The data set's cursor drives the current cell through followDataSet, and a model
 * reset saves the current column and horizontal scroll for the next layout to restore. m_laying
 * guards the layout steps against the header's resize and move signals, and against reentry. Cells
 * are painted by the grid first, then by the owner's two draw hooks.
 */
#include "ZKDBGrid.h"

#include "ZKDataGridSteps.h"
#include "ZKFieldFormats.h"
#include "ZKFrozenColumns.h"
#include "ZKIndicator.h"
#include "ZKInplaceEdit.h"
#include "ZKTitleHeader.h"
#include "dataset/DataSetModel.h"
#include "zk/controls/ZKFlatCheck.h"
#include "zk/controls/ZKIMEPad.h"
#include "zk/controls/ZKPopupMenu.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace {

// The data set's rows under the grid's column titles.
class GridModel final : public data::DataSetModel {
public:
    // The grid is the model's parent for ownership, hence the const_cast. The model also keeps a
    // reference to the grid, so it must not outlive it; the destructor deletes it first.
    GridModel(data::DataSet *dataSet, const TZKDBGrid &grid)
        : DataSetModel(dataSet, const_cast<TZKDBGrid *>(&grid))
        , m_grid(grid)
    {
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal sections map to columns; a vertical section, or one past the shown
        // columns, falls back to the base model.
        const TZKColumn *column = orientation == Qt::Horizontal ? m_grid.columnAtView(section) : nullptr;
        if (!column)
            return DataSetModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            return column->Title.Caption;
        case Qt::TextAlignmentRole:
            return int(column->Title.Alignment);
        default:
            return {};
        }
    }
    // Only alignment comes from the column; every other role is the data set's.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole) {
            if (const TZKColumn *column = m_grid.columnAtView(index.column()))
                return int(column->CellAlignment());
        }
        return DataSetModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // A read-only grid or column removes both editing and check-box toggling from whatever the
        // base model allows.
        Qt::ItemFlags result = DataSetModel::flags(index);
        const TZKColumn *column = m_grid.columnAtView(index.column());
        if (m_grid.ReadOnly() || (column && column->ReadOnly))
            result &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        return result;
    }

private:
    const TZKDBGrid &m_grid;
};

// The options that change the layout; setOptions relays the grid out only when one of these
// differs.
constexpr auto kLayoutOptions = TZKDBGridOptions(TZKDBGridOption::dgEditing) | TZKDBGridOption::dgAlwaysShowEditor
    | TZKDBGridOption::dgTitles | TZKDBGridOption::dgIndicator | TZKDBGridOption::dgColLines
    | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgRowSelect | TZKDBGridOption::dgAlwaysShowSelection;

} // namespace

// The default options leave out row select, multi-select and always-show-editor.
TZKDBGrid::TZKDBGrid(QWidget *parent)
    : TZKCustomGrid(parent)
    , m_columns(this)
    , m_options(TZKDBGridOption::dgEditing | TZKDBGridOption::dgTitles | TZKDBGridOption::dgIndicator
          | TZKDBGridOption::dgColumnResize | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines
          | TZKDBGridOption::dgTabs | TZKDBGridOption::dgConfirmDelete | TZKDBGridOption::dgCancelOnExit)
    , m_titleFont(font())
    , m_titleHeader(new TZKTitleHeader(*this, false, this))
    , m_indicator(new TZKIndicatorHeader(*this))
    , m_frozen(nullptr)
    , m_titleMenu(new TZKPopupMenu(this))
    , m_imePad(new TZkIMEPad(this))
{
    setHorizontalHeader(m_titleHeader);
    setVerticalHeader(m_indicator);
    applyRowHeight(30);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view is given rows as it comes near them: a thumb dragged to the
    // end would be sent back up each time more came. It goes to the last
    // row read instead, with every row read given at once.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        QScrollBar *bar = verticalScrollBar();
        // Acts only when the thumb reaches the bottom while the model can still fetch rows.
        if (!m_model || !m_dataSet || value < bar->maximum() || !m_model->canFetchMore({}))
            return;
        m_model->reveal(m_dataSet->rowsRead() - 1);
        // The pending layout runs first so the bar's maximum covers the new rows before the thumb
        // is put there.
        executeDelayedItemsLayout();
        bar->setValue(bar->maximum());
    });
    connect(&m_columns, &TZKDBGridColumns::layoutChanged, this, &TZKDBGrid::LayoutChanged);
    connect(m_titleHeader, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (TZKColumn *column = columnAtView(logical))
            Q_EMIT TitleClick(column);
    });
    connect(m_titleHeader, &QHeaderView::sectionResized, this, &TZKDBGrid::sectionResized);
    connect(m_titleHeader, &QHeaderView::sectionMoved, this, &TZKDBGrid::sectionMoved);
    connect(m_imePad, &TZkIMEPad::MouseDown, this, [this] {
        GridTakePadClick(*this, *m_imePad, SelectedColumn(), [this](int itemIndex) {
            QString code;
            DoCellImeCode(itemIndex, code);
            return code;
        });
    });
    // setOptions sees no change in the layout options here, so LayoutChanged is called explicitly
    // after it.
    setOptions(m_options);
    LayoutChanged();
}

// The frozen view goes first and the model is detached before deletion, so no view paints through
// a deleted model.
TZKDBGrid::~TZKDBGrid()
{
    // The views let go of the model while the columns it reads still exist.
    delete m_frozen;
    m_frozen = nullptr;
    setModel(nullptr);
    delete m_model;
}

void TZKDBGrid::setDataSource(data::DataSet *dataSet)
{
    // Marks belong to the old data set's records, so they are dropped along with any selection in
    // progress.
    m_selected.Clear();
    m_selecting = false;
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    auto *old = m_model;
    // The new model is set before the old one is deleted, so the view never points at a freed
    // model.
    m_model = dataSet ? new GridModel(dataSet, *this) : nullptr;
    setModel(m_model);
    m_columnBeforeReset = -1;
    m_acrossBeforeReset = -1;
    if (m_model) {
        // Only the first reset before a layout records the scroll; a second reset keeps that value
        // because m_acrossBeforeReset is no longer negative.
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            if (currentIndex().isValid())
                m_columnBeforeReset = currentIndex().column();
            if (m_acrossBeforeReset < 0)
                m_acrossBeforeReset = horizontalScrollBar()->value();
        });
    }
    // The frozen view follows the new model before the old model is deleted.
    if (m_frozen)
        m_frozen->follow();
    delete old;
    if (dataSet) {
        connect(dataSet, &data::DataSet::currentChanged, this, &TZKDBGrid::followDataSet);
        connect(dataSet, &data::DataSet::stateChanged, this, [this] { m_indicator->viewport()->update(); });
        connect(dataSet, &data::DataSet::reset, this, &TZKDBGrid::dataSetReset);
    }
    // Called even for a null data set, so the columns are laid out again against no fields.
    dataSetReset();
}

// Columns are generated only when the collection is empty; columns set up by the owner are kept
// and just laid out again.
void TZKDBGrid::dataSetReset()
{
    // A grid without columns of its own shows a default column per field.
    if (m_columns.Count() == 0 && m_dataSet && !m_dataSet->fields().isEmpty())
        RebuildColumnsFromFields();
    else
        LayoutChanged();
}

void TZKDBGrid::RebuildColumnsFromFields()
{
    {
        // The blocker stops one layout per added column; a single LayoutChanged runs once the
        // blocker is gone.
        const QSignalBlocker quiet(&m_columns);
        m_columns.Clear();
        if (m_dataSet) {
            for (const data::Field &field : m_dataSet->fields()) {
                TZKColumn *column = m_columns.Add();
                column->FieldName = field.name;
                column->Title.Caption = field.name;
                column->ReadOnly = field.readOnly;
            }
        }
    }
    LayoutChanged();
}

// m_laying makes a nested call return at once, so a layout started by a resize or move signal
// inside this one does nothing.
void TZKDBGrid::LayoutChanged()
{
    if (m_laying)
        return;
    m_laying = true;
    m_shown.clear();
    QList<int> fields;
    for (int i = 0; i < m_columns.Count(); ++i) {
        TZKColumn *column = m_columns.Items(i);
        if (!column->Visible)
            continue;
        m_shown << column;
        // A column whose field name is unknown, or a grid without a data set, gets field -1, which
        // draws as empty text.
        fields << (m_dataSet ? m_dataSet->fieldIndex(column->FieldName) : -1);
    }
    // Frozen columns never take every column: one is always left to scroll.
    m_frozenShown = std::clamp(m_frozenCols, 0, std::max(0, int(m_shown.size()) - 1));
    if (m_model)
        m_model->setColumnFields(fields.isEmpty() ? QList<int>{-1} : fields);
    applyColumnWidths();
    layoutRowHeight();
    layoutTitles();
    layoutFrozen();
    // A sort, a requery or a delete reads the rows again, which leaves the
    // view without columns for a moment: the columns in view stay where the
    // librarian scrolled them, so that a title clicked is still under the mouse.
    if (m_acrossBeforeReset >= 0) {
        // The delayed layout and geometry update run first so the scroll bar's range is current
        // before the saved value is restored; std::exchange also clears it.
        executeDelayedItemsLayout();
        updateGeometries();
        horizontalScrollBar()->setValue(std::exchange(m_acrossBeforeReset, -1));
    }
    viewport()->update();
    // The current cell is reset to the data set's record, since the layout may have changed the
    // columns.
    if (m_dataSet && m_dataSet->recNo() >= 0)
        followDataSet(m_dataSet->recNo());
    m_laying = false;
    // A layout that leaves no column to scroll beside the frozen ones is an
    // error, as setting them so is; the grid is laid out with one less.
    if (m_frozenCols > 0 && !m_shown.isEmpty() && m_frozenCols >= m_shown.size())
        throw TZKGridError(QStringLiteral("Fixed column count must be less than column count"));
}

// Widths only: m_shown, titles and the model's fields are not rebuilt.
void TZKDBGrid::SetColumnAttributes()
{
    applyColumnWidths();
    if (m_frozen)
        m_frozen->follow();
    viewport()->update();
}

void TZKDBGrid::applyColumnWidths()
{
    // The widths come from the columns: no resize is written back to them.
    const bool laying = m_laying;
    m_laying = true;
    // Without the indicator the first column is never narrower than 20 pixels.
    const bool indicator = m_options.testFlag(TZKDBGridOption::dgIndicator);
    for (int i = 0; i < m_shown.size(); ++i)
        setColumnWidth(i, i == 0 && !indicator ? std::max(20, m_shown.at(i)->Width) : m_shown.at(i)->Width);
    m_laying = laying;
}

void TZKDBGrid::layoutRowHeight()
{
    // A low row height follows the font, and no row is lower than 20 pixels;
    // a height above 25 is the designer's choice and stays.
    int height = DefaultRowHeight();
    if (height <= 25)
        height = QFontMetrics(font()).height() + 3 + (m_options.testFlag(TZKDBGridOption::dgRowLines) ? 1 : 0);
    applyRowHeight(std::max(height, 20));
}

void TZKDBGrid::DefaultRowHeightChanged()
{
    layoutRowHeight();
    if (m_frozen)
        m_frozen->follow();
}

void TZKDBGrid::layoutTitles()
{
    // With titles off, the list stays empty and the tree is cleared below.
    QList<TTitleColumn> columns;
    if (m_options.testFlag(TZKDBGridOption::dgTitles)) {
        columns.reserve(m_shown.size());
        for (const TZKColumn *column : std::as_const(m_shown))
            columns << TTitleColumn{column->Title.Caption, column->Width};
        // The tree is kept only if it was built from the same captions and widths and the
        // measuring object still exists; setTitleFont discards that object to force a rebuild.
        if (m_titleColumns == columns && m_titleHeights)
            return;
    }
    m_titleColumns.reset();
    m_titleLeaves.clear();
    m_titleRoot.FreeAllChild();
    m_titleHeight = 0;
    // With titles hidden the tree is left empty and the height 0.
    if (!m_options.testFlag(TZKDBGridOption::dgTitles))
        return;
    if (!m_titleHeights)
        m_titleHeights.emplace(m_titleFont);
    const QFontMetrics &metrics = m_titleHeights->metrics();
    m_titleColumns = columns;
    // Each leaf is given the font height plus 4 as its line height; the leaves come back in
    // view-column order for TitleLeaf.
    m_titleLeaves = BuildTitleTree(m_titleRoot, columns, metrics.height() + 4);
    // The title row is the measured tree less the line below it.
    m_titleHeight = MeasureTitleTree(m_titleRoot, *m_titleHeights) - 1;
    // A measured height of 0 or less falls back to one line of the title font plus 4.
    if (m_titleHeight <= 0)
        m_titleHeight = metrics.height() + 4;
    m_titleHeader->updateGeometry();
    m_titleHeader->viewport()->update();
}

void TZKDBGrid::layoutFrozen()
{
    // The frozen part is a view of its own, made once columns are frozen:
    // setting one up costs as much as the grid's, each time a list opens.
    if (m_frozenShown > 0 && !m_frozen)
        m_frozen = new TZKFrozenColumns(*this);
    // It takes the title's height, which the geometry sets first.
    updateGeometries();
    if (m_frozen)
        m_frozen->follow();
}

// Example: two frozen columns of 80 and 70 give 150 pixels.
int TZKDBGrid::frozenWidth() const
{
    int width = 0;
    for (int i = 0; i < m_frozenShown; ++i)
        width += columnWidth(i);
    return width;
}

void TZKDBGrid::updateGeometries()
{
    TZKCustomGrid::updateGeometries();
    // Without a frozen view, frozen columns or a model, only the base geometry applies.
    if (!m_frozen || m_frozenShown <= 0 || !model())
        return;
    const QRect area = viewport()->geometry();
    // The overlay starts at the title row's top when titles are shown, so it covers the frozen
    // titles as well.
    const int top = !horizontalHeader()->isHidden() ? horizontalHeader()->geometry().top() : area.top();
    // The overlay is no wider than the viewport, and its height runs to the viewport's bottom
    // edge.
    m_frozen->setGeometry(area.left(), top, std::min(frozenWidth(), area.width()), area.bottom() - top + 1);
    m_frozen->followTitle();
}

void TZKDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    TZKCustomGrid::scrollTo(index, hint);
    // A cell right of the frozen columns must not end up beneath them.
    if (!index.isValid() || index.column() < m_frozenShown)
        return;
    // Example: frozen columns 150 wide and a cell whose left edge is at 90 leave 60 pixels hidden,
    // so the view scrolls 60 to the left.
    const int hidden = frozenWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void TZKDBGrid::setOptions(TZKDBGridOptions options)
{
    // Turning multi-select off drops the marks and any selection in progress.
    if (m_options.testFlag(TZKDBGridOption::dgMultiSelect) && !options.testFlag(TZKDBGridOption::dgMultiSelect)) {
        m_selected.Clear();
        m_selecting = false;
    }
    // Row select and editing exclude each other: row select strips both editing flags before
    // anything else reads them.
    if (options.testFlag(TZKDBGridOption::dgRowSelect))
        options &= ~TZKDBGridOptions(TZKDBGridOption::dgEditing | TZKDBGridOption::dgAlwaysShowEditor);
    // Compared after the strip, so a request for editing that row select removes does not force a
    // layout.
    const bool relayout = (options & kLayoutOptions) != (m_options & kLayoutOptions);
    m_options = options;

    // Range selection is on whatever the options; each other base-grid option follows one grid
    // option.
    TSWGridOptions grid = TSWGridOption::goRangeSelect;
    if (options.testFlag(TZKDBGridOption::dgColLines))
        grid |= TSWGridOption::goFixedVertLine | TSWGridOption::goVertLine;
    if (options.testFlag(TZKDBGridOption::dgRowLines))
        grid |= TSWGridOption::goFixedHorzLine | TSWGridOption::goHorzLine;
    if (options.testFlag(TZKDBGridOption::dgColumnResize))
        grid |= TSWGridOption::goColSizing | TSWGridOption::goColMoving;
    if (options.testFlag(TZKDBGridOption::dgTabs))
        grid |= TSWGridOption::goTabs;
    if (options.testFlag(TZKDBGridOption::dgRowSelect))
        grid |= TSWGridOption::goRowSelect;
    if (options.testFlag(TZKDBGridOption::dgEditing))
        grid |= TSWGridOption::goEditing;
    if (options.testFlag(TZKDBGridOption::dgAlwaysShowEditor))
        grid |= TSWGridOption::goAlwaysShowEditor;
    if (options.testFlag(TZKDBGridOption::dgAlwaysShowSelection))
        grid |= TSWGridOption::goDrawFocusSelected;
    if (options.testFlag(TZKDBGridOption::dgReceiptMode))
        grid |= TSWGridOption::goReceiptMode;
    setGridOptions(grid);

    horizontalHeader()->setVisible(options.testFlag(TZKDBGridOption::dgTitles));
    verticalHeader()->setVisible(options.testFlag(TZKDBGridOption::dgIndicator));
    const bool resize = options.testFlag(TZKDBGridOption::dgColumnResize);
    horizontalHeader()->setSectionResizeMode(resize ? QHeaderView::Interactive : QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(resize);
    setSelectionBehavior(options.testFlag(TZKDBGridOption::dgRowSelect) ? QAbstractItemView::SelectRows
                                                                        : QAbstractItemView::SelectItems);
    // A read-only grid keeps dgEditing in its options but gets no edit triggers.
    const bool editable = options.testFlag(TZKDBGridOption::dgEditing) && !m_readOnly;
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    if (relayout)
        LayoutChanged();
    viewport()->update();
    m_indicator->viewport()->update();
}

// Re-applying the options updates the edit triggers for the new read-only state.
void TZKDBGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setOptions(m_options);
}

void TZKDBGrid::setFrozenCols(int count)
{
    // A negative count is taken as 0.
    if (count < 0)
        count = 0;
    const int shown = m_columns.VisibleCount();
    // The check comes before the count is stored, so the old value stays when it throws. With no
    // visible columns any count is taken, and LayoutChanged clamps it.
    if (count > 0 && shown > 0 && count >= shown)
        throw TZKGridError(QStringLiteral("Fixed column count must be less than column count"));
    m_frozenCols = count;
    LayoutChanged();
}

void TZKDBGrid::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    viewport()->update();
}

// Resetting m_titleHeights makes layoutTitles rebuild and measure the tree in the new font.
void TZKDBGrid::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    m_titleHeights.reset();
    LayoutChanged();
}

void TZKDBGrid::setTitleFontColor(const QColor &color)
{
    m_titleFontColor = color;
    horizontalHeader()->viewport()->update();
}

void TZKDBGrid::setOnGetCellTextStyle(TGetCellTextStyle handler)
{
    m_onGetCellTextStyle = std::move(handler);
    viewport()->update();
}

// An index outside the shown columns, -1 included, gives nullptr.
TZKColumn *TZKDBGrid::columnAtView(int viewColumn) const
{
    return viewColumn >= 0 && viewColumn < m_shown.size() ? m_shown.at(viewColumn) : nullptr;
}

// -1 for a hidden column or one not in the collection.
int TZKDBGrid::viewColumnOf(const TZKColumn *column) const
{
    return int(m_shown.indexOf(const_cast<TZKColumn *>(column)));
}

TZKColumn *TZKDBGrid::SelectedColumn() const
{
    // With no current index the column is -1, which gives nullptr.
    return columnAtView(currentIndex().column());
}

int TZKDBGrid::SelectedIndex() const
{
    const TZKColumn *column = SelectedColumn();
    // The collection index can differ from the view column, since hidden columns count only in the
    // collection.
    return column ? m_columns.IndexOf(column) : -1;
}

void TZKDBGrid::setSelectedIndex(int index)
{
    // An out-of-range index or a hidden column leaves the current cell where it is.
    if (index < 0 || index >= m_columns.Count())
        return;
    const int view = viewColumnOf(m_columns.Items(index));
    if (view >= 0)
        MoveCol(view, 0);
}

const data::Field *TZKDBGrid::SelectedField() const
{
    const TZKColumn *column = SelectedColumn();
    return column ? column->Field() : nullptr;
}

bool TZKDBGrid::CanLocateSelectedField() const
{
    const data::Field *field = SelectedField();
    // False without a field, and for date and date-time fields.
    return field && field->type != data::FieldType::Date && field->type != data::FieldType::DateTime;
}

bool TZKDBGrid::RowSelected(int row) const
{
    // Marks are kept by record id, so a row outside the rows read is never marked.
    return linkActive() && row >= 0 && row < m_dataSet->rowsRead() && m_selected.Contains(m_dataSet->recordIdAt(row));
}

bool TZKDBGrid::CurrentRowSelected() const
{
    // The current record is looked up by its bookmark rather than by row.
    return m_dataSet && m_dataSet->recNo() >= 0 && m_selected.Contains(m_dataSet->bookmark());
}

void TZKDBGrid::setCurrentRowSelected(bool selected)
{
    if (!m_dataSet || m_dataSet->recNo() < 0)
        return;
    // Toggles only when the mark differs from the wish, so asking twice does not undo it.
    if (selected != CurrentRowSelected())
        ToggleRowSelected(m_dataSet->recNo());
}

void TZKDBGrid::ToggleRowSelected(int row)
{
    // Rows beyond those read, or a grid whose link is not active, are ignored.
    if (!linkActive() || row < 0 || row >= m_dataSet->rowsRead())
        return;
    const qint64 id = m_dataSet->recordIdAt(row);
    if (m_selected.Contains(id))
        m_selected.Remove(id);
    else
        m_selected.Insert(id);
    // The marks show in the cells, the indicator and the frozen part, so all three are repainted.
    viewport()->update();
    m_indicator->viewport()->update();
    if (m_frozen)
        m_frozen->viewport()->update();
}

void TZKDBGrid::followDataSet(int row)
{
    // A record further down than the rows the view holds brings them in.
    if (m_model && row >= 0)
        m_model->reveal(row);
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    // A reset (a post in an in-memory table, a new layout) takes the current
    // cell away: the cell goes back to the column it was in.
    const int current = currentIndex().isValid() ? currentIndex().column() : m_columnBeforeReset;
    // The column is never a frozen one and never past the last. Example: 2 frozen columns and no
    // column saved from a reset (-1) give column 2; with only 2 model columns that is cut to 1.
    int column = std::max(current, m_frozenShown);
    column = std::min(column, std::max(0, m_model->columnCount() - 1));
    const QModelIndex target = m_model->index(row, column);
    if (target != currentIndex()) {
        // The record moves, not the columns: only the rows scroll to it.
        const int across = horizontalScrollBar()->value();
        setCurrentIndex(target);
        horizontalScrollBar()->setValue(across);
    }
    m_indicator->viewport()->update();
}

bool TZKDBGrid::IsFixedColumn(int column) const
{
    // A view column under the frozen count is fixed.
    return column < m_frozenShown;
}

bool TZKDBGrid::HighlightCell(const QModelIndex &index) const
{
    // Frozen cells are never highlighted; otherwise a marked row in multi-select mode is, whatever
    // the focus.
    if (IsFixedColumn(index.column()))
        return false;
    if (m_options.testFlag(TZKDBGridOption::dgMultiSelect) && RowSelected(index.row()))
        return true;
    // A selected cell shows only while the grid has focus, unless dgAlwaysShowSelection is set.
    return IsCellSelected(index) && (hasFocus() || m_options.testFlag(TZKDBGridOption::dgAlwaysShowSelection));
}

void TZKDBGrid::DoGetCellTextStyle(const QString &fieldName, QString &text, QColor &color)
{
    if (m_onGetCellTextStyle)
        m_onGetCellTextStyle(fieldName, text, color);
}

void TZKDBGrid::DoHotKeyHint(const QString &hint)
{
    Q_EMIT HotKeyHint(hint);
}

void TZKDBGrid::ColExit(bool &canExit, QString &err)
{
    if (m_onColExit)
        m_onColExit(canExit, err);
}

void TZKDBGrid::DrawCell(QPainter &painter, const QRect &rect, const QModelIndex &index, TSWGridDrawState state)
{
    TZKColumn *column = columnAtView(index.column());
    // Rows not yet read and view columns past the shown ones are left unpainted here.
    if (!linkActive() || !column || index.row() >= m_dataSet->rowsRead())
        return;
    drawCellContent(painter, rect, index, *column);
    // The owner's drawing comes over the grid's own.
    painter.save();
    DrawDataCell(painter, rect, column->FieldName, state);
    painter.restore();
    painter.save();
    DrawColumnCell(painter, rect, m_columns.IndexOf(column), column, state);
    painter.restore();
}

void TZKDBGrid::drawCellContent(
    QPainter &painter, const QRect &rect, const QModelIndex &index, const TZKColumn &columnRef)
{
    const TZKColumn *column = &columnRef;
    // -1 when the view column has no bound field; the cell text is then empty.
    const int field = m_model->fieldOfColumn(index.column());
    const bool frozen = IsFixedColumn(index.column());

    TCellInputs cell;
    cell.fieldName = column->FieldName;
    cell.text = field >= 0 ? FieldDisplayText(*m_dataSet, index.row(), field) : QString();
    cell.gridColor = Color();
    // Frozen cells take neither the column's colour nor its font.
    cell.columnColor = frozen ? QColor() : column->Color;
    cell.fontColor = column->FontColor;
    cell.frozen = frozen;
    cell.highlighted = HighlightCell(index);
    cell.markedBar = m_options.testFlag(TZKDBGridOption::dgSelectedBar) && RowSelected(index.row());
    cell.enabled = isEnabled();
    // The look is resolved from the cell's inputs, with the text-style hook able to change the
    // text and font colour.
    const TCellLook look = ResolveDataCellLook(
        cell, [this](const QString &name, QString &text, QColor &color) { DoGetCellTextStyle(name, text, color); });

    // A column font whose resolve mask is empty sets nothing, so the grid's font is used.
    QFont cellFont = !frozen && column->Font.resolveMask() != 0 ? column->Font : font();
    cellFont.setBold(look.bold);
    painter.setFont(cellFont);
    painter.fillRect(rect, look.brush);
    // Without default drawing only the background is painted; text and check boxes are left to the
    // hooks.
    if (!m_defaultDrawing)
        return;
    // A boolean field is drawn as a check box and no text.
    if (field >= 0 && m_dataSet->fields().at(field).type == data::FieldType::Boolean) {
        const bool checked = m_dataSet->valueAt(index.row(), field).toBool();
        zk::DrawFlatCheckBox(painter, CheckBoxRect(rect), checked ? Qt::Checked : Qt::Unchecked, isEnabled());
        return;
    }
    painter.setPen(look.fontColor);
    WriteCellText(painter, rect, look.text, column->CellAlignment(), 1, look.brush);
}

void TZKDBGrid::sectionResized(int logical, int, int newSize)
{
    // Widths set by the grid itself are not written back to the columns.
    if (m_laying)
        return;
    if (TZKColumn *column = columnAtView(logical))
        column->Width = newSize;
    // A change to a frozen column's width moves the overlay's right edge, so it follows and is
    // placed again.
    if (logical < m_frozenShown && m_frozen) {
        m_frozen->follow();
        updateGeometries();
    }
}

void TZKDBGrid::sectionMoved(int, int oldVisual, int newVisual)
{
    // The collection follows the user's move, so that the order shown is the
    // order saved with the layout.
    TZKColumn *moved = columnAtView(oldVisual);
    TZKColumn *target = columnAtView(newVisual);
    // A move inside a layout, or one from or to a column not shown, is ignored.
    if (!moved || !target || m_laying)
        return;
    m_laying = true;
    QHeaderView *header = horizontalHeader();
    // The reverse move is made with signals blocked and m_laying set, so it does not call this
    // method again.
    header->blockSignals(true);
    header->moveSection(newVisual, oldVisual);
    header->blockSignals(false);
    m_laying = false;
    // The collection indexes of the two columns are taken before the move, and the same pair goes
    // to DoColumnMoved.
    const int from = m_columns.IndexOf(moved);
    const int to = m_columns.IndexOf(target);
    m_columns.Move(from, to);
    DoColumnMoved(from, to);
}

void TZKDBGrid::DoCellTextChange(const QString &cellText)
{
    // The text, the pad and the owner's handler go together to GridOfferCellText.
    GridOfferCellText(*this, *m_imePad, m_onCellTextChange, cellText);
}

void TZKDBGrid::DoCellImeCode(int itemIndex, QString &code)
{
    if (m_onCellImeCode)
        m_onCellImeCode(itemIndex, code);
}

void TZKDBGrid::DrawDataCell(QPainter &painter, const QRect &rect, const QString &fieldName, TSWGridDrawState state)
{
    if (m_onDrawDataCell)
        m_onDrawDataCell(painter, rect, fieldName, state);
}

void TZKDBGrid::DrawColumnCell(
    QPainter &painter, const QRect &rect, int dataCol, TZKColumn *column, TSWGridDrawState state)
{
    if (m_onDrawColumnCell)
        m_onDrawColumnCell(painter, rect, dataCol, column, state);
}

void TZKDBGrid::focusInEvent(QFocusEvent *event)
{
    // A key hint is offered only when no cell editor is open.
    if (!EditorMode())
        DoHotKeyHint(QStringLiteral(" [+键]: 选择当前记录 ") + QStringLiteral(" [CTRL键] + [F键]: 查找当前列 "));
    TZKCustomGrid::focusInEvent(event);
}

void TZKDBGrid::focusOutEvent(QFocusEvent *event)
{
    // Losing the focus changes nothing: the cell keeps its look and its editor.
    QFrame::focusOutEvent(event);
}
