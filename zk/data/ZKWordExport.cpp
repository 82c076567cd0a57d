/*
 * Builds one growing rich-text document per grid from its visible columns and records, saves it as
 * an OpenDocument file and opens that file with the desktop's handler. The document and its file
 * name live in a TGridWordDocument parented to the grid, which DocumentOf finds again. Each export
 * therefore appends to the same document and rewrites the same file, and both go away with the
 * grid. GridWordDocument and GridWordFileName give read access to that state, returning nullptr or
 * an empty name before the first export.
 */
#include "ZKWordExport.h"

#include "ZKDBGrid.h"
#include "dataset/DataSetModel.h"
#include "prompt/Prompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>

namespace {

// The grid's document and its file, kept as long as the grid.
class TGridWordDocument : public QObject {
    Q_OBJECT
public:
    explicit TGridWordDocument(TZKDBGrid &grid)
        : QObject(&grid)
    {
        // The XXXXXX part is replaced with a unique name. Auto-remove is off, so the file outlives
        // the QTemporaryFile object and its name can be reused. If the file cannot be created,
        // fileName stays empty and every export of this grid returns false.
        QTemporaryFile file(QDir::temp().filePath(QStringLiteral("grid-XXXXXX.odt")));
        file.setAutoRemove(false);
        if (file.open())
            fileName = file.fileName();
    }
    QTextDocument document;
    QString fileName;
};

TGridWordDocument *DocumentOf(const TZKDBGrid &grid)
{
    // Only the grid's direct children are searched; the first TGridWordDocument found is the one
    // in use.
    return grid.findChild<TGridWordDocument *>(QString(), Qt::FindDirectChildrenOnly);
}

QString CellText(const data::DataSet &dataSet, int row, int field)
{
    // Boolean fields are written as one of two fixed words chosen by the truth value; every other
    // type uses the model's display text.
    if (dataSet.fields().at(field).type == data::FieldType::Boolean)
        return dataSet.valueAt(row, field).toBool() ? QStringLiteral("是") : QStringLiteral("否");
    return data::DataSetModel::displayText(dataSet, row, field);
}

} // namespace

bool ExportGridToWord(TZKDBGrid &grid, const QString &heading, const QString &closing)
{
    // Created on the first export only; later exports reuse it and append below what is there.
    TGridWordDocument *kept = DocumentOf(grid);
    if (!kept)
        kept = new TGridWordDocument(grid);

    QList<const TZKColumn *> columns;
    // Only visible columns become table columns, in column order.
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        if (grid.Columns().Items(i)->Visible)
            columns << grid.Columns().Items(i);
    }

    QTextCursor cursor(&kept->document);
    cursor.movePosition(QTextCursor::End);
    // A non-empty document gets a new block first, so this export starts on its own line below the
    // previous one.
    if (!kept->document.isEmpty())
        cursor.insertBlock();
    cursor.insertText(heading);
    data::DataSet *dataSet = grid.DataSource();
    // A missing or inactive data source gives zero records, and the table then holds only its
    // title row.
    const int records = dataSet && dataSet->isActive() ? dataSet->recordCount() : 0;
    // With no visible column no table is inserted, but the heading and the closing are still
    // written.
    if (!columns.isEmpty()) {
        // One extra row holds the titles; for example, 3 records and 2 visible columns give a 4x2
        // table.
        QTextTable *table = cursor.insertTable(records + 1, int(columns.size()));
        for (int c = 0; c < columns.size(); ++c)
            table->cellAt(0, c).firstCursorPosition().insertText(columns.at(c)->Title.Caption);
        // Record by record from the first, as the rows are written.
        for (int row = 0; row < records; ++row) {
            // moveTo moves the data set's current record as each row is written, so the loop
            // leaves it on the last record reached.
            dataSet->moveTo(row);
            for (int c = 0; c < columns.size(); ++c) {
                // A column whose FieldName the data set lacks leaves its cells empty.
                const int field = dataSet->fieldIndex(columns.at(c)->FieldName);
                if (field >= 0)
                    table->cellAt(row + 1, c).firstCursorPosition().insertText(CellText(*dataSet, row, field));
            }
        }
        // Back to the end of the document, past the table, before the trailing block.
        cursor.movePosition(QTextCursor::End);
    }
    cursor.insertBlock();
    if (!closing.isEmpty())
        cursor.insertText(closing);

    // The whole document, holding every export so far, is written to the same file.
    QTextDocumentWriter writer(kept->fileName, "odf");
    // Three failures give the same message and false: no file name, a failed write, or no handler
    // to open the file. The text already added stays in the document.
    if (kept->fileName.isEmpty() || !writer.write(&kept->document)
        || !QDesktopServices::openUrl(QUrl::fromLocalFile(kept->fileName))) {
        prompt::info(QStringLiteral("WORD没有正确安装！"));
        return false;
    }
    return true;
}

const QTextDocument *GridWordDocument(const TZKDBGrid &grid)
{
    const TGridWordDocument *kept = DocumentOf(grid);
    return kept ? &kept->document : nullptr;
}

QString GridWordFileName(const TZKDBGrid &grid)
{
    const TGridWordDocument *kept = DocumentOf(grid);
    return kept ? kept->fileName : QString();
}

#include "ZKWordExport.moc"
