/*
 * Keeps label rows in memory: the constructor loads the fields with no rows, appendRow adds and
 * posts one row, and clear reloads the same fields empty.
 */
#include "LabelRows.h"

namespace zk {

LabelRows::LabelRows(const QList<data::Field> &fields, QObject *parent)
    : data::RowDataSet(parent)
{
    startLoading(fields);
    finishLoading();
}

void LabelRows::appendRow(const QVariantList &values)
{
    append();
    for (int field = 0; field < values.size(); ++field)
        setValue(field, values.at(field));
    post();
}

void LabelRows::clear()
{
    const QList<data::Field> kept = fields();
    startLoading(kept);
    finishLoading();
}

} // namespace zk
