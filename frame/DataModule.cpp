#include "DataModule.h"

#include "Messages.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "ini/IniFile.h"
#include "paths/ProgramFolder.h"
#include "prompt/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Tells the operator that the database did not open, and why when the
// reason is one they can act on (a parameter of the address, a file that
// cannot be written).
void TellConnectionFailed(const QString &why = {})
{
    const QString text = QStringLiteral("连接失败,请重新设置数据连接！");
    prompt::error(why.isEmpty() ? text : text + QStringLiteral("\n") + why);
}

// Another workstation holds the database for longer than a start waits: the
// connection is right, so the operator is not sent to change it.
void TellBusy()
{
    prompt::error(db::kBusyText);
}

} // namespace

QString ResolveDatabasePath(const QString &programFolder, const QString &configuredPath)
{
    // A mounted share is an absolute path, a shared database a server
    // address; Windows drive letters and relative names have no meaning here
    // and fall back to the local file.
    if (configuredPath.startsWith(u'/') || db::isServerUri(configuredPath))
        return configuredPath;
    return programFolder + QStringLiteral("/Data/brisk.dat");
}

bool TDMData::DataModuleCreate()
{
    IniFile config(ProgramFile(QStringLiteral("ConSQL.ini")));
    if (!config.exists()) {
        ShowInfo(QStringLiteral("系统无法找到配置文件！"));
        return false;
    }
    // A file that is there but cannot be read must not quietly mean the
    // local database: the workstation would write into the wrong library.
    bool readable = false;
    const QString configured
        = config.readString(QStringLiteral("Server"), QStringLiteral("Path"), QString(), &readable);
    if (!readable) {
        ShowInfo(QStringLiteral("系统无法读取配置文件！"));
        return false;
    }
    // A backup that was interrupted left its work file in the backup folder.
    db::removeBackupLeftovers(ProgramFile(QStringLiteral("Backup")));
    QString path = ResolveDatabasePath(ProgramFolder(), configured);
    // A database file kept elsewhere through a symbolic link is locked,
    // opened and replaced where it really is, so that the link stays.
    if (QFileInfo(path).isFile())
        path = QFileInfo(path).canonicalFilePath();
    m_session.attach(nullptr, path);
    m_connection.reset();
    m_lock.reset();
    if (QFileInfo(path).isFile() && !ShareDatabaseFile(path)) {
        TellBusy();
        return false;
    }
    try {
        m_connection = db::openLibraryDatabase(path);
    } catch (const db::DbError &error) {
        m_lock.reset();
        if (error.isBusy())
            TellBusy();
        else
            TellConnectionFailed(error.isRefused() ? error.engineText() : QString());
        return false;
    }
    // Every save would fail on a database that opened for reading only.
    if (!m_connection->isWritable()) {
        m_connection.reset();
        m_lock.reset();
        TellConnectionFailed(db::unwritableDatabaseText(path));
        return false;
    }
    m_session.attach(m_connection.get(), path);
    return true;
}

bool TDMData::ShareDatabaseFile(const QString &file)
{
    m_lock = std::make_unique<db::DatabaseLock>(file);
    switch (m_lock->share(db::kBusyTimeoutMs)) {
    case db::DatabaseLock::Outcome::Busy:
        m_lock.reset();
        return false;
    case db::DatabaseLock::Outcome::Unavailable:
        // A folder we may not write: the database opens as before, but it
        // cannot be restored or compacted from here.
        m_lock.reset();
        return true;
    case db::DatabaseLock::Outcome::Shared:
        break;
    }
    // Holding the shared lock, nobody is restoring or compacting.
    db::removeLeftovers(file);
    return true;
}

void TDMData::Disconnect()
{
    if (m_connection)
        m_connection->close();
}

bool TDMData::Reopen()
{
    if (!m_connection)
        return false;
    try {
        m_connection->reopen();
        db::checkLibraryDatabase(*m_connection);
    } catch (const db::DbError &) {
        m_connection->close();
        TellConnectionFailed();
        return false;
    }
    return true;
}

void TDMData::DataModuleDestroy()
{
    m_session.attach(nullptr, m_session.databasePath());
    m_connection.reset();
    m_lock.reset();
}
