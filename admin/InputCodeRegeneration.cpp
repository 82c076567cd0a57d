/*
 * Fills in the missing input codes of the book and magazine copy tables and of Readerinfo inside
 * one transaction. For each table, RowsWithoutCodes first reads the rows needing codes into
 * memory. One prepared UPDATE then writes the codes the dictionary gives for each name. A damaged
 * dictionary stops the run before the transaction starts.
 */
#include "InputCodeRegeneration.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "frame/InputCodes.h"
#include "frame/ItemKind.h"

#include <vector>

namespace admin {

namespace {

// The cap on rows read from each copy table; readers are not capped.
constexpr int kCopyLimit = 100000;
// How often the progress is told: often enough for a smooth bar, rarely
// enough to cost nothing.
constexpr int kProgressStep = 500;

struct NamedRow {
    qint64 id;
    QString name;
};

// The rows that need codes. The whole list is read before the first write,
// so that no write runs under an open read of the same table.
std::vector<NamedRow> RowsWithoutCodes(const db::Connection &connection, const QString &select)
{
    std::vector<NamedRow> rows;
    QSqlQuery query = connection.query(select);
    while (query.next()) {
        const QString name = query.value(1).toString();
        // Only Py is tested, so a row with Py but without Wb is skipped too.
        if (name.isEmpty() || !query.value(2).toString().isEmpty())
            continue;
        rows.push_back({query.value(0).toLongLong(), name});
    }
    return rows;
}

int RegenerateTable(const db::Connection &connection, const InputCodeDictionary &dictionary, const QString &table,
    bool limited, const RegenerationProgress &progress)
{
    // The LIMIT applies before rows are filtered, so the cap counts the first 100,000 rows by
    // code, including those that already have codes.
    QString select = QStringLiteral("SELECT Id, Name, Py FROM %1 ORDER BY Code").arg(table);
    if (limited)
        select += QStringLiteral(" LIMIT %1").arg(kCopyLimit);
    const std::vector<NamedRow> rows = RowsWithoutCodes(connection, select);
    db::Statement update
        = connection.prepare(QStringLiteral("UPDATE %1 SET Py = ?, Wbh = ?, Wb = ? WHERE Id = ?").arg(table));
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        // Told at 0, 500, 1000 and so on, then count of count. With 1,200 rows: 0, 500, 1000, then
        // 1200 of 1200. The done count starts again for each table.
        if (progress && i % kProgressStep == 0)
            progress(i, count);
        const PyWbCode codes = dictionary.codesOf(rows[size_t(i)].name);
        update.exec({codes.PY, codes.WBH, codes.WB, rows[size_t(i)].id});
    }
    if (progress)
        progress(count, count);
    return count;
}

} // namespace

RuleResult CheckRegeneration(const InputCodeDictionary &dictionary)
{
    return dictionary.damage().isEmpty() ? RuleResult::Ok() : RuleResult::Refuse(dictionary.damage());
}

int RegenerateInputCodes(const db::Connection &connection, const InputCodeDictionary &dictionary,
    const RegenerationKinds &kinds, const RegenerationProgress &progress)
{
    // Returns 0 with no transaction opened.
    if (!CheckRegeneration(dictionary))
        return 0;
    db::Transaction transaction(connection);
    int written = 0;
    for (const ItemKind *kind : ItemKinds()) {
        // Each kind is picked by the flag that matches its kind.
        if (kind->isMagazine ? kinds.magazines : kinds.books)
            written += RegenerateTable(connection, dictionary, kind->copyTable, true, progress);
    }
    if (kinds.readers)
        written += RegenerateTable(connection, dictionary, QStringLiteral("Readerinfo"), false, progress);
    transaction.commit();
    // The sum over every table processed.
    return written;
}

} // namespace admin
