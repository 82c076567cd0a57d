#pragma once

// Python scripts that write the workbooks the reader is tested on.
namespace xlsxscripts {

// A workbook whose first sheet is not the first part written, holding every
// kind of value openpyxl writes, with a second sheet that must not be read.
inline const char *const kOpenpyxlBook = R"(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
other = wb.active; other.title = 'Other'; other['A1'] = 'not me'
ws = wb.create_sheet('书目', 0)
ws.append(['书名', '价格', '借出', '登记', None, '书名'])
ws.append(['红楼梦', 12.5, True, datetime.date(2023, 3, 15), None, '  '])
ws.append([None, 45000, False, datetime.datetime(2024, 1, 7, 13, 30), None, 'x'])
ws['A4'] = 0.1 + 0.2
ws['B4'] = -1234567890123
ws['C4'] = '=B4*2'
ws['D4'] = 45000; ws['D4'].number_format = 'yyyy"年"m"月"d"日"'
ws['E4'] = 7; ws['E4'].number_format = '0.00" days"'
ws['F9'] = 'last'
wb.save(sys.argv[1])
)";

// Parts written by hand: inline strings, cells and rows without references,
// formula texts, errors, rich text with a phonetic run, 1904 dates, escaped
// characters.
inline const char *const kHandMadeBook = R"(
import sys, zipfile
parts = {
 '[Content_Types].xml': '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
 '_rels/.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
   '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
   ' Target="book/main.xml"/></Relationships>',
 'book/main.xml': '<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
   ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
   '<x:workbookPr date1904="1"/><x:sheets><x:sheet name="S" sheetId="7" r:id="s7"/></x:sheets></x:workbook>',
 'book/_rels/main.xml.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
   '<Relationship Id="s7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"'
   ' Target="/sheets/one.xml"/>'
   '<Relationship Id="st" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings"'
   ' Target="strings.xml"/>'
   '<Relationship Id="sy" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"'
   ' Target="styles.xml"/></Relationships>',
 'book/strings.xml': '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
   '<si><r><t>红</t></r><r><t xml:space="preserve">楼 </t></r><rPh sb="0" eb="1"><t>hong</t></rPh></si>'
   '<si><t>甲_x000d_\n乙</t></si></sst>',
 'book/styles.xml': '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
   '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>',
 'sheets/one.xml': '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
   '<row><c t="inlineStr"><is><t>内联</t></is></c><c t="s"><v>0</v></c><c><f>1+1</f><v>2</v></c></row>'
   '<row><c r="B2" t="str"><f>A1</f><v>内联</v></c><c t="e"><v>#DIV/0!</v></c><c s="1"><v>0</v></c></row>'
   '<row r="5"><c r="C5" t="b"><v>1</v></c><c r="A5"><f>NOW()</f></c></row>'
   '<row r="6"><c r="A6" t="s"><v>1</v></c><c r="B6" t="inlineStr"><is><t>_x005F_x0041_</t></is></c></row>'
   '</sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
)";

// An .xls of the older format, written by xlwt: texts with Chinese, whole
// and fractional numbers, a date, a date with a time, an empty cell.
inline const char *const kXlwtBook = R"(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('书目')
day = xlwt.easyxf(num_format_str='yyyy-mm-dd')
moment = xlwt.easyxf(num_format_str='yyyy-mm-dd hh:mm:ss')
for c, title in enumerate(['书名', '价格', '册数', '登记日期', '备注']):
    ws.write(0, c, title)
ws.write(1, 0, '红楼梦'); ws.write(1, 1, 12.5); ws.write(1, 2, 3)
ws.write(1, 3, datetime.date(2023, 3, 15), day); ws.write(1, 4, '第一版')
ws.write(2, 0, 'Qt 6 编程'); ws.write(2, 1, -0.3); ws.write(2, 2, 45000)
ws.write(2, 3, datetime.datetime(2024, 1, 7, 13, 30), moment)
for r in range(3, 200):
    ws.write(r, 0, '第%d本' % r)
wb.save(sys.argv[1])
)";

// An encrypted .xlsx as office programs write one: a compound file (512-byte
// sectors: the FAT, the directory, then the streams) holding the streams
// EncryptionInfo and EncryptedPackage, whose contents are left as zeros.
inline const char *const kEncryptedBook = R"(
import sys, struct
END, FREE, FATSECT, NONE = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
header = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 16 + struct.pack(
    '<HHHHH6xIIIIIIIII', 0x3E, 3, 0xFFFE, 9, 6, 0, 1, 1, 0, 4096, END, 0, END, 0)
header += struct.pack('<I', 0) + struct.pack('<I', FREE) * 108
fat = [FATSECT, END] + list(range(3, 10)) + [END] + list(range(11, 18)) + [END]
fat += [FREE] * (128 - len(fat))
def entry(name, kind, child, right, start, size):
    encoded = name.encode('utf-16-le') + b'\0\0'
    return (encoded.ljust(64, b'\0') + struct.pack('<HBB', len(encoded), kind, 1)
            + struct.pack('<III', NONE, right, child) + b'\0' * 36 + struct.pack('<IQ', start, size))
