#pragma once
#include "Condition.h"

#include <QStringList>
#include <functional>

namespace db {

class Connection;

// Conditions for what a librarian types into a search box, on one column of
// a table (or on several: a row matches when any of them does), in the form
// the engine can answer from an index. Typed "%" and "_" stay wildcards as in
// LIKE; such a pattern is matched with LIKE.
class TextSearch {
public:
    TextSearch(const Connection &connection, const QString &table, const QString &column);
    TextSearch(const Connection &connection, const QString &table, const QStringList &columns);

    // Values that begin with the text: a range on the column, served by its
    // index; case is ignored where the column ignores it (codes).
    Condition startsWith(const QString &text) const;
    // Values that hold the text anywhere, case of Latin letters ignored.
    // On the columns of IndexedTexts() (titles, authors, barcodes, class
    // codes) text of two or more characters is looked up in their index,
    // on SQLite once for all the columns; the condition refers to the row's
    // key as Id.
    Condition contains(const QString &text) const;
    // Values that match a LIKE pattern as it is, case of Latin letters
    // ignored on both engines.
    Condition like(const QString &pattern) const;
    // Whether contains() of the text is looked up in the index.
    bool isIndexed(const QString &text) const;
    // The start every value of one of the columns shares (every barcode's
    // letter and first digits): its pairs are in every row, so the index
    // narrows nothing by them, and reading their entries (one per row)
    // would take most of a look-up's time. They are left out of look-ups
    // unless they are all the text has.
    void setSharedStart(const QString &start);
    // The Id of the nth row, in the order of Id, that SQLite's index finds
    // for contains() of the text (before the pattern is compared): reading
    // stops there, so a common text costs no more than n entries. -1 when
    // the index finds fewer rows, or where none is read: text the index does
    // not serve, or a server, whose planner weighs its index itself.
    qint64 idOfIndexedRow(const QString &text, qint64 n) const;

private:
    static bool hasWildcard(const QString &text);
    // The full-text query for the pairs of the text (SQLite).
    QString matchQuery(const QString &text) const;
    // The condition of each column, joined by OR.
    Condition anyColumn(const std::function<Condition(const QString &)> &of) const;

    const Connection &m_connection;
    QString m_table;
    QStringList m_columns;
    QStringList m_sharedPairs;
};

} // namespace db
