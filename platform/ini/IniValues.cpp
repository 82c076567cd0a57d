#include "IniValues.h"

#include "IniFile.h"
#include "text/DateText.h"

#include <QDateTime>

namespace {

int ToInteger(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw IniConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

double ToFloat(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw IniConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QDateTime ToDateTime(const QString &text)
{
    const QDateTime value = text::ReadTypedDateTime(text);
    if (!value.isValid())
        throw IniConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

} // namespace

QString StripIniComment(const QString &text)
{
    qsizetype end = text.size();
    for (const QChar mark : {QLatin1Char('#'), QLatin1Char('*')}) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            end = std::min(end, at);
    }
    return text.left(end).trimmed();
}

QVariant IniReadValue(const QString &fileName, const QString &section, const QString &key, const QVariant &fallback)
{
    const QString raw = IniFile(fileName).readString(section, key);
    if (raw.isEmpty())
        return fallback;
    const QString text = StripIniComment(raw);
    switch (fallback.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ToInteger(text);
    case QMetaType::Float:
    case QMetaType::Double:
        return ToFloat(text);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ToDateTime(text);
    case QMetaType::Bool:
        return ToInteger(text) == 1;
    default:
        return text;
    }
}
