#include "ZipArchive.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <zip.h>

namespace office {

namespace {

// A member this large is no worksheet a library imports; refusing it keeps a
// hostile file from filling the memory.
constexpr zip_uint64_t kLargestMember = 256ull * 1024 * 1024;
// The XML of a worksheet packs ten to thirty times; a member that claims far
// more than that and is larger than a small sheet is refused.
constexpr zip_uint64_t kLargestRatio = 200;
constexpr zip_uint64_t kRatioCheckedFrom = 8ull * 1024 * 1024;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString libzipText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// The reason of a member's failure, named with the member.
QString memberReason(const QString &member, zip_error_t *error)
{
    return QStringLiteral("工作簿中的“%1”：%2")
        .arg(member, ZipReasonText(zip_error_code_zip(error), zip_error_code_system(error)));
}

// Checks a member's sizes before it is opened.
bool statMember(zip *archive, const QString &member, zip_stat_t &stat, QString *error)
{
    const QByteArray name = member.toUtf8();
    zip_stat_init(&stat);
    if (zip_stat(archive, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return fail(error, QStringLiteral("文件中没有“%1”，不是Excel工作簿").arg(member));
    const zip_uint64_t megabytes = stat.size / (1024 * 1024);
    if (stat.size > kLargestMember)
        return fail(
            error, QStringLiteral("%1: 解压后有 %2 MB，超过工作簿所能容纳的大小，不予读取").arg(member).arg(megabytes));
    if (stat.size > kRatioCheckedFrom && (stat.valid & ZIP_STAT_COMP_SIZE)
        && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > kLargestRatio)
        return fail(error,
            QStringLiteral("%1: 压缩的 %2 KB 解压后有 %3 MB，不是正常的工作簿，不予读取")
                .arg(member)
                .arg(stat.comp_size / 1024)
                .arg(megabytes));
    return true;
}

// A member inflated as it is read, never beyond its size in the directory.
class ZipMemberDevice : public QIODevice {
public:
    ZipMemberDevice(zip_file_t *file, zip_uint64_t size)
        : m_file(file)
        , m_left(size)
    {
        open(QIODevice::ReadOnly);
    }
    ~ZipMemberDevice() override { zip_fclose(m_file); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + qint64(m_left); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // QIODevice asks for nothing when its buffer is full: that is no
        // end of the member.
        if (maxSize <= 0)
            return 0;
        if (m_left == 0)
            return -1;
        const zip_int64_t got = zip_fread(m_file, data, std::min<zip_uint64_t>(zip_uint64_t(maxSize), m_left));
        if (got <= 0) {
            // Nothing more although the directory promises more: the member is cut short.
            zip_error_t *why = zip_file_get_error(m_file);
            setErrorString(got < 0 ? ZipReasonText(zip_error_code_zip(why), zip_error_code_system(why))
                                   : ZipReasonText(ZIP_ER_EOF));
            m_left = 0;
            return -1;
        }
        m_left -= zip_uint64_t(got);
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_file;
    zip_uint64_t m_left;
};

} // namespace

QString ZipReasonText(int zipError, int systemError)
{
    switch (zipError) {
    case ZIP_ER_NOENT:
        return QStringLiteral("文件不存在");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        if (systemError == ENOENT)
            return QStringLiteral("文件不存在");
        if (systemError == EACCES || systemError == EPERM)
            return QStringLiteral("没有读取文件的权限");
        break;
    case ZIP_ER_NOZIP:
        return QStringLiteral("文件不是Excel工作簿");
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_EOF:
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("文件已损坏");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("文件已加密，不能读取");
    default:
        break;
    }
    zip_error_t reason;
    zip_error_init_with_code(&reason, zipError);
    // The library's code is enough for it to name the system's error too.
    if (systemError != 0 && zip_error_system_type(&reason) == ZIP_ET_SYS)
        reason.sys_err = systemError;
    const QString text = libzipText(&reason);
    zip_error_fini(&reason);
    return text;
}

QString ZipOpenFailureText(const QString &path, int zipError, int systemError)
{
    if (zipError == ZIP_ER_NOZIP) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayView("PK\x03\x04"))
            return ZipReasonText(ZIP_ER_EOF);
    }
    return ZipReasonText(zipError, systemError);
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::open(const QString &path, QString *error)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (m_zip)
        return true;
    return fail(error, ZipOpenFailureText(path, code, errno));
}

bool ZipArchive::read(const QString &member, QByteArray &bytes, QString *error) const
{
    if (!m_zip)
        return fail(error, QStringLiteral("no archive"));
    zip_stat_t stat;
    if (!statMember(m_zip, member, stat, error))
        return false;
    zip_file_t *file = zip_fopen(m_zip, member.toUtf8().constData(), 0);
    if (!file)
        return fail(error, memberReason(member, zip_get_error(m_zip)));
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
    zip_error_t cut;
    zip_error_init_with_code(&cut, ZIP_ER_EOF);
    const QString reason = memberReason(member, got < 0 ? zip_file_get_error(file) : &cut);
    zip_error_fini(&cut);
    zip_fclose(file);
    if (got != zip_int64_t(stat.size))
        return fail(error, reason);
    return true;
}

std::unique_ptr<QIODevice> ZipArchive::stream(const QString &member, QString *error) const
{
    if (!m_zip) {
        fail(error, QStringLiteral("no archive"));
        return {};
    }
    zip_stat_t stat;
    if (!statMember(m_zip, member, stat, error))
        return {};
    zip_file_t *file = zip_fopen(m_zip, member.toUtf8().constData(), 0);
    if (!file) {
        fail(error, memberReason(member, zip_get_error(m_zip)));
        return {};
    }
    return std::make_unique<ZipMemberDevice>(file, stat.size);
}

} // namespace office
