#include "ZKColumns.h"

#include "ZKDBGrid.h"
#include "ZKGridPictures.h"
#include "dataset/DataSet.h"

#include <algorithm>

void TZKColumn::Assign(const TZKColumn &other)
{
    TZKDBGridColumns *own = m_collection;
    *this = other;
    m_collection = own;
}

const data::Field *TZKColumn::Field() const
{
    const TZKDBGrid *grid = m_collection ? m_collection->Grid() : nullptr;
    const data::DataSet *dataSet = grid ? grid->DataSource() : nullptr;
    if (!dataSet || !dataSet->isActive())
        return nullptr;
    const int index = dataSet->fieldIndex(FieldName);
    return index < 0 ? nullptr : &dataSet->fields().at(index);
}

void TZKColumn::setWidth(int width)
{
    Width = width;
    if (m_collection)
        m_collection->Changed();
}

void TZKColumn::setVisible(bool visible)
{
    Visible = visible;
    if (m_collection)
        m_collection->Changed();
}

Qt::Alignment TZKColumn::CellAlignment() const
{
    if (Alignment != Qt::Alignment())
        return Alignment;
    const data::Field *field = Field();
    return (field && data::isNumeric(field->type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void TZKColumn::setButtonStyle(TZKColumnButtonStyle style)
{
    if (style == ButtonStyle)
        return;
    ButtonStyle = style;
    if (style == TZKColumnButtonStyle::cbsEllipsis && Glyph.isNull()) {
        if (const data::Field *field = Field())
            Glyph = ColumnGlyph(DefaultGlyphFor(field->type));
    }
    if (m_collection)
        m_collection->Changed();
}

TZKDBGridColumns::TZKDBGridColumns(QObject *parent)
    : QObject(parent)
{
}

TZKDBGridColumns::TZKDBGridColumns(TZKDBGrid *grid)
    : m_grid(grid)
{
}

TZKColumn *TZKDBGridColumns::Add()
{
    m_columns.push_back(std::make_unique<TZKColumn>());
    m_columns.back()->m_collection = this;
    Q_EMIT layoutChanged();
    return m_columns.back().get();
}

void TZKDBGridColumns::Clear()
{
    m_columns.clear();
    Q_EMIT layoutChanged();
}

void TZKDBGridColumns::Move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
        return;
    auto column = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(column));
    Q_EMIT layoutChanged();
}

int TZKDBGridColumns::IndexOf(const TZKColumn *column) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_columns[size_t(i)].get() == column)
            return i;
    }
    return -1;
}

int TZKDBGridColumns::VisibleCount() const
{
    return int(std::count_if(m_columns.cbegin(), m_columns.cend(), [](const auto &column) { return column->Visible; }));
}

namespace {

// The first of the grid's columns whose text equals the one given without
// regard to case; nullptr when none does.
TZKColumn *FindColumn(const TZKDBGrid &grid, const QString &text, const QString &(*textOf)(const TZKColumn &))
{
    const TZKDBGridColumns &columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        if (textOf(*columns.Items(i)).compare(text, Qt::CaseInsensitive) == 0)
            return columns.Items(i);
    }
    return nullptr;
}

} // namespace

TZKColumn *ColumnByFieldName(const TZKDBGrid &grid, const QString &fieldName)
{
    return FindColumn(grid, fieldName, [](const TZKColumn &column) -> const QString & { return column.FieldName; });
}

TZKColumn *ColumnByTitleCaption(const TZKDBGrid &grid, const QString &caption)
{
    return FindColumn(grid, caption, [](const TZKColumn &column) -> const QString & { return column.Title.Caption; });
}
