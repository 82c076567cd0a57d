/*
 * Converts money between QVariant values, decimal text and a count of ten-thousandths. Decimal
 * text is read digit by digit into that integer, rounding half up at the fifth fraction digit.
 * Text that does not split into digits falls back to the double value.
 */
#include "Money.h"

#include <cmath>

namespace money {

qint64 fromVariant(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Whole numbers count as whole yuan: 3 becomes 30000.
        return value.toLongLong() * kScale;
    case QMetaType::QString: {
        // Decimal text is converted digit by digit so that no binary
        // fraction creeps in.
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qsizetype dot = text.indexOf(u'.');
        const QString whole = dot < 0 ? text : text.left(dot);
        QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
        const bool negative = whole.startsWith(u'-');
        const qint64 units = whole.isEmpty() || whole == u"-" ? 0 : whole.toLongLong(&ok);
        if (!whole.isEmpty() && whole != u"-" && !ok)
            return std::llround(value.toDouble() * kScale);
        // Rounds half up on the magnitude: "1.23456" takes "2345" plus one, giving 12346; a
        // negative value rounds away from zero.
        const bool roundUp = fraction.size() > 4 && fraction.at(4) >= u'5';
        fraction = fraction.left(4).leftJustified(4, u'0');
        qint64 parts = fraction.toLongLong(&ok);
        if (!ok)
            return std::llround(value.toDouble() * kScale);
        parts += roundUp ? 1 : 0;
        // The sign comes from the text, not from units, so "-0.5" gives -5000 even though "-0"
        // parses as 0.
        const qint64 magnitude = std::llabs(units) * kScale + parts;
        return negative ? -magnitude : magnitude;
    }
    default:
        return std::llround(value.toDouble() * kScale);
    }
}

QString toText(qint64 amount)
{
    const bool negative = amount < 0;
    const quint64 magnitude = negative ? quint64(-amount) : quint64(amount);
    QString text = QString::number(magnitude / kScale);
    const quint64 parts = magnitude % kScale;
    if (parts != 0) {
        // The padding keeps leading zeros of the fraction: 10500 has 500 parts, giving "0500",
        // then "05" after trailing zeros are chopped, so the text is "1.05".
        QString fraction = QString::number(parts).rightJustified(4, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u'.' + fraction;
    }
    return negative ? u'-' + text : text;
}

double toDouble(qint64 amount)
{
    return double(amount) / kScale;
}

} // namespace money
