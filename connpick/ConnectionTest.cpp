#include "ConnectionTest.h"

#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "ini/IniFile.h"

namespace {

// What the library program honours as [Server] Path: an absolute path or a
// server address on one line. Anything else it would quietly replace by its
// local database, so it is not recorded.
bool IsHonouredPath(const QString &path)
{
    if (path.contains(u'\n') || path.contains(u'\r'))
        return false;
    return path.startsWith(u'/') || db::isServerUri(path);
}

} // namespace

ConnectOutcome TestAndRecordConnection(const QString &typedPath, const QString &iniPath, QString *why)
{
    IniFile config(iniPath);
    if (!config.exists())
        return ConnectOutcome::ConfigMissing;
    const QString path = typedPath.trimmed();
    if (!IsHonouredPath(path))
        return ConnectOutcome::Failed;
    try {
        // The test only reads, so it changes nothing: an older file is
        // accepted as it is and upgraded when the program opens it for use.
        const auto connection
            = db::openLibraryDatabase(path, db::Scrutiny::AtOpen, db::Connection::Access::ReadOnly);
        // The program opens a file for writing and refuses one it cannot
        // write: asked here without writing anything.
        if (connection->isLocalFile() && !db::canWriteDatabaseFile(connection->target())) {
            if (why)
                *why = db::unwritableDatabaseText(path);
            return ConnectOutcome::Failed;
        }
    } catch (const db::DbError &error) {
        if (why && error.isRefused())
            *why = error.engineText();
        return ConnectOutcome::Failed;
    }
    return config.writeString(QStringLiteral("Server"), QStringLiteral("Path"), path) ? ConnectOutcome::Connected
                                                                                      : ConnectOutcome::Failed;
}
