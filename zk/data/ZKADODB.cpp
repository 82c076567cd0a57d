/*
 * Fills in-memory tables from spreadsheets and dBASE files, and reads one row from a query. The
 * spreadsheet path is split so that reading can run on any thread: ReadExcelSheet only reads, and
 * LoadSheetToMemTable builds text fields from the title row and appends records on the table's
 * thread. LoadExcelToMemTable runs both steps in a row. Spreadsheet failures are shown to the user
 * through the prompter. The dBASE loader maps each field type through dbfFieldDef and hands its
 * failures back as text instead.
 */
#include "ZKADODB.h"

#include "ZkMemTable.h"
#include "db/Connection.h"
#include "dbase/DbfReader.h"
#include "office/XlsxReader.h"
#include "prompt/Prompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

const QString kExcelLoadFailed = QStringLiteral("没有发现Excel,或是设置有误!");

namespace {

// Every field the spreadsheet loader makes is text without a size: a cell
// is kept whole, and what does not fit where it goes is found there.
constexpr int kSheetFieldSize = 0;

// The reader's reason, when it gave one, goes on a second line.
bool excelFailed(const QString &reason = {})
{
    // E.g. a reader's reason "damaged" makes two lines: the fixed failure text, then "damaged".
    const QString text = reason.isEmpty() ? kExcelLoadFailed : kExcelLoadFailed + QLatin1Char('\n') + reason;
    Prompter::current().message(
        {QCoreApplication::applicationName(), text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok});
    return false;
}

ZkFieldDef dbfFieldDef(const dbase::DbfField &field)
{
    switch (field.type) {
    case 'N':
    case 'F':
        if (field.decimals > 0)
            return {field.name, ZkFieldType::Float, 0, false};
        // Whole numbers narrower than 10 digits fit Integer: N(9,0) becomes Integer, N(10,0)
        // becomes LargeInt.
        return {field.name, field.length < 10 ? ZkFieldType::Integer : ZkFieldType::LargeInt, 0, false};
    case 'D':
        return {field.name, ZkFieldType::Date, 0, false};
    case 'L':
        return {field.name, ZkFieldType::Boolean, 0, false};
    case 'M':
        return {field.name, ZkFieldType::Memo, 0, false};
    default:
        // C and any type letter not listed become text of the field's own length.
        return {field.name, ZkFieldType::String, field.length, false};
    }
}

// The memo file beside a table: the same name with .dbt in either case.
QString memoFileOf(const QString &fileName)
{
    const QFileInfo table(fileName);
    // For "/data/books.DBF" this checks "/data/books.dbt" and then "/data/books.DBT"; the empty
    // result when neither exists tells the caller there is no memo file.
    for (const QString &extension : {QStringLiteral(".dbt"), QStringLiteral(".DBT")}) {
        const QString memo = table.path() + QLatin1Char('/') + table.completeBaseName() + extension;
        if (QFile::exists(memo))
            return memo;
    }
    return {};
}

// The records' numbers as a list: "3、7、12".
QString recordNumbers(const QList<int> &records)
{
    QStringList numbers;
    for (const int record : records)
        numbers << QString::number(record);
    // An empty list gives an empty string.
    return numbers.join(QStringLiteral("、"));
}

} // namespace

bool LoadExcelToMemTable(const QString &fileName, int titleRow, int firstColumn, int columnCount, int rowCount,
    TZKCustomMemTable &table, int *rowsHeld)
{
    // Reads and fills on the calling thread, with no watch and no goOn.
    return LoadSheetToMemTable(
        ReadExcelSheet(fileName, titleRow, rowCount), titleRow, firstColumn, columnCount, rowCount, table, rowsHeld);
}

ExcelSheetRead ReadExcelSheet(const QString &fileName, int titleRow, int rowCount, office::SheetReadWatch *watch)
{
    ExcelSheetRead read;
    // A title row below 1 leaves read false with no reason. Otherwise the rows read reach the last
    // one the table takes: titles on row 2 and rowCount 50 read up to row 52, and a negative
    // rowCount reads only up to the titles.
    if (titleRow >= 1)
        read.read = office::ReadFirstSheet(fileName, read.sheet, &read.reason, titleRow + std::max(rowCount, 0), watch);
    return read;
}

