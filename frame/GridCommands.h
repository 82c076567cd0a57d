#pragma once
#include <QList>
#include <QString>
#include <utility>

class TZKDBGrid;
struct LayoutColumn;

// Builds a grid's columns from a layout's visible rows, in their order, with
// their titles (centred) and widths.
void ApplyLayout(TZKDBGrid &grid, const QList<LayoutColumn> &visibleRows);
// The shown columns of a grid as field names and widths, in display order.
QList<std::pair<QString, int>> ShownColumns(const TZKDBGrid &grid);

// The commands the list and query windows share. The layout ones work on the
// program's database and leave its errors to the caller.

// Builds the grid's columns from the visible rows of the layout.
void LoadLayoutColumns(TZKDBGrid &grid, const QString &layoutCode);
// Stores the widths and the order of the columns the grid shows.
void SaveShownLayout(const QString &layoutCode, const TZKDBGrid &grid);
// Lets the operator edit the layout's columns; once they are confirmed the
// grid is built again from them.
void EditLayoutColumns(TZKDBGrid &grid, const QString &layoutCode);
