#include "GridReport.h"

#include "ReportTextMetrics.h"
#include "dataset/DataSet.h"
#include "dataset/DataSetModel.h"

#include <cmath>

namespace zk {

namespace {

constexpr double kHeaderGap = 5;

bool isColour(const QColor &colour)
{
    return colour.isValid() && colour != QColor(Qt::white);
}

// round(width × zoom − 0.49): the zoomed width of a column.
double zoomed(double width, double zoom)
{
    return std::round(width * zoom - 0.49);
}

// The value after the first comma of the first line naming the field (its
// part before the comma, trimmed, compared without regard to case).
std::optional<QString> lineFor(const QStringList &lines, const QString &field)
{
    for (const QString &line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        if (line.left(comma).trimmed().compare(field, Qt::CaseInsensitive) == 0)
            return line.mid(comma + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

QString DefaultGridFootLine()
{
    return QStringLiteral("'第 '+PAGENUM+' 页'+IF(SPANPAGENUM>1,' (续页)',' ')");
}

ExpressionLineParts SplitExpressionLine(const QString &line)
{
    const QString text = line.trimmed();
    QString parts[3];
    int current = 0;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i + 1 < text.size()) {
        const QStringView marker = QStringView(text).mid(i, 2);
        const int next = marker == u"<<" ? 0 : marker == u"||" ? 1 : marker == u">>" ? 2 : -1;
        if (next < 0) {
            ++i;
            continue;
        }
        parts[current] = text.mid(start, i - start);
        current = next;
        i += 2;
        start = i;
    }
    parts[current] = text.mid(start);
    ExpressionLineParts result{parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()};
    if (result.left.isEmpty() && result.centre.isEmpty() && result.right.isEmpty())
        result.left = QStringLiteral("' '");
    return result;
}

GridReport::GridReport(const data::DataSet &dataSet, QList<GridReportColumn> columns, GridReportSettings settings,
    const ReportTextMetrics &metrics, bool textExport)
    : m_dataSet(dataSet)
    , m_columns(std::move(columns))
    , m_settings(std::move(settings))
    , m_metrics(metrics)
    , m_textExport(textExport)
{
    RegisterReportFunctions(m_library);
}

GridReport::~GridReport() = default;

QString GridReport::title() const
{
    return m_settings.PageTitle2.isEmpty() ? m_settings.PageTitle1 : m_settings.PageTitle2;
}

int GridReport::pageCount() const
{
    return int(m_spans.size()) * m_pagesPerSpan;
}

bool GridReport::build()
{
    m_spans.clear();
    m_sums.clear();
    m_pagesPerSpan = 0;
    if (!m_dataSet.isActive() || m_dataSet.isEmpty())
        return false;
    m_rows = m_dataSet.recordCount();

    if (!m_settings.ColumnsLayout.isEmpty()) {
        QList<GridReportColumn> laidOut;
        for (const QString &line : m_settings.ColumnsLayout) {
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            if (comma < 0)
                continue;
            const QString field = line.left(comma);
            const int width = line.mid(comma + 1).trimmed().toInt();
            if (width <= 0)
                continue;
            for (const GridReportColumn &column : std::as_const(m_columns)) {
                if (column.fieldName == field) {
                    laidOut << column;
                    laidOut.last().width = width;
                    break;
                }
            }
        }
        m_columns = laidOut;
    }
    if (m_columns.isEmpty())
        return false;
    m_fields.clear();
    for (const GridReportColumn &column : std::as_const(m_columns))
        m_fields << m_dataSet.fieldIndex(column.fieldName);

    m_fixedCols = m_settings.FixedCols > int(m_columns.size()) ? 0 : qMax(0, m_settings.FixedCols);
    ReportPageSetup page = m_settings.Page;
    m_left = std::round(MmToPixels(page.LeftMargin));
    m_top = std::round(MmToPixels(page.TopMargin));
    m_bottom = std::round(MmToPixels(page.BottomMargin));
    const auto usableWidth
        = [&] { return std::round(MmToPixels(page.width())) - m_left - std::round(MmToPixels(page.RightMargin)); };
    m_width = usableWidth();
    double total = 0;
    for (const GridReportColumn &column : std::as_const(m_columns))
        total += column.width;
    if (m_settings.AutoPageVertToHorz && !page.landscape() && page.paperSize() != kPaperDefault && total > m_width) {
        page.setLandscape(true);
        m_width = usableWidth();
    }
    if (m_textExport && m_settings.ExportTxtColsPerRow > 0)
        m_width = m_metrics.width(m_settings.DataFont, QStringLiteral("X")) * m_settings.ExportTxtColsPerRow;
    m_landscape = page.landscape();
    m_pageSize = QSizeF(std::round(MmToPixels(page.width())), std::round(MmToPixels(page.length())));

    placeColumns();

    const ReportPages first{1, 1, 1, int(m_spans.size())};
    m_headerHeight = pageHeader(first, 0).height;
    m_footerHeight = pageFooter(first, 0).height;
    const double dataLine = cellHeight(m_settings.DataFont) - 1;
    if (m_settings.RowsPerPage > 0) {
        m_rowsPerPage = m_settings.RowsPerPage;
    } else {
        const double room
            = m_pageSize.height() - m_top - m_bottom - m_headerHeight - m_footerHeight - titleBandHeight();
        // A page too small for even one row still prints one on each page
        // instead of never ending.
        m_rowsPerPage = qMax(1, int(room / dataLine) - 1);
    }
    m_pagesPerSpan = (m_rows + m_rowsPerPage - 1) / m_rowsPerPage;
    return true;
}

double GridReport::zoomFrom(int first, int &fixed) const
{
    double fixedWidth = 0;
    for (int c = 0; c < fixed; ++c)
        fixedWidth += m_columns[c].width;
    double total = 0;
    double before = 0;
    QList<int> order;
    for (int c = 0; c < fixed; ++c)
        order << c;
    for (int c = qMax(first, fixed); c < m_columns.size(); ++c)
        order << c;
    for (int c : std::as_const(order)) {
        const double width = m_columns[c].width;
        total += width;
        if (total > m_width) {
            if (c < fixed) {
                // A fixed column that alone overflows the page gives the
                // fixed columns up for this report.
                fixed = 0;
                return zoomFrom(first, fixed);
            }
            return (m_width - fixedWidth) / (before > 0 ? before : width);
        }
        if (c >= fixed)
            before += width;
    }
    if (m_settings.ZoomToPageWidth && before > 0)
        return (m_width - fixedWidth) / before;
    return 1.0;
}

void GridReport::placeColumns()
{
    double zoom = zoomFrom(0, m_fixedCols);
    QList<Placed> span;
    double x = 0;
    bool spanHasOwnColumn = false;
    const auto place = [&](int c) {
        const bool fixed = c < m_fixedCols;
        const double width = m_columns[c].width;
        const double advance = fixed ? width : zoomed(width, zoom);
        span << Placed{c, x, advance + 1, fixed};
        x += advance;
        spanHasOwnColumn = spanHasOwnColumn || !fixed;
    };
    for (int c = 0; c < m_columns.size(); ++c) {
        const bool fixed = c < m_fixedCols;
        // A column wider than the whole page goes on the span it starts:
        // opening a new span first would leave an empty one behind.
        if (fixed || x + m_columns[c].width <= m_width || !spanHasOwnColumn) {
            place(c);
            continue;
        }
        if (!m_settings.AllowSpanPage)
            break;
        m_spans << span;
        span.clear();
        x = 0;
        spanHasOwnColumn = false;
        zoom = zoomFrom(c, m_fixedCols);
        for (int f = 0; f < m_fixedCols; ++f)
            place(f);
        place(c);
    }
    m_spans << span;
}

double GridReport::cellHeight(const ReportFont &font) const
{
    return std::round(m_metrics.height(font) * (1 + m_settings.RowSpace));
}

double GridReport::titleBandHeight() const
{
    const double h = cellHeight(m_settings.GridHeadFont);
    return (!m_settings.TitleGroup.isEmpty() && !m_textExport) ? 2 * h - 1 : h - 1;
}

std::optional<ReportValue> GridReport::fieldValue(int row, const QString &name) const
{
    const int field = m_dataSet.fieldIndex(name);
    if (field < 0 || row < 0 || row >= m_rows)
        return std::nullopt;
    const QVariant value = m_dataSet.valueAt(row, field);
    switch (m_dataSet.fields().at(field).type) {
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::AutoInc:
        return ReportValue::Integer(value.toLongLong());
    case data::FieldType::Float:
    case data::FieldType::Currency:
        return ReportValue::Float(value.toDouble());
    case data::FieldType::Boolean:
        return ReportValue::Boolean(value.toBool());
    default:
        return ReportValue::String(data::DataSetModel::displayText(m_dataSet, row, field));
    }
}

QString GridReport::evaluate(const QString &expression, const ReportPages &pages, int row) const
{
    const ReportExpression evaluator(
        m_library, [this, row](const QString &name) { return fieldValue(row, name); }, pages);
    return ReportExpression::displayText(evaluator.evaluate(expression));
}

GridReport::Band GridReport::expressionBand(
    const QStringList &lines, const ReportFont &font, double quarterGap, const ReportPages &pages, int row) const
{
    Band band;
    const double h = m_metrics.height(font);
    double y = band.height;
    for (const QString &line : lines) {
        const ExpressionLineParts parts = SplitExpressionLine(line);
        const double top = y + (quarterGap > 0 ? std::round(h * quarterGap) : 0);
        const std::pair<const QString *, Qt::Alignment> placed[]
            = {{&parts.left, Qt::AlignLeft}, {&parts.centre, Qt::AlignHCenter}, {&parts.right, Qt::AlignRight}};
        for (const auto &[expression, alignment] : placed) {
            if (expression->isEmpty())
                continue;
            ReportText text;
            text.rect = QRectF(0, top, m_width, h);
            text.text = evaluate(*expression, pages, row);
            text.font = font;
            text.alignment = alignment;
            band.texts << text;
        }
        y += h;
    }
    band.height = y;
    return band;
}

GridReport::Band GridReport::pageHeader(const ReportPages &pages, int row) const
{
    Band band = expressionBand(m_settings.PageHeadExpr, m_settings.PageHeadFont, 0, pages, row);
    if (band.height > 0)
        band.height += kHeaderGap;
    const std::pair<const QString *, const ReportFont *> titles[]
        = {{&m_settings.PageTitle1, &m_settings.PageTitle1Font}, {&m_settings.PageTitle2, &m_settings.PageTitle2Font}};
    for (const auto &[title, font] : titles) {
        if (title->trimmed().isEmpty())
            continue;
        const double h = m_metrics.height(*font);
        ReportText text;
        text.rect = QRectF(0, band.height, m_width, h);
        text.text = *title;
        text.font = *font;
        text.alignment = Qt::AlignHCenter;
        band.texts << text;
        band.height += std::round(h * 1.25);
    }
    if (!m_settings.GridHeadExpr.isEmpty()) {
        Band lines = expressionBand(m_settings.GridHeadExpr, m_settings.GridHeadExprFont, 0.25, pages, row);
        for (ReportText &text : lines.texts) {
            text.rect.translate(0, band.height);
            band.texts << text;
        }
        band.height += lines.height + 3;
    }
    return band;
}

GridReport::Band GridReport::pageFooter(const ReportPages &pages, int row) const
{
    Band band;
    if (!m_settings.GridFootExpr.isEmpty()) {
        band = expressionBand(m_settings.GridFootExpr, m_settings.GridFootExprFont, 0.25, pages, row);
        band.height += 3;
    }
    const Band foot = expressionBand(m_settings.PageFootExpr, m_settings.PageFootFont, 0, pages, row);
    for (ReportText text : foot.texts) {
        text.rect.translate(0, band.height);
        band.texts << text;
    }
    band.height += foot.height;
    return band;
}

void GridReport::addTitles(ReportPage &page, const QList<Placed> &span, QPointF origin) const
{
    const double h = cellHeight(m_settings.GridHeadFont);
    const bool grouped = !m_settings.TitleGroup.isEmpty() && !m_textExport;
    const int sideFrames = m_settings.PrintGridLine ? FrameLeft | FrameRight : FrameNone;
    const QColor fill = isColour(m_settings.GridHeadBColor) ? m_settings.GridHeadBColor : QColor();
    std::optional<QString> previousCaption;
    qsizetype previousCaptionItem = -1;
    for (const Placed &placed : span) {
        const GridReportColumn &column = m_columns[placed.column];
        ReportText title;
        title.rect = QRectF(origin.x() + placed.x, origin.y(), placed.width, h);
        title.text = column.title;
        title.font = m_settings.GridHeadFont;
        title.alignment = Qt::AlignHCenter;
        title.frames = FrameTop | FrameBottom | sideFrames;
        title.fill = fill;
        if (grouped) {
            const std::optional<QString> caption = lineFor(m_settings.TitleGroup, column.fieldName);
            if (!caption) {
                title.rect.setHeight(2 * h);
            } else if (previousCaption && *caption == *previousCaption) {
                page.texts[previousCaptionItem].rect.setWidth(
                    page.texts[previousCaptionItem].rect.width() + placed.width - 1);
                title.rect.translate(0, h);
                if (!m_settings.PrintGridLine)
                    title.frames &= ~FrameTop;
            } else {
                ReportText band = title;
                band.text = *caption;
                band.frames = (title.frames | FrameTop) & ~FrameBottom;
                page.texts << band;
                previousCaptionItem = page.texts.size() - 1;
                title.rect.translate(0, h);
            }
            previousCaption = caption;
        }
        page.texts << title;
    }
}

ReportText GridReport::dataCell(const Placed &placed, QPointF origin, double height) const
{
    ReportText cell;
    cell.rect = QRectF(origin.x() + placed.x, origin.y() - 1, placed.width, height);
    cell.font = m_settings.DataFont;
    if (m_settings.PrintGridLine)
        cell.frames = FrameLeft | FrameRight | FrameBottom | (m_textExport ? FrameNone : FrameTop);
    if (placed.fixed && isColour(m_settings.FixedColor))
        cell.fill = m_settings.FixedColor;
    return cell;
}

void GridReport::addRow(ReportPage &page, const QList<Placed> &span, QPointF origin, int row) const
{
    const double h = cellHeight(m_settings.DataFont);
    for (const Placed &placed : span) {
        ReportText cell = dataCell(placed, origin, h);
        const int field = m_fields[placed.column];
        if (field >= 0)
            cell.text = data::DataSetModel::displayText(m_dataSet, row, field);
        cell.alignment = m_columns[placed.column].alignment;
        page.texts << cell;
    }
}

void GridReport::addFiller(ReportPage &page, const QList<Placed> &span, QPointF origin) const
{
    const double h = cellHeight(m_settings.DataFont);
    for (const Placed &placed : span) {
        ReportText cell = dataCell(placed, origin, h);
        cell.text = QStringLiteral(" ");
        page.texts << cell;
    }
}

QString GridReport::sumText(const QString &expression) const
{
    const auto cached = m_sums.constFind(expression);
    if (cached != m_sums.cend())
        return *cached;
    int row = 0;
    ReportExpression evaluator(m_library, [this, &row](const QString &name) { return fieldValue(row, name); });
    for (row = 0; row < m_rows; ++row)
        evaluator.update(expression);
    row = m_rows - 1;
    const QString text = ReportExpression::displayText(evaluator.evaluate(expression));
    m_sums.insert(expression, text);
    return text;
}

void GridReport::addSums(ReportPage &page, const QList<Placed> &span, QPointF origin) const
{
    const double h = cellHeight(m_settings.SumFont);
    int frames = FrameTop | FrameBottom;
    if (m_settings.PrintGridLine)
        frames = FrameLeft | FrameRight | FrameBottom | (m_textExport ? FrameNone : FrameTop);
    const QColor fill = isColour(m_settings.SumBColor) ? m_settings.SumBColor : QColor();
    std::optional<QString> previous;
    for (const Placed &placed : span) {
        const GridReportColumn &column = m_columns[placed.column];
        const std::optional<QString> line = lineFor(m_settings.SumTotalColumn, column.fieldName);
        if (line && previous && *line == *previous) {
            page.texts.last().rect.setWidth(page.texts.last().rect.width() + placed.width - 1);
            continue;
        }
        // A column without its own sum never merges with its neighbour.
        previous = line;
        QString expression = line.value_or(QStringLiteral("' '"));
        Qt::Alignment alignment = column.alignment;
        const QStringView marker = QStringView(expression).left(2);
        if (marker == u"<<" || marker == u"||" || marker == u">>") {
            alignment = marker == u"<<" ? Qt::AlignLeft : marker == u"||" ? Qt::AlignHCenter : Qt::AlignRight;
            expression = expression.mid(2);
        }
        ReportText sum;
        sum.rect = QRectF(origin.x() + placed.x, origin.y() - 1, placed.width, h);
        sum.text = line ? sumText(expression) : QStringLiteral(" ");
        sum.font = m_settings.SumFont;
        sum.alignment = alignment;
        sum.frames = frames;
        sum.fill = fill;
        page.texts << sum;
    }
}

ReportPage GridReport::page(int index) const
{
    ReportPage page;
    page.size = m_pageSize;
    if (index < 0 || index >= pageCount())
        return page;
    const int span = index / m_pagesPerSpan;
    const int pageInSpan = index % m_pagesPerSpan;
    const int spans = int(m_spans.size());
    const ReportPages pages{spans > 1 ? pageInSpan + 1 : index + 1, m_pagesPerSpan, span + 1, spans};
    const int firstRow = pageInSpan * m_rowsPerPage;
    const int lastRow = qMin(m_rows, firstRow + m_rowsPerPage);

    const Band header = pageHeader(pages, firstRow);
    for (ReportText text : header.texts) {
        text.rect.translate(m_left, m_top);
        page.texts << text;
    }
    const QList<Placed> &columns = m_spans[span];
    double y = m_top + header.height;
    addTitles(page, columns, QPointF(m_left, y));
    // The first row's top frame is the titles' bottom frame.
    y += titleBandHeight() + 1;
    const double dataLine = cellHeight(m_settings.DataFont) - 1;
    for (int row = firstRow; row < lastRow; ++row) {
        addRow(page, columns, QPointF(m_left, y), row);
        y += dataLine;
    }
    int lines = lastRow - firstRow;
    if (lastRow == m_rows) {
        if (!m_settings.SumTotalColumn.isEmpty()) {
            addSums(page, columns, QPointF(m_left, y));
            y += cellHeight(m_settings.SumFont) - 1;
            ++lines;
        }
        for (; lines < m_rowsPerPage; ++lines) {
            addFiller(page, columns, QPointF(m_left, y));
            y += dataLine;
        }
    }

    const Band footer = pageFooter(pages, qMax(firstRow, lastRow - 1));
    const double footerTop = m_pageSize.height() - m_bottom - footer.height;
    for (ReportText text : footer.texts) {
        text.rect.translate(m_left, footerTop);
        page.texts << text;
    }
    return page;
}

} // namespace zk
