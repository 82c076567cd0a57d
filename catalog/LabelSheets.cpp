/*
 * Checks and expands numbered barcode ranges, and reads spine labels. Numbers stay as digit text,
 * so leading zeros and ranges longer than an integer survive. compareNumbers orders them by
 * significant length, then digit by digit, and increment adds one with a carry. BarcodeSeries
 * walks the range as text. SpineLabelsInRange queries the copy table between prefix+start and
 * prefix+end and keeps only codes shaped like the series. SpineLabelOf reads a single copy by
 * barcode.
 */
#include "LabelSheets.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "frame/ItemKind.h"

#include <QSqlQuery>

namespace catalog {

namespace {

// Empty text counts as all digits; CheckNumberRange refuses empty numbers first.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Decimal texts of any length compared as numbers.
int compareNumbers(const QString &a, const QString &b)
{
    // Leading zeros are dropped but one digit is kept: "0042" gives "42", and "000" gives "0".
    const auto significant = [](const QString &text) {
        qsizetype zeros = 0;
        while (zeros < text.size() - 1 && text.at(zeros) == QLatin1Char('0'))
            ++zeros;
        return text.mid(zeros);
    };
    const QString x = significant(a);
    const QString y = significant(b);
    // A longer significant part is the larger number: "42" against "100" gives -1.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    // Equal lengths compare digit by digit, giving a negative, zero or positive result.
    return x.compare(y);
}

// The next number as text; a carry past the first digit adds one.
QString increment(QString number)
{
    // Trailing nines turn to zeros: "0099" becomes "0100".
    qsizetype i = number.size() - 1;
    while (i >= 0 && number.at(i) == QLatin1Char('9')) {
        number[i] = QLatin1Char('0');
        --i;
    }
    // All nines grow a digit: "999" becomes "1000", which ends BarcodeSeries' loop because the
    // length no longer matches.
    if (i < 0)
        return QLatin1Char('1') + number;
    number[i] = QChar(number.at(i).unicode() + 1);
    return number;
}

SpineLabel labelOf(const QSqlQuery &row)
{
    // Field order follows the SELECT: SortCode, SortNum, CodeSet, Code.
    return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()};
}

} // namespace

RuleResult CheckNumberRange(const QString &from, const QString &to)
{
    const QString start = from.trimmed();
    const QString end = to.trimmed();
    if (start.isEmpty() || end.isEmpty())
        return RuleResult::Refuse(QStringLiteral("请输入起始或终止号码！"));
    if (!allDigits(start) || !allDigits(end))
        return RuleResult::Refuse(QStringLiteral("号码必须是数字！"));
    // Numeric order is checked before length: "10" to "9" is refused here, while "009" to "10"
    // passes this check and fails the length check.
    if (compareNumbers(end, start) < 0)
        return RuleResult::Refuse(QStringLiteral("起始号码不能大于终止号码！"));
    if (start.size() != end.size())
        return RuleResult::Refuse(QStringLiteral("起始号码和终止号码长度必须相等！"));
    return RuleResult::Ok();
}

QStringList BarcodeSeries(const QString &prefix, const QString &from, const QString &to, int copies)
{
    const QString front = prefix.trimmed();
    const QString end = to.trimmed();
    QStringList barcodes;
    QString number = from.trimmed();
    // Equal lengths: text order is number order.
    while (number.size() == end.size() && number <= end) {
        // With copies of 0 or less nothing is added, but the number still advances until the loop
        // ends.
        for (int copy = 0; copy < copies; ++copy)
            barcodes << front + number;
        number = increment(number);
    }
    return barcodes;
}

QList<SpineLabel> SpineLabelsInRange(const db::Connection &connection, const ItemKind &kind, const QString &prefix,
    const QString &from, const QString &to)
{
    const QString front = prefix.trimmed();
    const QString first = front + from.trimmed();
    // The range and the prefix reach the query as bound values, and the dialect orders Code as
    // text.
    QSqlQuery rows = connection.query(QStringLiteral("SELECT SortCode, SortNum, CodeSet, Code FROM %1 "
                                                     "WHERE Code >= ? AND Code <= ? ORDER BY %2")
                                          .arg(kind.copyTable, connection.dialect().textOrder(QStringLiteral("Code"))),
        {first, front + to.trimmed()});
    QList<SpineLabel> labels;
    while (rows.next()) {
        // Only the codes of the series: the prefix and a number as long as
        // the range's, not a longer code that sorts between them.
        const QString code = rows.value(3).toString();
        // With prefix "A" and range "001" to "010", "A0050" sorts between the bounds but is
        // longer, so it is dropped.
        if (code.size() == first.size() && code.startsWith(front, Qt::CaseInsensitive)
            && allDigits(code.mid(front.size())))
            labels << labelOf(rows);
    }
    return labels;
}

std::optional<SpineLabel> SpineLabelOf(const db::Connection &connection, const ItemKind &kind, const QString &barcode)
{
    QSqlQuery row = connection.query(
        QStringLiteral("SELECT SortCode, SortNum, CodeSet, Code FROM %1 WHERE Code = ?").arg(kind.copyTable),
        {barcode});
    // No copy with that barcode gives nullopt; if several match, only the first row is used.
    if (!row.next())
        return std::nullopt;
    return labelOf(row);
}

} // namespace catalog
