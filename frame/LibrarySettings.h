#pragma once
#include <QString>

namespace db {
class Connection;
}

// The library's settings, kept in the single AcctInfo row.
struct LibrarySettings {
    static constexpr int kDefaultNewBookDays = 30;

    QString libraryName;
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

// Copies the settings into the process-wide values.
void PublishLibrarySettings(const LibrarySettings &settings);
