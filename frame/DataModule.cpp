#include "DataModule.h"

#include "Messages.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "ini/IniFile.h"
#include "paths/ProgramFolder.h"
#include "prompt/Prompter.h"

#include <QDir>

namespace {

// Tells the operator that the database did not open.
void TellConnectionFailed()
{
    prompt::error(QStringLiteral("连接失败,请重新设置数据连接！"));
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
    const QString path = ResolveDatabasePath(ProgramFolder(), config.readString(QStringLiteral("Server"), QStringLiteral("Path")));
    m_session.attach(nullptr, path);
    m_connection.reset();
    try {
        m_connection = db::openLibraryDatabase(path);
    } catch (const db::DbError &) {
        TellConnectionFailed();
        return false;
    }
    m_session.attach(m_connection.get(), path);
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
}
