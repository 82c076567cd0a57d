/*
 * Prints a data set as a plain listing with QPainter. Print starts the job and stores the painter,
 * printer, page size, millimetre scales and line height in members. It measures one column per
 * field, then calls PrintPages. pageHead, footer and centred all draw through those members, so
 * they only work while Print runs. PrintPages walks the rows and starts a new page whenever the
 * next line would reach the bottom margin.
 */
#include "ZKDatasetToPrinter.h"

#include "ExportRows.h"
#include "dataset/DataSet.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr double kMillimetre = 25.4;
constexpr int kBottomMarginMm = 10;
// Characters of room a column gets at most, whatever its field's length.
constexpr int kWidestColumn = 30;

} // namespace

bool TZKDatasetToPrinter::Print(QPrinter &printer, QString *error)
{
    if (!DataSet || !DataSet->isActive()) {
        *error = QStringLiteral("Dataset is not active");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The print job could not start");
        return false;
    }
    m_canvas = &painter;
    m_printer = &printer;
    m_printing = true;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    m_pageWidth = page.width();
    m_pageHeight = page.height();
    // Pixels per millimetre: at 600 dpi this is about 23.6, so the 10 mm bottom margin becomes 236
    // pixels.
    m_scaleX = printer.logicalDpiX() / kMillimetre;
    m_scaleY = printer.logicalDpiY() / kMillimetre;
    m_bottomMargin = int(kBottomMarginMm * m_scaleY);
    painter.setFont(BodyFont);
    const QFontMetrics metrics(BodyFont, &printer);
    m_lineHeight = metrics.lineSpacing();
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('X'));
    m_columns.clear();
    for (const data::Field &field : DataSet->fields()) {
        // A column holds the field's size in characters, or 10 when the size is unknown, at least
        // its name's length and at most 30, plus one character of gap. A field "ID" of size 4 gets
        // 4 character widths plus one.
        const int chars = qBound(int(field.name.size()), field.size > 0 ? field.size : 10, kWidestColumn);
        m_columns << Column{field.name, qMax(metrics.horizontalAdvance(field.name), chars * charWidth) + charWidth};
    }
    PrintPages();
    painter.end();
    m_canvas = nullptr;
    m_printing = false;
    return true;
}

void TZKDatasetToPrinter::centred(const QString &text, int y, const QFont &font)
{
    m_canvas->setFont(font);
    const int width = QFontMetrics(font, m_canvas->device()).horizontalAdvance(text);
    // y is the top of the line; adding the ascent moves it to the baseline drawText expects.
    m_canvas->drawText((m_pageWidth - width) / 2, y + QFontMetrics(font, m_canvas->device()).ascent(), text);
}

int TZKDatasetToPrinter::pageHead()
{
    int y = int(TopMargin * m_scaleY);
    for (const QString &line : Header) {
        centred(line, y, BodyFont);
        y += m_lineHeight;
    }
    y += 2 * m_lineHeight;
    if (!Title.isEmpty()) {
        centred(Title, y, TitleFont);
        y += 2 * m_lineHeight;
    }
    QFont bold = BodyFont;
    bold.setBold(true);
    m_canvas->setFont(bold);
    const int ascent = QFontMetrics(bold, m_canvas->device()).ascent();
    int x = int(LeftMargin * m_scaleX);
    for (const Column &column : m_columns) {
        m_canvas->drawText(x, y + ascent, column.fieldName);
        x += column.width;
    }
    m_canvas->setFont(BodyFont);
    return y + m_lineHeight;
}

void TZKDatasetToPrinter::footer()
{
    // The footer starts 10 pixels above the bottom margin and runs down into it.
    int y = m_pageHeight - m_bottomMargin - 10;
    for (const QString &line : Footer) {
        centred(line, y, BodyFont);
        y += m_lineHeight;
    }
    m_canvas->setFont(BodyFont);
}

void TZKDatasetToPrinter::PrintPages()
{
    const zk::ExportRows rows(*DataSet);
    const int count = rows.rowCount();
    int y = pageHead();
    rows.walk([&](int row) {
        int x = int(LeftMargin * m_scaleX);
        for (int f = 0; f < m_columns.size(); ++f) {
            m_canvas->drawText(
                QRect(x, y, m_columns[f].width, m_lineHeight), Qt::AlignLeft | Qt::AlignTop, rows.text(row, f));
            x += m_columns[f].width;
        }
        y += m_lineHeight;
        // A page breaks only when rows remain and the next line would cross into the bottom
        // margin, so the last row never leaves an empty page after it.
        if (row + 1 < count && m_pageHeight - m_bottomMargin < y + m_lineHeight) {
            if (m_printer->printerState() != QPrinter::Aborted) {
                footer();
                if (m_printing)
                    m_printer->newPage();
            }
            y = pageHead();
        }
        return true;
    });
    footer();
}
