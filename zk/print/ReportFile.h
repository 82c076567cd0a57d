#pragma once
#include "PagedReport.h"

#include <memory>

namespace zk {

// The program's own file of a printed report: every page as it was drawn,
// to be opened in the preview and printed later. Files of other report
// programs are not read.
bool SaveReportFile(const PagedReport &report, const QString &fileName, QString *error);

// A report read back from its file; nullptr when the file is not one.
std::unique_ptr<PagedReport> LoadReportFile(const QString &fileName);

} // namespace zk
