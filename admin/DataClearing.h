#pragma once
#include <QDate>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace admin {

// Empties data of the library in one of three scopes, in one transaction:
// it completes or changes nothing.
enum class ClearScope {
    // Everything except the system tables, the pre-catalogue, the publishers
    // and the classification.
    Everything,
    // Every loan and reservation of books and magazines; copies go back on
    // the shelf and readers' loan counts return to zero.
    Circulation,
    // The returned loans whose return day lies in the range, both days
    // included; open loans and reservations stay.
    ReturnedLoans,
};

struct ClearRange {
    QDate from;
    QDate to;
};

// The range offered for a business date: the last day of the previous
// month, and 30 days before it.
ClearRange DefaultClearRange(const QDate &businessDate);

// What "Everything" empties, in words for the operator's question.
QString EverythingClearedText();

// Told the share done, 0 to 100.
using ClearProgress = std::function<void(int percent)>;

// Raises DbError on failure, with nothing changed.
void ClearData(
    const db::Connection &connection, ClearScope scope, const ClearRange &range, const ClearProgress &progress = {});

} // namespace admin
