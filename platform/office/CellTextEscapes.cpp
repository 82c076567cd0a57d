#include "CellTextEscapes.h"

#include <algorithm>

namespace office {

namespace {

// The length of "_xHHHH_".
constexpr qsizetype kEscapeLength = 7;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The code of "_xHHHH" at `at`, the closing underscore not looked at; -1
// when there is none.
int escapeHeadAt(const QString &text, qsizetype at)
{
    if (at + kEscapeLength - 1 > text.size() || text.at(at) != QLatin1Char('_') || text.at(at + 1) != QLatin1Char('x'))
        return -1;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

// The character escaped at `at` ("_xHHHH_"), or -1 when none is.
int escapeAt(const QString &text, qsizetype at)
{
    if (at + kEscapeLength > text.size() || text.at(at + kEscapeLength - 1) != QLatin1Char('_'))
        return -1;
    return escapeHeadAt(text, at);
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n');
}

// The characters stored as escapes: the control characters (a carriage
// return too, which XML would read as a line feed), and those XML forbids.
bool needsEscapeAt(const QString &text, qsizetype at)
{
    return isControl(text.at(at)) || XmlForbidsAt(text, at);
}

QString escaped(char16_t code)
{
    return QStringLiteral("_x") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'))
        + QLatin1Char('_');
}

// Whether the underscore at `at` would begin an escape once stored: "_xHHHH"
// followed by an underscore or by a character stored as an escape.
bool readsAsEscape(const QString &text, qsizetype at)
{
    const qsizetype closing = at + kEscapeLength - 1;
    return closing < text.size() && escapeHeadAt(text, at) >= 0
        && (text.at(closing) == QLatin1Char('_') || needsEscapeAt(text, closing));
}

} // namespace

bool XmlForbidsAt(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate())
        return at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return at == 0 || !text.at(at - 1).isHighSurrogate();
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF;
}

QString DecodeCellText(const QString &stored)
{
    if (!stored.contains(QLatin1String("_x")))
        return stored;
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size();) {
        const int code = escapeAt(stored, i);
        if (code < 0) {
            text += stored.at(i++);
        } else {
            text += QChar(char16_t(code));
            i += kEscapeLength;
        }
    }
    return text;
}

QString EncodeCellText(const QString &text)
{
    const auto special = [](QChar c) { return isControl(c) || c.isSurrogate() || c.unicode() >= 0xFFFE; };
    const bool plain = std::none_of(text.cbegin(), text.cend(), special) && !text.contains(QLatin1String("_x"));
    if (plain)
        return text;
    QString stored;
    stored.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (needsEscapeAt(text, i))
            stored += escaped(c.unicode());
        else if (readsAsEscape(text, i))
            stored += escaped(u'_');
        else
            stored += c;
    }
    return stored;
}

} // namespace office
