#pragma once
#include "ExportTypes.h"
#include "dataset/DataSet.h"

#include <QVariant>

namespace zk {

// A field's value as text, as every export writes it: numbers in full
// precision as plain decimals, money as its shortest decimal, dates
// "yyyy-MM-dd" (date-times with "HH:mm:ss"), Yes/No "True" or "False",
// null and binary values empty.
QString FieldValueText(data::FieldType type, const QVariant &value);

// Whether a file name has an extension: a "." after the last folder separator.
bool HasExtension(const QString &fileName);
// The name with everything from its last "." on replaced by "." + extension.
QString WithExtension(const QString &fileName, const QString &extension);

// The field index of each column in the data set; -1 for a column bound to no field.
QList<int> ColumnFields(const data::DataSet &dataSet, const QList<ExportColumn> &columns);

// Keeps a data set's controls disabled while an export walks its rows.
class ControlsDisabled {
public:
    explicit ControlsDisabled(data::DataSet &dataSet)
        : m_dataSet(dataSet)
    {
        m_dataSet.disableControls();
    }
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    data::DataSet &m_dataSet;
};

} // namespace zk
