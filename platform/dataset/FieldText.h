#pragma once
#include "Field.h"

#include <QVariant>

namespace data {

// A field's value as text: numbers in full precision as plain decimals,
// money as its shortest decimal, dates "yyyy-MM-dd" (date-times with
// "HH:mm:ss"), Yes/No "True" or "False", null and binary values empty.
QString FieldValueText(FieldType type, const QVariant &value);

// Text typed for a field as its value; empty text is null. Raises
// DataSetError naming the text when it is not a value of the field's type.
QVariant FieldValueFromText(FieldType type, const QString &text);

// Whether a character may be typed into a field of the type: digits and
// signs for whole numbers, also the decimal point and exponent for
// fractional ones and money; anything for the other types.
bool FieldAcceptsChar(FieldType type, QChar c);

} // namespace data
