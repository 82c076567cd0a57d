/*
 * Writes a grid report as an RTF byte stream. RtfWriter assembles the header (paper, margins, font
 * and colour tables), then for each column group the page head paragraphs, a row definition, a
 * title row and the data rows, breaking pages every RtfRowsPerPage rows. Text passes through one
 * RtfText, whose encoder tallies replaced characters for the export result. ExportGridToRtf
 * estimates the rows per page from the fonts and margins, builds the whole document in memory and
 * then writes and commits it to the file.
 */
#include "GridReportRtf.h"

#include "ExportRows.h"
#include "ReportTextMetrics.h"
#include "text/CodePage.h"

#include <cmath>

namespace zk {

namespace {

// The colour table is written in this order, so \cfN refers to entry N. fontSpec only matches
// entries 1 to 17; a font colour that matches none of them keeps the \cf0 set by kPlain.
const QColor kColours[] = {QColor(0, 0, 0), QColor(128, 0, 0), QColor(0, 128, 0), QColor(128, 128, 0),
    QColor(0, 0, 128), QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128), QColor(192, 192, 192),
    QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 0, 255), QColor(255, 0, 255),
    QColor(0, 255, 255), QColor(192, 192, 192), QColor(128, 128, 128), QColor(255, 255, 255)};

constexpr double kPixelsPerInch = 96.0;
// Each cell gets a 15-twip single border on all four sides, and its right edge in twips is
// appended after \cellx.
const QByteArray kCellFrames = "\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs"
                               "\\clbrdrr\\brdrw15\\brdrs\\cellx";
// Resets colour, italic, bold, underline and strike so a paragraph does not inherit the previous
// run's style.
const QByteArray kPlain = "\\pard\\nowidctlpar\\cf0\\i0\\b0\\ul0\\strike0";

int pixels(double mm)
{
    return int(std::round(MmToPixels(mm)));
}

