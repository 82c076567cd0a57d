#include "BarLabels.h"

namespace catalog {

namespace {

// Values are kept whole: a barcode or call number longer than the label
// lists' original twenty characters still prints in full.
data::Field text(const QString &name)
{
    return data::Field{name, data::FieldType::String, 0};
}

} // namespace

BarLabels::BarLabels(const db::Connection &connection)
    : m_connection(connection)
    , m_barcodes({text(QStringLiteral("Barcode"))})
    , m_spines({text(QStringLiteral("Scode1")), text(QStringLiteral("Scode2")), text(QStringLiteral("Scode3")),
          text(QStringLiteral("BarCode"))})
{
    m_barcodes.setObjectName(QStringLiteral("TblBarcode"));
    m_spines.setObjectName(QStringLiteral("TblBookmark"));
}

QString BarLabels::layoutName() const
{
    return m_sheet == Sheet::Barcodes ? QStringLiteral("PrintBar.rmf") : QStringLiteral("PrintLab.rmf");
}

RuleResult BarLabels::makeSeries(const QString &prefix, const QString &from, const QString &to, int copies)
{
    if (RuleResult check = CheckNumberRange(from, to); !check)
        return check;
    const QStringList series = BarcodeSeries(prefix, from, to, copies);
    m_barcodes.disableControls();
    m_barcodes.clear();
    for (const QString &barcode : series)
        m_barcodes.appendRow({barcode});
    m_barcodes.first();
    m_barcodes.enableControls();
    return RuleResult::Ok();
}

RuleResult BarLabels::makeSpines(const ItemKind &kind, const QString &from, const QString &to)
{
    if (RuleResult check = CheckNumberRange(from, to); !check)
        return check;
    const QList<SpineLabel> labels = SpineLabelsInRange(m_connection, kind, from, to);
    m_spines.disableControls();
    m_spines.clear();
    for (const SpineLabel &label : labels)
        appendSpine(label);
    m_spines.first();
    m_spines.enableControls();
    return RuleResult::Ok();
}

void BarLabels::addBarcode(const QString &prefix, const QString &code)
{
    m_barcodes.appendRow({prefix + code});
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
    m_spines.appendRow({label.classCode, label.runningNumber, label.volume, label.barcode});
}

} // namespace catalog
