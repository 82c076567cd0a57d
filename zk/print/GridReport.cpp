/*
 * Lays out a grid report over a data set, with one run per record of a master data set when one is
 * set, and renders pages on demand. build() checks the settings, resolves the columns, finds the
 * usable width, splits the columns into spans with placeColumns and zoomFrom, and finds group
 * starts. plan() then lists each page's parts, measured by partHeight. page() walks those parts,
 * building bands and evaluating expressions through ReportExpression with values from fieldValue,
 * so each part must draw exactly the height plan() counted. Sums are cached by row range until the
 * next build.
 */
#include "GridReport.h"

#include "FieldText.h"
#include "ReportPanel.h"
#include "ReportTextMetrics.h"
#include "dataset/DataSet.h"
#include "dataset/DataSetModel.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Pixels added under the page header lines, only when there are any.
constexpr double kHeaderGap = 5;
// Space under the grid foot lines of a flowing report.
constexpr double kFootGap = 20;
// Grey line closing the grid of a flowing report, drawn with grid lines only.
const QColor kClosingLine(0x80, 0x80, 0x80);

bool isColour(const QColor &colour)
{
    return colour.isValid() && colour != QColor(Qt::white);
}

// round(width × zoom − 0.49): the zoomed width of a column.
double zoomed(double width, double zoom)
{
    // Rounds down unless the fraction is at least .99: 100 at zoom 0.955 gives round(95.01) = 95.
    return std::round(width * zoom - 0.49);
}

// The value after the first comma of the first line naming the field (its
// part before the comma, trimmed, compared without regard to case).
std::optional<QString> lineFor(const QStringList &lines, const QString &field)
{
    // Lines without a comma are skipped and the first match wins; the value keeps any further
    // commas: "Amount, SUM(Amount)" gives "SUM(Amount)" for the field "amount".
    for (const QString &line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        if (line.left(comma).trimmed().compare(field, Qt::CaseInsensitive) == 0)
            return line.mid(comma + 1).trimmed();
    }
    return std::nullopt;
}

// A cell's text: Yes/No as the text export writes it, memo text whole,
// anything else as the grid shows it.
QString cellText(const data::DataSet &dataSet, int row, int field)
{
    const data::FieldType type = dataSet.fields().at(field).type;
    if (type == data::FieldType::Boolean || type == data::FieldType::Memo)
        return FieldValueText(type, dataSet.valueAt(row, field));
    return data::DataSetModel::displayText(dataSet, row, field);
}

} // namespace

QString ReportCellText(const data::DataSet &dataSet, int row, int field)
{
    return cellText(dataSet, row, field);
}

QString ReportSettingsProblem(const GridReportSettings &settings)
{
    // Returns the first problem as a message for the user, or an empty text. The checks run in
    // order: margins and paper in millimetres, the ten fonts, the row spacing, then the two
    // counts. A negative RowsPerPage passes and acts like 0, fitting rows to the page.
    const ReportPageSetup &page = settings.Page;
    const std::pair<double, const char16_t *> margins[]
        = {{page.TopMargin, u"上边距（TopMargin）"}, {page.BottomMargin, u"下边距（BottomMargin）"},
            {page.LeftMargin, u"左边距（LeftMargin）"}, {page.RightMargin, u"右边距（RightMargin）"}};
    for (const auto &[value, name] : margins) {
        if (!std::isfinite(value) || value < 0)
            return QStringLiteral("报表设置的%1不是有效的毫米数。").arg(QString::fromUtf16(name));
    }
    if (!std::isfinite(page.width()) || !std::isfinite(page.length()) || page.width() <= 0 || page.length() <= 0)
        return QStringLiteral("报表设置的纸张大小不对。");
    if (page.LeftMargin + page.RightMargin >= page.width())
        return QStringLiteral("报表设置的左边距（LeftMargin）和右边距（RightMargin）超出了纸张的宽度。");
    if (page.TopMargin + page.BottomMargin >= page.length())
        return QStringLiteral("报表设置的上边距（TopMargin）和下边距（BottomMargin）超出了纸张的长度。");
    const ReportFont *fonts[] = {&settings.DataFont, &settings.GridHeadFont, &settings.SumFont,
        &settings.PageTitle1Font, &settings.PageTitle2Font, &settings.PageHeadFont, &settings.PageFootFont,
        &settings.GridHeadExprFont, &settings.GridFootExprFont, &settings.GroupFont};
    for (const ReportFont *font : fonts) {
        if (!std::isfinite(font->pointSize) || font->pointSize <= 0 || font->pointSize > 400)
            return QStringLiteral("报表设置的字号不对：%1。").arg(font->pointSize);
    }
    if (!std::isfinite(settings.RowSpace) || settings.RowSpace < 0 || settings.RowSpace > 10)
        return QStringLiteral("报表设置的行距（RowSpace）不对。");
    // Not even the paper at its smallest holds more rows than this.
    if (settings.RowsPerPage > 10000)
        return QStringLiteral("报表设置的每页行数（RowsPerPage）超出了纸张能容纳的行数。");
    if (settings.ExportTxtColsPerRow < 0 || settings.ExportTxtColsPerRow > 100000)
        return QStringLiteral("报表设置的每行字符数（ExportTxtColsPerRow）不对。");
    return QString();
}

