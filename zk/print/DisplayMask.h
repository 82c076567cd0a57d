#pragma once
#include <QDateTime>
#include <QString>

namespace zk {

// Display masks of report expressions and reports, one syntax for numbers
// and one for dates; user text is copied, never handed to a printf format.
//
// Number masks: up to three sections "positive;negative;zero". In a section
// "0" is a digit always shown, "#" a digit shown when significant, "," turns
// on thousands separators, "." marks the decimals; text in single or double
// quotes and every other character is copied as it stands before or after
// the digits. A negative number printed with a one-section mask gets "-"
// in front; with a negative section the section shows the sign itself.
// Halves round away from zero.
QString FormatNumberMask(const QString &mask, double value);

// Date masks: "yyyy"/"yy" year, "m"/"mm" month ("mmm"/"mmmm" its short and
// long name), "d"/"dd" day ("ddd"/"dddd" the day's names), "h"/"hh" hour,
// "n"/"nn" minute ("m"/"mm" right after an hour means minutes too),
// "s"/"ss" second, "z"/"zzz" milliseconds, "am/pm" a twelve-hour clock with
// its marker; text in single or double quotes and other characters are
// copied. Letters are matched in any case.
QString FormatDateTimeMask(const QString &mask, const QDateTime &value);

} // namespace zk
