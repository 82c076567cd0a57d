#pragma once
#include "ExportTypes.h"
#include "PagedReport.h"
#include "PaperSizes.h"
#include "ReportExpression.h"
#include "ReportPage.h"

#include <QStringList>

namespace data {
class DataSet;
}

namespace zk {

class ReportTextMetrics;

// One column of a grid report: the field it prints, its title, its width in
// pixels and the alignment of its cells.
struct GridReportColumn {
    QString fieldName;
    QString title;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The grid foot line every grid report prints unless told otherwise: the
// page number, and " (续页)" on the pages of the second and later spans.
QString DefaultGridFootLine();

// What a grid report prints and how. Fonts are all "宋体"; a colour of
// white means no colour.
struct GridReportSettings {
    ReportPageSetup Page;
    // Leading columns repeated at the left of every span page and never zoomed.
    int FixedCols = 0;
    QColor FixedColor = Qt::white;
    bool PrintGridLine = true;
    // Printed cell height = natural text height × (1 + RowSpace).
    double RowSpace = 0.5;
    QStringList PageHeadExpr;
    QStringList PageFootExpr;
    ReportFont PageHeadFont;
    ReportFont PageFootFont;
    QString PageTitle1;
    QString PageTitle2;
    ReportFont PageTitle1Font{QStringLiteral("宋体"), 12};
    ReportFont PageTitle2Font{QStringLiteral("宋体"), 12};
    // Expression lines above and below the table; "<<", "||" and ">>" start
    // the left, centred and right parts of a line.
    QStringList GridHeadExpr;
    QStringList GridFootExpr{DefaultGridFootLine()};
    ReportFont GridHeadExprFont;
    ReportFont GridFootExprFont;
    ReportFont GridHeadFont;
    QColor GridHeadBColor = Qt::white;
    ReportFont DataFont;
    bool ZoomToPageWidth = false;
    // Columns that do not fit the width continue on span pages; false drops them.
    bool AllowSpanPage = true;
    // Columns too wide for a portrait page turn it to landscape.
    bool AutoPageVertToHorz = true;
    // Lines "field,caption": a shared caption above adjacent columns.
    QStringList TitleGroup;
    // Lines "field,expression": the grand sum under a column; a leading
    // "<<", "||" or ">>" aligns it left, centred or right.
    QStringList SumTotalColumn;
    ReportFont SumFont;
    QColor SumBColor = Qt::white;
    // Data lines per page; 0: as many as the page holds.
    int RowsPerPage = 0;
    // For the text export: the usable width in characters (0: the page's).
    int ExportTxtColsPerRow = 0;
    // Lines "field,width": the columns to print, in this order and width.
    QStringList ColumnsLayout;
};

// The three parts of an expression line: "<<" starts the left part, "||"
// the centre, ">>" the right; text before any marker is left. A line with
// no text gives the left part "' '" (a blank).
struct ExpressionLineParts {
    QString left;
    QString centre;
    QString right;
};
ExpressionLineParts SplitExpressionLine(const QString &line);

// The pages of a data set's rows printed as a table: titles and expression
// lines above it, the column titles (grouped under shared captions), one
// framed line per row, grand sums after the last row, blank framed rows to
// the foot of the last page, the grid foot and page foot lines on every
// page. Columns too wide for the page continue on span pages, each span
// printing every row again with the fixed columns repeated.
//
// Every page holds the same number of rows, so a page is built only when it
// is asked for: a report of any length costs the memory of one page.
class GridReport : public PagedReport {
public:
    // In text-export mode the table is laid out for the boxed text export:
    // data cells share their frame lines and captions are not grouped.
    GridReport(const data::DataSet &dataSet, QList<GridReportColumn> columns, GridReportSettings settings,
        const ReportTextMetrics &metrics, bool textExport = false);
    ~GridReport() override;

    // Lays the report out; false, with no pages, when there is nothing to
    // print (a closed or empty data set, no column).
    bool build();

    int pageCount() const override;
    int spanCount() const { return int(m_spans.size()); }
    int rowsPerPage() const { return m_rowsPerPage; }
    bool landscape() const { return m_landscape; }
    // Logical pixels at 96 per inch.
    QSizeF pageSize() const { return m_pageSize; }
    // The report's title: the second title, or the first when that is empty.
    QString title() const override;
    const GridReportSettings &settings() const { return m_settings; }

    ReportPage page(int index) const override;

private:
    struct Placed {
        int column = 0;
        double x = 0;
        double width = 0; // the cell's printed width
        bool fixed = false;
    };
    struct Band {
        double height = 0;
        QList<ReportText> texts; // relative to the band's top left
    };

    void placeColumns();
    double zoomFrom(int first, int &fixed) const;
    Band expressionBand(
        const QStringList &lines, const ReportFont &font, double quarterGap, const ReportPages &pages, int row) const;
    Band pageHeader(const ReportPages &pages, int row) const;
    Band pageFooter(const ReportPages &pages, int row) const;
    double titleBandHeight() const;
    double cellHeight(const ReportFont &font) const;
    void addTitles(ReportPage &page, const QList<Placed> &span, QPointF origin) const;
    // A cell of a data row at its place, of the height of a data row: its
    // font, grid lines and the fixed columns' colour.
    ReportText dataCell(const Placed &placed, QPointF origin, double height) const;
    void addRow(ReportPage &page, const QList<Placed> &span, QPointF origin, int row) const;
    void addFiller(ReportPage &page, const QList<Placed> &span, QPointF origin) const;
    void addSums(ReportPage &page, const QList<Placed> &span, QPointF origin) const;
    QString sumText(const QString &expression) const;
    QString evaluate(const QString &expression, const ReportPages &pages, int row) const;
    std::optional<ReportValue> fieldValue(int row, const QString &name) const;

    const data::DataSet &m_dataSet;
    QList<GridReportColumn> m_columns;
    QList<int> m_fields;
    GridReportSettings m_settings;
    const ReportTextMetrics &m_metrics;
    bool m_textExport;
    ReportFunctionLibrary m_library;

    int m_rows = 0;
    int m_fixedCols = 0;
    bool m_landscape = false;
    QSizeF m_pageSize;
    double m_width = 0;
    double m_top = 0;
    double m_bottom = 0;
    double m_left = 0;
    int m_rowsPerPage = 0;
    int m_pagesPerSpan = 0;
    double m_headerHeight = 0;
    double m_footerHeight = 0;
    QList<QList<Placed>> m_spans;
    mutable QHash<QString, QString> m_sums;
};

} // namespace zk