QString DefaultGridFootLine()
{
    // A grid foot expression with the page number and an extra part when SPANPAGENUM is above 1.
    return QStringLiteral("'第 '+PAGENUM+' 页'+IF(SPANPAGENUM>1,' (续页)',' ')");
}

ExpressionLineParts SplitExpressionLine(const QString &line)
{
    const QString text = line.trimmed();
    QString parts[3];
    // Each marker switches where the following text goes ("<<" left, "||" centre, ">>" right);
    // text before any marker is left, and a part named twice keeps its later text: "'A'||'B'>>'C'"
    // gives "'A'", "'B'" and "'C'".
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
    // A line with nothing in it still prints, as a one-blank expression on the left.
    if (result.left.isEmpty() && result.centre.isEmpty() && result.right.isEmpty())
        result.left = QStringLiteral("' '");
    return result;
}

// textExport lays out for the boxed text: no two-row grouped titles, panels as text lines, the
// width from ExportTxtColsPerRow and no top frames on data rows. m_library holds the functions
// every evaluation here uses.
GridReport::GridReport(const data::DataSet &dataSet, QList<GridReportColumn> columns, GridReportSettings settings,
    const ReportTextMetrics &metrics, bool textExport)
    : m_dataSet(dataSet)
    , m_givenColumns(std::move(columns))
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
    return int(m_pages.size());
}

std::unique_ptr<PagedReport> GridReport::textExportReport() const
{
    // A second report over the same data and settings; it is returned even when its build fails,
    // and then has no pages.
    auto report = std::make_unique<GridReport>(m_dataSet, m_givenColumns, m_settings, m_metrics, true);
    report->build();
    return report;
}

double GridReport::textCharWidth() const
{
    return m_metrics.width(m_settings.DataFont, QStringLiteral("X"));
}

bool GridReport::hasGrandSums() const
{
    // With grouping, group sum lines (GroupSumExpr) take the place of the grand sum row.
    return !m_settings.SumTotalColumn.isEmpty()
        && (m_settings.GroupExpr.trimmed().isEmpty() || m_settings.GroupSumExpr.isEmpty());
}

bool GridReport::titlesOnGroups() const
{
    // Column titles then follow each group head instead of heading every page.
    return !m_settings.GroupExpr.trimmed().isEmpty() && !m_settings.GroupTitleExpr.trimmed().isEmpty();
}

