#include "ZKExcelExport.h"

#include "ExportRows.h"
#include "FieldText.h"
#include "OpenExported.h"
#include "dataset/DataSet.h"
#include "dataset/Money.h"
#include "office/CellTextEscapes.h"
#include "office/ZipArchive.h"
#include "prompt/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace zk {

namespace {

using data::FieldType;

constexpr lxw_color_t kTitleGrey = 0xC0C0C0; // colour index 15
constexpr lxw_color_t kMarkTan = 0xFFCC99; // colour index 40
constexpr lxw_color_t kMarkBlue = 0x0000FF; // colour index 5

enum class CellKind {
    Plain,
    Fraction,
    Text,
    Date
};
enum class Emphasis {
    None,
    Bold,
    Coloured
};

CellKind kindOf(FieldType type)
{
    switch (type) {
    case FieldType::Float:
        return CellKind::Fraction;
    case FieldType::String:
        return CellKind::Text;
    case FieldType::Date:
    case FieldType::DateTime:
        return CellKind::Date;
    default:
        return CellKind::Plain;
    }
}

// The cell formats of one workbook, made on first use.
class Formats {
public:
    Formats(lxw_workbook *book, bool borders)
        : m_book(book)
        , m_borders(borders)
    {
    }

    lxw_format *cell(CellKind kind, Emphasis emphasis)
    {
        lxw_format *&format = m_cells[{int(kind), int(emphasis)}];
        if (format)
            return format;
        format = workbook_add_format(m_book);
        switch (kind) {
        case CellKind::Fraction:
            format_set_num_format(format, "#,##0.00_ ");
            break;
        case CellKind::Text:
            format_set_num_format(format, "@");
            break;
        case CellKind::Date:
            format_set_num_format(format, "yyyy-mm-dd");
            break;
        case CellKind::Plain:
            break;
        }
        if (emphasis != Emphasis::None)
            format_set_bold(format);
        if (emphasis == Emphasis::Coloured) {
            format_set_bg_color(format, kMarkTan);
            format_set_font_color(format, kMarkBlue);
        }
        if (m_borders)
            format_set_border(format, LXW_BORDER_THIN);
        return format;
    }

    lxw_format *titleRow()
    {
        if (!m_titleRow) {
            m_titleRow = workbook_add_format(m_book);
            format_set_bold(m_titleRow);
            format_set_bg_color(m_titleRow, kTitleGrey);
            format_set_align(m_titleRow, LXW_ALIGN_CENTER);
            if (m_borders)
                format_set_border(m_titleRow, LXW_BORDER_THIN);
        }
        return m_titleRow;
    }

    lxw_format *heading()
    {
        lxw_format *format = workbook_add_format(m_book);
        format_set_bold(format);
        format_set_font_size(format, 18);
        format_set_align(format, LXW_ALIGN_CENTER);
        format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
        return format;
    }

private:
    lxw_workbook *m_book;
    bool m_borders;
    std::map<std::pair<int, int>, lxw_format *> m_cells;
    lxw_format *m_titleRow = nullptr;
};

lxw_datetime toSpreadsheet(const QVariant &value, FieldType type)
{
    const QDateTime moment = type == FieldType::Date ? value.toDate().startOfDay() : value.toDateTime();
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// A text as the cell stores it: the library escapes control characters but
// leaves a literal "_xHHHH_" as it is, which a reader would decode.
QByteArray cellText(const QString &text)
{
    return office::EncodeCellText(text).toUtf8();
}

lxw_error writeCell(
    lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, FieldType type, const QVariant &value, lxw_format *format)
{
    if (value.isNull() || type == FieldType::Blob)
        return worksheet_write_blank(sheet, row, col, format);
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Float:
        return worksheet_write_number(sheet, row, col, value.toDouble(), format);
    case FieldType::Currency:
        return worksheet_write_number(sheet, row, col, money::toDouble(money::fromVariant(value)), format);
    case FieldType::Boolean:
        return worksheet_write_boolean(sheet, row, col, value.toBool(), format);
    case FieldType::Date:
    case FieldType::DateTime: {
        lxw_datetime moment = toSpreadsheet(value, type);
        return worksheet_write_datetime(sheet, row, col, &moment, format);
    }
    default:
        return worksheet_write_string(sheet, row, col, cellText(value.toString()).constData(), format);
    }
}

// Writes the workbook to a path; false with the error text otherwise.
bool writeBook(data::DataSet &dataSet, const QList<ExportColumn> &columns, SpreadsheetEntry entry, const QString &title,
    const QString &footer, const QString &path, ExportResult &result)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(file.constData(), &options);
    if (!book) {
        result.error = QStringLiteral("Cannot create the workbook %1").arg(path);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const bool withTitle = entry != SpreadsheetEntry::ListWindow && !title.isEmpty();
    const bool withFooter = entry != SpreadsheetEntry::ListWindow && !footer.isEmpty();
    Formats formats(book, entry == SpreadsheetEntry::ExportDialog);
    lxw_error failed = LXW_NO_ERROR;
    auto check = [&failed](lxw_error e) {
        if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR)
            failed = e;
    };
    const lxw_col_t lastColumn = lxw_col_t(qMax(0, int(columns.size()) - 1));

