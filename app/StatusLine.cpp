#include "StatusLine.h"

#include "frame/SharedRoutines.h"

QString StatusDateLine(const QDate &businessDate)
{
    // Qt counts Monday 1 to Sunday 7; the weekday names count Sunday 0.
    const int weekday = businessDate.dayOfWeek() % 7;
    return QStringLiteral("今天是 %1年%2月%3日 ")
               .arg(businessDate.year())
               .arg(businessDate.month())
               .arg(businessDate.day())
        + QStringLiteral(" 星期") + WeekdayName(weekday);
}
