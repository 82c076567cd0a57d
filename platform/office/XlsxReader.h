#pragma once
#include <QHash>
#include <QString>
#include <atomic>

namespace office {

enum class CellKind {
    Empty,
    Text,
    Number,
    Boolean,
    Date, // a number shown with a date or time format
    Error, // "#N/A", "#DIV/0!", ...
};

// One cell of a worksheet: a constant, or the value a formula had when the
// workbook was last saved.
struct XlsxCell {
    CellKind kind = CellKind::Empty;
    QString text; // Text and Error
    // Number; Boolean 0 or 1; Date the serial day counted from 1899-12-30
    // (also for a workbook that counts from 1904), the time as the fraction.
    double number = 0;

    // The cell as text: numbers without a needless exponent or fraction
    // ("45000", "12.5"), TRUE or FALSE, dates as yyyy-MM-dd (with the time
    // when there is one), an empty cell as an empty text.
    QString toText() const;
};

// The cells of one worksheet, addressed from row 1 and column 1, of either
// workbook format.
class XlsxSheet {
public:
    // The last row and column that hold a cell; 0 for an empty sheet.
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // The last row the sheet is known to hold: rowCount() when every row
    // was read; when reading stopped at a last row asked for, the row the
    // sheet holds next when it has a value (.xlsx: a formatted empty row
    // there ends the reading), or the sheet's row count (.xls).
    int knownRows() const { return qMax(m_rows, m_knownRows); }
    void setKnownRows(int rows) { m_knownRows = rows; }
    // An empty cell outside what the sheet holds.
    XlsxCell cell(int row, int column) const;
    void setCell(int row, int column, const XlsxCell &cell);

private:
    QHash<quint64, XlsxCell> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    int m_knownRows = 0;
};

// What a reading running on another thread shares with the thread waiting
// for it: the row the reading has reached (0 while it reads what comes
// before the rows), and whether it was asked to stop.
struct SheetReadWatch {
    std::atomic<int> row{0};
    std::atomic<bool> stopAsked{false};
};

// Reads the first worksheet of a workbook, .xlsx or the older .xls (told by
// its content, not its name), up to lastRow (0: every row); knownRows() then
// tells whether rows follow. False with the
// reason when the file is missing, no workbook, damaged, or a member of an
// .xlsx would inflate far beyond the file. With a watch, the reading tells
// the row it reached and stops soon after it is asked to (false, with
// kSheetReadStopped).
bool ReadFirstSheet(
    const QString &path, XlsxSheet &sheet, QString *error, int lastRow = 0, SheetReadWatch *watch = nullptr);

// The reason of a reading stopped through its watch.
inline const QString kSheetReadStopped = QStringLiteral("读取已停止");

} // namespace office
