#pragma once

// Python scripts that write the workbooks the import wizard is tested on.
namespace importsheets {

// Two books under the titles 条码, 书名 and 作者; the first one's barcode is
// in the library already. The second row's barcode is too long for its column
// when the script is given "long" as its second argument.
inline const char *const kBooks = R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['条码', '书名', '作者'])
ws.append(['B1', '新书名', '甲'])
ws.append(['B2' * (20 if sys.argv[1].endswith('long.xlsx') else 1), '第二本', '乙'])
wb.save(sys.argv[1])
)";

} // namespace importsheets
