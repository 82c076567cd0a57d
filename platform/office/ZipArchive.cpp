#include "ZipArchive.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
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

// Checks a member's sizes before it is opened.
bool statMember(zip *archive, const QString &member, zip_stat_t &stat, QString *error)
{
    const QByteArray name = member.toUtf8();
    zip_stat_init(&stat);
    if (zip_stat(archive, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return fail(error, member + QStringLiteral(": missing"));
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
            setErrorString(got < 0 ? QString::fromLocal8Bit(zip_file_strerror(m_file)) : QStringLiteral("damaged"));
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
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&reason));
    zip_error_fini(&reason);
    return fail(error, text);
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
        return fail(error, member + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(m_zip)));
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
    const QString reason = got < 0 ? QString::fromLocal8Bit(zip_file_strerror(file)) : QString();
    zip_fclose(file);
    if (got != zip_int64_t(stat.size))
        return fail(error, member + QStringLiteral(": damaged ") + reason);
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
        fail(error, member + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(m_zip)));
        return {};
    }
    return std::make_unique<ZipMemberDevice>(file, stat.size);
}

} // namespace office
