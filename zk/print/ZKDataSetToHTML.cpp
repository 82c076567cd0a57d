/*
 * Writes a data set's chosen columns as an HTML table. Every line in write goes through one put
 * step, which encodes it in code page 936 with CR LF and stops at the first short write. write
 * emits the header lines, the table tag, a title row, one row per record and the footer, and
 * OnFormatCell may change each cell on the way. ExportGrid checks the data set, opens the file,
 * runs write under a progress display and commits the file only after write succeeded.
 */
#include "ZKDataSetToHTML.h"

#include "ExportRows.h"
#include "dataset/Money.h"
#include "text/CodePage.h"

namespace {

// Money with two decimals and grouped thousands, as the currency format
// shows it: 123456.785 -> "￥123,456.79".
QString currencyText(const QVariant &value)
{
    const qint64 amount = money::fromVariant(value);
    // The amount holds four decimal places, and adding or taking 50 before dividing by 100 rounds
    // half away from zero to cents. 12.345 is 123450, which becomes 1235 cents and "12.35";
    // -12.345 gives "-￥12.35".
    const qint64 cents = (amount < 0 ? amount - 50 : amount + 50) / 100;
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    QString digits = QString::number(whole);
    // Commas go in from the right every three digits: "1234567" gets one before index 4, then one
    // before index 1, giving "1,234,567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return QStringLiteral("%1￥%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), digits)
        .arg((cents < 0 ? -cents : cents) % 100, 2, 10, QLatin1Char('0'));
}

// A value must not be taken for markup: a title like "a<b & c" would
// otherwise break the table.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

bool TZKDataSetToHTML::write(data::DataSet &dataSet, const QList<zk::ExportColumn> &columns, QIODevice &device,
    zk::ExportProgress *progress, zk::ExportResult &result) const
{
    codepage::Cp936Encoder encoder;
    auto put = [&](const QString &line) {
        // One encoder serves every line, and its replaced count is what the result reports at the
        // end.
        const QByteArray bytes = encoder.encode(QString(line + QLatin1String("\r\n")));
        if (device.write(bytes) == bytes.size())
            return true;
        result.error = zk::WriteFailureText(result.fileName);
        return false;
    };
    const QString q = QStringLiteral("\"");
    const QStringList header = Header.isEmpty() ? QStringList{QStringLiteral("<html>"),
                                   QStringLiteral("<head> <title> DataSet </title> </head>"), QStringLiteral("<body>")}
                                                : Header;
    for (const QString &line : header) {
        if (!put(line))
            return false;
    }
    if (!put(QStringLiteral("<table border = ") + q + QStringLiteral("1") + q + QStringLiteral(" rows = ") + q
            + QString::number(dataSet.recordCount()) + q + QStringLiteral(" bordercolor=") + q
            + QStringLiteral("#000000") + q + QStringLiteral(" cellspacing=") + q + QStringLiteral("0") + q
            + QStringLiteral(" cellpadding=") + q + QStringLiteral("2") + q + QStringLiteral(">")))
        return false;

    const zk::ExportRows rows(dataSet, columns);
    if (!put(QStringLiteral("<tr>")))
        return false;
    for (int c = 0; c < columns.size(); ++c) {
        QString attrs;
        QString data = escaped(columns[c].title);
        if (OnFormatCell)
            OnFormatCell(1, c + 1, columns[c].fieldName, attrs, data);
        if (!put(QStringLiteral("<th ") + attrs + QStringLiteral(" >") + data + QStringLiteral(" </th>")))
            return false;
    }
    if (!put(QStringLiteral("</tr>")))
        return false;

    const bool written = rows.walk(
        [&](int row) {
            if (!put(QStringLiteral("<tr>")))
                return false;
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QVariant value = rows.value(row, c);
                const bool money = rows.type(c) == data::FieldType::Currency && !value.isNull();
                // Money text is built from digits, commas, a point and signs, so it is not
                // escaped. Every other cell is escaped before the callback sees it.
                QString data = money ? currencyText(value) : escaped(rows.text(row, c));
                // An empty cell gets a non-breaking space so the browser still draws its borders.
                if (data.isEmpty())
                    data = QStringLiteral("&nbsp");
                QString attrs;
                if (OnFormatCell)
                    OnFormatCell(row + 2, c + 1, columns[c].fieldName, attrs, data);
                if (!put(
                        QStringLiteral("<td nowrap ") + attrs + QStringLiteral(" >") + data + QStringLiteral(" </td>")))
                    return false;
            }
            return put(QStringLiteral("</tr>"));
        },
        progress, &result);
    if (!written)
        return false;
    if (!put(QStringLiteral("</table>")))
        return false;
    const QStringList footer
        = Footer.isEmpty() ? QStringList{QStringLiteral("</body>"), QStringLiteral("</html>")} : Footer;
    for (const QString &line : footer) {
        if (!put(line))
            return false;
    }
    result.replaced = encoder.replaced();
    return true;
}

zk::ExportResult TZKDataSetToHTML::ExportGrid(
    data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, const QString &fileName) const
{
    zk::ExportResult result;
    result.fileName = fileName;
    if (!dataSet || !dataSet->isActive()) {
        result.error = dataSet ? QStringLiteral("Dataset is not active") : QStringLiteral("网格参数不存在");
        return result;
    }
    zk::ExportFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = zk::WriteFailureText(fileName);
        return result;
    }
    const auto progress = zk::ExportProgress::start(QStringLiteral("正在导出网页文件..."), dataSet->recordCount());
    // A failed or cancelled write returns before commit, so the file is never committed.
    if (!write(*dataSet, columns, file, progress.get(), result))
        return result;
    if (!file.commit()) {
        result.error = zk::WriteFailureText(fileName, file.failure());
        return result;
    }
    result.ok = true;
    return result;
}
