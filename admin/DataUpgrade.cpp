/*
 * Copies the data of an older library database into the current one, table by table, inside one
 * transaction of the current connection. UpgradeFrom pairs each older table with the current table
 * of the same name, ignoring case, and skips the names KeptFromCurrent returns. It hands the rest
 * to CopyTable, which empties the current table and refills it from the older rows through a
 * temporary staging table. Columns are matched by name ignoring case, and Id is never copied.
 * Plain SystemUser passwords are hashed on the way.
 */
#include "DataUpgrade.h"

#include "crypto/PasswordHash.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFileInfo>
#include <QSqlRecord>

namespace admin {

namespace {

// The current table of the same name, in the current database's spelling;
// empty when there is none.
QString MatchingTable(const QStringList &currentTables, const QString &olderName)
{
    for (const QString &name : currentTables) {
        // Case-insensitive, and the first match wins. The same search serves both table names and
        // column names.
        if (name.compare(olderName, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// Compares in upper case, so the older file's spelling does not matter. Names starting with QRY
// and the three fixed names are always kept; BOOKPUB is kept unless copyPublishers is set.
bool KeptFromCurrent(const QString &table, bool copyPublishers)
{
    const QString upper = table.toUpper();
    if (upper.startsWith(QLatin1String("QRY")))
        return true;
    if (upper == QLatin1String("TABLESTRUCTURE") || upper == QLatin1String("MODULETABLE")
        || upper == QLatin1String("TYPE"))
        return true;
    return !copyPublishers && upper == QLatin1String("BOOKPUB");
}

// The always-false WHERE returns no rows, only the record shape with its column names.
QStringList ColumnsOf(const db::Connection &connection, const QString &quotedTable)
{
    const QSqlRecord record
        = connection.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedTable)).record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

// olderIndex is the position in the older row, currentName the column written, and password marks
// values to hash.
struct CopiedColumn {
    int olderIndex;
    QString currentName;
    bool password;
};

void CopyTable(const db::Connection &current, const db::Connection &older, const QString &table)
{
    const QString quoted = db::Dialect::quoteIdentifier(table);
    const QStringList currentColumns = ColumnsOf(current, quoted);
    QSqlQuery rows = older.query(QStringLiteral("SELECT * FROM %1").arg(quoted));
    const QSqlRecord olderRecord = rows.record();
    // Only this table's Passwords column is treated as passwords.
    const bool operatorsTable = table.compare(QLatin1String("SystemUser"), Qt::CaseInsensitive) == 0;

    QList<CopiedColumn> copied;
    QStringList names;
    for (int i = 0; i < olderRecord.count(); ++i) {
        const QString olderName = olderRecord.fieldName(i);
        // Id is left out, so the current table assigns new ids to the copied rows.
        if (olderName.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
            continue;
        const QString currentName = MatchingTable(currentColumns, olderName);
        // Columns only the older table has are dropped. Columns only the current table has are
        // absent from the INSERT list and keep their defaults.
        if (currentName.isEmpty())
            continue;
        copied.append({i, currentName,
            operatorsTable && currentName.compare(QLatin1String("Passwords"), Qt::CaseInsensitive) == 0});
        names << db::Dialect::quoteIdentifier(currentName);
    }

    // The table is emptied even when no column matches, so such a table ends up empty.
    current.exec(QStringLiteral("DELETE FROM %1").arg(quoted));
    if (copied.isEmpty())
        return;
    QStringList marks;
    for (int i = 0; i < copied.size(); ++i)
        marks << QStringLiteral("?");
    // The rows reach the table through a staging table and one statement:
    // the full-text index of the copy tables then writes its terms once,
    // not once a row.
    const QString columns = names.join(u", ");
    const QString staging = QStringLiteral("UpgradeRows");
    // The always-false WHERE makes the staging table with the chosen columns and no rows.
    current.exec(
        QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT %2 FROM %3 WHERE 1 = 0").arg(staging, columns, quoted));
    db::Statement insert
        = current.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(staging, columns, marks.join(u", ")));
    QVariantList values;
    while (rows.next()) {
        values.clear();
        for (const CopiedColumn &column : copied) {
            QVariant value = rows.value(column.olderIndex);
            if (column.password) {
                const QString password = value.toString().trimmed();
                // Trimming is used only for this test and for the hash. An empty value, or one
                // isPasswordHash accepts, is written as read, spaces included.
                if (!password.isEmpty() && !crypto::isPasswordHash(password))
                    value = crypto::hashPassword(password);
            }
            values << value;
        }
        insert.exec(values);
    }
    // One statement moves all staged rows into the real table, after which the staging table is
    // dropped.
    current.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoted, columns, staging));
    current.exec(QStringLiteral("DROP TABLE %1").arg(staging));
}

} // namespace

std::unique_ptr<db::Connection> OpenOlderDatabase(const QString &path)
{
    // A server URI is refused before any file is opened.
    if (db::isServerUri(path))
        throw db::DbError(QStringLiteral("Not a database file: %1").arg(path));
    return db::openLibraryDatabase(path, db::Scrutiny::OlderFile);
}

void UpgradeFrom(
    const db::Connection &current, const db::Connection &older, bool copyPublishers, const UpgradeProgress &progress)
{
    const QStringList currentTables = current.tableNames();
    const QStringList olderTables = older.tableNames();
    db::Transaction transaction(current);
    for (int i = 0; i < olderTables.size(); ++i) {
        // Told before each older table, including tables that are skipped, so done counts older
        // tables rather than copied ones.
        if (progress)
            progress(i, int(olderTables.size()));
        const QString table = MatchingTable(currentTables, olderTables[i]);
        // Tables that only the older file has are skipped. table carries the current database's
        // spelling of the name.
        if (table.isEmpty() || KeptFromCurrent(table, copyPublishers))
            continue;
        CopyTable(current, older, table);
    }
    transaction.commit();
    // The imported rows change the shape of the tables for the planner.
    current.refreshStatistics();
    if (progress)
        progress(int(olderTables.size()), int(olderTables.size()));
}

} // namespace admin
