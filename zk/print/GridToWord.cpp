#include "GridToWord.h"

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

    const QList<int> fields = ColumnFields(dataSet, columns);
    {
        ControlsDisabled quiet(dataSet);
        dataSet.first();
        for (int row = 0; row < count; ++row) {
            if (row > 0)
                dataSet.next();
            if (progress && !progress->step(row)) {
                result.cancelled = true;
                return false;
            }
            for (int c = 0; c < fields.size(); ++c) {
                if (fields[c] < 0)
                    continue;
                const data::FieldType type = dataSet.fields().at(fields[c]).type;
                const QVariant value = dataSet.value(fields[c]);
                const QString text = type == data::FieldType::Boolean
                    ? (value.toBool() ? QStringLiteral("是") : QStringLiteral("否"))
                    : FieldValueText(type, value);
                table->cellAt(row + 1, c).firstCursorPosition().insertText(text);
            }
        }
    }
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
