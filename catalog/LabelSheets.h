#pragma once
#include "frame/RuleResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct ItemKind;

namespace db {
class Connection;
}

namespace catalog {

// The checks of a numbered range before labels are made, in this order:
// both numbers given, digits only, the start not above the end, and both
// of the same length. The numbers are taken trimmed.
RuleResult CheckNumberRange(const QString &from, const QString &to);

// The barcodes of a numbered series: for each number from the start to the
// end, copies times the trimmed prefix followed by the number, padded with
// zeros to the length of the start. The range must have passed
// CheckNumberRange; copies of 0 or less give no barcode.
QStringList BarcodeSeries(const QString &prefix, const QString &from, const QString &to, int copies);

// What a spine label carries of a copy.
struct SpineLabel {
    QString classCode; // SortCode
    QString runningNumber; // SortNum
    QString volume; // CodeSet
    QString barcode; // Code

    bool operator==(const SpineLabel &) const = default;
};

// The spine labels of the copies of a kind whose barcodes are codes of the
// series the same prefix and range give (BarcodeSeries), in barcode order.
// The range must have passed CheckNumberRange.
QList<SpineLabel> SpineLabelsInRange(const db::Connection &connection, const ItemKind &kind, const QString &prefix,
    const QString &from, const QString &to);

// The spine label of the copy with that barcode; nullopt when there is none.
std::optional<SpineLabel> SpineLabelOf(const db::Connection &connection, const ItemKind &kind, const QString &barcode);

} // namespace catalog
