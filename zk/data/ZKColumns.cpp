/*
 * A column's setters record the new value and call changed(). That reaches the owning collection,
 * which emits layoutChanged so that the grid lays itself out again. The collection reaches the
 * grid's data set through its grid, and the lookup helpers scan the columns in display order.
 */
#include "ZKColumns.h"

#include "ZKDBGrid.h"
#include "ZKGridPictures.h"
#include "dataset/DataSet.h"

#include <algorithm>

void TZKColumn::Assign(const TZKColumn &other)
{
    // The base copy assignment also copies the owner, so the column's own owner is saved and put
    // back. Otherwise the column would report its changes to the other column's collection.
    TZKColumnCollection *own = owner();
    *this = other;
    setOwner(own);
}

TZKDBGridColumns *TZKColumn::Collection() const
{
    return static_cast<TZKDBGridColumns *>(owner());
}

void TZKColumn::setWidth(int width)
{
    Width = width;
    changed();
}

void TZKColumn::setVisible(bool visible)
{
    Visible = visible;
    changed();
}

void TZKColumn::setButtonStyle(TZKColumnButtonStyle style)
{
    // Setting the same style again does nothing and asks for no new layout.
    if (style == ButtonStyle)
        return;
    ButtonStyle = style;
    // A glyph already set is kept; a column with no bound field gets the ellipsis style without a
    // picture.
    if (style == TZKColumnButtonStyle::cbsEllipsis && Glyph.isNull()) {
        if (const data::Field *field = Field())
            Glyph = ColumnGlyph(DefaultGlyphFor(field->type));
    }
    changed();
}

TZKDBGridColumns::TZKDBGridColumns(QObject *parent)
    : TZKColumnList(parent)
{
}

TZKDBGridColumns::TZKDBGridColumns(TZKDBGrid *grid)
    : m_grid(grid)
{
}

const data::DataSet *TZKDBGridColumns::BoundDataSet() const
{
    // Without a grid there is no data set, and Field() of every column gives nullptr.
    return m_grid ? m_grid->DataSource() : nullptr;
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
    // The lambdas capture nothing, so they convert to the function pointer FindColumn takes.
    return FindColumn(grid, fieldName, [](const TZKColumn &column) -> const QString & { return column.FieldName; });
}

TZKColumn *ColumnByTitleCaption(const TZKDBGrid &grid, const QString &caption)
{
    return FindColumn(grid, caption, [](const TZKColumn &column) -> const QString & { return column.Title.Caption; });
}
