/*
 * Builds a dBASE table layout from a data set and writes the rows into it. TableFields walks every
 * row once to measure what each field's values need. It then picks each column's type, width and
 * decimals from the field type and those needs. write calls TableFields first, so the rows are
 * walked twice, and converts money, moments and fractions into the form the layout holds before
 * each record goes to the writer. ExportToFile opens the table and its .dbt, runs write under a
 * progress display and commits both files together only after every step succeeded.
 */
#include "ZKDataSetToDBF.h"

#include "ExportRows.h"
#include "FieldText.h"
#include "dataset/DataSet.h"
#include "dataset/Money.h"
#include "dbase/DbfWriter.h"
#include "text/CodePage.h"

#include <QDateTime>
#include <QSet>

namespace {

using data::FieldType;

// The name cut to a number of bytes in code page 936 as the table writes it,
// never inside a character.
QString cutName(const QString &name, int bytes)
{
    codepage::Cp936Encoder encoder;
    // The encoder turns the name into code page 936 bytes, cutGbk trims them to the byte count,
    // and decoding gives the text back; a decode that fails yields an empty name.
    return codepage::tryDecodeGb(codepage::cutGbk(encoder.encode(name), bytes)).value_or(QString());
}

// Field names cut to 10 bytes; a name that is taken gets a number at its end.
QStringList uniqueNames(const QList<data::Field> &fields)
{
    QStringList names;
    QSet<QString> taken;
    for (const data::Field &field : fields) {
        QString name = cutName(field.name, 10);
        // Names are compared upper-cased, so "Name" and "NAME" clash. On a clash the name is cut
        // shorter to leave room for "_n", and n rises until the name is free: CUSTOMERNAME1 and
        // CUSTOMERNAME2 both cut to CUSTOMERNA, and the second becomes CUSTOMER_1.
        for (int n = 1; taken.contains(name.toUpper()); ++n) {
            const QString suffix = QLatin1Char('_') + QString::number(n);
            name = cutName(field.name, 10 - int(suffix.size())) + suffix;
        }
        taken.insert(name.toUpper());
        names << name;
    }
    return names;
}

// Money as a decimal with four places, exactly: 12.5 -> "12.5000".
QString moneyText(const QVariant &value)
{
    const qint64 amount = money::fromVariant(value);
    // Integer arithmetic only: the sign is written apart and the magnitude is split by kScale, so
    // the fraction is padded to four digits and never rounded.
    const qint64 magnitude = amount < 0 ? -amount : amount;
    return QStringLiteral("%1%2.%3")
        .arg(amount < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / money::kScale)
        .arg(magnitude % money::kScale, 4, 10, QLatin1Char('0'));
}

bool hasTime(const QVariant &value)
{
    // True only for a non-null value whose time of day is not midnight; a moment at exactly 00:00
    // counts as a plain date.
    return !value.isNull() && value.toDateTime().time() != QTime(0, 0);
}

// What a field's values need, found in one pass over the rows.
struct Needs {
    int text = 0; // bytes of the longest text
    int integer = 0; // characters of the widest whole number, sign included
    int decimals = 0; // places after the point of the most precise fraction
    bool time = false;
};

} // namespace

QList<dbase::DbfField> TZKDataSetToDBF::TableFields(data::DataSet &dataSet)
{
    const QList<data::Field> &fields = dataSet.fields();
    QList<Needs> needs(fields.size());
    const zk::ExportRows rows(dataSet);
    // The first pass. Every non-null value widens what its field needs, and nulls leave the needs
    // at zero; returning true keeps the walk going to the last row. Text is measured in encoded
    // bytes, not characters.
    rows.walk([&](int row) {
        for (int f = 0; f < fields.size(); ++f) {
            const QVariant value = rows.value(row, f);
            if (value.isNull())
                continue;
            Needs &need = needs[f];
            switch (fields[f].type) {
            case FieldType::String:
                need.text = qMax(need.text, int(codepage::encodeGb(value.toString()).size()));
                break;
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::AutoInc:
                need.integer = qMax(need.integer, int(QString::number(value.toLongLong()).size()));
                break;
            case FieldType::Float: {
                const QString text = zk::FieldValueText(FieldType::Float, value);
                const qsizetype dot = text.indexOf(QLatin1Char('.'));
                // The float's text splits at its point: "-3.25" gives 2 characters before it and 2
                // after. A text without a point counts whole as the integer part.
                need.integer = qMax(need.integer, int(dot < 0 ? text.size() : dot));
                need.decimals = qMax(need.decimals, int(dot < 0 ? 0 : text.size() - dot - 1));
                break;
            }
            case FieldType::DateTime:
                need.time = need.time || hasTime(value);
                break;
            default:
                break;
            }
        }
        return true;
    });

    const QStringList names = uniqueNames(fields);
    QList<dbase::DbfField> table;
    for (int f = 0; f < fields.size(); ++f) {
        const Needs &need = needs[f];
        dbase::DbfField field;
        field.name = names[f];
        switch (fields[f].type) {
        case FieldType::String:
            // The declared size grows to the longest value and stays between 1 and the text limit.
            // Declared 20 with a 26-byte value gives 26; an empty field declared 0 gives 1.
            field.length = qBound(1, qMax(fields[f].size, need.text), dbase::kMaxTextLength);
            break;
        case FieldType::Memo:
        case FieldType::Blob:
            field.type = 'M';
            field.length = dbase::kMemoLength;
            break;
        case FieldType::SmallInt:
            field.type = 'N';
            // 6 and 11 fit the widest 16- and 32-bit values with their sign, -32768 and
            // -2147483648; a wider value widens the column.
            field.length = qMax(6, need.integer);
            break;
        case FieldType::Integer:
        case FieldType::AutoInc:
            field.type = 'N';
            field.length = qMax(11, need.integer);
            break;
        case FieldType::Float:
            field.type = 'F';
            // Floats take the full number width, and the decimals shrink so that the widest whole
            // part, the point and one more character still fit.
            field.decimals = qBound(0, need.decimals, dbase::kMaxNumberLength - 2 - need.integer);
            field.length = dbase::kMaxNumberLength;
            break;
        case FieldType::Currency:
            field.type = 'N';
            field.decimals = 4;
            field.length = dbase::kMaxNumberLength;
            break;
        case FieldType::Boolean:
            field.type = 'L';
            field.length = dbase::kLogicalLength;
            break;
        case FieldType::Date:
            field.type = 'D';
            field.length = dbase::kDateLength;
            break;
        case FieldType::DateTime:
            // A date field holds no time of day: moments with one stay text.
            field.type = need.time ? 'C' : 'D';
            field.length = need.time ? 19 : dbase::kDateLength;
            break;
        }
        table << field;
    }
    return table;
}

