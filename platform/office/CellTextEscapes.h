#pragma once
#include <QString>

namespace office {

// Cell texts in a workbook's XML carry the characters XML cannot hold (the
// control characters, a carriage return that XML would turn into a line
// feed) as "_xHHHH_", the character's code in four hexadecimal digits; a
// literal text of that form has its underscore written "_x005F_".

// The text a spreadsheet program shows for the stored text: every "_xHHHH_"
// (hexadecimal digits in either case) decoded, left to right, so that
// "_x005F_x0041_" reads "_x0041_".
QString DecodeCellText(const QString &stored);

// The text to store so that DecodeCellText gives the text back: control
// characters other than tab and line feed escaped, and so are the characters
// XML 1.0 forbids (U+FFFE, U+FFFF, a lone surrogate); the underscore of a
// literal "_xHHHH_" is written "_x005F_".
QString EncodeCellText(const QString &text);

// Whether XML 1.0 forbids the character at `at`: a control character other
// than tab, line feed and carriage return, U+FFFE, U+FFFF, or a surrogate
// without its other half. A part holding one is not XML, and no reader
// opens the file.
bool XmlForbidsAt(const QString &text, qsizetype at);

} // namespace office
