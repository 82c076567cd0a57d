#pragma once
#include <QString>
#include <QVariant>

// Money is kept exactly as a count of ten-thousandths of a yuan.
namespace money {

inline constexpr qint64 kScale = 10000;

// From a number or decimal text ("12.5", "3"); null or unreadable gives 0.
qint64 fromVariant(const QVariant &value);
// The shortest decimal text: 15000 -> "1.5", 20000 -> "2".
QString toText(qint64 amount);
double toDouble(qint64 amount);

} // namespace money
