#include "DataImport.h"

#include "InputCodes.h"
#include "dataset/DataSet.h"
#include "dataset/SchemaCatalog.h"
#include "dataset/TableWriter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/RowReader.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "paths/ProgramFolder.h"
#include "text/DateText.h"
#include "zk/data/ZKDBGrid.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <map>

namespace {

// Day 0 of a spreadsheet's serial days.
const QDate kSerialDayZero(1899, 12, 30);

// A source value that no column of its type takes: why, and once known the
// row, column and value in front.
struct ConversionError {
    QString text;
};

QVariant dateValue(const QString &text, data::FieldType type)
{
    for (const char *format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    if (type == data::FieldType::DateTime) {
        for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss"}) {
            const QDateTime at = QDateTime::fromString(text, QString::fromLatin1(format));
            if (at.isValid())
                return at;
        }
    }
    throw ConversionError{text::InvalidDateText()};
}

// The value a column of the table stores for the imported text.
QVariant columnValue(const data::Field &column, const QString &text)
{
    using data::FieldType;
    const QString trimmed = text.trimmed();
    bool ok = true;
    switch (column.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob:
        return text;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const qint64 number = trimmed.toLongLong(&ok);
        if (!ok)
            throw ConversionError{QStringLiteral("不是有效的整数")};
        return number;
    }
    case FieldType::Float:
    case FieldType::Currency: {
        const double number = trimmed.toDouble(&ok);
        if (!ok)
            throw ConversionError{QStringLiteral("不是有效的数值")};
        return column.type == FieldType::Currency ? QVariant(trimmed) : QVariant(number);
    }
    case FieldType::Boolean: {
        const QString word = trimmed.toLower();
        for (const char *yes : {"true", "1", "yes", "是", "t", "y"})
            if (word == QString::fromUtf8(yes))
                return true;
        for (const char *no : {"false", "0", "no", "否", "f", "n"})
            if (word == QString::fromUtf8(no))
                return false;
        throw ConversionError{QStringLiteral("不是有效的逻辑值")};
    }
    case FieldType::Date:
    case FieldType::DateTime:
        return dateValue(trimmed, column.type);
    }
    return text;
}

// The characters of a text as the engines count a column's length: a
// character outside the Basic Multilingual Plane is one, not two.
qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// The column's title as the mapping shows it, else its name.
QString columnTitle(const ImportMapping &map)
{
    return map.CFieldName.isEmpty() ? map.FieldName : map.CFieldName;
}

// Why the database refused a row, in the librarian's words. The engine's
// own words follow a refusal of another kind: their first line only, as a
// server appends the whole failing row below it.
QString refusalCause(const db::DbError &failed)
{
    if (failed.isDuplicateKey())
        return QStringLiteral("与已有的记录重复");
    QString words = failed.engineText().section(u'\n', 0, 0).trimmed();
    if (words.startsWith(QLatin1String("ERROR:")))
        words = words.mid(6).trimmed();
    return QStringLiteral("数据库拒绝保存这一行（%1）").arg(words);
}

// A failure of the database itself rather than of a row's values.
bool isDatabaseFault(const db::DbError &failed)
{
    return failed.isBusy() || failed.isConnectionLost() || failed.isDamaged() || failed.isRefused();
}

// Which row, column and value a column refused, in front of the reason: the
// value as the source holds it (a serial day, not the date made of it).
QString refusedValue(int row, const ImportMapping &map, const data::DataSet &preview, const QString &reason)
{
    const int source = map.SFieldName.isEmpty() ? -1 : preview.fieldIndex(map.SFieldName);
    const QString value
        = source >= 0 ? preview.valueAt(row, source).toString() : DataImport::MappedText(map, preview, row);
    return QStringLiteral("第%1行“%2”的值“%3”：%4").arg(row + 1).arg(columnTitle(map), value, reason);
}

