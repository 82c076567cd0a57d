#pragma once
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>

namespace data {
class DataSet;
struct Field;
} // namespace data
namespace db {
class Connection;
}
class TZKDBGrid;

// One row of the import's field mapping: which source column fills which
// column of the table, with a text put in front and a value for blanks.
struct ImportMapping {
    QString FieldName; // the table's column
    QString CFieldName; // its title in the list's grid
    QString PreValue; // 前导码
    QString SFieldName; // the source column
    QString DefaultValue; // 默认值
};

// The column the import matches rows on, by the table name as the list
// passes it: "Code", "Name" for the pre-catalogue, empty (nothing is
// imported) for any other name.
QString ImportKeyColumn(const QString &tableName);

// The file of a list's mapping template: bmp/<form name>-<grid name> in the
// program folder, no extension.
QString ImportTemplatePath(const QString &formName, const QString &gridName);

// The mapping a list starts from: one row per field of the grid's data set
// that has a column in the grid, in field order, titled as the column;
// ItemIndex and StockIndex are left out.
QList<ImportMapping> DefaultImportMapping(const TZKDBGrid &grid);

// The preview's line when a workbook holds rows past the `read` rows of
// 估计行数: `held` the rows below the titles known to be there, counted whole
// (an .xls tells its row count) or only the first one past them (an .xlsx
// is read no further). Empty when nothing follows.
QString MoreRowsNote(int read, int held, bool counted);

struct ImportOutcome {
    int added = 0;
    int overwritten = 0;
    int skipped = 0;
    // The rows left out while the import went on, one line each: a value
    // longer than its column ("第3行 书名 超长").
    QStringList notes;
    // The error that stopped the import (the rows before it stay stored);
    // empty when every row was read. A value its column cannot take is
    // named with its row (of the preview, from 1), the column's title and
    // the value as the source holds it: "第3行“登记日期”的值“20260305”：您输入的日期不合法";
    // a row the database refused with its row and why ("第3行：与已有的记录重复");
    // a busy, lost or damaged database as such, without a row.
    QString error;
    int failedRow = 0; // 1-based
    // The rows of the batch whose commit the server was sent but never
    // answered (the connection broke): it may have stored them. 1-based,
    // 0 when there are none.
    int uncertainFirst = 0;
    int uncertainLast = 0;
    // The librarian stopped the import between two batches.
    bool cancelled = false;

    int imported() const { return added + overwritten; }
};

// What the librarian is told after an import that stopped, was cancelled
// or left rows out: the error, the rows left out, then "已导入M条" (and the
// rows that may have been stored as well).
QString ImportReport(const ImportOutcome &outcome);

// Imports the rows of a preview into one table of the library. Each row is
// matched on the table's key column: a new key is added, an existing one is
// skipped, or overwritten in the mapped columns that get a value when
// overwrite is set (the key column keeps what it holds). Rows are written in
// order, in transactions of many rows; the first failing row stops the
// import with its error, and the rows before it stay stored. Only columns
// of the table (as the schema has them) are written: a mapping naming any
// other column is passed over.
class DataImport {
public:
    DataImport(const db::Connection &connection, const QString &tableName);

    // False when nothing can be imported: the table has no key column, or
    // the mapping has no source column for it.
    bool canImport(const QList<ImportMapping> &mapping) const;
    ImportOutcome run(const QList<ImportMapping> &mapping, const data::DataSet &preview, bool overwrite,
        const std::function<void(int row, int count)> &progress = {}) const;

    // The text a mapping row gives one preview row: the source value (a
    // register date from a spreadsheet's serial day), the 前导码 in front,
    // the default when the result is blank. Exposed for the tests.
    static QString MappedText(const ImportMapping &mapping, const data::DataSet &preview, int row);

    // Called after each batch is committed, before the next begins; the
    // import stops there (cancelled) when it returns false.
    void setBetweenBatches(std::function<bool()> goOn) { m_goOn = std::move(goOn); }

    // How long one transaction of the import holds rows before they are
    // committed: short enough that another workstation waiting on the
    // database, and the open lists, are not kept waiting. Tests lengthen it.
    void setBatchTime(int milliseconds) { m_batchMs = milliseconds; }

private:
    // The mapping row of the key column; an empty one when there is none.
    ImportMapping keyMapping(const QList<ImportMapping> &mapping) const;

    const db::Connection &m_connection;
    QString m_table; // as the schema names it
    QString m_key; // as the schema names it; empty when none
    int m_batchMs = 200;
    std::function<bool()> m_goOn;
};
