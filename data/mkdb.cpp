// Builds the delivered library database from the schema and seed scripts:
//   mkdb schema.sql seed.sql out.dat
//   mkdb schema.sql seed.sql postgresql://user@host:port/dbname
// A file is built beside its final name and moved there when complete; a
// server database must exist and be empty, and is filled in one transaction.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SchemaUpgrade.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

void fill(const db::Connection &connection, const QString &schema, const QString &seed)
{
    db::Transaction transaction(connection);
    connection.runSchemaScript(schema);
    connection.runScript(seed);
    // The script builds the first version; the later ones are steps on it.
    connection.query(connection.dialect().writeSchemaVersionStatement(1));
    db::upgradeLibrarySchema(connection, 1);
    transaction.commit();
    // The delivered database carries the planner's statistics.
    connection.refreshStatistics();
}

void buildFile(const QString &out, const QString &schema, const QString &seed)
{
    const QString building = out + QStringLiteral(".building");
    QFile::remove(building);
    try {
        fill(*db::Connection::createFile(building), schema, seed);
        QFile::remove(out);
        if (!QFile::rename(building, out))
            throw db::DbError(QStringLiteral("Cannot move the new database to %1").arg(out));
    } catch (...) {
        QFile::remove(building);
        throw;
    }
}

void buildOnServer(const QString &uri, const QString &schema, const QString &seed)
{
    auto connection = db::Connection::open(uri);
    if (!connection->tableNames().isEmpty())
        throw db::DbError(QStringLiteral("The database %1 is not empty").arg(uri));
    fill(*connection, schema, seed);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: mkdb schema.sql seed.sql (out.dat | postgresql://user@host:port/dbname)\n");
        return 2;
    }
    try {
        const QString schema = readUtf8(args.at(1));
        const QString seed = readUtf8(args.at(2));
        if (db::isServerUri(args.at(3)))
            buildOnServer(args.at(3), schema, seed);
        else
            buildFile(args.at(3), schema, seed);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "mkdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
