#include "ConnectionTest.h"

#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "ini/IniFile.h"

ConnectOutcome TestAndRecordConnection(const QString &typedPath, const QString &iniPath)
{
    IniFile config(iniPath);
    if (!config.exists())
        return ConnectOutcome::ConfigMissing;
    const QString path = typedPath.trimmed();
    try {
        db::openLibraryDatabase(path);
    } catch (const db::DbError &) {
        return ConnectOutcome::Failed;
    }
    return config.writeString(QStringLiteral("Server"), QStringLiteral("Path"), path) ? ConnectOutcome::Connected
                                                                                      : ConnectOutcome::Failed;
}
