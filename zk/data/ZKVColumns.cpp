#include "ZKVColumns.h"

#include "ZKDBVGrid.h"
#include "dataset/DataSet.h"

#include <algorithm>

void TVColumn::Assign(const TVColumn &other)
{
    if (other.Color.isValid())
        Color = other.Color;
    if (other.Font.resolveMask() != 0)
        Font = other.Font;
    if (other.Alignment != Qt::Alignment())
        Alignment = other.Alignment;
    if (other.ReadOnly)
        ReadOnly = true;
    Title = other.Title;
    DropDownRows = other.DropDownRows;
    ButtonStyle = other.ButtonStyle;
    PickList = other.PickList;
    PopupMenu = other.PopupMenu;
    IMEControl = other.IMEControl;
    if (m_collection)
        m_collection->Changed();
}

const data::Field *TVColumn::Field() const
{
    const TZKDBVGrid *grid = m_collection ? m_collection->Grid() : nullptr;
    const data::DataSet *dataSet = grid ? grid->DataSource() : nullptr;
    if (!dataSet || !dataSet->isActive())
        return nullptr;
    const int index = dataSet->fieldIndex(FieldName);
    return index < 0 ? nullptr : &dataSet->fields().at(index);
}

Qt::Alignment TVColumn::CellAlignment() const
{
    if (Alignment != Qt::Alignment())
        return Alignment;
    const data::Field *field = Field();
    return (field && data::isNumeric(field->type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

TZKDBVGridColumns::TZKDBVGridColumns(TZKDBVGrid *grid)
    : m_grid(grid)
{
}

TVColumn *TZKDBVGridColumns::Add()
{
    m_columns.push_back(std::make_unique<TVColumn>());
    m_columns.back()->m_collection = this;
    Q_EMIT layoutChanged();
    return m_columns.back().get();
}

void TZKDBVGridColumns::Clear()
{
    m_columns.clear();
    Q_EMIT layoutChanged();
}

void TZKDBVGridColumns::Move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
        return;
    auto column = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(column));
    Q_EMIT layoutChanged();
}

int TZKDBVGridColumns::IndexOf(const TVColumn *column) const
{
    const auto found = std::find_if(
        m_columns.cbegin(), m_columns.cend(), [column](const auto &item) { return item.get() == column; });
    return found == m_columns.cend() ? -1 : int(found - m_columns.cbegin());
}

bool TZKDBVGridColumns::AllDefault() const
{
    return std::all_of(m_columns.cbegin(), m_columns.cend(), [](const auto &column) { return column->m_default; });
}

void TZKDBVGridColumns::setDefaultRows(const QStringList &fieldNames)
{
    // A field keeps its default row, with whatever was set on it; rows of
    // fields that are gone are freed.
    std::vector<std::unique_ptr<TVColumn>> rows;
    for (const QString &name : fieldNames) {
        const auto kept = std::find_if(m_columns.begin(), m_columns.end(), [&name](const auto &column) {
            return column && column->FieldName.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (kept != m_columns.end()) {
            rows.push_back(std::move(*kept));
            continue;
        }
        auto column = std::make_unique<TVColumn>();
        column->FieldName = name;
        column->Title.Caption = name;
        column->m_collection = this;
        column->m_default = true;
        rows.push_back(std::move(column));
    }
    m_columns = std::move(rows);
}

void TZKDBVGridColumns::dropDefaultRows()
{
    const QSignalBlocker quiet(this);
    std::erase_if(m_columns, [](const auto &column) { return column->m_default; });
}
