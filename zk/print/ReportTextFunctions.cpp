/*
 * Implements the report language's text functions; each one checks its argument count and kinds
 * and returns WrongArguments on a mismatch. Lengths and widths are counted in code page 936 bytes,
 * so a Chinese character counts as two. Every text result passes through ReportValue::String and
 * its 255-character cut.
 */
#include "ReportFunctionBodies.h"
#include "text/CodePage.h"

namespace zk::reportfn {

namespace {

bool IsText(const ReportValue &value)
{
    return value.kind == ReportValue::Kind::String;
}

// Lengths are counted in bytes of code page 936, as the printed line holds them.
int ByteLength(const QString &text)
{
    return int(codepage::encodeGb(text).size());
}

constexpr qint64 kMostPadding = 255;

ReportValue Padded(const Args &args, const QString &name, bool allowFloat, QChar fill, bool atFront)
{
    // The width must be an integer no larger than kMostPadding; a zero or negative width is
    // accepted and adds nothing.
    if (args.size() != 2 || args[1].kind != ReportValue::Kind::Integer || args[1].integer > kMostPadding)
        return WrongArguments(name);
    const ReportValue &source = args[0];
    QString text;
    if (IsText(source))
        text = source.text;
    else if (source.kind == ReportValue::Kind::Integer || (allowFloat && source.kind == ReportValue::Kind::Float))
        text = PlainNumberText(source);
    else
        return WrongArguments(name);
    // Example: width 5 and text "中a" (3 bytes) gives 2 fill characters. Each fill character is one
    // byte, so the result is exactly 5 bytes. Text that is already wider comes back uncut.
    const int missing = int(args[1].integer) - ByteLength(text);
    if (missing > 0)
        text = atFront ? QString(missing, fill) + text : text + QString(missing, fill);
    return ReportValue::String(text);
}

} // namespace

ReportValue Trim(const Args &args)
{
    if (args.size() != 1 || !IsText(args[0]))
        return WrongArguments(QStringLiteral("TRIM"));
    const QString &text = args[0].text;
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only the space character is stripped from either end; tabs and other white space stay.
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return ReportValue::String(text.mid(start, end - start));
}

ReportValue StrLen(const Args &args)
{
    if (args.size() != 1 || !IsText(args[0]))
        return WrongArguments(QStringLiteral("STRLEN"));
    return ReportValue::Integer(ByteLength(args[0].text));
}

ReportValue StretchStr(const Args &args)
{
    if (args.size() != 2 || !IsText(args[0]) || args[1].kind != ReportValue::Kind::Integer || args[1].integer < 0
        || args[1].integer > kMostPadding)
        return WrongArguments(QStringLiteral("STRETCHSTR"));
    const QString gap(int(args[1].integer), u' ');
    QString out;
    const QString &text = args[0].text;
    // The gap goes before every character except the first, skipping low surrogates so a surrogate
    // pair is never split: "abc" with 2 gives "a  b  c".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && !text.at(i).isLowSurrogate())
            out += gap;
        out += text.at(i);
    }
    return ReportValue::String(out);
}

ReportValue Chr(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::Integer || args[0].integer < 0 || args[0].integer > 255)
        return WrongArguments(QStringLiteral("CHR"));
    // The single byte is decoded as code page 936, e.g. 65 gives "A".
    return ReportValue::String(codepage::decodeGb(QByteArray(1, char(args[0].integer))));
}

ReportValue PadLeft(const Args &args)
{
    return Padded(args, QStringLiteral("PADLEFT"), true, u' ', true);
}

ReportValue PadRight(const Args &args)
{
    return Padded(args, QStringLiteral("PADRIGHT"), true, u' ', false);
}

ReportValue PadLeftZero(const Args &args)
{
    // Zero padding takes integers and text but not floats.
    return Padded(args, QStringLiteral("PADLEFTZERO"), false, u'0', true);
}

ReportValue InsertStr(const Args &args)
{
    if (args.size() != 2 || !IsText(args[0]) || !IsText(args[1]))
        return WrongArguments(QStringLiteral("INSERTSTR"));
    // Each "%s" takes the inserted text and "%%" stands for "%"; the texts
    // are copied, never given to a printf-style formatter.
    const QString &source = args[0].text;
    QString out;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source.at(i) != u'%') {
            out += source.at(i);
            continue;
        }
        // Each %s or %S takes the whole second text, so "Page %s of %s" with "3" gives "Page 3 of
        // 3". A lone % at the end, or one before any other character, returns an error.
        const QChar next = i + 1 < source.size() ? source.at(i + 1) : QChar();
        if (next == u's' || next == u'S')
            out += args[1].text;
        else if (next == u'%')
            out += u'%';
        else
            return ReportValue::Error(QStringLiteral("函数 INSERTSTR 的格式不正确: %1").arg(source));
        // Skips the character after %, which has already been handled.
        ++i;
    }
    return ReportValue::String(out);
}

} // namespace zk::reportfn
