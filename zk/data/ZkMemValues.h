#pragma once
#include "ZkMemTypes.h"

#include <QLocale>

// Values as an in-memory table keeps them: text as QString (cut to the
// field's size in characters, never inside one), SmallInt, Word, Integer and
// AutoInc as int, LargeInt as qlonglong, Boolean as bool, Float as double,
// Currency and BCD as qlonglong ten-thousandths (exact money), Date as QDate,
// Time as QTime, DateTime as QDateTime, memo kinds as QString, other binary
// kinds as QByteArray. An invalid QVariant is null; ADT and Array fields are
// always null.

// The stored form of a value written into a field; raises DataSetError when
// the value cannot be read as the field's type. An empty binary value is
// null; with emptyIsNull an empty text is null too.
QVariant ZkStoredValue(const ZkMemField &field, const QVariant &value, bool emptyIsNull = false);
// What the data-set layer hands out for a stored value (money as a double).
QVariant ZkPublicValue(const ZkMemField &field, const QVariant &stored);

// Order of two values that are not null: negative, zero or positive. Text
// follows the locale's collation; with partial, the second value is cut to
// the length of the first (the key) before comparing.
int ZkCompareValues(ZkFieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive, bool partial);

// How values are written as text and read back.
struct ZkTextFormat {
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u'.';
    QString shortDatePattern = QStringLiteral("dd/MM/yyyy");
    QString longTimePattern = QStringLiteral("HH:mm:ss");
    // The fixed settings the table's text files use.
    static ZkTextFormat fixed() { return {}; }
    // The machine's own settings (the default locale).
    static ZkTextFormat local();
};

// A field's text value (not its display text) under a format.
QString ZkValueText(const ZkMemField &field, const QVariant &stored, const ZkTextFormat &format);
// The stored value of a text under a format; raises DataSetError with the
// conversion's message when the text is not a value of the field's type.
QVariant ZkValueFromText(const ZkMemField &field, const QString &text, const ZkTextFormat &format);

// Days since 30 December 1899 with the time as the fraction.
double ZkDateTimeSerial(const QDateTime &moment);
QDateTime ZkDateTimeFromSerial(double serial);
