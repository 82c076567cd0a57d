#include "ZipArchive.h"

#include <QFile>
#include <zip.h>

namespace office {

namespace {

// A member this large is no worksheet a library imports; refusing it keeps a
// hostile file from filling the memory.
constexpr zip_uint64_t kLargestMember = 512ull * 1024 * 1024;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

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
    const QByteArray name = member.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_zip, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return fail(error, member + QStringLiteral(": missing"));
    if (stat.size > kLargestMember)
        return fail(error, member + QStringLiteral(": too large"));
    zip_file_t *file = zip_fopen(m_zip, name.constData(), 0);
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

} // namespace office