// A row of a table searched by input codes (copies by their title, readers
// by their name) gets the codes of its Name where the mapping gives none,
// so that the catalogue's search finds it.
void fillInputCodes(const QList<data::Field> &columns, QVariantList &values)
{
    const int name = data::indexOfField(columns, QStringLiteral("Name"));
    if (name < 0 || values.at(name).toString().trimmed().isEmpty())
        return;
    const PyWbCode codes = GetPyWbCode(values.at(name).toString());
    const std::pair<const char *, const QString *> inputCodes[]
        = {{"Py", &codes.PY}, {"Wb", &codes.WB}, {"Wbh", &codes.WBH}};
    for (const auto &[column, code] : inputCodes) {
        const int at = data::indexOfField(columns, QString::fromLatin1(column));
        if (at >= 0 && values.at(at).isNull() && !code->isEmpty())
            values[at] = *code;
    }
}

// New rows stored by one statement: 200 rows of a table's 40 or so columns
// stay well within both engines' limits on values.
constexpr int kRowsPerInsert = 200;

// The rows of a preview written to one table: the mapping resolved once,
// each statement prepared once for the whole import.
class RowImport {
public:
    RowImport(const db::Connection &connection, const QString &table, const QString &key,
        const QList<data::Field> &columns, const QList<ImportMapping> &mapping, const data::DataSet &preview,
        int keySource, bool overwrite)
        : m_connection(connection)
        , m_columns(columns)
        , m_preview(preview)
        , m_keySource(keySource)
        , m_keyColumn(data::indexOfField(columns, key))
        , m_overwrite(overwrite)
        , m_writer(connection, table, columns, data::indexOfField(columns, QStringLiteral("Id")))
        , m_lookup(QStringLiteral("SELECT Id, %2 FROM %1 WHERE %2 IN (").arg(table, key))
        , m_untouched(columns.size())
    {
        for (const ImportMapping &map : mapping) {
            const int column = data::indexOfField(columns, map.FieldName);
            if (column >= 0 && !columns.at(column).readOnly)
                m_mapped.append({map, column});
        }
    }

    // The mapped text column whose value in the row is longer than the
    // column holds; nullptr when every value fits.
    const ImportMapping *tooLong(const QVariantList &values) const
    {
        for (const Mapped &mapped : m_mapped) {
            const data::Field &column = m_columns.at(mapped.column);
            if (column.type == data::FieldType::String && column.size > 0
                && characterCount(values.at(mapped.column).toString()) > column.size)
                return &mapped.map;
        }
        return nullptr;
    }

    // Takes one row of the preview to be written; raises ConversionError
    // before anything of the row is written, or db::DbError. Its key is
    // looked up with those of the rows taken after it, then the row is
    // written and counted; flush() writes the rows taken so far.
    void import(int row, ImportOutcome &outcome)
    {
        QVariantList values(m_columns.size());
        for (const auto &[map, column] : m_mapped) {
            const QString text = DataImport::MappedText(map, m_preview, row);
            // A blank result leaves the column as it is.
            if (text.trimmed().isEmpty())
                continue;
            try {
                values[column] = columnValue(m_columns.at(column), column == m_keyColumn ? text.trimmed() : text);
            } catch (const ConversionError &error) {
                throw ConversionError{refusedValue(row, map, m_preview, error.text)};
            }
        }
        fillInputCodes(m_columns, values);
        // A row without a key of its own (the blank rows below a sheet's
        // last one) would add a record of prefix or default alone.
        if (m_preview.valueAt(row, m_keySource).toString().trimmed().isEmpty()) {
            ++outcome.skipped;
            return;
        }
        // A value is stored whole or not at all: its row is left out and
        // named, and the import goes on.
        if (const ImportMapping *map = tooLong(values)) {
            outcome.notes << QStringLiteral("第%1行 %2 超长").arg(row + 1).arg(columnTitle(*map));
            ++outcome.skipped;
            return;
        }
        // Looked up as it is stored, so a key with a 前导码 is found again;
        // a row of the sheet taken or waiting to be stored may hold it too,
        // and is stored before the key is looked up.
        const QString key = values.at(m_keyColumn).toString().toCaseFolded();
        if (m_takenKeys.contains(key) || m_waitingKeys.contains(key))
            flush(outcome);
        m_taken.append(values);
        m_takenKeys.insert(key);
        if (m_taken.size() >= m_rowsPerInsert)
            lookUp(outcome);
    }