QByteArray twips(double mm)
{
    // 1440 twips to the inch, for example 25.4 mm gives 1440.
    return QByteArray::number(qRound(mm / 25.4 * 1440));
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// The document's text: RTF's own characters escaped, everything beyond
// ASCII as code page 936 bytes in hexadecimal.
class RtfText {
public:
    // Escapes the encoded bytes, not the characters. A backslash or brace byte gets a backslash in
    // front of it, and any byte from 0x80 up becomes \' with two lowercase hex digits, for example
    // 0xb0 becomes \'b0. A multi-byte character therefore becomes several escapes.
    QByteArray operator()(const QString &text)
    {
        const QByteArray bytes = m_encoder.encode(text);
        QByteArray out;
        for (const char byte : bytes) {
            const uchar value = uchar(byte);
            if (byte == '\\' || byte == '{' || byte == '}') {
                out += '\\';
                out += byte;
            } else if (value >= 0x80) {
                out += "\\'" + QByteArray::number(value, 16).rightJustified(2, '0');
            } else {
                out += byte;
            }
        }
        return out;
    }
    int replaced() const { return m_encoder.replaced(); }

private:
    codepage::Cp936Encoder m_encoder;
};

// One page-wide slice of the table. It holds the fixed columns and then the columns that fit,
// their zoomed widths in pixels, and the RTF row definition shared by its title row and data rows.
struct Group {
    QList<int> columns;
    QList<double> widths; // as laid out
    QByteArray rowDefinition;
};

class RtfWriter {
public:
    RtfWriter(const data::DataSet &dataSet, const QList<GridReportColumn> &columns, const GridReportSettings &settings,
        const ReportTextMetrics &metrics)
        : m_dataSet(dataSet)
        , m_columns(columns)
        , m_settings(settings)
        , m_metrics(metrics)
    {
        // Only the fonts the writer uses go into the font table, each family once regardless of
        // case, in first-seen order; that order gives the \f numbers.
        const ReportFont *fonts[]
            = {&settings.PageHeadFont, &settings.PageFootFont, &settings.PageTitle1Font, &settings.PageTitle2Font,
                &settings.GridHeadExprFont, &settings.GridFootExprFont, &settings.GridHeadFont, &settings.DataFont};
        for (const ReportFont *font : fonts) {
            if (!m_fonts.contains(font->family, Qt::CaseInsensitive))
                m_fonts << font->family;
        }
    }

    QByteArray document(int rowsPerPage);
    int replaced() const { return m_text.replaced(); }

private:
    QByteArray header() const;
    QByteArray fontSpec(const ReportFont &font) const;
    QByteArray paragraph(const QString &text, const ReportFont &font);
    QByteArray lineBlock(const QStringList &lines, const ReportFont &font);
    QByteArray cell(const QString &text, Qt::Alignment alignment, double width, const ReportFont &font);
    QByteArray pageHead();
    QByteArray titleRow(const Group &group, bool first);
    QList<Group> groups() const;
    double zoomFrom(int first, int fixed, double width) const;

    const data::DataSet &m_dataSet;
    const QList<GridReportColumn> &m_columns;
    const GridReportSettings &m_settings;
    const ReportTextMetrics &m_metrics;
    QStringList m_fonts;
    RtfText m_text;
};

QByteArray RtfWriter::header() const
{
    const ReportPageSetup &page = m_settings.Page;
    // An unknown paper size gives an empty size, and the page's own dimensions are used instead,
    // swapped for landscape.
    QSizeF paper = PaperSizeMm(page.paperSize());
    if (paper.isEmpty())
        paper = page.landscape() ? QSizeF(page.length(), page.width()) : QSizeF(page.width(), page.length());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\\deftab720";
    if (paper.height() > 0)
        out += "\\paperh" + twips(paper.height()) + "\\paperw" + twips(paper.width()) + "\\psz"
            + number(page.paperSize());
    out += "\\margl" + twips(page.LeftMargin) + "\\margr" + twips(page.RightMargin) + "\\margt" + twips(page.TopMargin)
        + "\\margb" + twips(page.BottomMargin);
    if (page.landscape())
        out += "\\landscape";
    out += "{\\fonttbl";
    // A separate encoder for font names, so their replaced characters do not count toward the
    // document's replaced() total.
    RtfText names;
    for (int i = 0; i < m_fonts.size(); ++i)
        out += "{\\f" + number(i) + "\\fnil " + names(m_fonts[i]) + ";}";
    out += "}\r\n{\\colortbl";
    for (const QColor &colour : kColours)
        out += "\\red" + number(colour.red()) + "\\green" + number(colour.green()) + "\\blue" + number(colour.blue())
            + ";";
    out += "}\r\n\\deflang2052\r\n\\viewkind4\\uc1\r\n";
    return out;
}

QByteArray RtfWriter::fontSpec(const ReportFont &font) const
{
    // RTF sizes are in half points, for example 10.5 pt gives \fs21.
    QByteArray spec = "\\f" + number(m_fonts.indexOf(font.family)) + "\\fs" + number(qRound(font.pointSize * 2));
    if (font.bold)
        spec += "\\b";
    if (font.italic)
        spec += "\\i";
    if (font.underline)
        spec += "\\ul";
    if (font.strikeOut)
        spec += "\\strike";
    for (int n = 1; n < 18; ++n) {
        if (kColours[n] == font.color) {
            spec += "\\cf" + number(n) + " ";
            break;
        }
    }
    return spec;
}

QByteArray RtfWriter::paragraph(const QString &text, const ReportFont &font)
{
    // An empty line writes nothing at all, not even an empty paragraph.
    if (text.isEmpty())
        return {};
    return kPlain + fontSpec(font) + " " + m_text(text) + "\\f0\\par\r\n";
}

// Writes all the lines under one style setting. Unlike paragraph, an empty line still gives its
// own \par.
QByteArray RtfWriter::lineBlock(const QStringList &lines, const ReportFont &font)
{
    if (lines.isEmpty())
        return {};
    QByteArray out = kPlain + fontSpec(font);
    for (const QString &line : lines)
        out += " " + m_text(line) + "\\par\r";
    return out + "\r\n";
}

// Alignment is imitated with leading spaces, using a character width of "X" plus one pixel. For
// example, with width 100 and an "X" 7 pixels wide, room is 12; "abc" right-aligned gets 8 spaces
// and centred gets 4. Text at least as long as room is left as it is.
QByteArray RtfWriter::cell(const QString &text, Qt::Alignment alignment, double width, const ReportFont &font)
{
    QString shown = text;
    if (!shown.isEmpty()) {
        const int c = qRound(m_metrics.width(font, QStringLiteral("X")));
        const int room = int(width) / (c + 1);
        if ((alignment & Qt::AlignRight) && shown.size() < room)
            shown.prepend(QString(room - shown.size() - 1, QLatin1Char(' ')));
        else if ((alignment & Qt::AlignHCenter) && shown.size() < room)
            shown.prepend(QString((room - shown.size()) / 2, QLatin1Char(' ')));
    }
    // A cell holding only blanks is written empty.
    if (shown.trimmed().isEmpty())
        return "\\cell";
    return " " + m_text(shown) + "\\cell";
}

QByteArray RtfWriter::pageHead()
{
    QByteArray out;
    for (const QString &line : m_settings.PageHeadExpr)
        out += paragraph(line, m_settings.PageHeadFont);
    out += paragraph(m_settings.PageTitle1, m_settings.PageTitle1Font);
    out += paragraph(m_settings.PageTitle2, m_settings.PageTitle2Font);
    out += lineBlock(m_settings.GridHeadExpr, m_settings.GridHeadExprFont);
    return out;
}

QByteArray RtfWriter::titleRow(const Group &group, bool first)
{
    // Only a group's first title row resets italic, bold, underline and strike; the title rows
    // repeated after page breaks do not.
    QByteArray out = "\\pard\\nowidctlpar\\cf0\\lang2052" + QByteArray(first ? "\\i0\\b0\\ul0\\strike0" : "")
        + fontSpec(m_settings.GridHeadFont) + "\\intbl";
    for (qsizetype i = 0; i < group.columns.size(); ++i)
        out += cell(m_columns[group.columns[i]].title, Qt::AlignHCenter, group.widths[i], m_settings.GridHeadFont);
    return out + "\\row\r\n";
}

// Returns the factor that stretches the scrolling columns which fit beside the fixed ones to fill
// the width. For example, with width 500, no fixed columns and three columns of 200, the total
// first exceeds 500 at the third column, so the result is 500 / 400 = 1.25. It returns 1 when
// every column fits or when the first column alone overflows.
double RtfWriter::zoomFrom(int first, int fixed, double width) const
{
    double total = 0;
    double fixedWidth = 0;
    double before = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (c >= fixed && c < first)
            continue;
        total += m_columns[c].width;
        if (total > width)
            return before > 0 ? (width - fixedWidth) / before : 1.0;
        if (c < fixed)
            fixedWidth += m_columns[c].width;
        else
            before += m_columns[c].width;
    }
    return 1.0;
}

