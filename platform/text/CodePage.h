#pragma once
#include <QByteArray>
#include <QString>

// Files of the Windows Chinese code page (936) are decoded and encoded at the
// file boundary; GB18030 is a superset that is byte-identical on that page.
namespace codepage {

QString decodeGb(const QByteArray &bytes);
QByteArray encodeGb(const QString &text);
// Text that is valid UTF-8 is read as such, anything else as code page 936.
QString decodeUtf8OrGb(const QByteArray &bytes);

} // namespace codepage
