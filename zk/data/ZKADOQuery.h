#pragma once
#include "ZKFieldFormats.h"
#include "dataset/QueryDataSet.h"

// The lookups' query: a query data set whose money fields show two
// decimals ("0.00") after every open, however it was opened.
class TZKADOQuery : public data::QueryDataSet, public TZKFieldFormats {
    Q_OBJECT
public:
    using data::QueryDataSet::QueryDataSet;

    QString DisplayFormat(int field) const override;
};
