/*
 * Writes the chosen columns as delimited, quoted text lines. write walks the rows and builds each
 * line cell by cell. Memo and binary contents go to the side device, and their byte count goes in
 * the cell. The finished line is then encoded in code page 936. ExportGrid opens the text and side
 * files, runs write under a progress display and commits both together.
 */
#include "ZKDatasetToText.h"

#include "ExportRows.h"
#include "FieldText.h"
#include "text/CodePage.h"

bool TZKDatasetToText::write(data::DataSet &dataSet, const QList<zk::ExportColumn> &columns, QIODevice &text,
    QIODevice &side, zk::ExportProgress *progress, zk::ExportResult &result) const
{
    using data::FieldType;
    const zk::ExportRows rows(dataSet, columns);
    const QString quote = QStringLiteral("\"");
    const QString doubled = QStringLiteral("\"\"");
    codepage::Cp936Encoder encoder;
    QString line;
    const bool written = rows.walk(
        [&](int row) {
            line.clear();
            for (int c = 0; c < rows.columnCount(); ++c) {
                if (c > 0)
                    line += Delimiter;
                QString cell;
                const FieldType type = rows.type(c);
                if (type == FieldType::Memo || type == FieldType::Blob) {
                    const QVariant value = rows.value(row, c);
                    const QByteArray content
                        = type == FieldType::Blob ? value.toByteArray() : encoder.encode(value.toString());
                    if (side.write(content) != content.size()) {
                        result.error = zk::WriteFailureText(result.fileName);
                        return false;
                    }
                    cell = QString::number(content.size());
                } else {
                    cell = rows.text(row, c);
                }
                // Quotes inside a cell are doubled: He said "hi" becomes "He said ""hi""".
                line += quote + cell.replace(quote, doubled) + quote;
            }
            line += QLatin1String("\r\n");
            const QByteArray bytes = encoder.encode(line);
            if (text.write(bytes) == bytes.size())
                return true;
            result.error = zk::WriteFailureText(result.fileName);
            return false;
        },
        progress, &result);
    if (!written)
        return false;
    result.replaced = encoder.replaced();
    return true;
}

zk::ExportResult TZKDatasetToText::ExportGrid(
    data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, const QString &fileName) const
{
    zk::ExportResult result;
    if (!dataSet) {
        result.error = QStringLiteral("网格参数不存在");
        return result;
    }
    if (!dataSet->isActive()) {
        result.error = QStringLiteral("Dataset is not active");
        return result;
    }
    result.fileName = zk::HasExtension(fileName) ? fileName : fileName + QStringLiteral(".txt");
    zk::ExportFile text(result.fileName);
    // The side file takes the text file's name with .mem as its extension.
    zk::ExportFile side(zk::WithExtension(result.fileName, QStringLiteral("mem")));
    if (!text.open(QIODevice::WriteOnly) || !side.open(QIODevice::WriteOnly)) {
        // If the text file opened, the side file is the one that failed.
        result.error = zk::WriteFailureText(text.isOpen() ? side.fileName() : result.fileName);
        return result;
    }
    const auto progress = zk::ExportProgress::start(QStringLiteral("正在导出文本文件..."), dataSet->recordCount());
    if (!write(*dataSet, columns, text, side, progress.get(), result))
        return result; // both files are dropped unwritten
    result.ok = zk::CommitWithSideFile(text, side, result);
    return result;
}
