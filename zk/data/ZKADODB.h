#pragma once
#include "office/XlsxReader.h"

#include <QString>
#include <QVariant>
#include <functional>

class TZKCustomMemTable;
namespace db {
class Connection;
}

// "没有发现Excel,或是设置有误!": the spreadsheet loader's one failure text.
extern const QString kExcelLoadFailed;

// Fills a closed in-memory table from the first sheet of an .xlsx workbook.
// The title row gives the fields: each column from the first column on, one
// more than the column count, whose title is not blank becomes a text field
// without a size limit named as the title (a repeated title gets "1"
// appended), so that every cell is read whole. Then exactly rowCount records
// follow from the row below the titles, empty rows included; a cell holding
// only blanks leaves its field null. Any
// failure (no file, no workbook, a title taken three times) shows
// kExcelLoadFailed, with the reader's reason on a second line when it gave
// one (damaged, too large when inflated), and keeps the records appended so
// far. False on failure. rowsHeld, when given, gets the rows below the
// titles the sheet is known to hold (XlsxSheet::knownRows): more than
// rowCount when rows follow the ones read.
bool LoadExcelToMemTable(const QString &fileName, int titleRow, int firstColumn, int columnCount, int rowCount,
    TZKCustomMemTable &table, int *rowsHeld = nullptr);

// The two steps of LoadExcelToMemTable, for a window that reads on another
// thread. The first reads the sheet's rows up to the last one the table
// will take: it touches no table and shows nothing, so it may run on any
// thread, and a watch lets it be followed and stopped (failed, with
// office::kSheetReadStopped). The second fills the table from what was
// read, on the table's thread, and shows a failure of either; goOn, when
// given, is asked after each record with the records so far: false stops
// the filling, closes the table and returns false without a word.
struct ExcelSheetRead {
    office::XlsxSheet sheet;
    bool read = false;
    // The reader's reason when it failed; empty when it gave none.
    QString reason;
};
ExcelSheetRead ReadExcelSheet(
    const QString &fileName, int titleRow, int rowCount, office::SheetReadWatch *watch = nullptr);
bool LoadSheetToMemTable(const ExcelSheetRead &read, int titleRow, int firstColumn, int columnCount, int rowCount,
    TZKCustomMemTable &table, int *rowsHeld = nullptr, const std::function<bool(int records)> &goOn = {});

// Fills a closed in-memory table with the fields and records of a dBASE
// table (its .dbt memo file read from beside it): C as text of its length,
// N and F without decimals as whole numbers, with decimals as Float, D as
// Date, L as Boolean, M as Memo. False with the reason, naming the file,
// when it cannot be read. notes, when given, gets a line for the records left out because
// their text is not code page 936 and one for those read with control
// characters removed, each naming the records by their number.
bool LoadDbfToMemTable(const QString &fileName, TZKCustomMemTable &table, QString *error, QStringList *notes = nullptr);

// The first row of a query: 0 when it has none; 1 with the first column's
// value in result when it has one column; n with result a list of the n
// values otherwise. A failing query raises db::DbError.
int RunValueQuery(const db::Connection &connection, const QString &sql, const QVariantList &binds, QVariant &result);
