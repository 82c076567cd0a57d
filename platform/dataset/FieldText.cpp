/*
 * Turns field values into the text a cell shows and typed text back into values, choosing the form
 * by field type. Money goes through money's exact helpers, so no binary fraction reaches the shown
 * text. A failed parse raises DataSetError carrying the text as typed. FieldAcceptsChar only
 * filters single keystrokes; whether the whole text is a valid value is decided by
 * FieldValueFromText.
 */
#include "FieldText.h"

#include "DataSet.h"
#include "Money.h"
#include "text/DateText.h"

#include <QDate>
#include <QLocale>

namespace data {

QString FieldValueText(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(value.toLongLong());
    case FieldType::Float:
        // The 'f' format with FloatingPointShortest gives the fewest digits that read back as the
        // same double, always as a plain decimal: 0.1 shows "0.1", not "0.10000000000000001".
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case FieldType::Currency:
        return money::toText(money::fromVariant(value));
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return value.toDate().toString(u"yyyy-MM-dd");
    case FieldType::DateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case FieldType::Blob:
        return {};
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

QVariant FieldValueFromText(FieldType type, const QString &text)
{
    const QString trimmed = text.trimmed();
    // String and Memo keep empty text as an empty string, not null; every other type treats blank
    // input as null.
    if (trimmed.isEmpty() && type != FieldType::String && type != FieldType::Memo)
        return {};
    bool ok = true;
    QVariant value;
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        value = trimmed.toLongLong(&ok);
        if (!ok)
            throw DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    case FieldType::Float:
    case FieldType::Currency:
        value = QLocale::c().toDouble(trimmed, &ok);
        if (!ok)
            throw DataSetError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        // The double only checks the text. Currency keeps the trimmed text so that
        // money::fromVariant reads its digits exactly: "0.1" becomes 1000 ten-thousandths with no
        // binary rounding.
        return type == FieldType::Currency ? QVariant(trimmed) : value;
    case FieldType::Boolean:
        if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0 || trimmed == u"1")
            return true;
        if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0 || trimmed == u"0")
            return false;
        throw DataSetError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    case FieldType::Date: {
        // Also the date pad's text, without leading zeros.
        const QDate date = QDate::fromString(trimmed, u"yyyy-M-d");
        if (!date.isValid())
            throw DataSetError(text::InvalidDateText());
        return date;
    }
    case FieldType::DateTime: {
        QDateTime moment = QDateTime::fromString(trimmed, u"yyyy-M-d H:m:s");
        // A date alone is taken as midnight of that day, so a date-time field also accepts the
        // short form.
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(trimmed, u"yyyy-M-d"), QTime(0, 0));
        if (!moment.isValid())
            throw DataSetError(text::InvalidDateText());
        return moment;
    }
    case FieldType::Blob:
        throw DataSetError(QStringLiteral("'%1' cannot be typed into a binary field").arg(text));
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    // Text fields keep the text as typed, spaces included; only the other types see the trimmed
    // form.
    return text;
}

bool FieldAcceptsChar(FieldType type, QChar c)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return c.isDigit() || c == u'+' || c == u'-';
    case FieldType::Float:
    case FieldType::Currency:
        // Each character is checked on its own, so "1-2" gets past the keys and is only refused
        // when FieldValueFromText parses it.
        return c.isDigit() || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
    default:
        return true;
    }
}

} // namespace data
