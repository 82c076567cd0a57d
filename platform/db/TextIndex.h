#pragma once
#include <QString>
#include <QStringList>

namespace db {

class Dialect;

// The index that answers "contains" searches on titles, authors, barcodes
// and class codes. Every pair of neighbouring characters of a value (case of
// Latin letters folded) is a term of the index, so a search for text of two
// or more characters looks up the pairs of the text and then compares only
// the rows that hold all of them. Two Chinese characters are one pair, and
// so are served like any longer text.
//
// SQLite keeps the pairs in a full-text table per indexed table, named
// TextIndexTableOf(table), its rowid the row's Id, kept in step by triggers;
// a pair is written as the hexadecimal digits of its UTF-8 bytes so that no
// tokenizer ever splits or folds it. PostgreSQL indexes the array of pairs
// of each column (GIN over text_bigrams(column)), which the engine keeps in
// step itself.
struct IndexedText {
    QString table;
    QStringList columns;
};
const QList<IndexedText> &IndexedTexts();

// Whether the column of the table has the index.
bool IsTextIndexed(const QString &table, const QString &column);
QString TextIndexTableOf(const QString &table);

// The statements that create the index and fill it from the rows present.
QStringList TextIndexStatements(const Dialect &dialect);

// The pieces of a search pattern between typed "%" and "_" that have two
// or more characters: the ones the index can look up.
QStringList SearchPieces(const QString &pattern);
// The neighbouring pairs of each piece of a search pattern (the pieces
// between typed "%" and "_"), case of Latin letters folded, each once, in
// the spelling the SQLite index stores; empty when no piece has two
// characters.
QStringList SearchPairs(const QString &pattern);

} // namespace db
