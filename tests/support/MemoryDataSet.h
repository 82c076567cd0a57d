#pragma once
#include "dataset/RowDataSet.h"

// A data set whose rows live only in memory, with record ids 1..n; posted
// changes and deletes stay in memory. Filled at construction or by load(),
// which replaces every row.
class MemoryDataSet final : public data::RowDataSet {
public:
    MemoryDataSet() = default;
    MemoryDataSet(const QList<data::Field> &fields, const QList<QVariantList> &rows) { load(fields, rows); }

    void load(const QList<data::Field> &fields, const QList<QVariantList> &rows)
    {
        startLoading(fields);
        qint64 id = 0;
        for (const QVariantList &row : rows)
            loadRow(row, ++id);
        finishLoading();
    }
};
