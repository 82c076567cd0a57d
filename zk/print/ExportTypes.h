#pragma once
#include <QList>
#include <QSaveFile>
#include <QString>
#include <cerrno>

// What the exports are given and what they return. Exports know nothing of
// the grids: a grid hands over its data set and the columns it shows.
namespace zk {

// One shown column of a grid: the field it is bound to, its title caption
// and its width in pixels.
struct ExportColumn {
    QString fieldName;
    QString title;
    int width = 64;
};

struct ExportResult {
    bool ok = false;
    bool cancelled = false;
    QString error;
    // Characters that code page 936 cannot hold and that were written as "?".
    int replaced = 0;
    // The file written (after any extension was added).
    QString fileName;
};

// Tells the user what an export did: the error, or how many characters
// became "?". A cancelled export says nothing.
void ReportExport(const ExportResult &result);

// Why a file could not be written, said with its name: a full disk, a
// missing permission (or a read-only disk), a file in use, or the system's
// own words for anything else. code is the system's error number, read at
// once after the call that failed.
QString WriteFailureText(const QString &fileName, int code = errno);

// A file written whole or not at all, as QSaveFile, that remembers the
// system's error number of its first failed write: the write that fails may
// be one a writer makes, long before the file is committed.
class ExportFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    // The error number of the first failed write, else the current one.
    int failure() const { return m_failure != 0 ? m_failure : errno; }
    // Whether a write failed, even one that fell short without an error.
    bool failed() const { return m_failure != 0; }
    // Writes out what is buffered; false when that or any earlier write
    // failed, the file then being unfit to commit.
    bool ready();
    // Puts the file in place, only when every write went whole: a failed
    // write drops the file and leaves an older one of its name as it was.
    bool commit();
    // Writes out what is buffered before moving, as QSaveFile does, but
    // remembers the failure of that write: a writer that goes back to fill
    // in a header flushes its last bytes here, not through writeData.
    bool seek(qint64 position) override;

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    int m_failure = 0;
};

// Puts a finished export and its side file (memo contents) in place: the
// side file only when something was written to it, and neither when either
// cannot be: an older side file replaced before the main file failed is put
// back. False, with the error in result, on failure.
bool CommitWithSideFile(ExportFile &main, ExportFile &side, ExportResult &result);

} // namespace zk
