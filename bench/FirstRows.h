#pragma once
#include "dataset/DataSet.h"

#include <algorithm>

// Every column of a list's first rows, as the grid reads them to paint them.
inline int ShowFirstRows(const data::DataSet &set, int rows = 50)
{
    const int shown = std::min(rows, set.rowsRead());
    for (int row = 0; row < shown; ++row)
        for (int field = 0; field < set.fields().size(); ++field)
            set.valueAt(row, field);
    return shown;
}
