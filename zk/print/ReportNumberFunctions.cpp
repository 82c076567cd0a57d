/*
 * Holds the number and money bodies of the report functions. Each checks its argument count and
 * kinds first and answers a mismatch with WrongArguments, an error value naming the function.
 * Money amounts are either spelled out in capital numerals over ten fixed positions or formatted
 * through a display mask. String conversions trim their text before parsing.
 */
#include "DisplayMask.h"
#include "ReportFunctionBodies.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace zk {

// An integer is printed as it stands; a float uses 'g' with 15 significant digits, so 0.1 prints
// as "0.1" and 1e20 as "1e+20".
QString PlainNumberText(const ReportValue &value)
{
    if (value.kind == ReportValue::Kind::Integer)
        return QString::number(value.integer);
    return QString::number(value.number, 'g', 15);
}

namespace reportfn {

ReportValue WrongArguments(const QString &function)
{
    return ReportValue::Error(QStringLiteral("函数 %1 的参数不正确").arg(function));
}

namespace {

// The bound 9.2e18 lies just below the qint64 maximum (about 9.22e18), so a value that passes can
// be rounded and cast to qint64 without overflow.
bool FitsInteger(double value)
{
    return std::isfinite(value) && std::fabs(value) < 9.2e18;
}

} // namespace

// The amount is rounded to whole cents and each of the ten positions prints one character (a
// space, "￥" or a numeral) followed by its unit. For example, 12.5 gives cents "1250", so k = 4
// and first = 6: positions 0 to 4 are spaces, position 5 is "￥", and positions 6 to 9 print 壹, 贰,
// 伍 and 零.
ReportValue RmbDx(const Args &args)
{
    if (args.size() != 1 || !args[0].isNumber())
        return WrongArguments(QStringLiteral("RMBDX"));
    const double amount = args[0].asDouble();
    // A minus sign has no capital numeral: negative amounts are refused.
    if (!FitsInteger(amount * 100) || amount < 0)
        return WrongArguments(QStringLiteral("RMBDX"));
    // Zero prints nothing rather than a row of 零.
    if (amount == 0)
        return ReportValue::String(QString());
    const QString cents = QString::number(qint64(std::nearbyint(amount * 100)));
    static const QString units = QStringLiteral("仟佰拾万仟佰拾元角分");
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    const int k = int(cents.size());
    // More than ten digits of cents, that is 100,000,000 yuan or more, also gives an empty text.
    if (k > units.size())
        return ReportValue::String(QString());
    // Ten fixed positions; with ten digits the sign "￥" has no position left.
    QString out;
    const int first = int(units.size()) - k;
    for (int pos = 0; pos < units.size(); ++pos) {
        if (pos >= first)
            out += numerals.at(cents.at(pos - first).digitValue());
        else
            out += pos == first - 1 ? QStringLiteral("￥") : QStringLiteral(" ");
        out += units.at(pos);
    }
    return ReportValue::String(out);
}

// Non-finite values are refused before formatting; the mask has a separate section for negative
// amounts.
ReportValue Yuan(const Args &args)
{
    if (args.size() != 1 || !args[0].isNumber() || !std::isfinite(args[0].asDouble()))
        return ReportValue::Error(QStringLiteral("数据类型必须为整数或浮点数"));
    return ReportValue::String(FormatNumberMask(QStringLiteral("￥#,##0.00;￥-#,##0.00"), args[0].asDouble()));
}

// QLocale() is the application's default locale, so the answer follows it, and any symbol that
// contains U+00A5 is replaced whole.
ReportValue Currency(const Args &)
{
    // The yuan's sign as code page 936 holds it (as RMB prints it): the
    // locale's "¥" (U+00A5) is not in that code page, and the C locale has
    // no sign at all.
    const QString symbol = QLocale().currencySymbol();
    if (symbol.isEmpty() || symbol.contains(QChar(0x00A5)))
        return ReportValue::String(QStringLiteral("￥"));
    return ReportValue::String(symbol);
}

// The text is trimmed, so " 42 " gives 42, while "4.2", an empty text or a number outside qint64
// gives the error.
ReportValue StrToInt(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::String)
        return WrongArguments(QStringLiteral("STRTOINT"));
    bool ok = false;
    const qint64 value = args[0].text.trimmed().toLongLong(&ok);
    return ok ? ReportValue::Integer(value) : WrongArguments(QStringLiteral("STRTOINT"));
}

ReportValue StrToNum(const Args &args)
{
    if (args.size() != 1 || args[0].kind != ReportValue::Kind::String)
        return WrongArguments(QStringLiteral("STRTONUM"));
    if (args[0].text.isEmpty())
        return ReportValue::Float(0);
    bool ok = false;
    const double value = args[0].text.trimmed().toDouble(&ok);
    return ok ? ReportValue::Float(value) : WrongArguments(QStringLiteral("STRTONUM"));
}

// The result keeps the argument's kind. The qint64 minimum is refused because its negation does
// not fit in qint64.
ReportValue Abs(const Args &args)
{
    if (args.size() != 1 || !args[0].isNumber())
        return WrongArguments(QStringLiteral("ABS"));
    if (args[0].kind == ReportValue::Kind::Float)
        return ReportValue::Float(std::fabs(args[0].number));
    if (args[0].integer == std::numeric_limits<qint64>::min())
        return WrongArguments(QStringLiteral("ABS"));
    return ReportValue::Integer(args[0].integer < 0 ? -args[0].integer : args[0].integer);
}

// The first argument must be a Float and the second an Integer; an integer first argument is
// refused. The digit count is limited to ±300 so that pow(10, n) stays finite. For example,
// round(126.12, 1) gives nearbyint(1261.2) / 10 = 126.1, and round(126.12, -1) gives
// nearbyint(12.612) * 10 = 130.
ReportValue Round(const Args &args)
{
    if (args.size() != 2 || args[0].kind != ReportValue::Kind::Float || args[1].kind != ReportValue::Kind::Integer
        || std::abs(args[1].integer) > 300)
        return WrongArguments(QStringLiteral("ROUND"));
    const double x = args[0].number;
    const double p = std::pow(10.0, double(std::abs(args[1].integer)));
    // nearbyint rounds halves to the even neighbour in the default mode.
    const double result = args[1].integer >= 0 ? std::nearbyint(x * p) / p : std::nearbyint(x / p) * p;
    if (!std::isfinite(result))
        return WrongArguments(QStringLiteral("ROUND"));
    return ReportValue::Float(result);
}

} // namespace reportfn
} // namespace zk
