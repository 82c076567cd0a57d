#include "ZKDBGrid.h"

#include "dataset/DataSet.h"
#include "dataset/DataSetModel.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

// The data set's rows under the grid's column titles.
class GridModel final : public data::DataSetModel {
public:
    GridModel(data::DataSet *dataSet, const QList<TZKColumn *> &shown, QObject *parent)
        : DataSetModel(dataSet, parent)
        , m_shown(shown)
    {
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_shown.size())
            return DataSetModel::headerData(section, orientation, role);
        const TZKColumn *column = m_shown.at(section);
        switch (role) {
        case Qt::DisplayRole:
            return column->Title.Caption;
        case Qt::TextAlignmentRole:
            return int(column->Title.Alignment);
        default:
            return {};
        }
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && index.column() < m_shown.size())
            return int(m_shown.at(index.column())->Alignment);
        return DataSetModel::data(index, role);
    }

private:
    const QList<TZKColumn *> &m_shown;
};

} // namespace

TZKCustomGrid::TZKCustomGrid(QWidget *parent)
    : QTableView(parent)
    , m_fixedColor(palette().color(QPalette::Button))
{
    verticalHeader()->setDefaultSectionSize(30);
    applyColours();
}

void TZKCustomGrid::setLineColor(const QColor &color)
{
    m_lineColor = color;
    applyColours();
}

void TZKCustomGrid::setFixedColor(const QColor &color)
{
    m_fixedColor = color;
    applyColours();
}

int TZKCustomGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TZKCustomGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setMinimumSectionSize(std::min(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
}

void TZKCustomGrid::applyColours()
{
    // One colour for every grid line, fixed cells drawn flat in their own colour.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }"
                                 "QHeaderView::section { background-color: %2; border: 0px; border-right: 1px solid %1;"
                                 " border-bottom: 1px solid %1; padding: 1px; }"
                                 "QTableCornerButton::section { background-color: %2; border: 0px; }")
                      .arg(m_lineColor.name(), m_fixedColor.name()));
    update();
}

void TZKCustomGrid::keyPressEvent(QKeyEvent *event)
{
    // "+" is swallowed before the grid sees it: it never starts an edit.
    if (event->text() == QLatin1String("+")) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TBookmarkList::Contains(qint64 id) const
{
    return std::binary_search(m_ids.cbegin(), m_ids.cend(), id);
}

void TBookmarkList::Insert(qint64 id)
{
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at == m_ids.end() || *at != id)
        m_ids.insert(at, id);
}

void TBookmarkList::Remove(qint64 id)
{
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at != m_ids.end() && *at == id)
        m_ids.erase(at);
}

TZKDBGrid::TZKDBGrid(QWidget *parent)
    : TZKCustomGrid(parent)
    , m_options(TZKDBGridOption::dgEditing | TZKDBGridOption::dgTitles | TZKDBGridOption::dgIndicator
                | TZKDBGridOption::dgColumnResize | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines
                | TZKDBGridOption::dgTabs | TZKDBGridOption::dgConfirmDelete | TZKDBGridOption::dgCancelOnExit)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setFixedWidth(12);
    connect(&m_columns, &TZKDBGridColumns::layoutChanged, this, &TZKDBGrid::LayoutChanged);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (TZKColumn *column = columnAtView(logical))
            Q_EMIT TitleClick(column);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TZKDBGrid::sectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TZKDBGrid::sectionMoved);
    setOptions(m_options);
}

TZKDBGrid::~TZKDBGrid() = default;

void TZKDBGrid::setDataSource(data::DataSet *dataSet)
{
    m_selected.Clear();
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    auto *old = m_model;
    m_model = dataSet ? new GridModel(dataSet, m_shown, this) : nullptr;
    setModel(m_model);
    delete old;
    if (dataSet) {
        connect(dataSet, &data::DataSet::currentChanged, this, &TZKDBGrid::followDataSet);
        connect(dataSet, &data::DataSet::reset, this, [this] {
            LayoutChanged();
            followDataSet(m_dataSet->recNo());
        });
    }
    LayoutChanged();
}

void TZKDBGrid::RebuildColumnsFromFields()
{
    const QSignalBlocker quiet(&m_columns);
    m_columns.Clear();
    if (m_dataSet) {
        for (const data::Field &field : m_dataSet->fields()) {
            TZKColumn *column = m_columns.Add();
            column->FieldName = field.name;
            column->Title.Caption = field.name;
            column->ReadOnly = field.readOnly;
            column->Alignment = data::isNumeric(field.type) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        }
    }
    LayoutChanged();
}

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
        fields << (m_dataSet ? m_dataSet->fieldIndex(column->FieldName) : -1);
    }
    if (m_model) {
        m_model->setColumnFields(fields.isEmpty() ? QList<int>{-1} : fields);
        for (int i = 0; i < m_shown.size(); ++i)
            setColumnWidth(i, m_shown.at(i)->Width);
        if (m_dataSet && m_dataSet->recNo() >= 0)
            followDataSet(m_dataSet->recNo());
    }
    m_laying = false;
}

