#pragma once
#include "ExportTypes.h"
#include "PagedReport.h"
#include "PaperSizes.h"
#include "ReportExpression.h"
#include "ReportPage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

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
    // The column title's own alignment.
    Qt::Alignment titleAlignment = Qt::AlignHCenter;
};

// A cell of a grid report or its RTF export: Yes/No as the text export
// writes it ("True" or "False"), memo text whole, anything else as the grid
// shows it.
QString ReportCellText(const data::DataSet &dataSet, int row, int field);

// The grid foot line every grid report prints unless told otherwise: the
// page number, and " (续页)" on the pages of the second and later spans.
QString DefaultGridFootLine();

// What a grid report prints and how. Fonts are all "宋体"; a colour of
// white means no colour.
//
// The report flows unless told to page: rows follow each other to the foot
// of each page, and the grid foot lines close each span's table once, after
// its data. It pages with SumOnEachPage or a RowsPerPage above 0 (and no
// GroupExpr): every page holds the same number of rows, the last page is
// filled with blank framed rows, the grand sums close the table at its foot,
// and the grid foot lines print on every page.
struct GridReportSettings {
    ReportPageSetup Page;
    // Leading columns repeated at the left of every span page and never zoomed.
    int FixedCols = 0;
    QColor FixedColor = Qt::white;
    bool PrintGridLine = true;
    // A panel whose controls print above the table instead of GridHeadExpr,
    // or its slice StartY to EndY (both 0: the whole panel).
    QPointer<QWidget> GridHeadPanel;
    int GridHeadPanelStartY = 0;
    int GridHeadPanelEndY = 0;
    // The same below the table instead of GridFootExpr.
    QPointer<QWidget> GridFootPanel;
    int GridFootPanelStartY = 0;
    int GridFootPanelEndY = 0;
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
    // False leaves the page foot lines off the last page.
    bool PrintLastPageFooter = true;
    // The page sums (SumPageColumn) under every page's rows.
    bool SumOnEachPage = false;
    // Optional master: the whole table prints once for every master row,
    // under the titles and grid head lines; expressions read the master's
    // fields by name when the rows have no field of that name.
    const data::DataSet *MasterDataSet = nullptr;
    // With a master: every master row starts a new page.
    bool MasterForceNewPage = true;
    ReportFont GroupFont;
    // A new group starts where this expression's value changes; its title
    // (GroupTitleExpr) then prints above it with the column titles.
    QString GroupExpr;
    QString GroupTitleExpr;
    // Expression lines printed after the last group.
    QStringList GroupSumExpr;
    // Lines "field,caption": a shared caption above adjacent columns.
    QStringList TitleGroup;
    // Lines "field,expression": the grand sum under a column; a leading
    // "<<", "||" or ">>" aligns it left, centred or right.
    QStringList SumTotalColumn;
    // Lines "field,expression" like SumTotalColumn: the sum under each
    // group (with GroupExpr) or under each page's rows (with SumOnEachPage).
    QStringList SumPageColumn;
    ReportFont SumFont;
    QColor SumBColor = Qt::white;
    // Data lines per page; 0: as many as the page holds.
    int RowsPerPage = 0;
    // For the text export: the usable width in characters (0: the page's).
    int ExportTxtColsPerRow = 0;
    // Lines "field,width": the columns to print, in this order and width.
    QStringList ColumnsLayout;
};

// Why settings cannot make a report, naming the setting (a margin as large
// as the paper, a number that is not finite, rows per page the paper cannot
// hold); empty when they can.
QString ReportSettingsProblem(const GridReportSettings &settings);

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
// framed line per row, group titles and sums, page and grand sums, the grid
// foot and page foot lines. Columns too wide for the page continue on span
// pages, each span printing every row again with the fixed columns
// repeated.
//
// build() plans which rows and bands go on which page; a page's texts are
// made only when it is asked for.
class GridReport : public PagedReport {
public:
    // In text-export mode the table is laid out for the boxed text export:
    // data cells share their frame lines and captions are not grouped.
    GridReport(const data::DataSet &dataSet, QList<GridReportColumn> columns, GridReportSettings settings,
        const ReportTextMetrics &metrics, bool textExport = false);
    ~GridReport() override;

