/*
 * Turns a label layout and a data set into report pages. pageCount splits the rows into pages of
 * labelsPerPage labels, and page builds one page by placing each of its rows' labels at the origin
 * labelOrigin gives for that slot. drawLabel hands every item to drawItem, which sends text,
 * field, barcode and picture items to their own drawing. Positions stay in millimetres until an
 * item's rectangle is final, and only then become pixels. In sample mode one label is drawn, with
 * field names in angle brackets and no pictures.
 */
#include "LabelReport.h"

#include "dataset/DataSet.h"
#include "dataset/DataSetModel.h"

namespace zk {

namespace {

QRectF toPixels(const QRectF &mm)
{
    return {MmToPixels(mm.left()), MmToPixels(mm.top()), MmToPixels(mm.width()), MmToPixels(mm.height())};
}

// Breaks a text into the lines that fit a width: at its line breaks, and
// within a line before the character that would overflow (labels carry
// Chinese text, which has no spaces to break at).
QStringList wrapLines(const QString &text, double width, const ReportFont &font, const ReportTextMetrics &metrics)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QChar c : paragraph) {
            // A character starts a new line only when the line so far is not empty, so every line
            // holds at least one character, even one wider than the width on its own.
            if (!line.isEmpty() && metrics.width(font, line + c) > width) {
                lines << line;
                line.clear();
            }
            line += c;
        }
        // An empty paragraph still adds an empty line, so "a\n\nb" gives three lines, and drawText
        // gives the blank one its height.
        lines << line;
    }
    return lines;
}

} // namespace

// The data set and the metrics are held by reference, so both must outlive the report.
LabelReport::LabelReport(LabelLayout layout, const data::DataSet &rows, QHash<QString, QString> variables,
    QString title, const ReportTextMetrics &metrics)
    : m_layout(std::move(layout))
    , m_rows(rows)
    , m_variables(std::move(variables))
    , m_title(std::move(title))
    , m_metrics(metrics)
{
}

// A function-local static is built on the first call and shared by every report that uses the
// default metrics, so the reference each one keeps stays valid.
const ReportTextMetrics &LabelReport::screenMetrics()
{
    static const ScreenTextMetrics metrics;
    return metrics;
}

QString LabelReport::missingField() const
{
    // Text items are skipped because they name variables, not fields. A negative fieldIndex means
    // the rows lack that field.
    for (const LabelItem &item : m_layout.items)
        if (item.kind != LabelItemKind::Text && m_rows.fieldIndex(item.source) < 0)
            return item.source;
    return {};
}

int LabelReport::pageCount() const
{
    if (m_sample)
        return 1;
    const int perPage = m_layout.labelsPerPage();
    // Rounds up: 2 columns by 3 rows hold 6 labels a page, so 13 records need (13 + 5) / 6 = 3
    // pages. No records give no pages.
    return (m_rows.recordCount() + perPage - 1) / perPage;
}

ReportPage LabelReport::page(int index) const
{
    ReportPage page;
    page.size = QSizeF(MmToPixels(m_layout.page.width()), MmToPixels(m_layout.page.length()));
    const int perPage = m_layout.labelsPerPage();
    const int first = index * perPage;
    // This page's rows run from first up to end, clipped to the record count on the last page. A
    // sample draws only row 0, on page 0.
    const int end = m_sample ? 1 : std::min(first + perPage, m_rows.recordCount());
    for (int row = first; row < end; ++row)
        drawLabel(page, m_layout.labelOrigin(row - first), row);
    return page;
}

void LabelReport::drawLabel(ReportPage &page, const QPointF &origin, int row) const
{
    const QRectF label = toPixels(QRectF(origin, QSizeF(m_layout.labelWidth, m_layout.labelHeight)));
    // Item rectangles are relative to the label, so each is moved by the label's origin before
    // conversion.
    for (const LabelItem &item : m_layout.items)
        drawItem(page, item, toPixels(item.rect.translated(origin)), row);
    if (m_layout.frame) {
        page.lines << ReportLine{QLineF(label.topLeft(), label.topRight())}
                   << ReportLine{QLineF(label.bottomLeft(), label.bottomRight())}
                   << ReportLine{QLineF(label.topLeft(), label.bottomLeft())}
                   << ReportLine{QLineF(label.topRight(), label.bottomRight())};
    }
}

