#pragma once
#include "zk/print/ZKExcelExport.h"

class QWidget;
class TZKDBGrid;

// "导出Excel" of the list and query windows: the grid's rows into a
// workbook named after the window's caption and the business date.
void ExportGridToSpreadsheet(QWidget &window, const TZKDBGrid &grid, zk::SpreadsheetEntry entry);
