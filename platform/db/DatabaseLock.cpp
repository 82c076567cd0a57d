#include "DatabaseLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

DatabaseLock::DatabaseLock(const QString &databaseFile)
    : m_path(lockFileOf(databaseFile))
{
    // The lock file is made with the database file's permissions, so that
    // every user who may open the database may also lock it.
    mode_t mode = 0644;
    struct stat database { };
    if (::stat(QFile::encodeName(databaseFile).constData(), &database) == 0)
        mode = database.st_mode & 0666;
    const QByteArray path = QFile::encodeName(m_path);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

DatabaseLock::~DatabaseLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString DatabaseLock::lockFileOf(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".lock");
}

bool DatabaseLock::set(short type)
{
    // Open-file-description locks: a shared lock turns into an exclusive one
    // without being let go in between, and a refused change keeps the lock
    // that was held.
    struct flock request { };
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0;
    int result;
    do {
        result = ::fcntl(m_fd, F_OFD_SETLK, &request);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

DatabaseLock::Outcome DatabaseLock::share(int waitMs)
{
    if (m_fd < 0)
        return Outcome::Unavailable;
    QElapsedTimer waited;
    waited.start();
    while (!set(F_RDLCK)) {
        if (errno != EAGAIN && errno != EACCES)
            return Outcome::Unavailable;
        if (waited.elapsed() >= waitMs)
            return Outcome::Busy;
        QThread::msleep(50);
    }
    return Outcome::Shared;
}

bool DatabaseLock::makeExclusive()
{
    return m_fd >= 0 && set(F_WRLCK);
}

void DatabaseLock::makeShared()
{
    if (m_fd >= 0)
        set(F_RDLCK);
}

} // namespace db
