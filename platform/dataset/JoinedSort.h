#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Dialect;
}

namespace data {

// A column a list takes from a table joined to its rows by a code named
// alike in both (a loan's copy by its barcode), whose index keeps it in the
// sort's order.
struct JoinedColumn {
    QString table;
    QString column;
    QString link;
    // The table the list's rows take their code from (the loans), when
    // known: its index on the code lists every code a row can hold, so the
    // rows whose code the joined table lacks are found among those codes
    // instead of by testing every row of the list. The code is never null
    // there.
    QString linkSource = {};
    // The list's rows are rows of the table itself (linked by their Id), so
    // that walking one of its indexes orders the list: no row lacks a table
    // row, and none is looked for.
    bool listsOwnRows = false;
    // The list's column holding the code, where it is named otherwise than
    // the table's (a loan names its reader's card number Rcode); empty when
    // both are `link`.
    QString listLink = {};
    // The column's order follows the order the table's rows were added in (a
    // loan's dates), as a list's condition often does (a month's loans): a
    // walk may go through every earlier row before the list's first, so
    // only a list holding a quarter of the table or more walks it.
    bool followsEntryOrder = false;
    // SQLite's index of the table keeping the column in the sort's order,
    // named where a walk of the list's own rows (listsOwnRows) in the order
    // of their entry (followsEntryOrder) goes through it under the list's
    // condition: the engine would otherwise read the rows the condition
    // picks by another index and sort them all.
    QString orderIndex = {};

    const QString &codeInList() const { return listLink.isEmpty() ? link : listLink; }
};

// The statement of a list's rows in the order of a joined column: the
// joined table walked in that order, each of its rows with the list's rows
// of its code, merged with the list's rows that have no row there. Those
// have neither a sort value nor a table row, so they come first (last when
// descending); ties fall to the table's rows in the order of their Id, then
// to the list's key.
struct JoinedSort {
    const db::Dialect &dialect;
    const JoinedColumn &joined;
    // The list's rows as a source named q: "(SELECT …) q".
    QString rows;
    // The columns to return, each of the merge named w ("w.Id").
    QStringList columns;
    // The position of the list's key among the list's own columns, from 0.
    int keyColumn = 0;
    bool text = false;
    bool descending = false;
    // False when no row of the list is known to lack a table row: the walk
    // alone is the statement, without the search for such rows, which
    // reads every code of a large list before its first row.
    bool withMissing = true;
    // The list's condition on the table's own columns, where the list's
    // rows are the table's (listsOwnRows): the walk leaves out the rows it
    // fails on before it looks up any row of the list, from the index alone
    // where the index holds the columns it names. Its binds come before the
    // list's. Empty: every row of the table is walked.
    QString walkedWhere = {};

    QString statement() const;
};

// A condition true when some row of the list (the source "(SELECT …) q")
// may have a code the joined table lacks: with a code source, when one of
// its codes is lacking.
QString AnyRowWithoutJoinedRow(const JoinedColumn &joined, const QString &rows);

} // namespace data
