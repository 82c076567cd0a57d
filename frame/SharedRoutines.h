#pragma once
#include <QString>

// True when every character is a decimal digit; true for the empty text.
bool IsAllDigits(const QString &text);
// 0..6 -> "日", "一" .. "六"; anything else -> "".
QString WeekdayName(int n);
