#pragma once
#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <optional>

// Files of the Windows Chinese code page (936) are decoded and encoded at the
// file boundary. The program's own files (the in-memory table's text form,
// INI files) go through GB18030, a superset that round-trips every
// character; dBASE tables and MARC files are exchanged in code page 936
// itself (GBK), as Cp936Encoder writes them.
namespace codepage {

QString decodeGb(const QByteArray &bytes);
QByteArray encodeGb(const QString &text);
// Text that is valid UTF-8 is read as such, anything else as code page 936.
QString decodeUtf8OrGb(const QByteArray &bytes);
// The bytes read strictly as UTF-8 or as code page 936 itself (GBK, the
// euro sign as 0x80, no four-byte sequences of GB18030); std::nullopt when
// they are not text of that encoding.
std::optional<QString> tryDecodeUtf8(QByteArrayView bytes);
std::optional<QString> tryDecodeGb(QByteArrayView bytes);

// The first bytes of code page 936 text that fit into a length, never half
// of a double-byte character.
QByteArray cutGbk(const QByteArray &bytes, qsizetype length);

// Encodes text for files that must stay within code page 936 itself (GBK):
// a character outside it becomes "?", and the encoder counts how many did,
// so that a writer can tell the user what its file lost.
class Cp936Encoder {
public:
    Cp936Encoder();
    QByteArray encode(QStringView text);
    int replaced() const { return m_replaced; }

private:
    int countOutside(QStringView text);

    std::optional<QStringEncoder> m_encoder;
    int m_replaced = 0;
};

} // namespace codepage
