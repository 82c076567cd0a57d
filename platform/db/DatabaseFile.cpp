#include "DatabaseFile.h"

#include "Connection.h"
#include "DbError.h"
#include "LibraryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(nativePath(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A new, empty file that only its owner may read; false when one exists.
bool createPrivateFile(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void removeWithJournal(const QString &file)
{
    QFile::remove(file);
    QFile::remove(journalFileOf(file));
}

} // namespace

QString journalFileOf(const QString &databaseFile)
{
    return databaseFile + QStringLiteral("-journal");
}

QString restoreStagingFileOf(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".restore");
}

QString compactionWorkFileOf(const QString &databaseFile)
{
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("DBtmp.mdb"));
}

void removeLeftovers(const QString &databaseFile)
{
    removeWithJournal(restoreStagingFileOf(databaseFile));
    removeWithJournal(compactionWorkFileOf(databaseFile));
}

bool writeCheckedSnapshot(const Connection &connection, const QString &copy)
{
    const QString statement = connection.dialect().compactIntoStatement();
    // The engine writes into an empty file that exists, keeping its
    // permissions, so the copy is never readable by others on the way.
    if (statement.isEmpty() || !createPrivateFile(copy))
        return false;
    try {
        connection.exec(statement, {copy});
        openLibraryDatabase(copy, Scrutiny::Full);
    } catch (const DbError &) {
        removeWithJournal(copy);
        return false;
    }
    QFile::remove(journalFileOf(copy));
    return true;
}

bool takePermissionsOf(const QString &file, const QString &model)
{
    struct stat live { };
    if (::stat(nativePath(model).constData(), &live) != 0)
        return false;
    const QByteArray path = nativePath(file);
    // Another owner can be given only by a privileged user; the group at
    // least is kept where the user belongs to it.
    if (::chown(path.constData(), live.st_uid, live.st_gid) != 0)
        ::chown(path.constData(), uid_t(-1), live.st_gid);
    const mode_t wanted = live.st_mode & 07777;
    if (::chmod(path.constData(), wanted) == 0)
        return true;
    // File systems without modes of their own (a FAT stick, some network
    // shares) refuse the change but give every file the same mode anyway.
    struct stat now { };
    return ::stat(path.constData(), &now) == 0 && (now.st_mode & 07777) == wanted;
}

bool installFile(const QString &finished, const QString &target)
{
    if (!syncPath(finished, O_RDONLY))
        return false;
    if (::rename(nativePath(finished).constData(), nativePath(target).constData()) != 0)
        return false;
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace db