bool GridReport::build()
{
    // Starts from nothing on every call. m_problem explains a false result only for settings
    // problems; it stays empty for an inactive or empty data set or for no columns.
    m_spans.clear();
    m_pages.clear();
    m_sums.clear();
    m_groupStarts.clear();
    m_problem = ReportSettingsProblem(m_settings);
    if (!m_problem.isEmpty())
        return false;
    const data::DataSet *master = m_settings.MasterDataSet;
    if (!m_dataSet.isActive() || (master && !master->isActive()))
        return false;
    // An empty data set still builds under a non-empty master; its runs then hold no rows.
    if (m_dataSet.isEmpty() && (!master || master->isEmpty()))
        return false;
    m_rows = m_dataSet.recordCount();

    m_columns = m_givenColumns;
    // Each "Field,width" line picks a given column by its untrimmed, case-sensitive name and gives
    // it that width; lines without a comma or without a positive width are skipped. The result
    // follows the Layout's order and drops every unnamed column.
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
        if (m_columns.isEmpty()) {
            m_problem = QStringLiteral("报表设置的列布局（Layout）中没有表格里的字段。");
            return false;
        }
    }
    if (m_columns.isEmpty())
        return false;
    m_fields.clear();
    // A field the data set lacks becomes -1, and its column prints empty cells.
    for (const GridReportColumn &column : std::as_const(m_columns))
        m_fields << m_dataSet.fieldIndex(column.fieldName);

    // A FixedCols above the column count turns fixed columns off; a negative one counts as 0.
    m_fixedCols = m_settings.FixedCols > int(m_columns.size()) ? 0 : qMax(0, m_settings.FixedCols);
    ReportPageSetup page = m_settings.Page;
    // Each margin is rounded to whole pixels alone, and the usable width is the rounded paper
    // width less both rounded margins.
    m_left = std::round(MmToPixels(page.LeftMargin));
    m_top = std::round(MmToPixels(page.TopMargin));
    m_bottom = std::round(MmToPixels(page.BottomMargin));
    const auto usableWidth
        = [&] { return std::round(MmToPixels(page.width())) - m_left - std::round(MmToPixels(page.RightMargin)); };
    m_width = usableWidth();
    double total = 0;
    for (const GridReportColumn &column : std::as_const(m_columns))
        total += column.width;
    // Only a portrait page of a set paper size turns, and only when the unzoomed widths overrun
    // it; a landscape page then too narrow for its margins is an error.
    if (m_settings.AutoPageVertToHorz && !page.landscape() && page.paperSize() != kPaperDefault && total > m_width) {
        page.setLandscape(true);
        m_width = usableWidth();
        if (m_width <= 0) {
            m_problem = QStringLiteral("报表设置的左边距（LeftMargin）和右边距（RightMargin）超出了纸张的宽度。");
            return false;
        }
    }
    // A positive ExportTxtColsPerRow replaces the paper's width: an "X" 7 pixels wide and 120
    // columns give 840.
    if (m_textExport && m_settings.ExportTxtColsPerRow > 0)
        m_width = m_metrics.width(m_settings.DataFont, QStringLiteral("X")) * m_settings.ExportTxtColsPerRow;
    m_landscape = page.landscape();
    m_pageSize = QSizeF(std::round(MmToPixels(page.width())), std::round(MmToPixels(page.length())));

    placeColumns();
    // Paged reports have no groups and print the same number of rows on every page; the others
    // flow rows from page to page.
    m_paged = m_settings.GroupExpr.trimmed().isEmpty() && (m_settings.SumOnEachPage || m_settings.RowsPerPage > 0);
    if (!m_settings.GroupExpr.trimmed().isEmpty()) {
        QString previous;
        // A group starts where the key text differs from the row before: keys A, A, B, A give
        // starts 0, 2 and 3, so equal keys apart make separate groups.
        for (int row = 0; row < m_rows; ++row) {
            const QString key = evaluate(m_settings.GroupExpr, {}, row, 0);
            if (row == 0 || key != previous)
                m_groupStarts << row;
            previous = key;
        }
    }
    plan();
    return !m_pages.isEmpty();
}

// The scale of the non-fixed columns of the span starting at first; fixed columns come first at
// their own width. When the running total passes the page, the non-fixed columns that fit are
// stretched over what the fixed ones leave, or the first alone is shrunk to it. When all fit, 1
// unless ZoomToPageWidth stretches. When the fixed columns themselves overrun, fixed is set to 0
// through the reference. Example: width 600, widths 250, 250, 200, no fixed columns: 600 is passed
// at the third, giving 600 / 500 = 1.2.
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
    // Columns are tested at their unzoomed width but advance by their zoomed one, each cell one
    // pixel wider so neighbours share a frame line. In the zoomFrom example the first two advance
    // 300 each, and the third (600 + 200 > 600) opens a second span that repeats the fixed columns
    // and gets its own zoom; without AllowSpanPage it and every later column are left out.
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
        // A zero written back here keeps the fixed columns off this and every later span.
        zoom = zoomFrom(c, m_fixedCols);
        for (int f = 0; f < m_fixedCols; ++f)
            place(f);
        place(c);
    }
    m_spans << span;
}

// A 16-pixel font with RowSpace 0.5 gives 24; rows advance one pixel less, so a row's bottom frame
// is the next row's top.
double GridReport::cellHeight(const ReportFont &font) const
{
    return std::round(m_metrics.height(font) * (1 + m_settings.RowSpace));
}

double GridReport::titleBandHeight() const
{
    const double h = cellHeight(m_settings.GridHeadFont);
    // Two rows when TitleGroup captions are drawn, one pixel short, which callers add back: a
    // 20-pixel cell gives 39 or 19.
    return (!m_settings.TitleGroup.isEmpty() && !m_textExport) ? 2 * h - 1 : h - 1;
}

std::optional<ReportValue> GridReport::fieldValue(int row, int master, const QString &name) const
{
    // A name the data set lacks is looked up in the master at the master row. Unknown names and
    // out-of-range rows give no value; numbers and Yes/No keep their type, everything else is
    // display text.
    const data::DataSet *set = &m_dataSet;
    int field = m_dataSet.fieldIndex(name);
    if (field < 0 && m_settings.MasterDataSet) {
        set = m_settings.MasterDataSet;
        field = set->fieldIndex(name);
        row = master;
    }
    if (field < 0 || row < 0 || row >= set->recordCount())
        return std::nullopt;
    const QVariant value = set->valueAt(row, field);
    switch (set->fields().at(field).type) {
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
        return ReportValue::String(data::DataSetModel::displayText(*set, row, field));
    }
}

