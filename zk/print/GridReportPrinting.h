#pragma once
#include "GridReport.h"

namespace zk {

// Prints a data set's rows as a grid report, previewed (the preview window)
// or to a printer (the print dialog and the progress window). A closed or
// empty data set prints nothing and says nothing; a second report while
// one is printing is refused.
void PrintGridReport(const data::DataSet &dataSet, const QList<GridReportColumn> &columns,
    const GridReportSettings &settings, bool preview);

// The export's columns as report columns, left-aligned.
QList<GridReportColumn> ReportColumns(const QList<ExportColumn> &columns);

} // namespace zk
