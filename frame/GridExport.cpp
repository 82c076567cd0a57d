#include "GridExport.h"

#include "Globals.h"
#include "zk/data/ZKDBGrid.h"

namespace {

// The columns a grid shows, in its order, with their titles, as the exports take them.
QList<zk::ExportColumn> exportColumns(const TZKDBGrid &grid)
{
    QList<zk::ExportColumn> columns;
    const TZKDBGridColumns &all = grid.Columns();
    for (int i = 0; i < all.Count(); ++i) {
        const TZKColumn *column = all.Items(i);
        if (column->Visible)
            columns << zk::ExportColumn{column->FieldName, column->Title.Caption, column->Width};
    }
    return columns;
}

} // namespace

void ExportGridToSpreadsheet(QWidget &window, const TZKDBGrid &grid, zk::SpreadsheetEntry entry)
{
    if (!grid.DataSource())
        return;
    zk::ExportToSpreadsheet(&window, *grid.DataSource(), exportColumns(grid), entry, window.windowTitle(), BusinessDate);
}