    // Writes the rows taken and stores the new rows waiting; raises db::DbError.
    void flush(ImportOutcome &outcome)
    {
        lookUp(outcome);
        store();
    }
    // Drops the rows taken and waiting (their transaction was rolled back).
    void forget()
    {
        m_taken.clear();
        m_takenKeys.clear();
        m_waiting.clear();
        m_waitingKeys.clear();
    }
    // From now on each row is looked up and a new one stored by statements
    // of its own, at once: a failure then names its row.
    void storeOneByOne() { m_rowsPerInsert = 1; }
    bool storesOneByOne() const { return m_rowsPerInsert == 1; }

private:
    // Looks the keys of the rows taken up in one statement; then, in the
    // rows' order, a new row waits to be stored, a stored one is
    // overwritten or skipped.
    void lookUp(ImportOutcome &outcome)
    {
        if (m_taken.isEmpty())
            return;
        QVariantList keys;
        for (const QVariantList &values : std::as_const(m_taken))
            keys << values.at(m_keyColumn);
        QHash<QString, qint64> stored;
        db::RowReader found(m_connection, m_lookup + QStringList(keys.size(), QStringLiteral("?")).join(u',') + u')',
            keys);
        while (found.next())
            stored.insert(found.value(1).toString().toCaseFolded(), found.integer(0));
        for (QVariantList &values : m_taken) {
            const QString key = values.at(m_keyColumn).toString().toCaseFolded();
            const auto id = stored.constFind(key);
            if (id == stored.cend()) {
                m_waiting.append(m_writer.insertWrite(values));
                m_waitingKeys.insert(key);
                ++outcome.added;
            } else if (m_overwrite) {
                // The sheet only names the row, whatever the letter case of
                // its code: the stored code stays, with the loans that name it.
                values[m_keyColumn] = QVariant();
                const data::TableWrite write = m_writer.updateWrite(*id, values, m_untouched);
                if (!write.sql.isEmpty() && statement(write.sql).exec(write.binds) != 1)
                    throw db::DbError(QStringLiteral("The row is no longer in the table"), write.sql);
                ++outcome.overwritten;
            } else {
                ++outcome.skipped;
            }
        }
        m_taken.clear();
        m_takenKeys.clear();
        if (m_waiting.size() >= m_rowsPerInsert)
            store();
    }

    // Stores the new rows waiting; raises db::DbError.
    void store()
    {
        for (qsizetype first = 0; first < m_waiting.size();) {
            // Consecutive rows of the same columns go into one statement.
            const QString &sql = m_waiting.at(first).sql;
            qsizetype end = first + 1;
            while (end < m_waiting.size() && m_waiting.at(end).sql == sql)
                ++end;
            QVariantList binds;
            for (qsizetype w = first; w < end; ++w)
                binds += m_waiting.at(w).binds;
            statement(rowsInsert(sql, int(end - first))).exec(binds);
            first = end;
        }
        m_waiting.clear();
        m_waitingKeys.clear();
    }

    // The insert of one row as insertWrite builds it, for that many rows.
    static QString rowsInsert(const QString &oneRow, int rows)
    {
        if (rows == 1)
            return oneRow;
        const qsizetype values = oneRow.lastIndexOf(QLatin1String(" VALUES "));
        const QString marks = oneRow.mid(values + 8);
        return oneRow.left(values + 8) + QStringList(rows, marks).join(QStringLiteral(", "));
    }

    db::Statement &statement(const QString &sql)
    {
        auto found = m_statements.find(sql);
        if (found == m_statements.end())
            found = m_statements.emplace(sql, m_connection.prepare(sql)).first;
        return found->second;
    }

    struct Mapped {
        ImportMapping map;
        int column;
    };

