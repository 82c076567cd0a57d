#pragma once
#include "db/Condition.h"

#include <QDate>
#include <QString>
#include <optional>

struct ItemKind;

namespace db {
class Connection;
}

namespace circulation {

// The key above the top-level classes. A class's subtree is every key that
// begins with its key; its children's keys are four characters longer.
inline const QString kTopClassKey = QStringLiteral("00");

// The status filter of the holdings statistics.
enum class HoldingState {
    Any,
    In, // neither lent nor written off, an empty or missing status included
    Out, // "外借"
    WrittenOff // "报废"
};

// Copies and their value per child class of the class (kTopClassKey for the
// top level): every child is listed, with 0 when nothing falls under it. A
// copy counts in the child its key runs through; copies classed at the
// class itself count in no child.
db::Condition HoldingsByClass(const ItemKind &kind, const QString &classKey, HoldingState state);

// Loans made in the period per child class of the class, with how many of
// them are returned and still out. Reservations are no loans.
db::Condition LoansByClass(const ItemKind &kind, const QString &classKey, const QDate &from, const QDate &to);

// The key of the class with that code (the lowest key where codes repeat);
// none when no class has it.
std::optional<QString> ClassKeyOfCode(const db::Connection &connection, const QString &code);

} // namespace circulation
