/*
 * Implements the two codes of the table's text file: a "%"-escape that keeps line ends and NULs
 * out of text values, and a packing of binary values into six-bit printable characters. Each
 * decoder is meant to read back exactly what its encoder wrote.
 */
#include "ZkTextCodes.h"

QString EscapeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0:
            result += QLatin1String("%0");
            break;
        case '\n':
            result += QLatin1String("%n");
            break;
        case '\r':
            result += QLatin1String("%c");
            break;
        case '%':
            result += QLatin1String("%%");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString UnescapeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "%" that ends the text, or that stands before anything but "%", "0", "c" or "n", is
        // copied alone; the character after it is read on the next pass, so "%x" comes back as
        // "%x".
        if (c != u'%' || i + 1 >= text.size()) {
            result += c;
            continue;
        }
        switch (text.at(i + 1).unicode()) {
        case '%':
            result += u'%';
            break;
        case '0':
            result += QChar(0);
            break;
        case 'c':
            result += u'\r';
            break;
        case 'n':
            result += u'\n';
            break;
        default:
            result += c;
            continue;
        }
        // Skips the code letter just turned into its character.
        ++i;
    }
    return result;
}

QString EncodeSixBit(const QByteArray &bytes)
{
    QString result;
    result.reserve((4 * bytes.size() + 2) / 3);
    quint32 bits = 0;
    int count = 0;
    for (const char byte : bytes) {
        // New bits go above those still waiting, so the first byte's lowest bits leave first: one
        // byte gives its low six bits as one character and its top two as a second.
        bits |= quint32(quint8(byte)) << count;
        count += 8;
        while (count >= 6) {
            result += QChar(32 + (bits & 63));
            bits >>= 6;
            count -= 6;
        }
    }
    if (count > 0)
        result += QChar(32 + (bits & 63));
    return result;
}

QByteArray DecodeSixBit(const QString &text)
{
    QByteArray result;
    // Each character carries six bits, so m characters hold 3m/4 whole bytes; three characters
    // give 18 bits, two bytes with two padding bits left over.
    const qsizetype size = 3 * text.size() / 4;
    result.reserve(size);
    quint32 bits = 0;
    int count = 0;
    for (const QChar c : text) {
        bits |= quint32((c.unicode() - 32) & 63) << count;
        count += 6;
        if (count >= 8) {
            result += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    result.truncate(size);
    return result;
}