    // Lays the report out; false, with no pages, when there is nothing to
    // print (a closed or empty data set, no column) or when the settings
    // cannot make a report (problem() says why).
    bool build();
    QString problem() const { return m_problem; }

    int pageCount() const override;
    int spanCount() const { return int(m_spans.size()); }
    // The rows of a page: every page's in paged mode, a full page's when
    // the report flows.
    int rowsPerPage() const { return m_rowsPerPage; }
    bool paged() const { return m_paged; }
    bool landscape() const { return m_landscape; }
    // Logical pixels at 96 per inch.
    QSizeF pageSize() const { return m_pageSize; }
    // The report's title: the second title, or the first when that is empty.
    QString title() const override;
    const GridReportSettings &settings() const { return m_settings; }
    std::unique_ptr<PagedReport> textExportReport() const override;
    double textCharWidth() const override;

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
        QList<ReportLine> lines;
        QList<ReportImage> images;
        QList<ReportShape> shapes;

        // Takes in everything another band prints, moved down by dy.
        void add(const Band &other, double dy);
    };
    // What a page holds, top to bottom, under its page header.
    enum class Part {
        RunTitles,
        ColumnTitles,
        GroupHead,
        Rows,
        GroupSums,
        PageSums,
        Filler,
        DataFoot
    };
    struct Planned {
        Part part;
        int first = 0; // rows first to last - 1, or the group's / page's rows
        int last = 0;
    };
    struct PlannedPage {
        int span = 0;
        int master = -1;
        int pageInSpan = 0; // from 1
        QList<Planned> parts;
    };

    void placeColumns();
    double zoomFrom(int first, int &fixed) const;
    void plan();
    void planPaged(int span, int master);
    double partHeight(const Planned &part) const;
    Band expressionBand(const QStringList &lines, const ReportFont &font, double quarterGap, const ReportPages &pages,
        int row, int master) const;
    Band panelBand(QWidget *panel, int startY, int endY) const;
    Band pageHeader(const ReportPages &pages, int row, int master) const;
    Band titleBlock(const ReportPages &pages, int row, int master) const;
    Band gridFoot(const ReportPages &pages, int row, int master) const;
    Band pageFooter(const ReportPages &pages, int row, int master) const;
    Band dataFoot(const QList<Placed> &span, const ReportPages &pages, int master) const;
    Band groupHead(const QList<Placed> &span, const ReportPages &pages, int row, int master) const;
    double titleBandHeight() const;
    double cellHeight(const ReportFont &font) const;
    bool titlesOnGroups() const;
    void addTitles(ReportPage &page, const QList<Placed> &span, QPointF origin) const;
    // A cell of a data row at its place, of the height of a data row: its
    // font, grid lines and the fixed columns' colour.
    ReportText dataCell(const Placed &placed, QPointF origin, double height) const;
    void addRow(ReportPage &page, const QList<Placed> &span, QPointF origin, int row) const;
    void addFiller(ReportPage &page, const QList<Placed> &span, QPointF origin) const;
    void addSums(ReportPage &page, const QList<Placed> &span, QPointF origin, const QStringList &lines, int first,
        int last, bool framedAbove) const;
    QString sumText(const QString &expression, int first, int last) const;
    QString evaluate(const QString &expression, const ReportPages &pages, int row, int master) const;
    std::optional<ReportValue> fieldValue(int row, int master, const QString &name) const;
    ReportPages pagesOf(int index) const;
    bool hasGrandSums() const;

    const data::DataSet &m_dataSet;
    QList<GridReportColumn> m_givenColumns;
    QList<GridReportColumn> m_columns;
    QList<int> m_fields;
    GridReportSettings m_settings;
    const ReportTextMetrics &m_metrics;
    bool m_textExport;
    ReportFunctionLibrary m_library;
    QString m_problem;

    int m_rows = 0;
    int m_fixedCols = 0;
    bool m_landscape = false;
    bool m_paged = false;
    QSizeF m_pageSize;
    double m_width = 0;
    double m_top = 0;
    double m_bottom = 0;
    double m_left = 0;
    int m_rowsPerPage = 0;
    QList<QList<Placed>> m_spans;
    QList<PlannedPage> m_pages;
    // The rows where groups start, in order.
    QList<int> m_groupStarts;
    mutable QHash<QString, QString> m_sums;
};

} // namespace zk
