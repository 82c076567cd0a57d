#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;
struct zip;

namespace office {

// Why libzip refused a file or a member (its error code, and the system's
// error number where the failure was the system's), in words a librarian
// can act on: a missing file, a file that is no workbook, a damaged one, an
// encrypted one; libzip's own words for anything else.
QString ZipReasonText(int zipError, int systemError = 0);
// Why zip_open refused the file at path: as ZipReasonText, except that a
// file that begins as a zip file but has no directory at its end is a
// damaged (cut) one, not a file of another kind.
QString ZipOpenFailureText(const QString &path, int zipError, int systemError);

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
