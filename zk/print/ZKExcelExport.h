#pragma once
#include "ExportProgress.h"
#include "ExportTypes.h"

#include <QDate>

class QWidget;

namespace data {
class DataSet;
}

namespace zk {

// The three ways to the spreadsheet export; they differ as follows:
// list windows write no title and no borders and stop after the rows;
// query windows add the title above and the footer below the rows; the
// export dialog also draws thin borders round every cell of the table.
enum class SpreadsheetEntry {
    ListWindow,
    QueryWindow,
    ExportDialog
};

// Writes the shown columns of every row of the data set into an .xlsx
// workbook: a grey, bold, centred title row, then one row per record;
// numbers stay numbers (fractions as "#,##0.00_ "), texts are text cells
// ("@"), dates are dates ("yyyy-mm-dd"), Yes/No are logical cells. A data set
// with a field "HarborID" marks rows: above 2 bold, exactly 3 also with a tan
// background and blue text. The data set's current row stays as it was.
// The file appears under its name only when complete.
ExportResult WriteSpreadsheet(data::DataSet &dataSet, const QList<ExportColumn> &columns, SpreadsheetEntry entry,
    const QString &title, const QString &footer, const QString &fileName);

// What is wrong with a workbook written to path, read back member by member
// as a spreadsheet program reads it: a file that does not open, a member
// that does not inflate, a part cut short.
struct WorkbookFault {
    // What was found; empty when the workbook is whole.
    QString text;
    // A part ends before the end of its first element: a write fell short.
    bool cutShort = false;
};
WorkbookFault CheckWrittenWorkbook(const QString &path);

// The command of the list and query windows: asks for the file name (the
// default is the caption with the business date, ".xlsx"), writes the
// workbook and opens it.
void ExportToSpreadsheet(QWidget *window, data::DataSet &dataSet, const QList<ExportColumn> &columns,
    SpreadsheetEntry entry, const QString &caption, const QDate &businessDate);

} // namespace zk
