#pragma once
#include <QDateTime>
#include <QString>

namespace text {

// A date as a librarian types it: year first, then month and day, with or
// without leading zeros, separated by "-", "/" or "." (one separator
// throughout): "2024-3-5", "2024/03/05", "2024.3.5". Blanks around it are
// ignored. An invalid date (a text of another form, 2024-2-30) when it is
// not one.
QDate ReadTypedDate(const QString &text);

// A date as above, with or without a time of day after a blank ("H:m" or
// "H:m:s", with or without leading zeros); without one the time is
// midnight. An invalid date and time when the text is not one.
QDateTime ReadTypedDateTime(const QString &text);

// The refusal of a text typed for a date (or a date and time) that is not
// one, as every box and cell of a date gives it.
QString InvalidDateText();

} // namespace text
