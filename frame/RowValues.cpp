/*
 * Builds case-insensitive Row maps, either from literal pairs or from a data set's current record.
 */
#include "RowValues.h"

#include "dataset/DataSet.h"

Row::Row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[field, value] : values)
        insert(field, value);
}

Row CurrentRow(const data::DataSet &dataSet)
{
    Row row;
    // A negative record number means there is no current record, giving an empty Row.
    if (dataSet.recNo() < 0)
        return row;
    const auto &fields = dataSet.fields();
    for (int i = 0; i < fields.size(); ++i)
        row.insert(fields[i].name, dataSet.value(i));
    return row;
}
