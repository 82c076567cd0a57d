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
// characters other than tab and line feed escaped, and the underscore of a
// literal "_xHHHH_" written "_x005F_".
QString EncodeCellText(const QString &text);

} // namespace office
