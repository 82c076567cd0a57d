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
    // The reader's refusals, then one line per book without a title or
    // refused by the database.
    QStringList messages;
    // One line per value cut to its column's width: which book, which
    // subfield, what was kept.
    QStringList cuts;
    // Stopped by the operator: nothing was stored.
    bool cancelled = false;
    // No book of the file has a title: nothing was stored, and `refusal`
    // says why.
    QString refusal;
};

// The lines of 导入说明: the messages and the cuts together, by record
// number (each line begins with its record's "第N条").
QStringList ImportNotes(const MarcImportResult &result);

// Told after each book how many of how many are done; answers false to stop
// the import, which then stores nothing.
using MarcImportProgress = std::function<bool(int done, int total)>;

// Appends one BookinfoPre row per book read, all in one transaction, with the
// input codes of its title and `regDate` (the computer's date, not the
// business date). A value longer than its column is cut to the column's
// width in characters and the book counted as shortened; a book without a
// title (200 $a) or that the database still refuses is skipped and counted,
// the others stay. A file none of whose books has a title is no MARC file
// of books (random bytes, a text file read as records): it is refused whole.
MarcImportResult ImportMarcBooks(const db::Connection &connection, const MarcReadResult &read,
    const InputCodeDictionary &dictionary, const QDate &regDate, const MarcImportProgress &progress = {});

} // namespace catalog