void LabelReport::drawItem(ReportPage &page, const LabelItem &item, const QRectF &rect, int row) const
{
    switch (item.kind) {
    case LabelItemKind::Text:
        drawText(page, item, rect, expand(item.source));
        break;
    case LabelItemKind::Field:
        drawText(page, item, rect, fieldText(item.source, row));
        break;
    case LabelItemKind::Barcode:
        // Spaces around the field value are trimmed so they are not encoded into the bars.
        drawBarcode(page, item, rect, fieldText(item.source, row).trimmed());
        break;
    case LabelItemKind::Picture: {
        const int field = m_rows.fieldIndex(item.source);
        // A missing field, a sample, or bytes that do not load as an image all give a null image,
        // and the item then draws nothing.
        const QImage image
            = field < 0 || m_sample ? QImage() : QImage::fromData(m_rows.valueAt(row, field).toByteArray());
        if (image.isNull())
            break;
        // The picture keeps its proportions, centred in its rectangle.
        QSizeF size = image.size();
        // Example: a 200 by 100 image in a 60 by 60 rectangle scales to 60 by 30, and its top left
        // sits 30 and 15 pixels up and left of the rectangle's centre.
        size.scale(rect.size(), Qt::KeepAspectRatio);
        page.images << ReportImage{QRectF(rect.center() - QPointF(size.width(), size.height()) / 2, size), image};
        break;
    }
    }
}

void LabelReport::drawText(ReportPage &page, const LabelItem &item, const QRectF &rect, const QString &text) const
{
    // Empty text adds nothing, which is how a missing field leaves its item blank.
    if (text.isEmpty())
        return;
    const QStringList lines = wrapLines(text, rect.width(), item.font, m_metrics);
    // A text that fits keeps the whole rectangle, so its alignment places it within the full
    // height.
    if (lines.size() == 1) {
        page.texts << ReportText{rect, text, item.font, item.alignment};
        return;
    }
    // Several lines run down from the top of the rectangle.
    const double height = m_metrics.height(item.font);
    double top = rect.top();
    for (const QString &line : lines) {
        page.texts << ReportText{QRectF(rect.left(), top, rect.width(), height), line, item.font, item.alignment};
        top += height;
    }
}

void LabelReport::drawBarcode(ReportPage &page, const LabelItem &item, const QRectF &rect, const QString &text) const
{
    if (text.isEmpty())
        return;
    // An empty module list means the symbology cannot encode the text.
    const QList<int> modules = BarcodeModules(item.barcodeType, text);
    // A text the symbology cannot carry is printed as it is, so the label
    // is not blank.
    if (modules.isEmpty()) {
        page.texts << ReportText{rect, text, item.font, Qt::AlignHCenter};
        return;
    }
    QRectF bars = rect;
    // The caption takes one font height off the bottom of the rectangle, and the bars fill what is
    // left above it.
    if (item.showBarcodeText) {
        const double height = m_metrics.height(item.font);
        bars.setBottom(rect.bottom() - height);
        const QString shown = item.barcodeType == BarcodeType::Code39 ? text.toUpper() : text;
        page.texts << ReportText{
            QRectF(rect.left(), bars.bottom(), rect.width(), height), shown, item.font, Qt::AlignHCenter};
    }
    // Each bar rectangle is added as a text item with no text and a black colour.
    for (const QRectF &bar : BarcodeBars(modules, bars))
        page.texts << ReportText{bar, QString(), item.font, Qt::AlignLeft, FrameNone, QColor(Qt::black)};
}

QString LabelReport::fieldText(const QString &field, int row) const
{
    // No row is read in sample mode; a field named Code reads "<Code>".
    if (m_sample)
        return u'<' + field + u'>';
    const int index = m_rows.fieldIndex(field);
    return index < 0 ? QString() : data::DataSetModel::displayText(m_rows, row, index);
}

QString LabelReport::expand(const QString &text) const
{
    QString out = text;
    // QHash visits variables in no set order, so a value that contains another variable's
    // bracketed name may or may not be replaced again. A bracketed name with no variable stays as
    // written.
    for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
        out.replace(u'[' + it.key() + u']', it.value());
    return out;
}

} // namespace zk
