#pragma once
#include "ExportTypes.h"
#include "GridReport.h"

namespace zk {

// Writes a data set's rows as an RTF document (code page 936) with the same
// settings as the printed grid report: page set-up, font and colour tables,
// the page head lines, titles and grid head lines as paragraphs, and the
// table as RTF rows with framed cells, split into column groups that fit
// the page width (fixed columns repeated) and into pages of the rows that
// fit a page. Expression lines are written as their text.
// Nothing is written for a closed data set or without columns.
ExportResult ExportGridToRtf(const data::DataSet &dataSet, const QList<GridReportColumn> &columns,
    const GridReportSettings &settings, const ReportTextMetrics &metrics, const QString &fileName);

// The rows an RTF page holds with these settings; at least one.
int RtfRowsPerPage(const GridReportSettings &settings, const ReportTextMetrics &metrics);

} // namespace zk
