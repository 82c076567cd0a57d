#pragma once
#include <QString>

// ISBN conversions and display forms. Every routine returns an empty text
// when its input has not the digits it needs.

// 13-digit ISBN (hyphens allowed) to its 10-digit form; the check "x" is lower case.
QString Isbn13To10(const QString &isbn);
// 10-digit ISBN (hyphens allowed) to "978" + its first nine digits + check digit.
QString Isbn10To13(const QString &isbn);
// Fixed groups 3-1-4-4-1, e.g. 978-7-1110-7575-2.
QString FormatIsbn13(const QString &isbn);
// Fixed groups 1-4-4-1, e.g. 7-1110-7575-7; the check may be "x".
QString FormatIsbn10(const QString &isbn);
QString StripHyphens(const QString &isbn);
