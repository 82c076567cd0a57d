#include "CodePage.h"

#include <QStringDecoder>

namespace codepage {

// Setting up a converter costs far more than converting a field's value, and
// an import or export converts hundreds of thousands of them: each thread
// keeps one. Stateless, so a value cut in the middle of a character does not
// run on into the next.
QString decodeGb(const QByteArray &bytes)
{
    thread_local QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray encodeGb(const QString &text)
{
    thread_local QStringEncoder encoder("GB18030", QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

QString decodeUtf8OrGb(const QByteArray &bytes)
{
    if (std::optional<QString> text = tryDecodeUtf8(bytes))
        return *std::move(text);
    return decodeGb(bytes);
}

std::optional<QString> tryDecodeUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? std::nullopt : std::optional<QString>(std::move(text));
}

std::optional<QString> tryDecodeGb(QByteArrayView bytes)
{
    // As decodeGb, one converter a thread; the converter keeps the mark of an
    // error, so it is made anew after one.
    thread_local std::optional<QStringDecoder> gb;
    if (!gb)
        gb.emplace("GBK", QStringDecoder::Flag::Stateless);
    QString text = gb->decode(bytes);
    if (gb->hasError()) {
        gb.reset();
        return std::nullopt;
    }
    return text;
}

QByteArray cutGbk(const QByteArray &bytes, qsizetype length)
{
    if (bytes.size() <= length)
        return bytes;
    qsizetype end = 0;
    while (end < bytes.size()) {
        // 0x81 to 0xFE lead a double-byte character; 0x80 is the euro sign.
        const qsizetype step = quint8(bytes[end]) >= 0x81 ? 2 : 1;
        if (end + step > length)
            break;
        end += step;
    }
    return bytes.left(end);
}

Cp936Encoder::Cp936Encoder()
{
    m_encoder.emplace("GBK");
}

QByteArray Cp936Encoder::encode(QStringView text)
{
    QByteArray bytes = m_encoder->encode(text);
    if (m_encoder->hasError()) {
        // Rare: find out character by character how many fell outside. The
        // error mark of the ICU converter survives resetState(), and an
        // encoder assigned over it never reports an error again: a new one
        // is built in its place.
        m_encoder.emplace("GBK");
        m_replaced += countOutside(text);
    }
    return bytes;
}

int Cp936Encoder::countOutside(QStringView text)
{
    int outside = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single("GBK");
        // The encoding runs when its result is taken, so it must be taken.
        const QByteArray bytes = single.encode(text.mid(i, length));
        Q_UNUSED(bytes)
        if (single.hasError())
            ++outside;
        i += length - 1;
    }
    return outside;
}

} // namespace codepage
