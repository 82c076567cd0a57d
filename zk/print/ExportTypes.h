#pragma once
#include <QList>
#include <QString>

class QSaveFile;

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

// Puts a finished export and its side file (memo contents) in place: the
// side file only when something was written to it, and neither when the
// main file cannot be committed. False, with the error in result, on failure.
bool CommitWithSideFile(QSaveFile &main, QSaveFile &side, ExportResult &result);

} // namespace zk
