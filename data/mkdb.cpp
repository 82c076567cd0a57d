// Builds the delivered library database from the schema and seed scripts:
//   mkdb schema.sql seed.sql out.dat
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: mkdb schema.sql seed.sql out.dat\n");
        return 2;
    }
    const QString out = args.at(3);
    const QString building = out + QStringLiteral(".building");
    QFile::remove(building);
    try {
        {
            auto connection = db::Connection::createFile(building);
            db::Transaction transaction(*connection);
            connection->runScript(readUtf8(args.at(1)));
            connection->runScript(readUtf8(args.at(2)));
            transaction.commit();
            connection->query(connection->dialect().writeSchemaVersionStatement(db::kLibrarySchemaVersion));
        }
        QFile::remove(out);
        if (!QFile::rename(building, out))
            throw db::DbError(QStringLiteral("Cannot move the new database to %1").arg(out));
    } catch (const db::DbError &e) {
        QFile::remove(building);
        std::fprintf(stderr, "mkdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
