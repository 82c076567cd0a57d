#pragma once
#include "zk/print/ExportTypes.h"
#include "zk/print/GridReport.h"

#include <QList>

class TZKDBGrid;

// The columns a grid shows, in its order, with their titles and widths, as
// the exports take them.
QList<zk::ExportColumn> ExportColumnsOf(const TZKDBGrid &grid);

// The columns a grid shows as a grid report prints them: titles, widths and
// cell alignment. A caption "出版_日期" prints "日期" under the shared
// caption "出版"; titleGroup, when given, receives those "field,caption" lines.
QList<zk::GridReportColumn> ReportColumnsOf(const TZKDBGrid &grid, QStringList *titleGroup = nullptr);

// "数据输出": the export dialog over the grid's data set and shown columns;
// its Word choice writes the same columns as a word-processor document and
// its report choice previews them as a grid report.
void ShowGridExport(TZKDBGrid &grid);