directory = (entry('Root Entry', 5, 1, NONE, END, 0) + entry('EncryptionInfo', 2, NONE, 2, 2, 4096)
             + entry('EncryptedPackage', 2, NONE, NONE, 10, 4096) + b'\0' * 128)
with open(sys.argv[1], 'wb') as out:
    out.write(header + struct.pack('<128I', *fat) + directory + b'\0' * 4096 * 2)
)";

// The workbook of kXlwtBook with its first cell naming a shared string far
// past the table (the index of its first LABELSST record set to 0xFFFFFF).
inline const char *const kXlwtBookWithABadString = R"(
import sys, struct
XLWT
data = bytearray(open(sys.argv[1], 'rb').read())
at = 512  # xlwt writes the Workbook stream from the first sector on
while struct.unpack_from('<H', data, at)[0] != 0xFD:
    at += 4 + struct.unpack_from('<H', data, at + 2)[0]
struct.pack_into('<I', data, at + 10, 0xFFFFFF)
open(sys.argv[1], 'wb').write(bytes(data))
)";

// A workbook whose worksheet inflates to MEGABYTES (replaced by a number) of blanks after its last element: a few KB in
// the file.
inline const char *const kInflatingBook = R"(
import sys, zipfile, openpyxl
path, megabytes = sys.argv[1], MEGABYTES
wb = openpyxl.Workbook(); wb.active.append(['书名']); wb.save(path + '.src')
with zipfile.ZipFile(path + '.src') as src, zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as out:
    for item in src.infolist():
        data = src.read(item)
        if item.filename == 'xl/worksheets/sheet1.xml':
            with out.open(item.filename, 'w', force_zip64=True) as member:
                member.write(data)
                blanks = b' ' * (1 << 20)
                for _ in range(megabytes):
                    member.write(blanks)
        else:
            out.writestr(item, data)
)";

// For each of COUNTS (replaced by numbers) a workbook of that many rows under
// a title row, as openpyxl-<count>.xlsx in the folder given: one interpreter
// for them all.
inline const char *const kLongBooks = R"(
import sys, os, openpyxl
for rows in [COUNTS]:
    wb = openpyxl.Workbook(); ws = wb.active
    ws.append(['书名', '序号'])
    for r in range(rows):
        ws.append(['第%d本' % r, r])
    wb.save(os.path.join(sys.argv[1], 'openpyxl-%d.xlsx' % rows))
)";

// A sheet of a title and two rows, then rows 4 to 2000 formatted but
// empty, a row whose reference is damaged and a last row of text: parts
// written by hand.
inline const char *const kFormattedRowsBook = R"(
import sys, zipfile
def text(ref, value):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value)
rows = ['<row r="1">' + text('A1', '书名') + '</row>', '<row r="2">' + text('A2', '甲') + '</row>',
        '<row r="3">' + text('A3', '乙') + '</row>']
rows += ['<row r="%d" s="1" customFormat="1"><c r="A%d" s="1"/><c r="B%d" s="1"/></row>' % (r, r, r)
         for r in range(4, 2001)]
rows += ['<row r="x2001">' + text('A2001', '坏') + '</row>', '<row r="2002">' + text('A2002', '丙') + '</row>']
parts = {
 '[Content_Types].xml': '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
 '_rels/.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
   '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
   ' Target="xl/workbook.xml"/></Relationships>',
 'xl/workbook.xml': '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
   ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
   '<sheets><sheet name="S" sheetId="1" r:id="s1"/></sheets></workbook>',
 'xl/_rels/workbook.xml.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
   '<Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"'
   ' Target="sheet.xml"/></Relationships>',
 'xl/sheet.xml': '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
   + ''.join(rows) + '</sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, part in parts.items():
        z.writestr(name, part)
)";

// The texts of TEXTS (replaced by a JSON array) down the first column of a
// workbook by WRITER (replaced by "openpyxl", "xlsxwriter" for shared
// strings or "xlsxwriter-inline" for strings in the sheet).
inline const char *const kTextsBook = R"(
import sys, json
texts = json.loads(r'''TEXTS''')
writer = 'WRITER'
if writer == 'openpyxl':
    import openpyxl
    wb = openpyxl.Workbook(); ws = wb.active
    for r, text in enumerate(texts, 1):
        ws.cell(r, 1, text)
    wb.save(sys.argv[1])
else:
    import xlsxwriter
    wb = xlsxwriter.Workbook(sys.argv[1], {'constant_memory': writer == 'xlsxwriter-inline'})
    ws = wb.add_worksheet()
    for r, text in enumerate(texts):
        ws.write_string(r, 0, text)
    wb.close()
)";

} // namespace xlsxscripts