QList<Group> RtfWriter::groups() const
{
    const ReportPageSetup &page = m_settings.Page;
    QSizeF paper = PaperSizeMm(page.paperSize());
    if (paper.isEmpty())
        paper = QSizeF(page.width(), page.length());
    // The usable width in pixels, with each margin widened by 1 mm.
    const double width = pixels(paper.width()) - pixels(page.LeftMargin + 1) - pixels(page.RightMargin + 1);
    // A FixedCols larger than the column count, or a negative one, means no fixed columns.
    const int fixed = m_settings.FixedCols > m_columns.size() ? 0 : qMax(0, m_settings.FixedCols);
    double zoom = zoomFrom(0, fixed, width);

    QList<Group> groups;
    Group group;
    double x = 0;
    const auto place = [&](int c) {
        // Fixed columns keep their width. The others are scaled and rounded after subtracting
        // 0.49, so 200 × 1.25 = 250 stays 250.
        const double advance = c < fixed ? m_columns[c].width : std::round(m_columns[c].width * zoom - 0.49);
        x += advance;
        group.columns << c;
        group.widths << advance;
        // The cell's right edge, converted from 96-per-inch pixels to twips. For example, x = 250
        // gives 3750.
        group.rowDefinition += kCellFrames + number(qRound(x / kPixelsPerInch * 1440));
    };
    for (int c = 0; c < m_columns.size(); ++c) {
        // A column wider than the whole page stays in the group it starts.
        if (c >= fixed && x + m_columns[c].width > width && group.columns.size() > fixed) {
            groups << group;
            group = Group();
            x = 0;
            zoom = zoomFrom(c, fixed, width);
            for (int f = 0; f < fixed; ++f)
                place(f);
        }
        place(c);
    }
    if (!group.columns.isEmpty())
        groups << group;
    for (Group &g : groups)
        g.rowDefinition = "\\trowd\\trgaph108\\trleft-108\r" + g.rowDefinition + "\r\n";
    return groups;
}

