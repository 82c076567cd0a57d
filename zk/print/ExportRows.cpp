/*
 * Maps export columns to data set field indexes once, at construction, and reads cells by row
 * position, with -1 standing for a column naming no field.
 */
#include "ExportRows.h"

#include "FieldText.h"

namespace zk {

ExportRows::ExportRows(const data::DataSet &dataSet)
    : m_dataSet(dataSet)
{
    for (int f = 0; f < dataSet.fields().size(); ++f)
        m_fields << f;
}

data::FieldType ExportRows::type(int column) const
{
    const int f = m_fields[column];
    return f < 0 ? data::FieldType::String : m_dataSet.fields().at(f).type;
}

QVariant ExportRows::value(int row, int column) const
{
    const int f = m_fields[column];
    return f < 0 ? QVariant() : m_dataSet.valueAt(row, f);
}

QString ExportRows::text(int row, int column) const
{
    return FieldValueText(type(column), value(row, column));
}

bool ExportRows::walk(const std::function<bool(int row)> &visit, ExportProgress *progress, ExportResult *result) const
{
    // The progress gets the row index before the visit, so 0 comes first; a false from visit stops
    // the walk without marking the result cancelled.
    const int count = rowCount();
    for (int row = 0; row < count; ++row) {
        if (progress && !progress->step(row)) {
            if (result)
                result->cancelled = true;
            return false;
        }
        if (!visit(row))
            return false;
    }
    return true;
}

} // namespace zk
