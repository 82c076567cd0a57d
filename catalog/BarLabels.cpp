/*
 * Fills the two in-memory tables that the label sheets print from. A numbered series or scanned
 * codes go into TblBarcode, and spine labels read through the connection go into TblBookmark. The
 * constructor opens both tables with string columns, so later calls only add rows. The make
 * methods first empty their table and end on its first row; the add methods append to the rows
 * already there.
 */
#include "BarLabels.h"

namespace catalog {

namespace {

// Wide enough for any barcode, class code or number of a copy (the longest
// column is 30 characters) and for a prefixed series number, so that no
// label is cut short.
constexpr int kTextSize = 100;

// The table is named and its field definitions are set before Open, because the columns must be in
// place when the table opens.
void openTable(TZkMemTable &table, const QString &name, const QStringList &fields)
{
    table.setObjectName(name);
    for (const QString &field : fields)
        table.FieldDefs().append(ZkFieldDef{field, ZkFieldType::String, kTextSize, false});
    table.Open();
}

// Values are assigned by position: values[i] goes into field i in the order the field list was
// given to openTable.
void appendRow(TZkMemTable &table, const QStringList &values)
{
    table.append();
    for (int field = 0; field < values.size(); ++field)
        table.setValue(field, values.at(field));
    table.post();
}

} // namespace

BarLabels::BarLabels(const db::Connection &connection)
    : m_connection(connection)
{
    openTable(TblBarcode, QStringLiteral("TblBarcode"), {QStringLiteral("Barcode")});
    openTable(TblBookmark, QStringLiteral("TblBookmark"),
        {QStringLiteral("Scode1"), QStringLiteral("Scode2"), QStringLiteral("Scode3"), QStringLiteral("BarCode")});
}

QString BarLabels::layoutName() const
{
    return m_sheet == Sheet::Barcodes ? QStringLiteral("PrintBar.rmf") : QStringLiteral("PrintLab.rmf");
}

RuleResult BarLabels::makeSeries(const QString &prefix, const QString &from, const QString &to, int copies)
{
    // A refused range returns before the table is touched.
    if (RuleResult check = CheckNumberRange(from, to); !check)
        return check;
    const QStringList series = BarcodeSeries(prefix, from, to, copies);
    // Controls stay disabled while the table is emptied and refilled, and are enabled again only
    // after first(), so the table ends on its first row.
    TblBarcode.disableControls();
    TblBarcode.EmptyTable();
    for (const QString &barcode : series)
        appendRow(TblBarcode, {barcode});
    TblBarcode.first();
    TblBarcode.enableControls();
    return RuleResult::Ok();
}

RuleResult BarLabels::makeSpines(const ItemKind &kind, const QString &prefix, const QString &from, const QString &to)
{
    if (RuleResult check = CheckNumberRange(from, to); !check)
        return check;
    // The labels are read before the old ones are emptied; an empty result leaves the spine sheet
    // with no rows.
    const QList<SpineLabel> labels = SpineLabelsInRange(m_connection, kind, prefix, from, to);
    TblBookmark.disableControls();
    TblBookmark.EmptyTable();
    for (const SpineLabel &label : labels)
        appendSpine(label);
    TblBookmark.first();
    TblBookmark.enableControls();
    return RuleResult::Ok();
}

void BarLabels::addBarcode(const QString &prefix, const QString &code)
{
    // The prefix and code are joined as typed, with no lookup, unlike addSpine.
    appendRow(TblBarcode, {prefix + code});
}

bool BarLabels::addSpine(const ItemKind &kind, const QString &code)
{
    const std::optional<SpineLabel> label = SpineLabelOf(m_connection, kind, code);
    if (!label)
        return false;
    appendSpine(*label);
    return true;
}

void BarLabels::appendSpine(const SpineLabel &label)
{
    // This order must follow TblBookmark's field list in the constructor, because appendRow
    // assigns by position.
    appendRow(TblBookmark, {label.classCode, label.runningNumber, label.volume, label.barcode});
}

} // namespace catalog
