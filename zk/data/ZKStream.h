#pragma once
#include "ZKRctDefinition.h"
#include "dataset/DataSet.h"

#include <QByteArray>

// A stored structure that cannot be read: another program's data, a newer
// form, or a damaged one.
class EZKStreamError : public data::DataSetError {
public:
    using data::DataSetError::DataSetError;
};

// The stored form of a bill structure (tRctStr.RctData): a signature, a
// version, the texts and both lists of items, every property in order of
// declaration. It is read back exactly; anything else is refused.
class TZKStream {
public:
    static QByteArray Write(const TRctStrDefinition &definition);
    // Raises EZKStreamError for an image it did not write.
    static TRctStrDefinition Read(const QByteArray &image);
};
