#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace codepage {

QString decodeGb(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

QByteArray encodeGb(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QString decodeUtf8OrGb(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? decodeGb(bytes) : text;
}

} // namespace codepage
