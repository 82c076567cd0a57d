#include "GridToWord.h"

#include "ExportRows.h"
#include "FieldText.h"
#include "OpenExported.h"
#include "dataset/DataSet.h"
#include "prompt/Prompter.h"

#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

namespace zk {

bool WriteGridToOdt(data::DataSet &dataSet, const QList<ExportColumn> &columns, const QString &heading,
    const QString &closing, QIODevice &device, ExportProgress *progress, ExportResult &result)
{
    QTextDocument document;
    QTextCursor cursor(&document);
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
        table->cellAt(0, c).firstCursorPosition().insertText(columns[c].title);

    const ExportRows rows(dataSet, columns);
    const bool written = rows.walk(
        [&](int row) {
            for (int c = 0; c < rows.columnCount(); ++c) {
                if (rows.field(c) < 0)
                    continue;
                const QString text = rows.type(c) == data::FieldType::Boolean
                    ? (rows.value(row, c).toBool() ? QStringLiteral("是") : QStringLiteral("否"))
                    : rows.text(row, c);
                table->cellAt(row + 1, c).firstCursorPosition().insertText(text);
            }
            return true;
        },
        progress, &result);
    if (!written)
        return false;
    cursor.movePosition(QTextCursor::End);
    if (!closing.isEmpty())
        cursor.insertText(closing);
    QTextDocumentWriter writer(&device, "odf");
    if (!writer.write(&document)) {
        result.error = device.errorString();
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
    QSaveFile file(result.fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
    } else {
        const auto progress = ExportProgress::start(QStringLiteral("正在导出文档..."), dataSet.recordCount());
        if (WriteGridToOdt(dataSet, columns, heading, closing, file, progress.get(), result)) {
            result.ok = file.commit();
            if (!result.ok)
                result.error = file.errorString();
        }
    }
    ReportExport(result);
    if (result.ok)
        OpenExportedFile(result.fileName);
    return result.ok;
}

} // namespace zk