QString GridReport::evaluate(const QString &expression, const ReportPages &pages, int row, int master) const
{
    const ReportExpression evaluator(
        m_library, [this, row, master](const QString &name) { return fieldValue(row, master, name); }, pages);
    return ReportExpression::displayText(evaluator.evaluate(expression));
}

GridReport::Band GridReport::expressionBand(const QStringList &lines, const ReportFont &font, double quarterGap,
    const ReportPages &pages, int row, int master) const
{
    // One line per expression, a font height tall. Its left, centre and right parts are full-width
    // texts over the same rectangle, told apart by alignment; empty parts are skipped but the line
    // keeps its height. quarterGap moves texts down without making the band taller; callers add 3
    // pixels after such bands.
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
            text.text = evaluate(*expression, pages, row, master);
            text.font = font;
            text.alignment = alignment;
            band.texts << text;
        }
        y += h;
    }
    band.height = y;
    return band;
}

namespace {

// Every item of a band moved by an offset onto a band or a page, which hold
// the same four lists.
template <class Target, class Source> void AddShifted(Target &target, const Source &band, QPointF offset)
{
    // Each list is copied, its items moved through the member pointer to their rectangle or line,
    // and appended; the source stays unchanged.
    const auto shifted = [offset](auto items, auto place) {
        for (auto &item : items)
            (item.*place).translate(offset);
        return items;
    };
    target.texts << shifted(band.texts, &ReportText::rect);
    target.lines << shifted(band.lines, &ReportLine::line);
    target.images << shifted(band.images, &ReportImage::rect);
    target.shapes << shifted(band.shapes, &ReportShape::rect);
}

} // namespace

void GridReport::Band::add(const Band &other, double dy)
{
    AddShifted(*this, other, QPointF(0, dy));
}

GridReport::Band GridReport::panelBand(QWidget *panel, int startY, int endY) const
{
    Band band;
    if (m_textExport) {
        // The boxed text holds the panel's controls as lines of text.
        const ReportFont font{panel->font().family(), panel->font().pointSizeF() > 0 ? panel->font().pointSizeF() : 9};
        const double h = m_metrics.height(font);
        for (const QString &line : PanelToTextLines(*panel, startY, endY)) {
            ReportText text;
            text.rect = QRectF(0, band.height + std::round(h * 0.25), m_width, h);
            text.text = line;
            text.font = font;
            band.texts << text;
            band.height += h;
        }
        if (band.height > 0)
            band.height += 3;
        return band;
    }
    const PanelPrint printed = PrintPanelToBand(*panel, startY, endY);
    band.height = printed.height;
    band.texts = printed.texts;
    band.images = printed.images;
    band.shapes = printed.shapes;
    return band;
}

GridReport::Band GridReport::titleBlock(const ReportPages &pages, int row, int master) const
{
    // The two page titles are centred, each advancing a quarter line more than its font, and blank
    // ones take no room. A head panel, when set, replaces the head expression lines, which get 3
    // pixels more.
    Band band;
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
    Band lines;
    if (m_settings.GridHeadPanel) {
        lines = panelBand(m_settings.GridHeadPanel, m_settings.GridHeadPanelStartY, m_settings.GridHeadPanelEndY);
    } else if (!m_settings.GridHeadExpr.isEmpty()) {
        lines = expressionBand(m_settings.GridHeadExpr, m_settings.GridHeadExprFont, 0.25, pages, row, master);
        lines.height += 3;
    }
    band.add(lines, band.height);
    band.height += lines.height;
    return band;
}

GridReport::Band GridReport::pageHeader(const ReportPages &pages, int row, int master) const
{
    Band band = expressionBand(m_settings.PageHeadExpr, m_settings.PageHeadFont, 0, pages, row, master);
    if (band.height > 0)
        band.height += kHeaderGap;
    // With a master, plan() places the title block at each run's start as RunTitles instead.
    if (!m_settings.MasterDataSet) {
        const Band titles = titleBlock(pages, row, master);
        band.add(titles, band.height);
        band.height += titles.height;
    }
    return band;
}

GridReport::Band GridReport::gridFoot(const ReportPages &pages, int row, int master) const
{
    if (m_settings.GridFootPanel)
        return panelBand(m_settings.GridFootPanel, m_settings.GridFootPanelStartY, m_settings.GridFootPanelEndY);
    Band band;
    if (!m_settings.GridFootExpr.isEmpty()) {
        band = expressionBand(m_settings.GridFootExpr, m_settings.GridFootExprFont, 0.25, pages, row, master);
        band.height += 3;
    }
    return band;
}

