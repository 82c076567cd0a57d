/*
 * Converts values between the forms callers pass, the forms records store and the text that files
 * hold, and compares stored values. ZkStoredValue turns any input into a field type's stored form,
 * keeping Currency and BCD as integers from money::fromVariant, and ZkPublicValue turns those back
 * for callers. ZkValueText and ZkValueFromText write and read text in a ZkTextFormat, and
 * ZkCompareValues orders two stored values of one type. A failed conversion throws
 * data::DataSetError naming the offending text. The serial functions convert date-times to and
 * from a day count whose fraction is the time of day.
 */
#include "ZkMemValues.h"

#include "dataset/Money.h"
#include "text/TextHelpers.h"

#include <QCollator>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

[[noreturn]] void conversionError(const QString &pattern, const QString &text)
{
    throw data::DataSetError(pattern.arg(text));
}

// A number read from a value; a text is read without its outer blanks.
template <typename Number> Number toNumber(const QVariant &value, const char *kind)
{
    // Text is trimmed first, and other types use QVariant's own conversion. Any failure throws, so
    // " 12 " gives 12, while "12a" throws "'12a' is not a valid integer value".
    const bool isText = value.typeId() == QMetaType::QString;
    bool ok = false;
    Number result;
    if constexpr (std::is_floating_point_v<Number>)
        result = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    else
        result = isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
    if (!ok)
        conversionError(
            QStringLiteral("'%1' is not a valid ") + QLatin1String(kind) + QStringLiteral(" value"), value.toString());
    return result;
}

qlonglong toInteger(const QVariant &value)
{
    return toNumber<qlonglong>(value, "integer");
}

double toFloat(const QVariant &value)
{
    return toNumber<double>(value, "floating point");
}

// The kinds whose empty text is null where the caller asks for it: text and numbers.
bool emptyTextIsNull(ZkFieldType type)
{
    return ZkIsTextType(type) || data::isNumeric(ZkDataFieldType(type));
}

bool toBoolean(const QVariant &value)
{
    // A non-text bool is kept as it is, and any other non-text value is true when nonzero. Text
    // accepts True or False in any case, or else an integer, so "2" is true and "yes" throws.
    if (value.typeId() != QMetaType::QString)
        return value.typeId() == QMetaType::Bool ? value.toBool() : value.toLongLong() != 0;
    const QString text = value.toString().trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        conversionError(QStringLiteral("'%1' is not a valid boolean value"), text);
    return number != 0;
}

QDate toDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Only the first 10 characters are read as an ISO date, so an ISO date-time text yields its
    // date part.
    const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    if (!date.isValid())
        conversionError(QStringLiteral("'%1' is not a valid date"), value.toString());
    return date;
}

QTime toTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    const QTime time = QTime::fromString(value.toString(), Qt::ISODate);
    if (!time.isValid())
        conversionError(QStringLiteral("'%1' is not a valid time"), value.toString());
    return time;
}

QDateTime toDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString();
    // Tries ISO first, then the same layout with a blank in place of the T, then a 10-character
    // text as a date at the start of the day.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss");
    if (!moment.isValid() && text.size() == 10)
        moment = QDate::fromString(text, Qt::ISODate).startOfDay();
    if (!moment.isValid())
        conversionError(QStringLiteral("'%1' is not a valid date and time"), text);
    return moment;
}

QCollator &collator(bool caseInsensitive)
{
    // Both collators are built once, on first use, and shared by every call; they follow the
    // default locale as it was then.
    static QCollator sensitive = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    static QCollator insensitive = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseInsensitive ? insensitive : sensitive;
}

template <typename T> int order(const T &a, const T &b)
{
    // A three-way result from operator< alone, so a type needs nothing more than that operator.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// "12.5", "0.3", "1E20": the shortest general form with 15 digits.
QString floatText(double value, QChar decimalSeparator)
{
    // Qt's exponent form is rewritten with a capital E and a plain exponent, so 1e+20 becomes 1E20
    // and 1.5e-07 becomes 1.5E-7.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        const QString mantissa = text.left(e);
        const int exponent = text.mid(e + 1).toInt();
        text = mantissa + u'E' + QString::number(exponent);
    }
    if (decimalSeparator != u'.')
        text.replace(u'.', decimalSeparator);
    return text;
}

QString normalisedNumber(const QString &text, QChar decimalSeparator)
{
    QString result = text.trimmed();
    // A local decimal separator is turned back into a point so toNumber can read the text.
    if (decimalSeparator != u'.')
        result.replace(decimalSeparator, u'.');
    return result;
}

