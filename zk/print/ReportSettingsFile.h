#pragma once
#include "GridReport.h"

class IniFile;

namespace zk {

// A window's report settings in its INI file: the page set-up, the sizes of
// the title and data fonts, and the columns printed with their widths.
// Keys that are missing keep the values the settings have.
void ReadReportSettings(const IniFile &file, GridReportSettings &settings);
bool WriteReportSettings(IniFile &file, const GridReportSettings &settings, QString *error);

} // namespace zk
