#include "BackupRestore.h"

#include "frame/DataModule.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "paths/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace admin {
namespace {

// Puts a finished file in the place of another in one step: a reader sees
// either the old file or the new one, never a part.
bool ReplaceFile(const QString &finished, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(finished).toStdString(), QFile::encodeName(target).toStdString(), error);
    return !error;
}

// Copies a file to a work file beside target, then renames it into place.
bool CopyOver(const QString &source, const QString &target)
{
    const QString work = target + QStringLiteral(".part");
    QFile::remove(work);
    if (!QFile::copy(source, work))
        return false;
    if (!ReplaceFile(work, target)) {
        QFile::remove(work);
        return false;
    }
    return true;
}

QString LiveFile(const TDMData &data)
{
    return data.ADOConnection1().target();
}

// Closes the connection, runs the file work and opens the connection again.
template <class Work> auto WithConnectionClosed(TDMData &data, Work work)
{
    data.Disconnect();
    const auto result = work();
    data.Reopen();
    return result;
}

} // namespace

bool IsLocalDatabase(const TDMData &data)
{
    return data.isOpen() && data.ADOConnection1().isLocalFile();
}

QString BackupFolder()
{
    const QString folder = ProgramFile(QStringLiteral("Backup"));
    QDir().mkpath(folder);
    return folder;
}

QString BackupFileName(const QDate &day)
{
    return QStringLiteral("Bck") + day.toString(u"yyyyMMdd") + QStringLiteral(".XRB");
}

bool BackupDatabase(TDMData &data, const QString &target)
{
    const QString live = LiveFile(data);
    return WithConnectionClosed(data, [&] { return CopyOver(live, target); });
}

RestoreResult RestoreDatabase(TDMData &data, const QString &backup)
{
    const QString live = LiveFile(data);
    const QString staged = live + QStringLiteral(".restore");
    QFile::remove(staged);
    if (!QFile::copy(backup, staged))
        return RestoreResult::CopyFailed;
    try {
        db::openLibraryDatabase(staged);
    } catch (const db::DbError &) {
        QFile::remove(staged);
        return RestoreResult::NotALibraryDatabase;
    }
    return WithConnectionClosed(data, [&] {
        if (ReplaceFile(staged, live))
            return RestoreResult::Restored;
        QFile::remove(staged);
        return RestoreResult::CopyFailed;
    });
}

QString CompactionWorkFile(const QString &databaseFile)
{
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("DBtmp.mdb"));
}

bool CompactDatabase(TDMData &data)
{
    const db::Connection &connection = data.ADOConnection1();
    const QString statement = connection.dialect().compactIntoStatement();
    if (statement.isEmpty())
        return false;
    const QString live = LiveFile(data);
    const QString work = CompactionWorkFile(live);
    if (QFileInfo::exists(work) && !QFile::remove(work))
        return false;
    try {
        connection.exec(statement, {work});
    } catch (const db::DbError &) {
        QFile::remove(work);
        return false;
    }
    return WithConnectionClosed(data, [&] {
        if (ReplaceFile(work, live))
            return true;
        QFile::remove(work);
        return false;
    });
}

} // namespace admin