// Day, month and year in the order the pattern names them.
QDate dateFromText(const QString &text, const ZkTextFormat &format)
{
    // The text must split into exactly three parts at the date separator. Their order follows
    // where d, M and y first appear in the pattern: dd/MM/yyyy gives day, month, year, while
    // MM/dd/yy puts the month first.
    const QStringList parts = text.trimmed().split(format.dateSeparator);
    if (parts.size() != 3)
        return {};
    const QString &pattern = format.shortDatePattern;
    const QList<std::pair<qsizetype, QChar>> positions
        = {{pattern.indexOf(u'd'), u'd'}, {pattern.indexOf(u'M'), u'M'}, {pattern.indexOf(u'y'), u'y'}};
    QList<std::pair<qsizetype, QChar>> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int number = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return {};
        const QChar which = sorted.at(i).second;
        (which == u'd' ? day : which == u'M' ? month : year) = number;
    }
    // Two-digit years below 50 become 20xx and the rest 19xx, so 24 gives 2024 and 75 gives 1975.
    if (year < 100)
        year += year < 50 ? 2000 : 1900;
    // An impossible day or month gives an invalid QDate, which the callers report.
    return QDate(year, month, day);
}

QTime timeFromText(const QString &text, const ZkTextFormat &format)
{
    const QStringList parts = text.trimmed().split(format.timeSeparator);
    // Two or three parts are accepted, and missing seconds are 0. Out-of-range numbers give an
    // invalid QTime.
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    return QTime(numbers[0], numbers[1], numbers[2]);
}

} // namespace

