/*
 * Sends a grid's rows to a spreadsheet, titled with the window caption and the business date.
 */
#include "GridExport.h"

#include "Globals.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKGridExport.h"

void ExportGridToSpreadsheet(QWidget &window, const TZKDBGrid &grid, zk::SpreadsheetEntry entry)
{
    // A grid without a data source exports nothing.
    if (!grid.DataSource())
        return;
    zk::ExportToSpreadsheet(
        &window, *grid.DataSource(), ExportColumnsOf(grid), entry, window.windowTitle(), BusinessDate());
}