GridReport::Band GridReport::pageFooter(const ReportPages &pages, int row, int master) const
{
    Band band;
    // Paged reports print the grid foot on every page above the page foot; flowing ones print it
    // once, in dataFoot.
    if (m_paged)
        band = gridFoot(pages, row, master);
    const Band foot = expressionBand(m_settings.PageFootExpr, m_settings.PageFootFont, 0, pages, row, master);
    band.add(foot, band.height);
    band.height += foot.height;
    return band;
}

GridReport::Band GridReport::groupHead(const QList<Placed> &span, const ReportPages &pages, int row, int master) const
{
    Band band;
    // Height 0 without a group title expression. Otherwise the title is centred in a band one and
    // a half lines high, with the span's column title texts under it.
    if (m_settings.GroupTitleExpr.trimmed().isEmpty())
        return band;
    const double h = m_metrics.height(m_settings.GroupFont);
    band.height = std::round(1.5 * h);
    ReportText title;
    title.rect = QRectF(0, (band.height - h) / 2, m_width, h);
    title.text = evaluate(m_settings.GroupTitleExpr, pages, row, master);
    title.font = m_settings.GroupFont;
    band.texts << title;
    ReportPage titles;
    addTitles(titles, span, QPointF(0, band.height));
    band.texts << titles.texts;
    band.height += titleBandHeight() + 1;
    return band;
}

GridReport::Band GridReport::dataFoot(const QList<Placed> &span, const ReportPages &pages, int master) const
{
    Band band;
    // Grand sums cover all rows; with grouping, each GroupSumExpr line is also evaluated over all
    // rows and printed across the width.
    if (hasGrandSums()) {
        ReportPage sums;
        addSums(sums, span, QPointF(0, 0), m_settings.SumTotalColumn, 0, m_rows, true);
        band.texts << sums.texts;
        band.height += cellHeight(m_settings.SumFont) - 1;
    }
    if (!m_settings.GroupExpr.trimmed().isEmpty()) {
        const double h = m_metrics.height(m_settings.GroupFont);
        for (const QString &line : m_settings.GroupSumExpr) {
            ReportText text;
            text.rect = QRectF(0, band.height + std::round(h / 4), m_width, h);
            text.text = sumText(line, 0, m_rows);
            text.font = m_settings.GroupFont;
            band.texts << text;
            band.height += std::round(1.25 * h);
        }
    }
    // Flowing reports then get a grey line one pixel above the foot (with grid lines), the grid
    // foot evaluated at the last row (0 when there are none) and 20 pixels of space.
    if (!m_paged) {
        if (m_settings.PrintGridLine) {
            double width = 0;
            for (const Placed &placed : span)
                width = qMax(width, placed.x + placed.width - 1);
            band.lines << ReportLine{QLineF(0, -1, width, -1), kClosingLine};
        }
        const Band foot = gridFoot(pages, qMax(0, m_rows - 1), master);
        band.add(foot, band.height);
        band.height += foot.height + kFootGap;
    }
    return band;
}

double GridReport::partHeight(const Planned &part) const
{
    // Heights as page() draws them; bands are measured on the first span at row 0 without page
    // numbers, so the plan holds only while their height depends on none of these. Rows and Filler
    // count data lines, a cell less one pixel each.
    switch (part.part) {
    case Part::RunTitles:
        return titleBlock({}, 0, 0).height;
    case Part::ColumnTitles:
        return titleBandHeight() + 1;
    case Part::GroupHead:
        return groupHead(m_spans.first(), {}, part.first, 0).height;
    case Part::Rows:
        return (part.last - part.first) * (cellHeight(m_settings.DataFont) - 1);
    case Part::Filler:
        return part.first * (cellHeight(m_settings.DataFont) - 1);
    case Part::GroupSums:
    case Part::PageSums:
        return cellHeight(m_settings.SumFont) - 1;
    case Part::DataFoot:
        return dataFoot(m_spans.first(), {}, 0).height;
    }
    return 0;
}