void TZKDBGrid::setOptions(TZKDBGridOptions options)
{
    if (!options.testFlag(TZKDBGridOption::dgMultiSelect))
        m_selected.Clear();
    if (options.testFlag(TZKDBGridOption::dgRowSelect))
        options &= ~TZKDBGridOptions(TZKDBGridOption::dgEditing | TZKDBGridOption::dgAlwaysShowEditor);
    m_options = options;
    horizontalHeader()->setVisible(options.testFlag(TZKDBGridOption::dgTitles));
    verticalHeader()->setVisible(options.testFlag(TZKDBGridOption::dgIndicator));
    setShowGrid(options.testFlag(TZKDBGridOption::dgColLines) || options.testFlag(TZKDBGridOption::dgRowLines));
    horizontalHeader()->setSectionResizeMode(options.testFlag(TZKDBGridOption::dgColumnResize) ? QHeaderView::Interactive
                                                                                               : QHeaderView::Fixed);
    setTabKeyNavigation(options.testFlag(TZKDBGridOption::dgTabs));
    const bool editable = options.testFlag(TZKDBGridOption::dgEditing) && !m_readOnly;
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    viewport()->update();
}

void TZKDBGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setOptions(m_options);
}

TZKColumn *TZKDBGrid::columnAtView(int viewColumn) const
{
    return viewColumn >= 0 && viewColumn < m_shown.size() ? m_shown.at(viewColumn) : nullptr;
}

int TZKDBGrid::viewColumnOf(const TZKColumn *column) const
{
    return int(m_shown.indexOf(const_cast<TZKColumn *>(column)));
}

TZKColumn *TZKDBGrid::SelectedColumn() const
{
    return columnAtView(currentIndex().column());
}

bool TZKDBGrid::CurrentRowSelected() const
{
    return m_dataSet && m_dataSet->recNo() >= 0 && m_selected.Contains(m_dataSet->bookmark());
}

void TZKDBGrid::setCurrentRowSelected(bool selected)
{
    if (!m_dataSet || m_dataSet->recNo() < 0)
        return;
    if (selected)
        m_selected.Insert(m_dataSet->bookmark());
    else
        m_selected.Remove(m_dataSet->bookmark());
    viewport()->update();
}

void TZKDBGrid::followDataSet(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const int column = std::max(0, currentIndex().column());
    const QModelIndex target = m_model->index(row, std::min(column, std::max(0, m_model->columnCount() - 1)));
    if (target != currentIndex())
        setCurrentIndex(target);
}

void TZKDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    TZKCustomGrid::currentChanged(current, previous);
    if (m_dataSet && current.isValid() && current.row() != m_dataSet->recNo())
        m_dataSet->moveTo(current.row());
    if (current.column() != previous.column())
        Q_EMIT ColEnter();
}

void TZKDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TZKCustomGrid::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

void TZKDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    TZKCustomGrid::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid())
        Q_EMIT CellClick(columnAtView(at.column()));
}

void TZKDBGrid::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves the grid to the window, which closes.
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
        event->ignore();
        return;
    }
    TZKCustomGrid::keyPressEvent(event);
}

void TZKDBGrid::focusInEvent(QFocusEvent *event)
{
    TZKCustomGrid::focusInEvent(event);
    if (state() != QAbstractItemView::EditingState)
        Q_EMIT HotKeyHint(QStringLiteral(" [+键]: 选择当前记录 ") + QStringLiteral(" [CTRL键] + [F键]: 查找当前列 "));
}

void TZKDBGrid::sectionResized(int logical, int, int newSize)
{
    if (TZKColumn *column = columnAtView(logical); column && !m_laying)
        column->Width = newSize;
}

void TZKDBGrid::sectionMoved(int, int oldVisual, int newVisual)
{
    // The collection follows the user's move, so that the order shown is the
    // order saved with the layout.
    TZKColumn *moved = columnAtView(oldVisual);
    TZKColumn *target = columnAtView(newVisual);
    if (!moved || !target || m_laying)
        return;
    m_laying = true;
    QHeaderView *header = horizontalHeader();
    header->blockSignals(true);
    header->moveSection(newVisual, oldVisual);
    header->blockSignals(false);
    m_laying = false;
    m_columns.Move(m_columns.IndexOf(moved), m_columns.IndexOf(target));
}
