#include "FieldText.h"

#include "dataset/Money.h"

#include <QDate>
#include <QLocale>

namespace zk {

QString FieldValueText(data::FieldType type, const QVariant &value)
{
    using data::FieldType;
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(value.toLongLong());
    case FieldType::Float:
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

bool HasExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot > fileName.lastIndexOf(QLatin1Char('/'));
}

QString WithExtension(const QString &fileName, const QString &extension)
{
    const QString base = HasExtension(fileName) ? fileName.left(fileName.lastIndexOf(QLatin1Char('.'))) : fileName;
    return base + QLatin1Char('.') + extension;
}

} // namespace zk
