#pragma once
#include <QString>

namespace data {
class PagedDataSet;
}

// True when every character is a decimal digit; true for the empty text.
bool IsAllDigits(const QString &text);
// 0..6 -> "日", "一" .. "六"; anything else -> "".
QString WeekdayName(int n);

// The row count a list window shows: empty while a long result is still
// being read (a partial count would read as the answer), the whole count
// once it is.
QString RowCountText(const data::PagedDataSet &rows);
