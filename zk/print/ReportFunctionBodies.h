#pragma once
#include "ReportValue.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The calculations behind the report functions; each checks its arguments
// and answers an error value for a wrong count or kind.
namespace zk::reportfn {

using Args = QList<ReportValue>;

ReportValue WrongArguments(const QString &function);

// Dates travel as text in the short date format "yyyy-MM-dd", optionally
// followed by a time.
inline const QString kShortDateMask = QStringLiteral("yyyy-mm-dd");
inline const QString kTimeMask = QStringLiteral("hh:nn:ss");
std::optional<QDateTime> ReadDateTime(const QString &text);

ReportValue RmbDx(const Args &args);
ReportValue Yuan(const Args &args);
ReportValue LongDate(const Args &args);
ReportValue LongDate1(const Args &args);
ReportValue Currency(const Args &args);
ReportValue StrToInt(const Args &args);
ReportValue StrToNum(const Args &args);
ReportValue DateDiff(const Args &args);
ReportValue FormatDateTime(const Args &args);
ReportValue CalcDate(const Args &args);
ReportValue ExtractDay(const Args &args);
ReportValue ExtractMonth(const Args &args);
ReportValue ExtractYear(const Args &args);
ReportValue DayOfWeek(const Args &args);
ReportValue DayString(const Args &args);
ReportValue MonthString(const Args &args);
ReportValue CalcTime(const Args &args);
ReportValue Trim(const Args &args);
ReportValue StrLen(const Args &args);
ReportValue StretchStr(const Args &args);
ReportValue Chr(const Args &args);
ReportValue Abs(const Args &args);
ReportValue PadLeft(const Args &args);
ReportValue PadRight(const Args &args);
ReportValue PadLeftZero(const Args &args);
ReportValue InsertStr(const Args &args);
ReportValue Round(const Args &args);

} // namespace zk::reportfn
