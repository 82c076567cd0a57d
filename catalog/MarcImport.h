#pragma once
#include "MarcReader.h"

#include <QDate>
#include <functional>

class InputCodeDictionary;

namespace db {
class Connection;
}

namespace catalog {

struct MarcImportResult {
    int imported = 0;
    int skipped = 0;
    // Of the imported, those with a value cut to its column's width.
    int shortened = 0;
    // The reader's refusals, then one line per book the database refused.
    QStringList messages;
    // Stopped by the operator: nothing was stored.
    bool cancelled = false;
};

// Told after each book how many of how many are done; answers false to stop
// the import, which then stores nothing.
using MarcImportProgress = std::function<bool(int done, int total)>;

// Appends one BookinfoPre row per book read, all in one transaction, with the
// input codes of its title and `regDate` (the computer's date, not the
// business date). A value longer than its column is cut to the column's
// width in characters and the book counted as shortened; a book the database
// still refuses is skipped and counted, the others stay.
MarcImportResult ImportMarcBooks(const db::Connection &connection, const MarcReadResult &read,
    const InputCodeDictionary &dictionary, const QDate &regDate, const MarcImportProgress &progress = {});

} // namespace catalog