    for (int c = 0; c < columns.size(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columns[c].width / 6, nullptr));
    lxw_row_t row = 0;
    if (withTitle) {
        const QByteArray text = cellText(title);
        if (columns.size() > 1)
            check(worksheet_merge_range(sheet, 0, 0, 0, lastColumn, text.constData(), formats.heading()));
        else
            check(worksheet_write_string(sheet, 0, 0, text.constData(), formats.heading()));
        row = 1;
    }
    for (int c = 0; c < columns.size(); ++c)
        check(worksheet_write_string(
            sheet, row, lxw_col_t(c), cellText(columns[c].title).constData(), formats.titleRow()));
    ++row;

    const ExportRows rows(dataSet, columns);
    const int marker = dataSet.fieldIndex(QStringLiteral("HarborID"));
    const auto progress = ExportProgress::start(QStringLiteral("正在导出电子表格..."), rows.rowCount());
    rows.walk(
        [&](int r) {
            Emphasis emphasis = Emphasis::None;
            if (marker >= 0) {
                const qint64 mark = dataSet.valueAt(r, marker).toLongLong();
                emphasis = mark == 3 ? Emphasis::Coloured : mark > 2 ? Emphasis::Bold : Emphasis::None;
            }
            for (int c = 0; c < rows.columnCount(); ++c) {
                const FieldType type = rows.type(c);
                check(
                    writeCell(sheet, row, lxw_col_t(c), type, rows.value(r, c), formats.cell(kindOf(type), emphasis)));
            }
            ++row;
            return failed == LXW_NO_ERROR;
        },
        progress.get(), &result);
    if (withFooter && !result.cancelled) {
        const QByteArray text = cellText(footer);
        const int lines = int(footer.count(QLatin1Char('\n'))) + 1;
        if (columns.size() > 1)
            check(worksheet_merge_range(sheet, row, 0, row, lastColumn, text.constData(), nullptr));
        else
            check(worksheet_write_string(sheet, row, 0, text.constData(), nullptr));
        check(worksheet_set_row(sheet, row, 14.0 * lines, nullptr));
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int code = errno;
    if (result.cancelled)
        return false;
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed != LXW_NO_ERROR) {
        // The library's own words name no file and are in English; a
        // failed file operation says what happened to which file.
        result.error = code != 0 ? WriteFailureText(result.fileName, code) : QString::fromUtf8(lxw_strerror(failed));
        return false;
    }
    const WorkbookFault fault = CheckWrittenWorkbook(path);
    if (!fault.text.isEmpty()) {
        // A part that fell short was cut by a write the library left
        // unchecked: its error number, when still at hand, else a full disk,
        // which is what cuts a file short. Anything else found is named.
        const bool written = code == ENOSPC || code == EFBIG || code == EDQUOT || code == EIO;
        if (written || fault.cutShort)
            result.error = WriteFailureText(result.fileName, written ? code : ENOSPC);
        else
            result.error = QStringLiteral("文件“%1”没有写好：%2。").arg(result.fileName, fault.text);
        return false;
    }
    return true;
}

