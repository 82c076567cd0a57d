#pragma once
#include <QByteArray>
#include <QString>

struct zip;

namespace office {

// A zip file opened for reading its members by name (libzip).
class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // False with the reason when the file is missing or no zip file.
    bool open(const QString &path, QString *error);
    // The member's bytes; false with the reason when it is missing, damaged
    // or larger than the reader takes.
    bool read(const QString &member, QByteArray &bytes, QString *error) const;

private:
    zip *m_zip = nullptr;
};

} // namespace office