QByteArray RtfWriter::document(int rowsPerPage)
{
    QByteArray out = header();
    const ExportRows rows(m_dataSet, m_columns);
    const QByteArray dataLine = "\\i0\\b0\\ul0\\strike0" + fontSpec(m_settings.DataFont) + "\r\n";
    const int count = rows.rowCount();
    for (const Group &group : groups()) {
        out += pageHead();
        out += group.rowDefinition;
        out += titleRow(group, true);
        out += dataLine;
        rows.walk([&](int row) {
            out += "\\intbl";
            for (qsizetype i = 0; i < group.columns.size(); ++i) {
                const int c = group.columns[i];
                const int field = rows.field(c);
                out += cell(field < 0 ? QString() : ReportCellText(m_dataSet, row, field), m_columns[c].alignment,
                    group.widths[i], m_settings.DataFont);
            }
            out += "\\row\r\n";
            // Page breaks fall after every rowsPerPage rows but never after the last one. For
            // example, with 3 per page and a count of 7, the break happens at row values 2 and 5
            // but not at 6. A break writes the grid and page foot lines, then repeats the head,
            // row definition and titles.
            if ((row + 1) % rowsPerPage == 0 && row + 1 < count) {
                out += lineBlock(m_settings.GridFootExpr, m_settings.GridFootExprFont);
                for (const QString &line : m_settings.PageFootExpr)
                    out += paragraph(line, m_settings.PageFootFont);
                out += "{\\page}\r\n";
                out += pageHead();
                out += group.rowDefinition;
                out += titleRow(group, false);
                out += dataLine;
            }
            return true;
        });
        // Each group closes with the grid foot lines and a page break. The page foot lines are
        // written only at the breaks inside a group.
        out += lineBlock(m_settings.GridFootExpr, m_settings.GridFootExprFont);
        out += "{\\page}\r\n";
    }
    return out + "}\r\n";
}

} // namespace

int RtfRowsPerPage(const GridReportSettings &settings, const ReportTextMetrics &metrics)
{
    // Each band's height is the font's line height times its spacing factor, rounded: 1.25 for
    // page lines and titles, 1.5 for grid lines and the title row, and 1.8 for a data row.
    const auto line = [&](const ReportFont &font, double factor) { return std::round(metrics.height(font) * factor); };
    double used = 0;
    if (!settings.PageHeadExpr.isEmpty())
        used += line(settings.PageHeadFont, 1.25) * settings.PageHeadExpr.size();
    if (!settings.PageFootExpr.isEmpty())
        used += line(settings.PageFootFont, 1.25) * settings.PageFootExpr.size();
    // Titles count only when they are not blank.
    if (!settings.PageTitle1.trimmed().isEmpty())
        used += line(settings.PageTitle1Font, 1.25);
    if (!settings.PageTitle2.trimmed().isEmpty())
        used += line(settings.PageTitle2Font, 1.25);
    if (!settings.GridHeadExpr.isEmpty())
        used += line(settings.GridHeadExprFont, 1.5) * settings.GridHeadExpr.size();
    if (!settings.GridFootExpr.isEmpty())
        used += line(settings.GridFootExprFont, 1.5) * settings.GridFootExpr.size();
    used += line(settings.GridHeadFont, 1.5);
    used += pixels(settings.Page.TopMargin) + pixels(settings.Page.BottomMargin);
    // At least one pixel, so the division below can never be by zero.
    const double rowHeight = qMax(1.0, line(settings.DataFont, 1.8));
    // Headers taller than the page still leave one row to each page.
    return qMax(1, int((pixels(settings.Page.length()) - used) / rowHeight));
}

ExportResult ExportGridToRtf(const data::DataSet &dataSet, const QList<GridReportColumn> &columns,
    const GridReportSettings &settings, const ReportTextMetrics &metrics, const QString &fileName)
{
    ExportResult result;
    result.fileName = fileName;
    // A closed data set or an empty column list is reported as cancelled, with no file created.
    if (!dataSet.isActive() || columns.isEmpty()) {
        result.cancelled = true;
        return result;
    }
    RtfWriter writer(dataSet, columns, settings, metrics);
    // The whole document is built in memory before the file is opened.
    const QByteArray document = writer.document(RtfRowsPerPage(settings, metrics));
    ExportFile file(fileName);
    // A failed open, a short write or a failed commit each produce the error text built from the
    // file's own failure, and ok stays false.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
        result.error = WriteFailureText(fileName, file.failure());
        return result;
    }
    result.ok = true;
    // The number of characters the encoder could not represent in code page 936.
    result.replaced = writer.replaced();
    return result;
}

} // namespace zk
