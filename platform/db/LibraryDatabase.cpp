#include "LibraryDatabase.h"

#include "DbError.h"
#include "SchemaUpgrade.h"
#include "dataset/SchemaCatalog.h"

#include <QSqlRecord>

namespace db {
namespace {

// The engine's own check of the file, page by page: one row "ok", or rows
// naming the faults.
void checkFileIntegrity(const Connection &connection, Scrutiny scrutiny)
{
    const QString statement = connection.dialect().integrityCheckStatement(scrutiny == Scrutiny::Full);
    if (statement.isEmpty())
        return;
    QSqlQuery rows = connection.query(statement);
    QStringList faults;
    while (rows.next())
        faults << rows.value(0).toString();
    if (faults != QStringList{QStringLiteral("ok")})
        throw DbError(DbError::Fault::Damaged, faults.join(u"; "), statement);
}

// Every table and column the program reads must be there, so that a file of
// another program that happens to share a table name is refused here and not
// half-way through some later window. A database of an earlier version
// (a backup taken as it is) has no shared module's tables yet.
void checkSchema(const Connection &connection, int version)
{
    const auto &catalog = data::SchemaCatalog::library();
    const auto &shared = data::SchemaCatalog::sharedModule();
    for (const QString &table : catalog.tables()) {
        if (version < kSharedModuleSchemaVersion && shared.tables().contains(table))
            continue;
        const QSqlRecord present = connection.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).record();
        for (const data::Field &column : catalog.columns(table)) {
            if (present.indexOf(column.name) < 0)
                throw DbError(
                    QStringLiteral("Not a library database: column %1.%2 is missing").arg(table, column.name));
        }
    }
}

} // namespace

std::unique_ptr<Connection> openLibraryDatabase(const QString &target, Scrutiny scrutiny, Connection::Access access)
{
    std::unique_ptr<Connection> connection = Connection::open(target, access);
    checkLibraryDatabase(*connection, scrutiny);
    return connection;
}

void checkLibraryDatabase(const Connection &connection, Scrutiny scrutiny)
{
    // The first read also tells a file that is no database at all.
    int version = connection.scalar(connection.dialect().readSchemaVersionStatement()).toInt();
    const bool older = version >= kOldestLibrarySchemaVersion && version < kLibrarySchemaVersion;
    if (older && scrutiny == Scrutiny::AtOpen && !connection.isReadOnly()) {
        upgradeLibrarySchema(connection, version);
        version = kLibrarySchemaVersion;
    }
    if (version != kLibrarySchemaVersion && !older)
        throw DbError(QStringLiteral("Not a library database of version %1 (found version %2)")
                          .arg(kLibrarySchemaVersion)
                          .arg(version));
    // At open the whole file is not read: that grows with the library. A
    // page found damaged later is reported as such (DbError::isDamaged).
    if (scrutiny != Scrutiny::AtOpen)
        checkFileIntegrity(connection, scrutiny);
    if (scrutiny != Scrutiny::OlderFile)
        checkSchema(connection, version);
}

} // namespace db
