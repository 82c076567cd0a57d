#pragma once
#include "XlsxReader.h"

namespace office {

// Whether a file is an .xls workbook of the older format (a compound
// document), told by its first bytes.
bool IsXlsFile(const QString &path);

// Reads the first worksheet of an .xls workbook through FreeXL into the
// same cells as an .xlsx gives: texts, numbers, and dates as serial days
// counted from 1899-12-30. Reads up to lastRow (0: every row). False with
// the reason when the file is damaged, protected by a password or has no
// worksheet. A watch is kept as ReadFirstSheet keeps it.
bool ReadXlsFirstSheet(
    const QString &path, XlsxSheet &sheet, QString *error, int lastRow = 0, SheetReadWatch *watch = nullptr);

} // namespace office
