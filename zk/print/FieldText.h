#pragma once
#include "dataset/Field.h"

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

} // namespace zk
