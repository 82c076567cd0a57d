#pragma once
#include "zk/print/GridReport.h"

class GridFooter;
class QWidget;
class TZKDBGrid;

// Printing of the list and query windows: what the grid shows, as a grid
// report.

// The INI file of a window's report settings: report/<form name>.ini.
QString ReportSettingsPath(const QWidget &window);

// A list window's report: its caption as the title, the page and columns
// saved for the window ("报表设计"), the grid's shared captions.
zk::GridReportSettings ListReportSettings(const QWidget &window, const TZKDBGrid &grid);

// A query window's report: the library's name, the subtitle when one is set
// and the date line above the table, margins of 2 mm, the footer's sums
// under their columns.
zk::GridReportSettings QueryReportSettings(const TZKDBGrid &grid, const GridFooter &footer, const QString &dateLine);

// Previews or prints the grid's rows with the settings.
void PrintGrid(const TZKDBGrid &grid, const zk::GridReportSettings &settings, bool preview);

// "报表设计": the window's page and column settings, saved into its INI file.
void DesignGridReport(QWidget &window, const TZKDBGrid &grid);
