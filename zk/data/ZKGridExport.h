#pragma once
#include "zk/print/ExportTypes.h"

#include <QList>

class TZKDBGrid;

// The columns a grid shows, in its order, with their titles and widths, as
// the exports take them.
QList<zk::ExportColumn> ExportColumnsOf(const TZKDBGrid &grid);

// "数据输出": the export dialog over the grid's data set and shown columns;
// its Word choice writes the same columns as a word-processor document.
void ShowGridExport(TZKDBGrid &grid);
