#include "DatabaseFile.h"

#include "Connection.h"
#include "DbError.h"
#include "LibraryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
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

// A new, empty file that only its owner may read, held open (and locked
// against the clean-up of leftovers) until the object goes; not valid when
// a file of that name exists.
class PrivateFile {
public:
    explicit PrivateFile(const QString &path)
        : m_fd(::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~PrivateFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PrivateFile(const PrivateFile &) = delete;
    PrivateFile &operator=(const PrivateFile &) = delete;
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

void removeWithJournal(const QString &file)
{
    QFile::remove(file);
    QFile::remove(journalFileOf(file));
}

// Writes the snapshot into copy, which exists and is empty.
bool snapshotInto(const Connection &connection, const QString &statement, const QString &copy)
{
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

} // namespace

bool canWriteDatabaseFile(const QString &databaseFile)
{
    const QByteArray folder = nativePath(QFileInfo(databaseFile).absolutePath());
    return ::faccessat(AT_FDCWD, nativePath(databaseFile).constData(), W_OK, AT_EACCESS) == 0
        && ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString unwritableDatabaseText(const QString &databaseFile)
{
    return QStringLiteral("数据库文件不能写入：%1").arg(databaseFile);
}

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

QString backupWorkFileOf(const QString &backup)
{
    return backup + QStringLiteral(".part");
}

void removeLeftovers(const QString &databaseFile)
{
    removeWithJournal(restoreStagingFileOf(databaseFile));
    removeWithJournal(compactionWorkFileOf(databaseFile));
}

void removeBackupLeftovers(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.part"), QStringLiteral("*.part-journal")}, QDir::Files);
    for (const QString &name : names) {
        const QString file = dir.filePath(name);
        const QString work = name.endsWith(QLatin1String("-journal")) ? file.chopped(8) : file;
        // A backup still running holds a lock on its work file.
        const int fd = ::open(nativePath(work).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // Only the file that was checked: a backup may have just made a new one.
        struct stat checked { };
        struct stat now { };
        if (fd < 0
            || (::fstat(fd, &checked) == 0 && ::stat(nativePath(work).constData(), &now) == 0
                && checked.st_ino == now.st_ino && checked.st_dev == now.st_dev))
            QFile::remove(file);
        if (fd >= 0)
            ::close(fd);
    }
}

bool writeCheckedSnapshot(const Connection &connection, const QString &copy)
{
    const QString statement = connection.dialect().compactIntoStatement();
    if (statement.isEmpty())
        return false;
    // The engine writes into an empty file that exists, keeping its
    // permissions, so the copy is never readable by others on the way.
    const PrivateFile file(copy);
    return file.isValid() && snapshotInto(connection, statement, copy);
}

bool writeBackup(const Connection &connection, const QString &target)
{
    const QString statement = connection.dialect().compactIntoStatement();
    const QString work = backupWorkFileOf(target);
    removeWithJournal(work);
    if (statement.isEmpty())
        return false;
    // Locked until it has its name, so that another program's start does not
    // take it for the leftover of an interrupted backup.
    const PrivateFile file(work);
    if (!file.isValid() || !snapshotInto(connection, statement, work))
        return false;
    if (installFile(work, target))
        return true;
    QFile::remove(work);
    return false;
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
