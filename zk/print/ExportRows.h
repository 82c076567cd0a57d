#pragma once
#include "ExportProgress.h"
#include "ExportTypes.h"
#include "dataset/DataSet.h"

#include <QVariant>
#include <functional>

namespace zk {

// The rows of a data set as the exports read them: the cells of the chosen
// columns only (a grid's shown columns, or every field), by row position.
// Rows are read where they are, never by moving the cursor, so the grid keeps
// its current row and an edit in progress is neither posted nor disturbed.
class ExportRows {
public:
    // Every field of the data set, in its order.
    explicit ExportRows(const data::DataSet &dataSet);
    // The columns' fields; any list of things with a fieldName will do.
    template <typename Column>
    ExportRows(const data::DataSet &dataSet, const QList<Column> &columns)
        : m_dataSet(dataSet)
    {
        for (const Column &column : columns)
            m_fields << dataSet.fieldIndex(column.fieldName);
    }

    const data::DataSet &dataSet() const { return m_dataSet; }
    int rowCount() const { return m_dataSet.recordCount(); }
    int columnCount() const { return int(m_fields.size()); }
    // The field a column shows; -1 for a column bound to no field.
    int field(int column) const { return m_fields[column]; }

    // A column bound to no field reads as an empty text.
    data::FieldType type(int column) const;
    QVariant value(int row, int column) const;
    // The cell as every export writes it (FieldValueText).
    QString text(int row, int column) const;

    // Calls visit(row) for every row in the data set's order, first stepping
    // the progress, when there is one. False when the progress was cancelled
    // (the result, when there is one, says so) or when visit returned false.
    bool walk(const std::function<bool(int row)> &visit, ExportProgress *progress = nullptr,
        ExportResult *result = nullptr) const;

private:
    const data::DataSet &m_dataSet;
    QList<int> m_fields;
};

} // namespace zk
