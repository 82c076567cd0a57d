#pragma once
#include "dataset/JoinedSort.h"
#include "db/Condition.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>

namespace data {
class PagedDataSet;
}
namespace db {
class Connection;
}
struct ItemKind;

namespace circulation {

// A list's statement with its bound values.
struct ListQuery {
    QString sql;
    QVariantList binds;
};

// The reservations matching a condition on the loan table "a" and the item
// table "b" (all of them when it is empty), with the reader's and the item's
// names: Id, Code, BookName, the issue columns, Rcode, ReaderName,
// BorrowDate. Readers queue by reservation date, then by the order the
// reservations were taken, so the list shows the queue as it is served.
ListQuery ReservationQuery(const ItemKind &kind, const db::Condition &condition = {});
// The reservations of one reader.
db::Condition ReservationsOfReader(const QString &readerCode);
// The reservations waiting for any of the copies.
db::Condition ReservationsOfCopies(const QStringList &codes);
// The list's search: the exact item code, or a title holding the text;
// empty (every reservation) for an empty text.
db::Condition ReservationSearch(const db::Connection &connection, const QString &text);
// Whether any reservation waits for one of the copies.
bool AnyReservationOf(const db::Connection &connection, const ItemKind &kind, const QStringList &codes);
// Deletes one reservation row; a row that is no reservation (any more)
// stays. Answers the rows deleted.
int DeleteReservation(const db::Connection &connection, const ItemKind &kind, qint64 id);

// The open loans due before the business date, with reader and item names
// (the columns of the kind's loan view), the longest overdue first.
ListQuery OverdueQuery(const ItemKind &kind, const QDate &businessDate);

// The columns of the kind's loan view taken from its copy whose order an
// index of the copy table keeps (title, volume, ISBN, class; an issue's year
// and number), each with the copy table's column; the loans' codes come from
// the loan table.
QList<std::pair<QString, data::JoinedColumn>> CopyColumnsWalked(const ItemKind &kind);
// The columns taken from the reader (name, class, department, telephones),
// each with the reader table's column; the loans' card numbers come from the
// loan table.
QList<std::pair<QString, data::JoinedColumn>> ReaderColumnsWalked(const ItemKind &kind);
// The columns of the kind's loan view that are the loan's own and that an
// index of the loan table keeps in order (code, reader, loan date, state,
// due date, operator, days overdue, fine, fine paid; the renewals where the
// kind is renewed), each with the loan table's column; the view's loans are
// the table's by Id.
QList<std::pair<QString, data::JoinedColumn>> LoanColumnsWalked(const ItemKind &kind);
// A list of the kind's loan view sorted by one of those columns walks the
// copy table's, the reader table's or the loan table's index in that order
// (the loans of each copy or reader by its code, each loan by its Id), so
// that the first rows of a long list show without every loan being sorted
// first. The loan's columns that the list's condition always bounds (the
// period's date, the state of a list of returns) are left to the engine,
// which reads its index within the bound in the sort's order: a walk would
// go through every loan outside it first (4.7 s for a month's loans sorted
// by their date among 1,000,000).
void SortLoansByIndexes(data::PagedDataSet &loans, const ItemKind &kind, const QStringList &bounded);

} // namespace circulation