void GridReport::plan()
{
    // Header and footer are measured once and the room between them serves every page: 1100 high,
    // margins 40 and 40, header 80 and footer 40 leave 900.
    const ReportPages first{1, 1, 1, int(m_spans.size())};
    const double header = pageHeader(first, 0, 0).height;
    const double footer = pageFooter(first, 0, 0).height;
    const double room = m_pageSize.height() - m_top - m_bottom - header - footer;
    const double dataLine = cellHeight(m_settings.DataFont) - 1;
    const bool pageSums = m_settings.SumOnEachPage && !m_settings.SumPageColumn.isEmpty();
    if (!m_paged) {
        m_rowsPerPage = qMax(1, int((room - titleBandHeight() - 1) / dataLine));
    } else {
        if (m_settings.RowsPerPage > 0) {
            m_rowsPerPage = m_settings.RowsPerPage;
        } else {
            // Example: room 900, a 39-pixel title band, no page sums and 19-pixel lines fit
            // int(861 / 19) = 45, less 1: 44 rows.
            double fits = room - titleBandHeight() - (pageSums ? cellHeight(m_settings.SumFont) - 1 : 0);
            if (m_settings.MasterDataSet)
                fits -= titleBlock(first, 0, 0).height;
            // A page too small for even one row still prints one on each
            // page instead of never ending.
            m_rowsPerPage = qMax(1, int(fits / dataLine) - 1);
        }
    }
    const data::DataSet *master = m_settings.MasterDataSet;
    // No master means one run; a master without records gives no pages. Each master record's run
    // lists every row of the data set.
    const int masters = master ? master->recordCount() : 1;
    const int spans = int(m_spans.size());
    const double runTitles = master ? partHeight({Part::RunTitles}) : 0;
    const double columnTitles = titleBandHeight() + 1;
    const double groupSums = m_settings.SumPageColumn.isEmpty() ? 0 : cellHeight(m_settings.SumFont) - 1;
    const double foot = partHeight({Part::DataFoot});

    double y = 0;
    // Opens a page for a span and master record (-1 without a master), numbered 1 within its span
    // at a run start, else one past the page before; run titles at a run start and column titles
    // (unless they go with group heads) are placed and counted into y.
    const auto open = [&](int span, int m, bool runStart) {
        PlannedPage page;
        page.span = span;
        page.master = master ? m : -1;
        page.pageInSpan = runStart || m_pages.isEmpty() ? 1 : m_pages.last().pageInSpan + 1;
        m_pages << page;
        y = 0;
        if (runStart && master) {
            m_pages.last().parts << Planned{Part::RunTitles};
            y += runTitles;
        }
        if (!titlesOnGroups()) {
            m_pages.last().parts << Planned{Part::ColumnTitles};
            y += columnTitles;
        }
    };
    // Puts a part on the page, or on a new one when the page has no room
    // left and holds more than its titles.
    const auto put = [&](const Planned &part, double height, int span, int m) {
        const bool onlyTitles = std::all_of(m_pages.last().parts.cbegin(), m_pages.last().parts.cend(),
            [](const Planned &p) { return p.part == Part::RunTitles || p.part == Part::ColumnTitles; });
        if (y + height > room && !onlyTitles)
            open(span, m, false);
        QList<Planned> &parts = m_pages.last().parts;
        // Adjacent row parts merge into one range [first, last).
        if (part.part == Part::Rows && !parts.isEmpty() && parts.last().part == Part::Rows
            && parts.last().last == part.first)
            parts.last().last = part.last;
        else
            parts << part;
        y += height;
    };

    for (int m = 0; m < masters; ++m) {
        for (int span = 0; span < spans; ++span) {
            // Spans after the first, and with a master every run when there are several spans or
            // MasterForceNewPage, begin a new page; otherwise a run continues on the current one.
            const bool newPage
                = m_pages.isEmpty() || span > 0 || (master && (spans > 1 || m_settings.MasterForceNewPage));
            if (m_paged) {
                // Every page of a paged table holds the same rows, blank
                // ones at the end, and the page sums under them.
                int row = 0;
                // The loop makes at least one page even without rows. Example: 50 rows at 20 a
                // page give 0–20, 20–40 and 40–50; the last gets 10 blank rows, or 9 before the
                // grand sum row, and page sums cover each page's rows.
                do {
                    open(span, m, row == 0);
                    const int last = qMin(m_rows, row + m_rowsPerPage);
                    if (last > row)
                        m_pages.last().parts << Planned{Part::Rows, row, last};
                    if (last == m_rows) {
                        const int blanks = m_rowsPerPage - (last - row) - (hasGrandSums() ? 1 : 0);
                        if (blanks > 0)
                            m_pages.last().parts << Planned{Part::Filler, blanks};
                    }
                    if (pageSums)
                        m_pages.last().parts << Planned{Part::PageSums, row, last};
                    if (last == m_rows && hasGrandSums())
                        m_pages.last().parts << Planned{Part::DataFoot};
                    row = last;
                } while (row < m_rows);
                continue;
            }
            // A run continuing on the current page places its titles through put, so they move to
            // a new page when they do not fit.
            if (newPage) {
                open(span, m, true);
            } else {
                if (master) {
                    put({Part::RunTitles}, runTitles, span, m);
                }
                if (!titlesOnGroups())
                    put({Part::ColumnTitles}, columnTitles, span, m);
            }
            qsizetype group = 0;
            for (int row = 0; row < m_rows; ++row) {
                if (group < m_groupStarts.size() && m_groupStarts[group] == row) {
                    const int end = group + 1 < m_groupStarts.size() ? m_groupStarts[group + 1] : m_rows;
                    const Planned head{Part::GroupHead, row, end};
                    const double height = partHeight(head);
                    // A group's title goes with its first row.
                    if (y + height + dataLine > room && height > 0) {
                        // A page holding no more than its titles is never left for another.
                        const bool onlyTitles = m_pages.last().parts.size() <= 2
                            && std::all_of(
                                m_pages.last().parts.cbegin(), m_pages.last().parts.cend(), [](const Planned &p) {
                                    return p.part == Part::RunTitles || p.part == Part::ColumnTitles;
                                });
                        if (!onlyTitles)
                            open(span, m, false);
                    }
                    if (height > 0)
                        put(head, height, span, m);
                    ++group;
                }
                put({Part::Rows, row, row + 1}, dataLine, span, m);
                // group already points past the current group's start, so the group ends at the
                // last row or just before the next start; its sums cover [start, row + 1) with the
                // SumPageColumn lines.
                const bool groupEnds = group > 0
                    && (group == m_groupStarts.size() ? row + 1 == m_rows : m_groupStarts[group] == row + 1);
                if (groupEnds && groupSums > 0)
                    put({Part::GroupSums, m_groupStarts[group - 1], row + 1}, groupSums, span, m);
            }
            if (foot > 0)
                put({Part::DataFoot}, foot, span, m);
        }
    }
}

