#pragma once
#include <QString>

namespace db {
class Connection;
}

// The library's settings, kept in the single AcctInfo row.
struct LibrarySettings {
    static constexpr int kDefaultNewBookDays = 30;

    QString libraryName;
    QString tel;
    QString fax;
    QString addr;
    QString remarks;
    qint64 bookFinePerDay = 0; // ten-thousandths of a yuan
    qint64 magzFinePerDay = 0; // ten-thousandths of a yuan
    bool fineEnabled = false;
    bool overdueWarning = true;
    bool reborrowWarning = true;
    int newBookDays = kDefaultNewBookDays;
};

// Reads the first AcctInfo row. An empty table first gets the default row
// (the product's name, fines off and 0, overdue warning and re-borrow prompt
// on, 30 new-book days), so that the first run and later ones read the same.
LibrarySettings LoadLibrarySettings(const db::Connection &connection);

// Writes the settings into the first AcctInfo row (a new row when there is
// none); the reader-card text stays as it is.
void SaveLibrarySettings(const db::Connection &connection, const LibrarySettings &settings);