QString safeFileName(QString name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name) {
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    return name;
}

} // namespace

// libxlsxwriter writes each part of a workbook to a temporary file first and
// does not look at whether those writes went whole: a part cut short by a
// full disk goes into the workbook as it is, which then reads as damaged.
// Every part it writes here is XML: each must be a whole XML document, well
// formed, or no reader opens the workbook (a character XML forbids in a cell
// would do that as surely as a cut). Read as the workbook is, member by
// member, each parsed as it is inflated.
WorkbookFault CheckWrittenWorkbook(const QString &path)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {QStringLiteral("写出的工作簿读不回来（%1）").arg(office::ZipOpenFailureText(path, code, errno))};
    const auto close = qScopeGuard([archive] { zip_discard(archive); });
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString member = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
        const auto unreadable = [&member](zip_error_t *error) {
            return QStringLiteral("其中的“%1”读不回来（%2）")
                .arg(member, office::ZipReasonText(zip_error_code_zip(error), zip_error_code_system(error)));
        };
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            return {unreadable(zip_get_error(archive))};
        QXmlStreamReader xml;
        // Until the part's end, running out of text is only waiting for more.
        const auto parsed = [&xml] {
            while (!xml.atEnd())
                xml.readNext();
            return !xml.hasError() || xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        };
        zip_int64_t read = 0;
        while ((read = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()))) > 0) {
            xml.addData(QByteArray(chunk.constData(), read));
            if (!parsed())
                break;
        }
        const QString failure = read < 0 ? unreadable(zip_file_get_error(file)) : QString();
        zip_fclose(file);
        if (!failure.isEmpty())
            return {failure};
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return {QStringLiteral("其中的“%1”不完整").arg(member), true};
        if (xml.hasError())
            return {QStringLiteral("其中的“%1”不是正确的XML").arg(member)};
    }
    return {};
}

ExportResult WriteSpreadsheet(data::DataSet &dataSet, const QList<ExportColumn> &columns, SpreadsheetEntry entry,
    const QString &title, const QString &footer, const QString &fileName)
{
    ExportResult result;
    result.fileName = fileName;
    if (!dataSet.isActive()) {
        result.error = QStringLiteral("Dataset is not active");
        return result;
    }
    // The library writes to a path of its own: a temporary file beside the
    // target, renamed over it once the workbook is complete.
    const QFileInfo target(fileName);
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        result.error = WriteFailureText(fileName);
        return result;
    }
    part.close();
    if (!writeBook(dataSet, columns, entry, title, footer, part.fileName(), result))
        return result;
    // A temporary file is the owner's only; the workbook gets the mode any
    // other export gets, as the user's umask gives it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(part.fileName()).constData(), 0666 & ~mask);
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(),
        QFile::encodeName(target.absoluteFilePath()).toStdString(), failed);
    if (failed) {
        result.error = WriteFailureText(fileName, failed.value());
        return result;
    }
    part.setAutoRemove(false);
    result.ok = true;
    return result;
}

void ExportToSpreadsheet(QWidget *window, data::DataSet &dataSet, const QList<ExportColumn> &columns,
    SpreadsheetEntry entry, const QString &caption, const QDate &businessDate)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed
        = QDir(folder).filePath(safeFileName(caption + businessDate.toString(u"yyyy-MM-dd")) + QStringLiteral(".xlsx"));
    QString fileName = Prompter::current().saveFileName(
        window, QStringLiteral("导出Excel"), proposed, QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (fileName.isEmpty())
        return;
    if (!HasExtension(fileName))
        fileName += QStringLiteral(".xlsx");
    const ExportResult result = WriteSpreadsheet(dataSet, columns, entry, QString(), QString(), fileName);
    ReportExport(result);
    if (result.ok)
        OpenExportedFile(result.fileName);
}

} // namespace zk
