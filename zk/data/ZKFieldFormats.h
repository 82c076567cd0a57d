#pragma once
#include <QString>

namespace data {
class DataSet;
}

// A data set whose fields carry display formats: number masks
// (zk::FormatNumberMask) for the text a grid shows; editing keeps the
// plain text.
class TZKFieldFormats {
public:
    virtual ~TZKFieldFormats() = default;
    // The display format of a field; empty for the plain text.
    virtual QString DisplayFormat(int field) const = 0;
};

// The text a grid shows for a value: a number of a field with a display
// format in that format, anything else as the data set's plain text.
QString FieldDisplayText(const data::DataSet &dataSet, int row, int field);
