#pragma once

// Python scripts that write the workbooks the spreadsheet loader is tested on.
namespace sheetscripts {

// Titles 书名, 价格, (blank), 书名, 作者 and, past the column count of 3,
// 出版社; two data rows, a blank cell and a cell of blanks.
inline const char *const kBooks = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['书名', '价格', '  ', '书名', '作者', '出版社'])
ws.append(['围城', 12.5, 'x', '副本', '钱锺书', '人民文学'])
ws.append(['  ', 45000, None, None, None, None])
wb.save(sys.argv[1])
)";

// The same title three times.
inline const char *const kThreeTitles = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['书名', '书名', '书名'])
wb.save(sys.argv[1])
)";

// A workbook of kBooks cut after its first half.
inline const char *const kCutShort = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); wb.active.append(['书名', '价格'])
wb.save(sys.argv[1] + '.whole')
data = open(sys.argv[1] + '.whole', 'rb').read()
open(sys.argv[1], 'wb').write(data[:len(data) // 2])
)";

// Cells longer than the loader's old field width: 150 characters, and "甲"
// with 64 characters outside the Basic Multilingual Plane (129 UTF-16 units).
inline const char *const kLongCells = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['书名', '附注'])
ws.append(['书' * 150, '甲' + ''.join(chr(0x20000 + n) for n in range(60)) + '\U0001F600' * 4])
wb.save(sys.argv[1])
)";

} // namespace sheetscripts
