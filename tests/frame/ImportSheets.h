#pragma once

// Python scripts that write the workbooks the import wizard is tested on.
namespace importsheets {

// Two books under the titles 条码, 书名 and 作者; the first one's barcode is
// in the library already.
inline const char *const kBooks = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['条码', '书名', '作者'])
ws.append(['B1', '新书名', '甲'])
ws.append(['B2', '第二本', '乙'])
wb.save(sys.argv[1])
)";

// Three books under 条码 and 书名: a title of 150 characters, one of 甲
// and 64 characters outside the Basic Multilingual Plane (65 characters,
// 129 UTF-16 units), and a short one.
inline const char *const kLongCells = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['条码', '书名'])
ws.append(['L1', '书' * 150])
ws.append(['L2', '甲' + ''.join(chr(0x20000 + i) for i in range(64))])
ws.append(['L3', '第三本'])
wb.save(sys.argv[1])
)";

// Two books in the older .xls format, written by xlwt: texts with Chinese,
// a price, a register date and an empty cell.
inline const char *const kXlsBooks = R"(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('图书')
day = xlwt.easyxf(num_format_str='yyyy-mm-dd')
for c, title in enumerate(['条码', '书名', '价格', '登记日期', '作者']):
    ws.write(0, c, title)
ws.write(1, 0, 'X1'); ws.write(1, 1, '红楼梦'); ws.write(1, 2, 12.5)
ws.write(1, 3, datetime.date(2023, 3, 15), day)
ws.write(2, 0, 'X2'); ws.write(2, 1, '三国演义'); ws.write(2, 2, 45)
ws.write(2, 3, datetime.date(2024, 1, 7), day); ws.write(2, 4, '罗贯中')
wb.save(sys.argv[1])
)";

// 2,000 books under the titles 条码, 书名 and 作者: M0001 第1本 作者1, ...
inline const char *const kManyBooks = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['条码', '书名', '作者'])
for n in range(1, 2001):
    ws.append(['M%04d' % n, '第%d本' % n, '作者%d' % n])
wb.save(sys.argv[1])
)";

// 50,000 books under 条码, 书名 and 作者 (G000001 第1本书 作者1, ...),
// written by xlsxwriter as a large workbook is: long enough that reading it
// takes a while.
inline const char *const kLargeBooks = R"(
import sys, xlsxwriter
wb = xlsxwriter.Workbook(sys.argv[1], {'constant_memory': True}); ws = wb.add_worksheet()
ws.write_row(0, 0, ['条码', '书名', '作者'])
for n in range(1, 50001):
    ws.write_row(n, 0, ['G%06d' % n, '第%d本书' % n, '作者%d' % n])
wb.close()
)";

} // namespace importsheets
