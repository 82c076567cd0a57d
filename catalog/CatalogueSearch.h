#pragma once
#include "db/Condition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <map>

struct ItemKind;

namespace db {
class Connection;
}

namespace catalog {

// The tables the catalogue lists search: a kind's copies, or the book
// pre-catalogue, which has no barcode and no loan columns.
enum class CatalogueTable {
    Copies,
    PreCatalogue
};

// The table a catalogue list of the kind shows.
QString CatalogueTableName(const ItemKind &kind, CatalogueTable table);

// The three boxes of a catalogue list's search bar.
struct QuickSearch {
    QString code; // barcode or title
    QString isbn;
    QString sortCode;
};

// The condition of the first box that holds text, in the order barcode and
// title, ISBN, class: the barcode or the title holding the text, the call
// number equal to it or an input code beginning with it (the pre-catalogue
// has no barcode); any spelling of the ISBN; the class code holding the
// text. Empty when every box is empty: the whole table. `table` is the
// searched table (its substring index serves the "contains" pieces).
db::Condition QuickSearchCondition(
    const db::Connection &connection, const QString &table, const QuickSearch &boxes, CatalogueTable kind);

// The pieces of the catalogue condition dialogs.
enum class CopyPiece {
    Code,
    Name,
    YName,
    Scode,
    Publisher,
    Isbn,
    Sort,
    Writer,
    Translator,
    Posi,
    Year,
    IssueNo,
    State,
    Remarks,
    Remarks1,
    NewBooks,
    CodeRange,
    IssueKind
};

// The state box: any state, in the library (never lent or returned), out
// on loan, written off.
enum class CopyState {
    Any,
    InLibrary,
    OnLoan,
    WrittenOff
};

// What the condition dialog holds. A box left empty (or blank) adds nothing.
struct CopySearch {
    std::map<CopyPiece, QString> boxes;
    CopyState state = CopyState::Any;
    bool newBooks = false;
    bool codeRange = false;
    QString codeFrom;
    QString codeTo;
    bool currentIssues = true;

    QString box(CopyPiece piece) const;
};

// The dialog's pieces, in the order they are shown and joined: the books'
// fifteen, the pre-catalogue's without barcode, state and code range, the
// magazines' own with the issue kind always last.
const QList<CopyPiece> &CopySearchPieces(const ItemKind &kind, CatalogueTable table);

// Every filled piece must match. New books are those registered no more
// than newBookDays before the business date.
db::Condition CopySearchCondition(const db::Connection &connection, const QString &table,
    const QList<CopyPiece> &pieces, const CopySearch &search, const QDate &businessDate, int newBookDays);

// How the copy pickers match their search text.
enum class CopyPickMode {
    ByCode, // barcode beginning with the text, or the ISBN (ISSN) equal to it
    ByName, // title holding the text, or an input code beginning with it
    ByClass // class code holding the text
};

// The picker's condition over the copy table (`table`) aliased "a"; empty
// for an empty text.
db::Condition CopyPickCondition(
    const db::Connection &connection, const QString &table, CopyPickMode mode, const QString &text);
// The column the picker sorts by in the mode.
QString CopyPickSort(CopyPickMode mode);

} // namespace catalog
