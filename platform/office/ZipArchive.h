#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;
struct zip;

namespace office {

// A zip file opened for reading its members by name (libzip).
//
// A member is refused before it is inflated when it would inflate beyond
// what a workbook holds, or far beyond its compressed size (a "zip bomb"):
// the sizes in the archive's directory are checked, and no more than the
// size given there is ever read.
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
    // The member as a device that inflates it as it is read, so that a
    // reader that stops early inflates no more; null with the reason as read().
    std::unique_ptr<QIODevice> stream(const QString &member, QString *error) const;

private:
    zip *m_zip = nullptr;
};

} // namespace office
