#include "GridToWord.h"

#include "ExportRows.h"
#include "FieldText.h"
#include "OpenExported.h"
#include "dataset/DataSet.h"
#include "office/CellTextEscapes.h"
#include "prompt/Prompter.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <zip.h>

namespace zk {

namespace {

// The text without the characters XML cannot hold (control characters,
// U+FFFE, U+FFFF, a lone surrogate): the writer would put them into the
// document as they are, and no word processor would open it.
QString documentText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!office::XmlForbidsAt(text, i))
            kept += text.at(i);
    return kept;
}

// A value's line breaks (LF, CR LF or CR) as line breaks inside its cell: a
// paragraph break would start a new table cell in the written document.
QString cellText(const QString &value)
{
    QString text = documentText(value);
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// The document as Qt's writer makes it, with its line breaks mended: it
// writes a tab before each one and indents the element after it, which a
// word processor shows as a tab and a blank. Empty when the archive cannot
// be read or written.
QByteArray mendedLineBreaks(const QByteArray &document)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(document.constData(), zip_uint64_t(document.size()), 0, &error);
    if (!source)
        return {};
    zip_source_keep(source);
    const auto freeSource = qScopeGuard([source] { zip_source_free(source); });
    zip_t *archive = zip_open_from_source(source, 0, &error);
    if (!archive)
        return {};
    const zip_int64_t index = zip_name_locate(archive, "content.xml", 0);
    zip_stat_t stat;
    zip_file_t *file = index < 0 || zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0
        ? nullptr
        : zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file) {
        zip_discard(archive);
        return {};
    }
    QByteArray content(qsizetype(stat.size), Qt::Uninitialized);
    const bool read = zip_fread(file, content.data(), stat.size) == zip_int64_t(stat.size);
    zip_fclose(file);
    if (!read) {
        zip_discard(archive);
        return {};
    }
    static const QRegularExpression indent(QStringLiteral("(<text:(?:tab|line-break)/>)\\n[ ]*"));
    QString text = QString::fromUtf8(content);
    text.replace(indent, QStringLiteral("\\1"));
    text.replace(QStringLiteral("<text:tab/><text:line-break/>"), QStringLiteral("<text:line-break/>"));
    const QByteArray mended = text.toUtf8();
    zip_source_t *replacement = zip_source_buffer(archive, mended.constData(), zip_uint64_t(mended.size()), 0);
    if (!replacement || zip_file_replace(archive, zip_uint64_t(index), replacement, 0) != 0) {
        zip_source_free(replacement);
        zip_discard(archive);
        return {};
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    if (zip_source_open(source) != 0)
        return {};
    zip_stat_t written;
    zip_source_stat(source, &written);
    QByteArray out(qsizetype(written.size), Qt::Uninitialized);
    const bool copied = zip_source_read(source, out.data(), written.size) == zip_int64_t(written.size);
    zip_source_close(source);
    return copied ? out : QByteArray();
}

} // namespace

bool WriteGridToOdt(data::DataSet &dataSet, const QList<ExportColumn> &columns, const QString &heading,
    const QString &closing, QIODevice &device, ExportProgress *progress, ExportResult &result)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    if (!heading.isEmpty())
        cursor.insertText(documentText(heading));
    const int count = dataSet.recordCount();
    const int width = qMax(1, int(columns.size()));
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(2);
    format.setHeaderRowCount(1);
    QTextTable *table = cursor.insertTable(count + 1, width, format);
    for (int c = 0; c < columns.size(); ++c)
        table->cellAt(0, c).firstCursorPosition().insertText(cellText(columns[c].title));

    const ExportRows rows(dataSet, columns);
    const bool written = rows.walk(
        [&](int row) {
            for (int c = 0; c < rows.columnCount(); ++c) {
                if (rows.field(c) < 0)
                    continue;
                const QString text = rows.type(c) == data::FieldType::Boolean
                    ? (rows.value(row, c).toBool() ? QStringLiteral("是") : QStringLiteral("否"))
                    : rows.text(row, c);
                table->cellAt(row + 1, c).firstCursorPosition().insertText(cellText(text));
            }
            return true;
        },
        progress, &result);
    if (!written)
        return false;
    cursor.movePosition(QTextCursor::End);
    if (!closing.isEmpty())
        cursor.insertText(documentText(closing));
    // The writer closes the device it writes to, which a file that is
    // committed afterwards must not be: it writes into memory first.
    QBuffer document;
    QTextDocumentWriter writer(&document, "odf");
    if (!writer.write(&text)) {
        result.error = QStringLiteral("生成文件:") + result.fileName + QStringLiteral("出错！");
        return false;
    }
    const QByteArray mended = mendedLineBreaks(document.data());
    if (mended.isEmpty()) {
        result.error = QStringLiteral("生成文件:") + result.fileName + QStringLiteral("出错！");
        return false;
    }
    if (device.write(mended) != mended.size()) {
        result.error = WriteFailureText(result.fileName);
        return false;
    }
    return true;
}

bool ExportGridToWord(
    data::DataSet &dataSet, const QList<ExportColumn> &columns, const QString &heading, const QString &closing)
{
    QString fileName = Prompter::current().saveFileName(
        nullptr, QStringLiteral("导出Word"), QString(), QStringLiteral("OpenDocument 文本 (*.odt)"));
    if (fileName.isEmpty())
        return false;
    ExportResult result;
    result.fileName = HasExtension(fileName) ? fileName : fileName + QStringLiteral(".odt");
    ExportFile file(result.fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = WriteFailureText(result.fileName);
    } else {
        const auto progress = ExportProgress::start(QStringLiteral("正在导出文档..."), dataSet.recordCount());
        if (WriteGridToOdt(dataSet, columns, heading, closing, file, progress.get(), result)) {
            result.ok = file.commit();
            if (!result.ok)
                result.error = WriteFailureText(result.fileName, file.failure());
        }
    }
    ReportExport(result);
    if (result.ok)
        OpenExportedFile(result.fileName);
    return result.ok;
}

} // namespace zk
