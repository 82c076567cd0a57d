#include "GridToWord.h"

#include "ExportRows.h"
#include "FieldText.h"
#include "OpenExported.h"
#include "dataset/DataSet.h"
#include "prompt/Prompter.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

namespace zk {

namespace {

// A value's line breaks (LF, CR LF or CR) as line breaks inside its cell: a
// paragraph break would start a new table cell in the written document.
QString cellText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

bool WriteGridToOdt(data::DataSet &dataSet, const QList<ExportColumn> &columns, const QString &heading,
    const QString &closing, QIODevice &device, ExportProgress *progress, ExportResult &result)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    if (!heading.isEmpty())
        cursor.insertText(heading);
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
        cursor.insertText(closing);
    // The writer closes the device it writes to, which a file that is
    // committed afterwards must not be: it writes into memory first.
    QBuffer document;
    QTextDocumentWriter writer(&document, "odf");
    if (!writer.write(&text)) {
        result.error = QStringLiteral("生成文件:") + result.fileName + QStringLiteral("出错！");
        return false;
    }
    if (device.write(document.data()) != document.data().size()) {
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
