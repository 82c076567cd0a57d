/*
 * Formats the text a grid shows for a cell, using a number mask only when the data set supplies a
 * display format for the field.
 */
#include "ZKFieldFormats.h"

#include "dataset/DataSet.h"
#include "dataset/DataSetModel.h"
#include "zk/print/DisplayMask.h"

QString FieldDisplayText(const data::DataSet &dataSet, int row, int field)
{
    const auto *formats = dynamic_cast<const TZKFieldFormats *>(&dataSet);
    const QString format = formats ? formats->DisplayFormat(field) : QString();
    const data::FieldType type = dataSet.fields().at(field).type;
    // Without a format, for a non-numeric field or for a null value, the data set model's plain
    // display text is returned unchanged.
    if (format.isEmpty() || !data::isNumeric(type) || dataSet.valueAt(row, field).isNull())
        return data::DataSetModel::displayText(dataSet, row, field);
    // A currency field is read as a whole-number money value and divided down to four decimal
    // places, so 15000 is formatted as 1.5.
    const double value = type == data::FieldType::Currency ? double(dataSet.moneyAt(row, field)) / 10000.0
                                                           : dataSet.valueAt(row, field).toDouble();
    return zk::FormatNumberMask(format, value);
}