    const db::Connection &m_connection;
    const QList<data::Field> &m_columns;
    const data::DataSet &m_preview;
    const int m_keySource;
    const int m_keyColumn;
    const bool m_overwrite;
    const data::TableWriter m_writer;
    const QString m_lookup;
    const QVariantList m_untouched;
    QList<Mapped> m_mapped;
    // By their text: the lookup, an insert for each set of columns the rows
    // give values for and each number of rows stored together, an update
    // for each set of columns.
    std::map<QString, db::Statement> m_statements;
    // Keys are looked up and new rows stored many to a statement: a text
    // index then takes them in one piece, not a piece a row (which it would
    // merge over and over), and a server answers once for many rows.
    int m_rowsPerInsert = kRowsPerInsert;
    // The rows taken and not yet looked up, and their keys, folded.
    QList<QVariantList> m_taken;
    QSet<QString> m_takenKeys;
    QList<data::TableWrite> m_waiting;
    // Their keys, folded: a lookup of one of them stores the rows first.
    QSet<QString> m_waitingKeys;
};
} // namespace

QString ImportKeyColumn(const QString &tableName)
{
    static const QStringList byCode{QStringLiteral("BookInfo"), QStringLiteral("MagzInfo"),
        QStringLiteral("ReaderInfo"), QStringLiteral("Bookshort"), QStringLiteral("MagzOrder")};
    if (byCode.contains(tableName))
        return QStringLiteral("Code");
    if (tableName == QLatin1String("BookInfoPre"))
        return QStringLiteral("Name");
    return {};
}

QString ImportTemplatePath(const QString &formName, const QString &gridName)
{
    return ProgramFile(QStringLiteral("bmp/") + formName + QLatin1Char('-') + gridName);
}

QList<ImportMapping> DefaultImportMapping(const TZKDBGrid &grid)
{
    QList<ImportMapping> mapping;
    const data::DataSet *dataSet = grid.DataSource();
    if (!dataSet)
        return mapping;
    const TZKDBGridColumns &columns = grid.Columns();
    for (const data::Field &field : dataSet->fields()) {
        if (field.name.compare(QLatin1String("ItemIndex"), Qt::CaseInsensitive) == 0
            || field.name.compare(QLatin1String("StockIndex"), Qt::CaseInsensitive) == 0)
            continue;
        for (int c = 0; c < columns.Count(); ++c) {
            const TZKColumn *column = columns.Items(c);
            if (column->FieldName.compare(field.name, Qt::CaseInsensitive) == 0) {
                mapping.append({field.name, column->Title.Caption, {}, {}, {}});
                break;
            }
        }
    }
    return mapping;
}

QString MoreRowsNote(int read, int held, bool counted)
{
    if (held <= read)
        return {};
    if (counted)
        return QStringLiteral("只读入了估计行数的%1行，工作表共有%2行，要全部导入请加大估计行数。").arg(read).arg(held);
    return QStringLiteral("只读入了估计行数的%1行，其后还有更多的行，要全部导入请加大估计行数。").arg(read);
}

DataImport::DataImport(const db::Connection &connection, const QString &tableName)
    : m_connection(connection)
{
    // The table and its key are names of the schema, never the caller's text.
    const data::SchemaCatalog &schema = data::SchemaCatalog::library();
    const qsizetype table = schema.tables().indexOf(tableName.toLower());
    if (table < 0)
        return;
    m_table = schema.tables().at(table);
    if (const data::Field *key = schema.column(m_table, ImportKeyColumn(tableName)))
        m_key = key->name;
}

ImportMapping DataImport::keyMapping(const QList<ImportMapping> &mapping) const
{
    if (!m_key.isEmpty())
        for (const ImportMapping &row : mapping)
            if (row.FieldName.compare(m_key, Qt::CaseInsensitive) == 0)
                return row;
    return {};
}

bool DataImport::canImport(const QList<ImportMapping> &mapping) const
{
    return !keyMapping(mapping).SFieldName.isEmpty();
}

