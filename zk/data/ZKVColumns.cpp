/*
 * Implements the vertical grid's field rows and their list. Assign copies another row's settings,
 * taking the optional ones only when they are set there. The grid's default rows, one per field,
 * are made by setDefaultRows, marked by m_default, and removed together by dropDefaultRows.
 */
#include "ZKVColumns.h"

#include "ZKDBVGrid.h"
#include "dataset/DataSet.h"

#include <algorithm>

void TVColumn::Assign(const TVColumn &other)
{
    if (other.Color.isValid())
        Color = other.Color;
    // A non-zero resolve mask means at least one font attribute was set explicitly.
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
    changed();
}

TZKDBVGridColumns *TVColumn::Collection() const
{
    return static_cast<TZKDBVGridColumns *>(owner());
}

TZKDBVGridColumns::TZKDBVGridColumns(TZKDBVGrid *grid)
    : m_grid(grid)
{
}

const data::DataSet *TZKDBVGridColumns::BoundDataSet() const
{
    return m_grid ? m_grid->DataSource() : nullptr;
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
            // Names match without regard to case. A row already moved out is null and never
            // matches, so for "A" and "a" the second name gets a new default row.
            return column && column->FieldName.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (kept != m_columns.end()) {
            rows.push_back(std::move(*kept));
            continue;
        }
        auto column = newColumn();
        column->FieldName = name;
        column->Title.Caption = name;
        column->m_default = true;
        rows.push_back(std::move(column));
    }
    // Rows whose field is not among the names are freed here, the user's own rows included.
    m_columns = std::move(rows);
}

void TZKDBVGridColumns::dropDefaultRows()
{
    // The list emits no signals while its default rows are removed.
    const QSignalBlocker quiet(this);
    std::erase_if(m_columns, [](const auto &column) { return column->m_default; });
}