// The numbers page expressions see: span count, this page's span, and the pages divided by the
// spans (at least 1). With several spans and no master, a page takes its number within its span,
// so numbering restarts per span.
ReportPages GridReport::pagesOf(int index) const
{
    const int spans = int(m_spans.size());
    const int total = int(m_pages.size());
    ReportPages pages;
    pages.spanPageCount = spans;
    pages.spanPageNum = m_pages[index].span + 1;
    pages.pageCount = qMax(1, spans > 1 ? total / spans : total);
    if (spans > 1 && m_settings.MasterDataSet)
        pages.pageNum = (index + 2) / spans;
    else if (spans > 1 && m_pages[index].pageInSpan > 0)
        pages.pageNum = m_pages[index].pageInSpan;
    else
        pages.pageNum = index + 1;
    return pages;
}

void GridReport::addTitles(ReportPage &page, const QList<Placed> &span, QPointF origin) const
{
    const double h = cellHeight(m_settings.GridHeadFont);
    // With TitleGroup captions each column's caption line decides its title. With none, the title
    // is two rows high. The same caption as the column before widens that caption cell by this
    // column (less the shared pixel) and drops the title to the lower row. A new caption opens a
    // cell on the top row. Columns A and B captioned "Total" and C without one give one "Total"
    // cell over A and B and a two-row C. A column without a caption breaks the run.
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
        title.alignment = column.titleAlignment;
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
                band.alignment = Qt::AlignHCenter;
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
    // The cell starts one pixel up, overlapping the line above; in the text export rows draw no
    // top frame. Fixed columns take FixedColor unless it is white.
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
            cell.text = cellText(m_dataSet, row, field);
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

QString GridReport::sumText(const QString &expression, int first, int last) const
{
    // Cached under "first,last,expression", e.g. "0,50,SUM(Amount)", until build() clears it. The
    // evaluator reads fields through row: update() sees every row of [first, last), then row is
    // set to the last one (first for an empty range), so a plain field shows that row.
    const QString key
        = QString::number(first) + QLatin1Char(',') + QString::number(last) + QLatin1Char(',') + expression;
    const auto cached = m_sums.constFind(key);
    if (cached != m_sums.cend())
        return *cached;
    int row = first;
    ReportExpression evaluator(m_library, [this, &row](const QString &name) { return fieldValue(row, 0, name); });
    for (row = first; row < last; ++row)
        evaluator.update(expression);
    row = qMax(first, last - 1);
    const QString text = ReportExpression::displayText(evaluator.evaluate(expression));
    m_sums.insert(key, text);
    return text;
}

void GridReport::addSums(ReportPage &page, const QList<Placed> &span, QPointF origin, const QStringList &lines,
    int first, int last, bool grand) const
{
    const double h = cellHeight(m_settings.SumFont);
    // Without grid lines sum cells are framed top and bottom only; with them, the grand sum row of
    // the text export has no top frame. Neighbouring columns with the same sum line share one
    // widened cell.
    int frames = FrameTop | FrameBottom;
    if (m_settings.PrintGridLine)
        frames = FrameLeft | FrameRight | FrameBottom | (m_textExport && grand ? FrameNone : FrameTop);
    const QColor fill = isColour(m_settings.SumBColor) ? m_settings.SumBColor : QColor();
    std::optional<QString> previous;
    for (const Placed &placed : span) {
        const GridReportColumn &column = m_columns[placed.column];
        const std::optional<QString> line = lineFor(lines, column.fieldName);
        if (line && previous && *line == *previous) {
            page.texts.last().rect.setWidth(page.texts.last().rect.width() + placed.width - 1);
            continue;
        }
        // A column without its own sum never merges with its neighbour.
        previous = line;
        QString expression = line.value_or(QStringLiteral("' '"));
        Qt::Alignment alignment = column.alignment;
        const QStringView marker = QStringView(expression).left(2);
        // A leading "<<", "||" or ">>" sets the alignment and is dropped: ">>SUM(Amount)" is
        // right-aligned. Merging compares lines with their markers.
        if (marker == u"<<" || marker == u"||" || marker == u">>") {
            alignment = marker == u"<<" ? Qt::AlignLeft : marker == u"||" ? Qt::AlignHCenter : Qt::AlignRight;
            expression = expression.mid(2);
        }
        ReportText sum;
        sum.rect = QRectF(origin.x() + placed.x, origin.y() - 1, placed.width, h);
        sum.text = line ? sumText(expression, first, last) : QStringLiteral(" ");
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
    const PlannedPage &planned = m_pages[index];
    const ReportPages pages = pagesOf(index);
    const int master = qMax(0, planned.master);
    // The header reads the page's first row and the footer its last; both are 0 on a page without
    // rows.
    int firstRow = 0;
    int lastRow = 0;
    for (const Planned &part : planned.parts) {
        if (part.part == Part::Rows) {
            firstRow = part.first;
            break;
        }
    }
    for (const Planned &part : planned.parts)
        if (part.part == Part::Rows)
            lastRow = part.last;

    const auto place = [&page](const Band &band, QPointF at) { AddShifted(page, band, at); };
    const Band header = pageHeader(pages, firstRow, master);
    place(header, QPointF(m_left, m_top));
    const QList<Placed> &columns = m_spans[planned.span];
    double y = m_top + header.height;
    const double dataLine = cellHeight(m_settings.DataFont) - 1;
    const double sumLine = cellHeight(m_settings.SumFont) - 1;
    // Parts advance y by the heights partHeight gave plan(); a drawing change that alters them
    // makes pages overflow or leave gaps.
    for (const Planned &part : planned.parts) {
        switch (part.part) {
        case Part::RunTitles: {
            const Band titles = titleBlock(pages, firstRow, master);
            place(titles, QPointF(m_left, y));
            y += titles.height;
            break;
        }
        case Part::ColumnTitles:
            addTitles(page, columns, QPointF(m_left, y));
            // The first row's top frame is the titles' bottom frame.
            y += titleBandHeight() + 1;
            break;
        case Part::GroupHead: {
            const Band head = groupHead(columns, pages, part.first, master);
            place(head, QPointF(m_left, y));
            y += head.height;
            break;
        }
        case Part::Rows:
            for (int row = part.first; row < part.last; ++row) {
                addRow(page, columns, QPointF(m_left, y), row);
                y += dataLine;
            }
            break;
        case Part::Filler:
            for (int blank = 0; blank < part.first; ++blank) {
                addFiller(page, columns, QPointF(m_left, y));
                y += dataLine;
            }
            break;
        case Part::GroupSums:
        case Part::PageSums:
            // Group and page sums both print the SumPageColumn lines over their part's rows.
            addSums(page, columns, QPointF(m_left, y), m_settings.SumPageColumn, part.first, part.last, false);
            y += sumLine;
            break;
        case Part::DataFoot: {
            const Band foot = dataFoot(columns, pages, master);
            place(foot, QPointF(m_left, y));
            y += foot.height;
            break;
        }
        }
    }

    // The footer sits on the bottom margin, not under the last part; the last page gets it only
    // with PrintLastPageFooter.
    if (index + 1 < pageCount() || m_settings.PrintLastPageFooter) {
        const Band footer = pageFooter(pages, qMax(firstRow, lastRow - 1), master);
        place(footer, QPointF(m_left, m_pageSize.height() - m_bottom - footer.height));
    }
    return page;
}

} // namespace zk
