#include "XlsReader.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <freexl.h>

namespace office {

namespace {

const QByteArray kCompoundDocument("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QString kEncryptedText = QStringLiteral("文件已加密，不能读取");

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Why FreeXL refused a workbook, in words a librarian can act on; its
// number for the rare rest.
QString openFailureText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足，不能读取这个工作簿");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件不是Excel工作簿");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("文件已损坏");
    default:
        return QStringLiteral("不能读取这个 .xls 工作簿（FreeXL 错误 %1）").arg(code);
    }
}

// FreeXL gives dates and times as text; the sheet holds them as serial days.
XlsxCell dateCell(const char *text, unsigned char type)
{
    const QString value = QString::fromUtf8(text);
    const QDate origin(1899, 12, 30);
    XlsxCell cell;
    if (type == FREEXL_CELL_TIME) {
        const QTime time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            return cell;
        cell.kind = CellKind::Date;
        cell.number = time.msecsSinceStartOfDay() / 86400000.0;
        return cell;
    }
    const QDateTime at = type == FREEXL_CELL_DATETIME
        ? QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : QDateTime(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!at.isValid())
        return cell;
    cell.kind = CellKind::Date;
    cell.number = double(origin.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
    return cell;
}

XlsxCell makeCell(const FreeXL_CellValue &value)
{
    XlsxCell cell;
    switch (value.type) {
    case FREEXL_CELL_INT:
        cell.kind = CellKind::Number;
        cell.number = value.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        cell.kind = CellKind::Number;
        cell.number = value.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        cell.text = QString::fromUtf8(value.value.text_value);
        if (!cell.text.isEmpty())
            cell.kind = CellKind::Text;
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        cell = dateCell(value.value.text_value, value.type);
        break;
    default:
        break;
    }
    return cell;
}

// Whether a compound file holds the stream of an encrypted .xlsx: such a
// workbook is a compound file, not a zip file, and FreeXL finds no sheet in it.
bool holdsEncryptedPackage(const QString &path)
{
    // The directory of a compound file is a chain of 128-byte entries, each
    // at a multiple of 128 bytes past the header's first sector; an entry
    // holds its name in UTF-16 (64 bytes), the name's byte length with its
    // terminator, and its type (2: a stream). The chain is not followed:
    // every such place is looked at, only in a file FreeXL has refused.
    static const QByteArray name = [] {
        const QString text = QStringLiteral("EncryptedPackage");
        QByteArray bytes;
        for (const QChar c : text)
            bytes += char(c.unicode()) + QByteArray(1, '\0');
        return bytes + QByteArray(2, '\0');
    }();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(512).left(kCompoundDocument.size()) != kCompoundDocument)
        return false;
    constexpr qsizetype kEntry = 128;
    for (QByteArray chunk = file.read(kEntry * 512); chunk.size() >= kEntry; chunk = file.read(kEntry * 512)) {
        for (qsizetype at = 0; at + kEntry <= chunk.size(); at += kEntry) {
            const QByteArrayView entry = QByteArrayView(chunk).sliced(at, kEntry);
            if (entry.startsWith(name) && qFromLittleEndian<quint16>(entry.data() + 64) == name.size()
                && entry.at(66) == 2)
                return true;
        }
    }
    return false;
}

// Closes the workbook however the reading ends (FreeXL asks for it even
// after a failed open).
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
    const void *handle = nullptr;
};

} // namespace

bool IsXlsFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kCompoundDocument.size()) == kCompoundDocument;
}

bool ReadXlsFirstSheet(const QString &path, XlsxSheet &sheet, QString *error, int lastRow, SheetReadWatch *watch)
{
    sheet = XlsxSheet();
    XlsHandle xls;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    if (opened != FREEXL_OK)
        return fail(error, holdsEncryptedPackage(path) ? kEncryptedText : openFailureText(opened));
    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK)
        return fail(error, QStringLiteral("文件已损坏"));
    if (info == FREEXL_BIFF_OBFUSCATED)
        return fail(error, QStringLiteral("工作簿设有密码，不能读取"));
    // Neither plain nor with a password: the reader found no sound workbook.
    if (info != FREEXL_BIFF_PLAIN)
        return fail(error, QStringLiteral("文件已损坏"));
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return fail(error, QStringLiteral("工作簿中没有工作表"));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        return fail(error, QStringLiteral("第一个工作表已损坏"));
    sheet.setKnownRows(int(std::min(rows, static_cast<unsigned int>(INT_MAX))));
    if (lastRow > 0)
        rows = std::min(rows, static_cast<unsigned int>(lastRow));
    for (unsigned int r = 0; r < rows; ++r) {
        if (watch) {
            if (watch->stopAsked.load(std::memory_order_relaxed))
                return fail(error, kSheetReadStopped);
            watch->row.store(int(r) + 1, std::memory_order_relaxed);
        }
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK)
                return fail(error, QStringLiteral("第%1行第%2列的单元格已损坏").arg(r + 1).arg(c + 1));
            const XlsxCell cell = makeCell(value);
            if (cell.kind != CellKind::Empty)
                sheet.setCell(int(r) + 1, int(c) + 1, cell);
        }
    }
    return true;
}

} // namespace office
