#include "ExportTypes.h"

#include "prompt/Prompter.h"

#include <QFile>
#include <QSaveFile>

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

bool CommitWithSideFile(ExportFile &main, ExportFile &side, ExportResult &result)
{
    const bool hasSide = side.pos() > 0;
    // The side file goes in place only once the main file is whole: a main
    // file that failed must not have replaced an older side file already.
    if (!main.ready()) {
        side.cancelWriting();
        main.commit();
        result.error = WriteFailureText(main.fileName(), main.failure());
        return false;
    }
    if (!hasSide) {
        side.cancelWriting();
    } else if (!side.commit()) {
        main.cancelWriting();
        result.error = WriteFailureText(side.fileName(), side.failure());
        return false;
    }
    if (!main.commit()) {
        result.error = WriteFailureText(main.fileName(), main.failure());
        if (hasSide)
            QFile::remove(side.fileName());
        return false;
    }
    return true;
}

} // namespace zk
