#pragma once
#include <QByteArray>
#include <QString>

// The codes of the in-memory table's text file: text values keep their line
// ends and NULs as "%"-escapes, binary values become printable characters.

// NUL -> "%0", line feed -> "%n", carriage return -> "%c", "%" -> "%%".
QString EscapeText(const QString &text);
// The reverse; a "%" before any other character is kept as it stands.
QString UnescapeText(const QString &text);
// n bytes -> (4n + 2) div 3 characters between " " and "_", six bits each,
// the first byte's lowest bit first.
QString EncodeSixBit(const QByteArray &bytes);
// m characters -> (3m) div 4 bytes.
QByteArray DecodeSixBit(const QString &text);
