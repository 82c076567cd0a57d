#include "ExportTypes.h"

#include "prompt/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <unistd.h>

namespace zk {

void ReportExport(const ExportResult &result)
{
    if (result.cancelled)
        return;
    if (!result.ok) {
        prompt::error(result.error);
        return;
    }
    if (result.replaced > 0)
        prompt::info(QStringLiteral("有 %1 个字符不在代码页 936 中，已写为“?”。").arg(result.replaced));
}

QString WriteFailureText(const QString &fileName, int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("磁盘已满，文件“%1”没有写完。").arg(fileName);
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("没有写入文件“%1”的权限。").arg(fileName);
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return QStringLiteral("文件“%1”正被其他程序使用，不能写入。").arg(fileName);
    default:
        return QStringLiteral("不能写入文件“%1”：%2").arg(fileName, qt_error_string(code));
    }
}

qint64 ExportFile::writeData(const char *data, qint64 length)
{
    const qint64 written = QSaveFile::writeData(data, length);
    if (written != length && m_failure == 0)
        m_failure = errno;
    return written;
}

bool ExportFile::ready()
{
    if (flush() && m_failure == 0)
        return true;
    if (m_failure == 0)
        m_failure = errno;
    return false;
}

bool ExportFile::commit()
{
    // A short write (a disk that fills, a file-size limit) leaves no error
    // on the file for QSaveFile::commit to see: the failure writeData
    // recorded is what keeps the file out of place.
    if (!ready()) {
        cancelWriting();
        QSaveFile::commit();
        return false;
    }
    if (QSaveFile::commit())
        return true;
    if (m_failure == 0)
        m_failure = errno;
    return false;
}

bool ExportFile::seek(qint64 position)
{
    if (!ready())
        return false;
    return QSaveFile::seek(position);
}

namespace {

// An older file kept reachable under a second name while a new one takes its
// place, so that it can be put back: a hard link, or a copy where the file
// system has no links. Dropped when it goes out of scope.
class KeptFile {
public:
    explicit KeptFile(const QString &fileName)
        : m_fileName(fileName)
    {
        if (!QFileInfo::exists(fileName))
            return;
        const QFileInfo info(fileName);
        for (int n = 0; n < 100; ++n) {
            const QString kept
                = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".kept%1").arg(n);
            if (::link(QFile::encodeName(fileName).constData(), QFile::encodeName(kept).constData()) == 0) {
                m_kept = kept;
                return;
            }
            if (errno == EEXIST)
                continue;
            if (QFile::copy(fileName, kept))
                m_kept = kept;
            else
                m_failure = errno;
            return;
        }
        m_failure = EEXIST;
    }
    ~KeptFile()
    {
        if (!m_kept.isEmpty())
            QFile::remove(m_kept);
    }
    KeptFile(const KeptFile &) = delete;
    KeptFile &operator=(const KeptFile &) = delete;

    // The system's error number when the older file could not be kept.
    int failure() const { return m_failure; }
    // Puts the older file back in place of a newer one, or removes the newer
    // one where there was none.
    void putBack()
    {
        if (m_kept.isEmpty()) {
            QFile::remove(m_fileName);
            return;
        }
        if (::rename(QFile::encodeName(m_kept).constData(), QFile::encodeName(m_fileName).constData()) == 0)
            m_kept.clear();
    }

private:
    QString m_fileName;
    QString m_kept;
    int m_failure = 0;
};

} // namespace

bool CommitWithSideFile(ExportFile &main, ExportFile &side, ExportResult &result)
{
    const bool hasSide = side.pos() > 0;
    // Both files written out whole before either goes in place.
    if (!main.ready()) {
        side.cancelWriting();
        main.commit();
        result.error = WriteFailureText(main.fileName(), main.failure());
        return false;
    }
    if (!hasSide) {
        side.cancelWriting();
        if (main.commit())
            return true;
        result.error = WriteFailureText(main.fileName(), main.failure());
        return false;
    }
    // Putting a file in place can still fail after that (the last flush to
    // the disk, the rename): the older side file is kept until the main
    // file is in place, and comes back when it is not.
    KeptFile older(side.fileName());
    if (older.failure() != 0) {
        side.cancelWriting();
        main.cancelWriting();
        result.error = WriteFailureText(side.fileName(), older.failure());
        return false;
    }
    if (!side.commit()) {
        main.cancelWriting();
        result.error = WriteFailureText(side.fileName(), side.failure());
        return false;
    }
    if (!main.commit()) {
        result.error = WriteFailureText(main.fileName(), main.failure());
        older.putBack();
        return false;
    }
    return true;
}

} // namespace zk