QString DataImport::MappedText(const ImportMapping &mapping, const data::DataSet &preview, int row)
{
    QString text;
    const int source = mapping.SFieldName.isEmpty() ? -1 : preview.fieldIndex(mapping.SFieldName);
    if (source >= 0)
        text = preview.valueAt(row, source).toString();
    if (mapping.FieldName.compare(QLatin1String("RegDate"), Qt::CaseInsensitive) == 0 && !text.isEmpty()) {
        bool whole = false;
        const qint64 day = text.trimmed().toLongLong(&whole);
        // A text that is no day number (a date the loader wrote out) stays as it is.
        const QDate date = whole ? kSerialDayZero.addDays(day) : QDate();
        // A day past what a date holds stays as it is, for the column to refuse.
        if (date.isValid())
            text = date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    text.prepend(mapping.PreValue);
    if (text.trimmed().isEmpty())
        text = mapping.DefaultValue;
    return text;
}

ImportOutcome DataImport::run(const QList<ImportMapping> &mapping, const data::DataSet &preview, bool overwrite,
    const std::function<void(int row, int count)> &progress) const
{
    ImportOutcome outcome;
    if (!canImport(mapping))
        return outcome;
    const QList<data::Field> columns = data::SchemaCatalog::library().columns(m_table);
    const int keySource = preview.fieldIndex(keyMapping(mapping).SFieldName);
    if (keySource < 0)
        return outcome;
    RowImport rows(m_connection, m_table, m_key, columns, mapping, preview, keySource, overwrite);
    const int count = preview.recordCount();
    int reported = 0;
    // The row that failed once one has (no row from it on is imported),
    // and why.
    int limit = count;
    QString error;
    int row = 0;
    while (row < limit) {
        const ImportOutcome before = outcome;
        int next = row;
        bool committing = false;
        try {
            db::Transaction batch(m_connection);
            QElapsedTimer held;
            held.start();
            try {
                for (; next < limit && (next == row || held.elapsed() < m_batchMs); ++next) {
                    if (progress && next >= reported)
                        progress(reported = next + 1, count);
                    rows.import(next, outcome);
                }
            } catch (const ConversionError &refused) {
                // Nothing of the row was written: the rows before it are stored.
                error = refused.text;
                limit = next;
            }
            rows.flush(outcome);
            committing = true;
            batch.commit();
        } catch (const db::DbError &failed) {
            // The guard has rolled the batch back.
            rows.forget();
            outcome = before;
            if (isDatabaseFault(failed) || committing) {
                // The import stops where the lost batch began; a busy or
                // lost database is no row's fault.
                error = isDatabaseFault(failed) ? failed.engineText() : refusalCause(failed);
                // A server that broke off while committing may have stored
                // the batch all the same.
                if (committing && failed.isConnectionLost()) {
                    outcome.uncertainFirst = row + 1;
                    outcome.uncertainLast = next;
                }
                limit = row;
                break;
            }
            // The rows before the one that failed are stored all the same (on
            // a server the failed statement took the transaction with it):
            // the batch is written again, a row to a statement until the row
            // that fails is known, then up to it.
            if (rows.storesOneByOne()) {
                error = QStringLiteral("第%1行：%2").arg(next + 1).arg(refusalCause(failed));
                limit = next;
            }
            rows.storeOneByOne();
            continue;
        }
        row = next;
        if (row < limit && m_goOn && !m_goOn()) {
            outcome.cancelled = true;
            return outcome;
        }
    }
    if (limit < count) {
        outcome.error = error;
        outcome.failedRow = limit + 1;
        // The rows of a batch are read before it is stored: the progress
        // goes back to where the import stopped.
        if (progress)
            progress(outcome.failedRow, count);
    }
    return outcome;
}

QString ImportReport(const ImportOutcome &outcome)
{
    QStringList lines;
    if (outcome.cancelled)
        lines << QStringLiteral("导入已取消。");
    if (!outcome.error.isEmpty())
        lines << outcome.error;
    lines += outcome.notes;
    QString count = QStringLiteral("已导入%1条").arg(outcome.imported());
    if (outcome.uncertainFirst > 0)
        count += QStringLiteral("，第%1行至第%2行可能已导入").arg(outcome.uncertainFirst).arg(outcome.uncertainLast);
    lines << count + QStringLiteral("。");
    return lines.join(u'\n');
}
