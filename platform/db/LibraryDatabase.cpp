#include "LibraryDatabase.h"

#include "DbError.h"

namespace db {

std::unique_ptr<Connection> openLibraryDatabase(const QString &target)
{
    std::unique_ptr<Connection> connection = Connection::open(target);
    checkLibraryDatabase(*connection);
    return connection;
}

void checkLibraryDatabase(const Connection &connection)
{
    // The first read also tells a file that is no database at all.
    const int version = connection.scalar(connection.dialect().readSchemaVersionStatement()).toInt();
    if (version != kLibrarySchemaVersion)
        throw DbError(QStringLiteral("Not a library database of version %1 (found version %2)")
                          .arg(kLibrarySchemaVersion)
                          .arg(version));
    connection.scalar(QStringLiteral("SELECT COUNT(*) FROM SystemUser"));
}

} // namespace db