bool TZKDataSetToDBF::write(
    QIODevice &table, QIODevice &memo, zk::ExportProgress *progress, zk::ExportResult &result) const
{
    data::DataSet &dataSet = *DataSet;
    // The layout comes from a full pass over the rows before anything is written, and its
    // per-field choices steer the conversions below.
    const QList<dbase::DbfField> layout = TableFields(dataSet);
    const QList<data::Field> &fields = dataSet.fields();
    dbase::DbfWriter writer(table, &memo);
    if (!writer.begin(layout, dataSet.recordCount(), &result.error))
        return false;
    const zk::ExportRows rows(dataSet);
    QVariantList values;
    const bool written = rows.walk(
        [&](int row) {
            values.clear();
            for (int f = 0; f < fields.size(); ++f) {
                QVariant value = rows.value(row, f);
                if (!value.isNull()) {
                    // Values are reshaped to match the layout. Money becomes exact four-place
                    // text, and a moment becomes a date or its text, as the layout chose. A float
                    // is printed with exactly the decimals its column was given.
                    if (fields[f].type == FieldType::Currency)
                        value = moneyText(value);
                    else if (fields[f].type == FieldType::DateTime)
                        value = layout[f].type == 'D' ? QVariant(value.toDate())
                                                      : QVariant(zk::FieldValueText(FieldType::DateTime, value));
                    else if (fields[f].type == FieldType::Float)
                        value = QString::number(value.toDouble(), 'f', layout[f].decimals);
                }
                values << value;
            }
            return writer.addRecord(values, &result.error);
        },
        progress, &result);
    if (!written)
        return false;
    if (!writer.finish(&result.error))
        return false;
    result.replaced = writer.replacedCharacters();
    return true;
}

zk::ExportResult TZKDataSetToDBF::ExportToFile(const QString &fileName) const
{
    zk::ExportResult result;
    if (!DataSet || !DataSet->isActive()) {
        result.error = QStringLiteral("Dataset is not active");
        return result;
    }
    // A name with any extension is kept as given; only a name without one gets .dbf.
    result.fileName = zk::HasExtension(fileName) ? fileName : fileName + QStringLiteral(".dbf");
    zk::ExportFile table(result.fileName);
    zk::ExportFile memo(zk::WithExtension(result.fileName, QStringLiteral("dbt")));
    if (!table.open(QIODevice::WriteOnly) || !memo.open(QIODevice::WriteOnly)) {
        // The opens short-circuit: if the table fails, the memo is never tried and the table is
        // named; otherwise the memo is the one that failed.
        result.error = zk::WriteFailureText(table.isOpen() ? memo.fileName() : result.fileName);
        return result;
    }
    const auto progress = zk::ExportProgress::start(QStringLiteral("正在导出数据库文件..."), DataSet->recordCount());
    if (!write(table, memo, progress.get(), result)) {
        // The table writer words a file's failure in English: it is said
        // again, in the user's words.
        if (table.failed())
            result.error = zk::WriteFailureText(result.fileName, table.failure());
        else if (memo.failed())
            result.error = zk::WriteFailureText(memo.fileName(), memo.failure());
        return result;
    }
    result.ok = zk::CommitWithSideFile(table, memo, result);
    return result;
}