bool LoadSheetToMemTable(const ExcelSheetRead &read, int titleRow, int firstColumn, int columnCount, int rowCount,
    TZKCustomMemTable &table, int *rowsHeld, const std::function<bool(int records)> &goOn)
{
    // The table is closed and stripped before any check, so even an early failure leaves it closed
    // without fields, and rowsHeld reports 0.
    table.Close();
    table.FieldDefs().clear();
    if (rowsHeld)
        *rowsHeld = 0;
    if (titleRow < 1 || firstColumn < 1)
        return excelFailed();
    if (!read.read)
        return excelFailed(read.reason);
    const office::XlsxSheet &sheet = read.sheet;
    if (rowsHeld)
        *rowsHeld = std::max(sheet.knownRows() - titleRow, 0);
    QList<int> columns;
    // Columns firstColumn to firstColumn + columnCount inclusive: 2 and 3 read columns 2 to 5.
    // Blank titles are skipped, so field f reads sheet column columns[f].
    for (int c = firstColumn; c <= firstColumn + columnCount; ++c) {
        QString title = sheet.cell(titleRow, c).toText();
        if (title.trimmed().isEmpty())
            continue;
        const auto taken = [&table](const QString &name) {
            for (const ZkFieldDef &def : table.FieldDefs())
                if (def.name.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // A repeat gets "1". If that name is taken too, whether by a third "书名" or by an earlier
        // "书名1", the load fails.
        if (taken(title))
            title += QLatin1Char('1');
        if (taken(title))
            return excelFailed();
        table.FieldDefs().append({title, ZkFieldType::String, kSheetFieldSize, false});
        columns << c;
    }
    // With no titled column the result is true and the table stays closed with no fields.
    if (columns.isEmpty())
        return true;
    try {
        table.CreateTable();
        table.Open();
        // Every one of the rowCount rows gets a record, even one whose cells are all blank.
        for (int r = titleRow + 1; r <= titleRow + rowCount; ++r) {
            table.append();
            for (int f = 0; f < columns.size(); ++f) {
                const QString text = sheet.cell(r, columns.at(f)).toText();
                // A cell with only blanks is not set, so its field stays null.
                if (!text.trimmed().isEmpty())
                    table.setValue(f, text);
            }
            table.post();
            // goOn gets the count of records posted so far: 1 after the row just below the titles.
            if (goOn && !goOn(r - titleRow)) {
                table.Close();
                return false;
            }
        }
        table.first();
    } catch (const std::exception &) {
        // Drops a half-made record left by the throw; the records already posted stay in the
        // table.
        if (table.state() != data::DataSet::State::Browse && table.isActive())
            table.cancel();
        return excelFailed();
    }
    return true;
}

bool LoadDbfToMemTable(const QString &fileName, TZKCustomMemTable &table, QString *error, QStringList *notes)
{
    // The reason with the table's name: the librarian may have picked several.
    const auto refused = [&](const QString &reason) {
        *error = QStringLiteral("不能读取dBASE表“%1”：%2").arg(QFileInfo(fileName).fileName(), reason);
        return false;
    };
    QFile file(fileName);
    // A missing file and one that will not open are reported with different reasons.
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.exists() ? QStringLiteral("文件打不开（%1）").arg(file.errorString())
                                     : QStringLiteral("文件不存在"));
    QFile memo(memoFileOf(fileName));
    // With no memo file, or one that will not open, readDbf gets nullptr.
    const bool hasMemo = !memo.fileName().isEmpty() && memo.open(QIODevice::ReadOnly);
    dbase::DbfTable dbf;
    QString reason;
    if (!dbase::readDbf(file, hasMemo ? &memo : nullptr, dbf, &reason))
        return refused(reason);
    if (notes) {
        // The notes are cleared even when there is nothing to report, so stale lines never remain.
        notes->clear();
        if (!dbf.undecodable.isEmpty())
            *notes << QStringLiteral("第%1条记录的文字不是有效的GBK编码，未导入。").arg(recordNumbers(dbf.undecodable));
        if (!dbf.cleaned.isEmpty())
            *notes << QStringLiteral("第%1条记录文字中的控制字符已删除。").arg(recordNumbers(dbf.cleaned));
    }
    // The table is touched only after the file has been read, so a failed read leaves it as it
    // was.
    table.Close();
    table.FieldDefs().clear();
    for (const dbase::DbfField &field : dbf.fields)
        table.FieldDefs().append(dbfFieldDef(field));
    table.CreateTable();
    table.Open();
    for (const QVariantList &record : dbf.records) {
        table.append();
        // Copies only as many values as both the record and the fields have; a null value leaves
        // its field null.
        for (int f = 0; f < record.size() && f < table.fields().size(); ++f)
            if (!record.at(f).isNull())
                table.setValue(f, record.at(f));
        table.post();
    }
    table.first();
    return true;
}

int RunValueQuery(const db::Connection &connection, const QString &sql, const QVariantList &binds, QVariant &result)
{
    QSqlQuery query = connection.query(sql, binds);
    // No row: 0, and result is left untouched.
    if (!query.next())
        return 0;
    const int count = query.record().count();
    // E.g. "select count(*)" gives 1 and the number; "select a, b" gives 2 and a list of the two
    // values.
    if (count == 1) {
        result = query.value(0);
        return 1;
    }
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values << query.value(i);
    result = values;
    return count;
}