QVariant ZkStoredValue(const ZkMemField &field, const QVariant &value, bool emptyIsNull)
{
    // A null or invalid input is stored as null for every type.
    if (!value.isValid() || value.isNull())
        return {};
    // With emptyIsNull, empty text for text and numeric kinds is null. Without it, an empty number
    // text reaches toNumber and throws.
    if (emptyIsNull && emptyTextIsNull(field.type) && value.toString().isEmpty())
        return {};
    if (ZkIsBinaryType(field.type)) {
        QByteArray bytes = value.toByteArray();
        // Bytes is cut to its size, and an empty result is null.
        if (field.type == ZkFieldType::Bytes && field.size > 0)
            bytes.truncate(field.size);
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    switch (field.type) {
    case ZkFieldType::String:
    case ZkFieldType::FixedChar:
    case ZkFieldType::WideString: {
        const QString text = value.toString();
        // Text is cut to the field size by text::LeftCharacters; a size of 0 sets no limit.
        return field.size > 0 ? text::LeftCharacters(text, field.size) : text;
    }
    case ZkFieldType::Memo:
    case ZkFieldType::FmtMemo: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ZkFieldType::SmallInt:
    case ZkFieldType::Word:
    case ZkFieldType::Integer:
    case ZkFieldType::AutoInc:
        // These kinds are held as int, and LargeInt as qlonglong.
        return int(toInteger(value));
    case ZkFieldType::LargeInt:
        return toInteger(value);
    case ZkFieldType::Boolean:
        return toBoolean(value);
    case ZkFieldType::Float:
        return toFloat(value);
    case ZkFieldType::Currency:
    case ZkFieldType::BCD:
        // Text is first passed to toFloat only so that non-numeric text throws. That result is
        // discarded, and money::fromVariant does the conversion.
        if (value.typeId() == QMetaType::QString)
            toFloat(value);
        return qlonglong(money::fromVariant(value));
    case ZkFieldType::Date:
        return toDate(value);
    case ZkFieldType::Time:
        return toTime(value);
    case ZkFieldType::DateTime:
        return toDateTime(value);
    default:
        // Any other type is stored as null.
        return {};
    }
}

QVariant ZkPublicValue(const ZkMemField &field, const QVariant &stored)
{
    if (stored.isValid() && (field.type == ZkFieldType::Currency || field.type == ZkFieldType::BCD))
        return money::toDouble(stored.toLongLong());
    return stored;
}

int ZkCompareValues(ZkFieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive, bool partial)
{
    switch (type) {
    case ZkFieldType::String:
    case ZkFieldType::FixedChar:
    case ZkFieldType::WideString: {
        const QString key = a.toString();
        const QString value = b.toString();
        // With partial, the key is compared with the same number of leading characters of the
        // value, so the key "ab" equals "abc".
        return collator(caseInsensitive).compare(key, partial ? QStringView(value).left(key.size()) : value);
    }
    case ZkFieldType::SmallInt:
    case ZkFieldType::Integer:
    case ZkFieldType::AutoInc:
    case ZkFieldType::Word:
    case ZkFieldType::LargeInt:
    case ZkFieldType::Currency:
    case ZkFieldType::BCD:
        // Currency and BCD compare as their stored integers.
        return order(a.toLongLong(), b.toLongLong());
    case ZkFieldType::Date:
        return order(a.toDate(), b.toDate());
    case ZkFieldType::Time:
        return order(a.toTime(), b.toTime());
    case ZkFieldType::DateTime:
        return order(a.toDateTime(), b.toDateTime());
    case ZkFieldType::Boolean:
        return order(a.toBool(), b.toBool());
    case ZkFieldType::Float:
        return order(a.toDouble(), b.toDouble());
    default:
        // Any other kind, such as a blob, compares as equal.
        return 0;
    }
}

ZkTextFormat ZkTextFormat::local()
{
    // Uses the default locale. The separator is the first character of the short date pattern
    // other than d, M or y, or a slash if there is none. Time-zone letters are removed from the
    // long time pattern, and the decimal separator is the locale's decimal point.
    const QLocale locale;
    ZkTextFormat format;
    format.shortDatePattern = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression separator(QStringLiteral("[^dMy]"));
    const qsizetype at = format.shortDatePattern.indexOf(separator);
    format.dateSeparator = at >= 0 ? format.shortDatePattern.at(at) : QChar(u'/');
    format.longTimePattern = locale.timeFormat(QLocale::LongFormat).remove(u't').trimmed();
    format.decimalSeparator = locale.decimalPoint().at(0);
    return format;
}

QString ZkValueText(const ZkMemField &field, const QVariant &stored, const ZkTextFormat &format)
{
    if (!stored.isValid())
        return {};
    if (ZkIsBinaryType(field.type))
        return QString::fromLatin1(stored.toByteArray());
    switch (field.type) {
    case ZkFieldType::Boolean:
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ZkFieldType::Float:
        return floatText(stored.toDouble(), format.decimalSeparator);
    case ZkFieldType::Currency:
    case ZkFieldType::BCD: {
        QString text = money::toText(stored.toLongLong());
        if (format.decimalSeparator != u'.')
            text.replace(u'.', format.decimalSeparator);
        return text;
    }
    case ZkFieldType::Date:
        return stored.toDate().toString(format.shortDatePattern);
    case ZkFieldType::Time:
        return stored.toTime().toString(format.longTimePattern);
    case ZkFieldType::DateTime: {
        const QDateTime moment = stored.toDateTime();
        const QString date = moment.date().toString(format.shortDatePattern);
        // A time of exactly midnight is left out, so a DateTime without a time of day is written
        // as a bare date.
        return moment.time() == QTime(0, 0) ? date : date + u' ' + moment.time().toString(format.longTimePattern);
    }
    default:
        return stored.toString();
    }
}

QVariant ZkValueFromText(const ZkMemField &field, const QString &text, const ZkTextFormat &format)
{
    // Text and memo kinds go straight to ZkStoredValue; a memo's empty text becomes null there.
    if (ZkIsTextType(field.type) || ZkIsMemoType(field.type))
        return ZkStoredValue(field, text);
    // Empty text is null for every other kind.
    if (text.isEmpty())
        return {};
    if (ZkIsBinaryType(field.type))
        return ZkStoredValue(field, text.toLatin1());
    switch (field.type) {
    case ZkFieldType::Float:
    case ZkFieldType::Currency:
    case ZkFieldType::BCD:
        // The number is normalised to a point decimal, then parsed by ZkStoredValue.
        return ZkStoredValue(field, normalisedNumber(text, format.decimalSeparator));
    case ZkFieldType::Date: {
        const QDate date = dateFromText(text, format);
        if (!date.isValid())
            conversionError(QStringLiteral("'%1' is not a valid date"), text);
        return date;
    }
    case ZkFieldType::Time: {
        const QTime time = timeFromText(text, format);
        if (!time.isValid())
            conversionError(QStringLiteral("'%1' is not a valid time"), text);
        return time;
    }
    case ZkFieldType::DateTime: {
        const QString trimmed = text.trimmed();
        const qsizetype blank = trimmed.indexOf(u' ');
        // The date and an optional time are split at the first blank, and a missing time means
        // midnight.
        const QDate date = dateFromText(blank < 0 ? trimmed : trimmed.left(blank), format);
        const QTime time = blank < 0 ? QTime(0, 0) : timeFromText(trimmed.mid(blank + 1), format);
        if (!date.isValid() || !time.isValid())
            conversionError(QStringLiteral("'%1' is not a valid date and time"), text);
        return QDateTime(date, time);
    }
    default:
        return ZkStoredValue(field, text);
    }
}

double ZkDateTimeSerial(const QDateTime &moment)
{
    static const QDate epoch(1899, 12, 30);
    // The result counts days from the epoch date plus the fraction of the day, so noon one day
    // after the epoch gives 1.5.
    return double(epoch.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime ZkDateTimeFromSerial(double serial)
{
    static const QDate epoch(1899, 12, 30);
    // floor keeps the fraction positive before the epoch: -0.25 gives day -1 at 18:00.
    qint64 days = qint64(std::floor(serial));
    qint64 msecs = qRound64((serial - double(days)) * 86400000.0);
    // Rounding to milliseconds can reach a whole day, which then carries into the next day.
    if (msecs >= 86400000) {
        ++days;
        msecs -= 86400000;
    }
    return QDateTime(epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}
