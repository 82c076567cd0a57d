/*
 * Gives Currency fields of an open query the format "0.00"; any other case gets an empty format.
 */
#include "ZKADOQuery.h"

QString TZKADOQuery::DisplayFormat(int field) const
{
    const bool money
        = isActive() && field >= 0 && field < fields().size() && fields().at(field).type == data::FieldType::Currency;
    return money ? QStringLiteral("0.00") : QString();
}
