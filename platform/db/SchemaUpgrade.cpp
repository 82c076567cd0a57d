#include "SchemaUpgrade.h"

#include "Connection.h"
#include "LibraryDatabase.h"
#include "TextIndex.h"
#include "Transaction.h"
#include "dataset/SchemaCatalog.h"

namespace db {
namespace {

// Version 2: indexes for searches that would otherwise read every row.
QStringList version2(const Dialect &dialect)
{
    QStringList statements;
    // The ISBN search compares the stored value without hyphens and case.
    for (const char *table : {"Bookinfo", "Magzinfo", "BookinfoPre"}) {
        statements << QStringLiteral("CREATE INDEX ix_%1_plainisbn ON %2 (lower(replace(BookIsbn, '-', '')))")
                          .arg(QString::fromLatin1(table).toLower(), QString::fromLatin1(table));
    }
    return statements + TextIndexStatements(dialect);
}

// Version 3: the shared module's tables (bill structures, items, clients,
// suppliers and service items).
QString version3()
{
    return data::SchemaCatalog::sharedModuleScript();
}

} // namespace

void upgradeLibrarySchema(const Connection &connection, int fromVersion)
{
    Transaction transaction(connection);
    // Another workstation may have upgraded the database since it was read.
    if (connection.scalar(connection.dialect().readSchemaVersionStatement()).toInt() != fromVersion)
        return;
    if (fromVersion < 2) {
        for (const QString &statement : version2(connection.dialect()))
            connection.query(statement);
    }
    if (fromVersion < 3)
        connection.runSchemaScript(version3());
    connection.query(connection.dialect().writeSchemaVersionStatement(kLibrarySchemaVersion));
    transaction.commit();
    // The new indexes have no statistics yet.
    connection.refreshStatistics();
}

} // namespace db
