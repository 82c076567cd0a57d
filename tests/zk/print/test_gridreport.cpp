/*
 * Tests the grid report builder and what reads its pages: pagination, span pages and turning to
 * landscape, sums and groups, boxed text, RTF, PDF, the saved page file, the preview window and
 * the print dialogs. Most tests fill an in-memory data set with books() or shelved(), build a
 * GridReport from it, call build(), and then check the texts, shapes and images of its pages.
 * Sizes are measured with FixedMetrics so the expected numbers hold on any machine; the few tests
 * that need real fonts use ScreenTextMetrics. Written files are read back with pdftotext, pdfinfo,
 * pdftoppm, unrtf or a Python script, and several tests skip when pdftotext or unrtf is absent.
 * ScriptedPrompter supplies the next file name a dialog asks for and records the messages shown,
 * so the preview tests can press buttons with no user present.
 */
#include "MemoryDataSet.h"
#include "PythonTools.h"
#include "ScriptedPrompter.h"
#include "text/CodePage.h"
#include "zk/print/BoxedText.h"
#include "zk/print/GridReport.h"
#include "zk/print/GridReportPrinting.h"
#include "zk/print/GridReportRtf.h"
#include "zk/print/LabelLayout.h"
#include "zk/print/ReportFile.h"
#include "zk/print/ReportOutput.h"
#include "zk/print/ReportPanel.h"
#include "zk/print/ReportPreview.h"
#include "zk/print/ReportTextMetrics.h"
#include "zk/print/RptPrintForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using zk::GridReport;
using zk::GridReportColumn;
using zk::GridReportSettings;

namespace {

// Sizes that do not depend on the installed fonts: a line is 4/3 of the
// point size high, a character 7 pixels (a Chinese one 12) at 9 points.
class FixedMetrics : public zk::ReportTextMetrics {
public:
    // At 9 points a line is 12 pixels high; at 12 points it is 16.
    double height(const zk::ReportFont &font) const override { return font.pointSize * 4 / 3; }
    double width(const zk::ReportFont &font, const QString &text) const override
    {
        double width = 0;
        // Each UTF-16 unit counts on its own, so "书名1" measures 12 + 12 + 7 = 31 pixels at 9
        // points.
        for (const QChar c : text)
            width += c.unicode() < 0x80 ? 7 : 12;
        // The sum is computed for 9 points and scales linearly: "B0001" is 5 × 7 = 35 pixels at 9
        // points and 35 × 12 / 9 ≈ 46.7 at 12 points.
        return width * font.pointSize / 9;
    }
};

// Rows are numbered from 1. Each row has the code "B" plus four zero-padded digits, the name "书名"
// plus the number, and a price of 1.5 times the number. Row 12 is therefore B0012, 书名12, 18, and
// the first 12 prices add up to 1.5 × 78 = 117. Only the codes begin with "B", which rowsOn relies
// on.
std::unique_ptr<MemoryDataSet> books(int rows)
{
    QList<QVariantList> values;
    for (int i = 1; i <= rows; ++i)
        values << QVariantList{
            QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("书名%1").arg(i), i * 1.5};
    return std::make_unique<MemoryDataSet>(
        QList<data::Field>{{QStringLiteral("Code"), data::FieldType::String, 10},
            {QStringLiteral("Name"), data::FieldType::String, 40}, {QStringLiteral("Price"), data::FieldType::Float}},
        values);
}

// Code is 80 pixels wide and Price 60, so the table is 140 + nameWidth wide. Each test picks
// nameWidth to push the table into portrait, landscape or span pages.
QList<GridReportColumn> bookColumns(int nameWidth = 200)
{
    return {{QStringLiteral("Code"), QStringLiteral("条码"), 80, Qt::AlignLeft},
        {QStringLiteral("Name"), QStringLiteral("书名"), nameWidth, Qt::AlignLeft},
        {QStringLiteral("Price"), QStringLiteral("单价"), 60, Qt::AlignRight}};
}

// Returns the page's texts in the order the page stores them, for contains() checks on titles,
// cells and page numbers.
QStringList textsOf(const zk::ReportPage &page)
{
    QStringList texts;
    for (const zk::ReportText &text : page.texts)
        texts << text.text;
    return texts;
}

// Counts data rows by their code cell, because in these tests only codes start with "B". Column
// titles and page numbers start with Chinese characters, and blank filler rows have no text, so
// neither is counted.
int rowsOn(const zk::ReportPage &page)
{
    int rows = 0;
    for (const zk::ReportText &text : page.texts)
        rows += text.text.startsWith(QLatin1Char('B')) ? 1 : 0;
    return rows;
}

// Joins the boxed-text lines with LF and decodes them from the GB code page, so a test can compare
// them with a Unicode string of box characters.
QString decoded(const QByteArrayList &lines)
{
    return codepage::decodeGb(lines.join('\n'));
}

// Returns what the tool wrote to standard output, read as UTF-8, after waiting at most a minute.
// The exit code and standard error are not checked, so a failed run shows up only as empty or
// short text in the caller's checks.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Only pdftotext is looked up on the path. The tests that also run pdfinfo or pdftoppm still use
// this one check before running them.
bool hasPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text of every page of a PDF, as pdftotext reads it.
QStringList pdfPages(const zk::PagedReport &report, const QString &file)
{
    QString error;
    // If the PDF cannot be written, the result is a one-item list holding the error. A page-count
    // comparison then fails and shows the reason.
    if (!zk::WriteReportPdf(report, file, &error))
        return {QStringLiteral("not written: ") + error};
    QStringList pages;
    // pdftotext numbers pages from 1. Passing the same number to -f and -l extracts one page, and
    // -layout keeps the words of a row in order from left to right.
    for (int page = 1; page <= report.pageCount(); ++page)
        pages << run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), file, QStringLiteral("-")});
    return pages;
}

// Books of three shelves, for groups and masters.
std::unique_ptr<MemoryDataSet> shelved(int perShelf)
{
    QList<QVariantList> values;
    int n = 0;
    // Books are numbered straight across the shelves. With perShelf 25, shelf 甲 holds B0001–B0025,
    // 乙 holds B0026–B0050 and 丙 holds B0051–B0075. Every price is 2.0, so a shelf of three books
    // sums to 6. Lent alternates between true and false, starting with true.
    for (const QString &shelf : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")})
        for (int i = 0; i < perShelf; ++i, ++n)
            values << QVariantList{QStringLiteral("B%1").arg(n + 1, 4, 10, QLatin1Char('0')), shelf, 2.0, n % 2 == 0};
    return std::make_unique<MemoryDataSet>(
        QList<data::Field>{{QStringLiteral("Code"), data::FieldType::String, 10},
            {QStringLiteral("Shelf"), data::FieldType::String, 10}, {QStringLiteral("Price"), data::FieldType::Float},
            {QStringLiteral("Lent"), data::FieldType::Boolean}},
        values);
}

// The four columns add up to 280 pixels, well inside A4 portrait's 680, so these reports never
// turn or span.
QList<GridReportColumn> shelfColumns()
{
    return {{QStringLiteral("Code"), QStringLiteral("条码"), 80, Qt::AlignLeft},
        {QStringLiteral("Shelf"), QStringLiteral("书架"), 80, Qt::AlignLeft},
        {QStringLiteral("Price"), QStringLiteral("单价"), 60, Qt::AlignRight},
        {QStringLiteral("Lent"), QStringLiteral("借出"), 60, Qt::AlignLeft}};
}

} // namespace

// A Qt Test suite in which each private slot is one test. A slot ending in _data supplies the rows
// for the slot of the same name, which reads them by column name with QFETCH or QTEST.
class TestGridReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagination_data();
    void pagination();
    void spanPagesRepeatFixedColumnsAndSayContinued();
    void columnsThatDoNotFitAreDroppedWithoutSpanning();
    void landscape_data();
    void landscape();
    void sumsOnTheLastPage();
    void expressionLines_data();
    void expressionLines();
    void boxedTextOfATwoPageReport();
    void boxedCellsAreCutBetweenCharacters();
    void frameLinesAreDrawnWholeInColumnsOfAnyWidth_data();
    void frameLinesAreDrawnWholeInColumnsOfAnyWidth();
    void rtfReadsBackWithTheTableText();
    void printOrder_data();
    void printOrder();
    void savedReportOpensInThePreview();
    void yesNoCellsPrintTheTextExportsText();
    void longTextStaysInsideItsCell();
    void previewSavesTheTextExportReport();
    void previewSaveFollowsTheChosenFilter_data();
    void previewSaveFollowsTheChosenFilter();
    void boxedTextFailsWholeAndCountsQuestionMarks();
    void boxedTextShowsMemoLinesAsThePageDoes_data();
    void boxedTextShowsMemoLinesAsThePageDoes();
    void absurdSettingsAreRefused_data();
    void absurdSettingsAreRefused();
    void paginatorCases_data();
    void paginatorCases();
    void panelShapesAndPicturesPrint();
    void columnTitlesKeepTheirAlignment();
    void previewZoomButtonsCheckTheMenu();
    void previewLinesAreEvenAtEveryZoom_data();
    void previewLinesAreEvenAtEveryZoom();
    void printDialogRangeAndPrinterName();
    void reportPrintGoesStraightToTheProgressWindow();

private:
    // Used by every test except those that need real fonts. It has no fields, so a single instance
    // can serve every test.
    FixedMetrics m_metrics;
};

void TestGridReport::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnLastPage");
    QTest::addColumn<int>("cellsOnLastPage"); // data and blank filler cells

    // A4 portrait at 9 points flows 54 rows under one title; the grid foot
    // line after them needs the room of two more.
    QTest::newRow("one row flows") << 1 << 0 << 1 << 1 << 3;
    // Exactly 54 rows fill the first page, so the foot line goes alone to a second page that has
    // no data or filler cells.
    QTest::newRow("the foot line after a full page") << 54 << 0 << 2 << 0 << 0;
    // With 55 rows, one row goes to page two, giving three framed cells there.
    QTest::newRow("one row more") << 55 << 0 << 2 << 1 << 3;
    // 25 rows at 10 per page give pages of 10, 10 and 5 rows. Blank rows fill the last page out to
    // 10, so 10 rows of 3 cells are framed.
    QTest::newRow("set rows per page pages") << 25 << 10 << 3 << 5 << 10 * 3;
    // With no rows, build() makes no page and returns false.
    QTest::newRow("empty data set prints nothing") << 0 << 0 << 0 << 0 << 0;
}

void TestGridReport::pagination()
{
    QFETCH(int, rows);
    QFETCH(int, rowsPerPage);
    QFETCH(int, pages);
    QFETCH(int, rowsOnLastPage);
    QFETCH(int, cellsOnLastPage);

    const auto set = books(rows);
    GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("图书目录");
    settings.RowsPerPage = rowsPerPage;
    GridReport report(*set, bookColumns(), settings, m_metrics);
    // build() returns true only when it made at least one page.
    QCOMPARE(report.build(), pages > 0);
    QCOMPARE(report.pageCount(), pages);
    if (pages == 0)
        return;
    const zk::ReportPage last = report.page(pages - 1);
    QCOMPARE(rowsOn(last), rowsOnLastPage);
    const QStringList titles{QStringLiteral("条码"), QStringLiteral("书名"), QStringLiteral("单价")};
    int cells = 0;
    // A cell is counted by its bottom frame. Column titles also have a bottom frame, so they are
    // left out. Blank filler cells are counted even though they hold no text.
    for (const zk::ReportText &text : last.texts)
        cells += (text.frames & zk::FrameBottom) && !titles.contains(text.text) ? 1 : 0;
    QCOMPARE(cells, cellsOnLastPage);
    // The page-number text ends with a blank. On a span page, "(续页)" follows that blank.
    QVERIFY(textsOf(last).contains(QStringLiteral("第 %1 页 ").arg(pages)));
    // Flowing, the grid foot line closes the table once; paged, it is on
    // every page.
    if (pages > 1)
        QCOMPARE(textsOf(report.page(0)).contains(QStringLiteral("第 1 页 ")), rowsPerPage > 0);
    QVERIFY(textsOf(report.page(0)).contains(QStringLiteral("图书目录")));
    // None of these tables is wider than portrait allows, so the report stays upright.
    QVERIFY(!report.landscape());
}

void TestGridReport::spanPagesRepeatFixedColumnsAndSayContinued()
{
    // Too wide even for landscape: the third column goes on a span page.
    const auto set = books(60);
    GridReportSettings settings;
    settings.FixedCols = 1;
    // 80 + 900 + 60 = 1040 pixels is more than landscape's 1010. The report therefore turns and
    // still needs a second span.
    GridReport report(*set, bookColumns(900), settings, m_metrics);
    QVERIFY(report.build());
    QVERIFY(report.landscape());
    QCOMPARE(report.spanCount(), 2);
    // Each span prints every row, so the pages divide evenly: the first perSpan pages belong to
    // span one and the rest to span two.
    const int perSpan = report.pageCount() / 2;
    QCOMPARE(report.pageCount(), 2 * perSpan);

    const QStringList first = textsOf(report.page(0));
    QVERIFY(first.contains(QStringLiteral("书名")));
    QVERIFY(!first.contains(QStringLiteral("单价")));
    // Flowing, the grid foot line closes each span's table.
    QVERIFY(!first.contains(QStringLiteral("第 1 页 ")));
    // Page numbers start again with each span, so the last page of span one is numbered perSpan.
    QVERIFY(textsOf(report.page(perSpan - 1)).contains(QStringLiteral("第 %1 页 ").arg(perSpan)));

    const zk::ReportPage spanPage = report.page(perSpan);
    const QStringList second = textsOf(spanPage);
    QVERIFY(second.contains(QStringLiteral("条码")));
    QVERIFY(second.contains(QStringLiteral("单价")));
    QVERIFY(!second.contains(QStringLiteral("书名")));
    // The span page repeats the rows from the first one, starting at B0001.
    QVERIFY(second.contains(QStringLiteral("B0001")));
    QVERIFY(textsOf(report.page(2 * perSpan - 1)).contains(QStringLiteral("第 %1 页 (续页)").arg(perSpan)));
    // The repeated fixed column starts the span page at the left margin.
    double left = 1e9;
    for (const zk::ReportText &text : spanPage.texts)
        if (text.text == QStringLiteral("条码"))
            left = text.rect.left();
    // The left margin is round(MmToPixels(15)) pixels. On the span page the repeated code column
    // starts right there, with no gap where span one's name column stood.
    QCOMPARE(left, std::round(zk::MmToPixels(15)));
}

void TestGridReport::columnsThatDoNotFitAreDroppedWithoutSpanning()
{
    const auto set = books(5);
    GridReportSettings settings;
    settings.AllowSpanPage = false;
    // With spanning off, the columns that fit are kept and Price is dropped. The 5 rows fit on one
    // page of one span.
    GridReport report(*set, bookColumns(900), settings, m_metrics);
    QVERIFY(report.build());
    QCOMPARE(report.spanCount(), 1);
    QCOMPARE(report.pageCount(), 1);
    QVERIFY(!textsOf(report.page(0)).contains(QStringLiteral("单价")));
}

void TestGridReport::landscape_data()
{
    // The widths below add up to 140 + nameWidth. For example, 80 + 300 + 60 = 440 fits portrait's
    // 680.
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<int>("paperSize");
    QTest::addColumn<bool>("autoTurn");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("spans");

    // A4 portrait is 680 pixels wide inside its margins, landscape 1010.
    QTest::newRow("fits portrait") << 300 << zk::kPaperA4 << true << false << 1;
    // 760 pixels is more than 680 but less than 1010, so turning the page is enough.
    QTest::newRow("too wide turns") << 620 << zk::kPaperA4 << true << true << 1;
    // Without AutoPageVertToHorz, the same 760 pixels stay upright and need two spans.
    QTest::newRow("not told to turn spans") << 620 << zk::kPaperA4 << false << false << 2;
    // kPaperDefault is not turned even when turning is allowed, so the report spans instead.
    QTest::newRow("default paper never turns") << 620 << zk::kPaperDefault << true << false << 2;
    // 1040 pixels turns the page and still needs two spans.
    QTest::newRow("too wide for landscape") << 900 << zk::kPaperA4 << true << true << 2;
}

void TestGridReport::landscape()
{
    QFETCH(int, nameWidth);
    QFETCH(int, paperSize);
    QFETCH(bool, autoTurn);
    QFETCH(bool, landscape);
    QFETCH(int, spans);

    const auto set = books(3);
    GridReportSettings settings;
    settings.Page.setPaperSize(paperSize);
    settings.AutoPageVertToHorz = autoTurn;
    GridReport report(*set, bookColumns(nameWidth), settings, m_metrics);
    QVERIFY(report.build());
    QCOMPARE(report.landscape(), landscape);
    QCOMPARE(report.spanCount(), spans);
    // pageSize() follows the orientation that build() chose, not the one in the settings passed
    // in.
    QCOMPARE(report.pageSize().width() > report.pageSize().height(), landscape);
    // The settings handed in keep their orientation.
    QVERIFY(!report.settings().Page.landscape());
}

void TestGridReport::sumsOnTheLastPage()
{
    const auto set = books(12);
    GridReportSettings settings;
    settings.RowsPerPage = 5;
    // Each entry is a column name followed by an expression. "合计" goes under Code and the price
    // total goes under Price. SUM(Price) over the 12 rows is 1.5 × 78 = 117, which is printed as
    // "117".
    settings.SumTotalColumn = {QStringLiteral("Code,<<'合计'"), QStringLiteral("Price, SUM(Price)")};
    GridReport report(*set, bookColumns(), settings, m_metrics);
    QVERIFY(report.build());
    // 12 rows at 5 per page give pages of 5, 5 and 2 rows.
    QCOMPARE(report.pageCount(), 3);
    QVERIFY(!textsOf(report.page(0)).contains(QStringLiteral("合计")));
    QVERIFY(!textsOf(report.page(1)).contains(QStringLiteral("合计")));
    const zk::ReportPage last = report.page(2);
    const zk::ReportText *total = nullptr;
    const zk::ReportText *sum = nullptr;
    for (const zk::ReportText &text : last.texts) {
        if (text.text == QStringLiteral("合计"))
            total = &text;
        if (text.text == QStringLiteral("117"))
            sum = &text;
    }
    QVERIFY(total);
    QVERIFY(sum);
    QCOMPARE(total->alignment, Qt::AlignLeft);
    QCOMPARE(sum->alignment, Qt::AlignRight);
    // Paged, blank rows fill the page and the sum line closes the table at
    // its foot.
    double lastRowTop = 0;
    for (const zk::ReportText &text : last.texts)
        if (text.text == QStringLiteral("B0012"))
            lastRowTop = text.rect.top();
    // Neighbouring rows overlap by one pixel where they share a frame line, so rows are spaced at
    // their height less one. The total line sits three such steps below B0012 on the 5-row page.
    QCOMPARE(total->rect.top(), lastRowTop + 3 * (total->rect.height() - 1));
    // Only B0011 and B0012 are data rows on the last page; the rest is filler.
    QCOMPARE(rowsOn(last), 2);

    // Flowing, it follows the last row.
    settings.RowsPerPage = 0;
    // With rows flowing, all 12 rows and the sums fit on a single page.
    GridReport flowing(*set, bookColumns(), settings, m_metrics);
    QVERIFY(flowing.build());
    QCOMPARE(flowing.pageCount(), 1);
    const zk::ReportPage only = flowing.page(0);
    double sumTop = 0;
    for (const zk::ReportText &text : only.texts) {
        if (text.text == QStringLiteral("B0012"))
            lastRowTop = text.rect.top();
        if (text.text == QStringLiteral("合计"))
            sumTop = text.rect.top();
    }
    // The total sits one step below the last row. The step uses the height of the paged report's
    // total text, so both reports must give rows the same height.
    QCOMPARE(sumTop, lastRowTop + total->rect.height() - 1);
}

void TestGridReport::expressionLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("right");

    // "<<" starts the left part, "||" the centre and ">>" the right. Each part keeps its quotes
    // and loses the blanks around it.
    QTest::newRow("plain text is left") << "'a'"
                                        << "'a'"
                                        << ""
                                        << "";
    QTest::newRow("three parts") << " <<'a' ||'b'>> 'c' "
                                 << "'a'"
                                 << "'b'"
                                 << "'c'";
    // Text before the first marker belongs to the left part.
    QTest::newRow("text before a marker is left") << "'a'>>'c'"
                                                  << "'a'"
                                                  << ""
                                                  << "'c'";
    // The second "||" part, 'd', replaces the first one, 'b'.
    QTest::newRow("a later part replaces an earlier") << "||'b'||'d'"
                                                      << ""
                                                      << "'d'"
                                                      << "";
    // A blank line gives the expression ' ' in the left part instead of an empty one.
    QTest::newRow("empty line is a blank") << "   "
                                           << "' '"
                                           << ""
                                           << "";
    QTest::newRow("markers alone are a blank") << "<<||>>"
                                               << "' '"
                                               << ""
                                               << "";
}

void TestGridReport::expressionLines()
{
    QFETCH(QString, line);
    // SplitExpressionLine works on the text alone; no data set or report is involved.
    const zk::ExpressionLineParts parts = zk::SplitExpressionLine(line);
    QTEST(parts.left, "left");
    QTEST(parts.centre, "centre");
    QTEST(parts.right, "right");
}

void TestGridReport::boxedTextOfATwoPageReport()
{
    const auto set = books(3);
    GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("目录");
    settings.RowsPerPage = 2;
    // The final true builds the text-export layout, which BoxedTextLines renders. A 70-pixel name
    // column keeps the table narrow enough to print whole.
    GridReport report(*set, bookColumns(70), settings, m_metrics, true);
    QVERIFY(report.build());
    QCOMPARE(report.pageCount(), 2);
    // The width of "X" in the data font tells BoxedTextLines how many pixels one character column
    // of text stands for.
    const double charWidth = m_metrics.width(settings.DataFont, QStringLiteral("X"));
    const QString first = decoded(zk::BoxedTextLines(report.page(0), charWidth));
    const QString second = decoded(zk::BoxedTextLines(report.page(1), charWidth));
    // Both pages carry the title and the column titles; the second is
    // filled with a blank framed row to the page's two rows.
    QCOMPARE(first,
        QString::fromUtf16(u"                                                目录\n"
                           u"┌─────┬─────┬────┐\n"
                           u"│   条码   │   书名   │  单价  │\n"
                           u"├─────┼─────┼────┤\n"
                           u"│B0001     │书名1     │     1.5│\n"
                           u"├─────┼─────┼────┤\n"
                           u"│B0002     │书名2     │       3│\n"
                           u"└─────┴─────┴────┘\n"
                           u"第 1 页"));
    QCOMPARE(second,
        QString::fromUtf16(u"                                                目录\n"
                           u"┌─────┬─────┬────┐\n"
                           u"│   条码   │   书名   │  单价  │\n"
                           u"├─────┼─────┼────┤\n"
                           u"│B0003     │书名3     │     4.5│\n"
                           u"├─────┼─────┼────┤\n"
                           u"│          │          │        │\n"
                           u"└─────┴─────┴────┘\n"
                           u"第 2 页"));
}

// A text wider than its framed cell loses whole characters at its end,
// whichever byte the cell's width falls on: never half of a double-byte one.
void TestGridReport::boxedCellsAreCutBetweenCharacters()
{
    // The name is 24 characters that alternate between the double-byte 书 and the single-byte a. As
    // the column widens, the cut lands in turn on each byte of a 书.
    const QString name = QStringLiteral("书a").repeated(12);
    MemoryDataSet set({{QStringLiteral("Name"), data::FieldType::String, 40}}, {{name}});
    // Every width from 20 to 70 pixels, one pixel at a time, so the cell's width in bytes takes
    // each value in that range.
    for (int width = 20; width <= 70; ++width) {
        GridReport report(set, {{QStringLiteral("Name"), QStringLiteral("名称"), width, Qt::AlignLeft}},
            GridReportSettings(), m_metrics, true);
        QVERIFY(report.build());
        const QByteArrayList lines = zk::BoxedTextLines(report.page(0), report.textCharWidth());
        bool sawCell = false;
        for (const QByteArray &line : lines) {
            const std::optional<QString> text = codepage::tryDecodeGb(line);
            // A line that does not decode as GB text fails the test, and the failure message shows
            // its bytes in hex.
            QVERIFY2(text, line.toHex().constData());
            // Only the data row's cell begins with 书, so the title and frame lines are skipped.
            if (!text->startsWith(QStringLiteral("│书")))
                continue;
            const QString cell = text->section(QStringLiteral("│"), 1, 1).trimmed();
            // The trimmed cell must be a prefix of the name: characters are removed only from the
            // end, and only whole ones.
            QVERIFY2(name.startsWith(cell), qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(cell)));
            sawCell = true;
        }
        QVERIFY2(sawCell, qPrintable(QStringLiteral("%1 px").arg(width)));
    }
}

void TestGridReport::frameLinesAreDrawnWholeInColumnsOfAnyWidth_data()
{
    // Code widths 56, 63 and 70 are 8, 9 and 10 characters of 7 pixels. Name widths go from 63 to
    // 77, one pixel at a time, so a column can end partway through a character.
    QTest::addColumn<int>("codeWidth");
    QTest::addColumn<int>("nameWidth");
    // Every width from one character's to the next: columns of odd and even
    // bytes side by side, first, between and last.
    for (int code = 56; code <= 70; code += 7)
        for (int name = 63; name <= 77; ++name)
            QTest::addRow("%d and %d pixels", code, name) << code << name;
}

// Every frame line of the boxed text is drawn whole with box characters (no
// "-" left over beside a corner or a cross), and its crosses stand where
// the vertical lines of the rows above and below it are. Read back from
// the written file as GBK by Python.
void TestGridReport::frameLinesAreDrawnWholeInColumnsOfAnyWidth()
{
    QFETCH(int, codeWidth);
    QFETCH(int, nameWidth);
    const auto set = books(3);
    const QList<GridReportColumn> columns{{QStringLiteral("Code"), QStringLiteral("条码"), codeWidth, Qt::AlignLeft},
        {QStringLiteral("Name"), QStringLiteral("书名"), nameWidth, Qt::AlignLeft},
        {QStringLiteral("Price"), QStringLiteral("单价"), 61, Qt::AlignRight}};
    GridReport report(*set, columns, GridReportSettings(), m_metrics, true);
    QVERIFY(report.build());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("books.txt"));
    // The lines are written to a file and read from there, so the check covers the exporter's line
    // ends and encoding as well as the layout.
    const zk::ExportResult written = zk::ExportReportToText(report, report.textCharWidth(), file);
    QVERIFY2(written.ok, qPrintable(written.error));
    // Each line with the byte column (in GBK, as a fixed-width font shows
    // it) of every frame character.
    const QJsonDocument read = readBack(QStringLiteral(R"(
import sys, json
lines = open(sys.argv[1], encoding='gbk', newline='').read().split('\r\n')
out = []
for l in lines:
    at, marks = 0, {}
    for c in l:
        if c in '┌┬┐├┼┤└┴┘│':
            marks[at] = c
        at += len(c.encode('gbk'))
    out.append([l, at, marks])
print(json.dumps(out))
)"),
        file);
    // For each CR LF line, the script prints the text, its width in GBK bytes, and a map from byte
    // offset to box character. JSON object keys are strings, so the offsets come back as strings.
    QVERIFY(!read.array().isEmpty());
    QStringList table;
    QList<int> widths;
    QList<QVariantMap> marks;
    for (const QJsonValue &value : read.array()) {
        const QJsonArray line = value.toArray();
        // Lines with no left frame or cell character, such as the title and page number, are
        // skipped.
        if (!line.at(0).toString().contains(QRegularExpression(QStringLiteral("[┌├└│]"))))
            continue;
        table << line.at(0).toString();
        widths << line.at(1).toInt();
        marks << line.at(2).toObject().toVariantMap();
    }
    // The table is the top frame, the column titles, then a separator and a row for each of the 3
    // books, and the bottom frame: 9 lines in all, with frame lines at the even indexes.
    QCOMPARE(table.size(), 2 * 4 + 1);
    const QString shown = table.join(u'\n');
    for (qsizetype l = 0; l < table.size(); ++l) {
        // Every table line, frame or row, spans the same number of bytes.
        QCOMPARE(widths.at(l), widths.first());
        const bool frameLine = l % 2 == 0;
        if (frameLine) {
            // A frame line holds only box characters, with no '-' and no blank.
            QVERIFY2(!table.at(l).contains(u'-') && !table.at(l).contains(u' '), qPrintable(shown));
            // A cross or a T where the rows beside have their vertical lines.
            QCOMPARE(marks.at(l).keys(), marks.at(l == 0 ? 1 : l - 1).keys());
        }
    }
}

void TestGridReport::rtfReadsBackWithTheTableText()
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        QSKIP("unrtf is not installed");
    const auto set = books(3);
    GridReportSettings settings;
    // The braces and backslash in the title have to be escaped in the RTF and must come back
    // unchanged.
    settings.PageTitle1 = QStringLiteral("图书{目录}\\");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("books.rtf"));
    // ExportGridToRtf works from the data set and columns directly, without a built GridReport.
    const zk::ExportResult result = zk::ExportGridToRtf(*set, bookColumns(), settings, m_metrics, file);
    QVERIFY2(result.ok, qPrintable(result.error));

    // unrtf decodes the code page's characters only into HTML entities.
    QProcess process;
    process.start(unrtf, {QStringLiteral("--html"), file});
    QVERIFY(process.waitForFinished());
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    // Each pass replaces the first remaining entity with its character, and the loop stops when no
    // entity is left.
    for (QRegularExpressionMatch match = entity.match(text); match.hasMatch(); match = entity.match(text))
        text.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toInt()));
    // It may also move a cell's tag into its text: the tags go.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // The title, column titles, a code, a name and a price must all read back.
    for (const QString &expected : {QStringLiteral("图书{目录}\\"), QStringLiteral("条码"), QStringLiteral("书名"),
             QStringLiteral("B0001"), QStringLiteral("书名3"), QStringLiteral("4.5")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
}

void TestGridReport::printOrder_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    // first and last are page numbers counted from 1, and 0 and 0 mean every page. The expected
    // order lists page indexes counted from 0.
    QTest::addColumn<QList<int>>("order");

    // A report of three pages whose second page is shown.
    QTest::newRow("all pages") << 0 << 0 << 1 << false << QList<int>{0, 1, 2};
    QTest::newRow("one copy ignores collation") << 0 << 0 << 1 << true << QList<int>{0, 1, 2};
    QTest::newRow("collated copies") << 0 << 0 << 2 << true << QList<int>{0, 1, 2, 0, 1, 2};
    QTest::newRow("uncollated copies") << 0 << 0 << 2 << false << QList<int>{0, 0, 1, 1, 2, 2};
    // -1 and -1 select the shown page, index 1, once for each copy.
    QTest::newRow("current page") << -1 << -1 << 2 << false << QList<int>{1, 1};
    // Pages 2 to 3 are indexes 1 and 2.
    QTest::newRow("range") << 2 << 3 << 1 << false << QList<int>{1, 2};
    // A range that runs past the end is cut to the three pages.
    QTest::newRow("range past the end") << 3 << 9 << 1 << false << QList<int>{2};
    // When first comes after last, no page is printed.
    QTest::newRow("empty range") << 1 << 0 << 1 << false << QList<int>{};
}

void TestGridReport::printOrder()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    // The arguments are a page count of 3, the range, the copies, the collation flag, and the
    // shown page's index 1.
    QTEST(zk::PrintOrder(3, first, last, copies, collate, 1), "order");
}

void TestGridReport::savedReportOpensInThePreview()
{
    const auto set = books(60);
    GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("图书目录");
    // 60 rows at 25 per page make three pages. The yellow fixed column gives cells a fill colour
    // to compare after loading.
    settings.RowsPerPage = 25;
    settings.FixedColor = Qt::yellow;
    settings.FixedCols = 1;
    GridReport report(*set, bookColumns(), settings, m_metrics);
    QVERIFY(report.build());
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TfrmNetScapePreview preview(report);

    // The prompter answers the save dialog. No suffix is typed, so ".QRP" is added.
    prompter.nextFileName(dir.filePath(QStringLiteral("books")));
    preview.btnSave->click();
    const QString saved = dir.filePath(QStringLiteral("books.QRP"));
    QVERIFY(QFile::exists(saved));

    prompter.nextFileName(dir.filePath(QStringLiteral("missing.QRP")));
    // ToolButton1 opens a saved file. A name that does not exist produces a message and loads
    // nothing.
    preview.ToolButton1->click();
    QCOMPARE(prompter.lastText(), QStringLiteral("文件不存在！"));

    QFile foreign(dir.filePath(QStringLiteral("foreign.QRP")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    // A file whose bytes were not written by the report saver is refused with a message, even
    // though its suffix is .QRP.
    foreign.write("FRF\x01 not a report of ours");
    foreign.close();
    prompter.nextFileName(foreign.fileName());
    preview.ToolButton1->click();
    QVERIFY(prompter.lastText().startsWith(QStringLiteral("不是本系统保存的报表文件")));

    prompter.nextFileName(saved);
    preview.ToolButton1->click();
    // The window title gives the file's path and its 3 pages.
    QCOMPARE(preview.windowTitle(), QStringLiteral("查看已保存文件 - ") + saved + QStringLiteral(" - 共 3 页"));
    preview.btnLast->click();
    QCOMPARE(preview.PageNumber(), 3);
    const zk::ReportPage loaded = preview.QRPreview1->page();
    const zk::ReportPage original = report.page(2);
    QCOMPARE(loaded.size, original.size);
    QCOMPARE(loaded.texts.size(), original.texts.size());
    // The loaded page must match the built page text by text, in the same order, in every property
    // that is drawn.
    for (qsizetype i = 0; i < loaded.texts.size(); ++i) {
        QCOMPARE(loaded.texts[i].text, original.texts[i].text);
        QCOMPARE(loaded.texts[i].rect, original.texts[i].rect);
        QCOMPARE(loaded.texts[i].frames, original.texts[i].frames);
        QCOMPARE(loaded.texts[i].fill, original.texts[i].fill);
        QCOMPARE(loaded.texts[i].alignment, original.texts[i].alignment);
        QVERIFY(loaded.texts[i].font == original.texts[i].font);
    }
    // On the last page, the next-page button is disabled and the previous-page button is enabled.
    QVERIFY(!preview.btnNextPage->isEnabled());
    QVERIFY(preview.btnPrevPage->isEnabled());
}

void TestGridReport::yesNoCellsPrintTheTextExportsText()
{
    // One book per shelf, so Lent is true, false and true.
    const auto set = shelved(1);
    GridReport report(*set, shelfColumns(), GridReportSettings(), m_metrics);
    QVERIFY(report.build());
    const QStringList texts = textsOf(report.page(0));
    QVERIFY(texts.contains(QStringLiteral("True")));
    QVERIFY(texts.contains(QStringLiteral("False")));
    // The PDF and RTF checks run only when their tools are present. The page texts and the boxed
    // text are always checked.
    if (hasPoppler()) {
        QTemporaryDir dir;
        const QString page = pdfPages(report, dir.filePath(QStringLiteral("lent.pdf"))).value(0);
        QVERIFY2(page.contains(QStringLiteral("True")) && page.contains(QStringLiteral("False")), qPrintable(page));
    }
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (!unrtf.isEmpty()) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lent.rtf"));
        QVERIFY(zk::ExportGridToRtf(*set, shelfColumns(), GridReportSettings(), m_metrics, file).ok);
        const QString text = run(unrtf, {QStringLiteral("--text"), file});
        QVERIFY2(text.contains(QStringLiteral("True")) && text.contains(QStringLiteral("False")), qPrintable(text));
    }
    // The boxed text of the text-export report too.
    GridReport boxed(*set, shelfColumns(), GridReportSettings(), m_metrics, true);
    QVERIFY(boxed.build());
    // 7 is FixedMetrics' width of an ASCII character at 9 points.
    QVERIFY(decoded(zk::BoxedTextLines(boxed.page(0), 7)).contains(QStringLiteral("True")));
}

void TestGridReport::longTextStaysInsideItsCell()
{
    if (!hasPoppler())
        QSKIP("poppler-utils is not installed");
    // Four long ASCII words, more than 300 pixels wide in real fonts, placed in a 100-pixel
    // column.
    const QString title = QStringLiteral("Averyveryverylongtitle Whichgoesonandon Farpastitscolumn Andthenext");
    MemoryDataSet set({{QStringLiteral("Name"), data::FieldType::String, 80},
                          {QStringLiteral("Author"), data::FieldType::String, 20}},
        {{title, QStringLiteral("Zhang")}});
    const QList<GridReportColumn> columns{{QStringLiteral("Name"), QStringLiteral("书名"), 100, Qt::AlignLeft},
        {QStringLiteral("Author"), QStringLiteral("作者"), 100, Qt::AlignLeft}};
    // Real font metrics are needed, because the PDF is drawn with real fonts.
    const zk::ScreenTextMetrics metrics;
    GridReport report(set, columns, GridReportSettings(), metrics);
    QVERIFY(report.build());
    QVERIFY(metrics.width(GridReportSettings().DataFont, title) > 300);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QString error;
    QVERIFY(zk::WriteReportPdf(report, pdf, &error));
    // -bbox prints each word together with its box in PDF points.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The author's cell starts 100 pixels right of the left margin; in points.
    const double authorLeft = (std::round(zk::MmToPixels(15)) + 100) * 0.75;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    bool sawTitle = false;
    bool sawAuthor = false;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString text = match.captured(3);
        if (text == QStringLiteral("Zhang")) {
            sawAuthor = true;
            QVERIFY(match.captured(1).toDouble() >= authorLeft);
        } else if (title.contains(text.left(6)) && text.startsWith(QLatin1Char('A'))) {
            // A word that starts with "A" and shares its first six characters with the title is
            // the first title word, or what is left of it. It must end before the author's cell
            // begins.
            sawTitle = true;
            QVERIFY2(
                match.captured(2).toDouble() <= authorLeft, qPrintable(text + QLatin1Char(' ') + match.captured(2)));
        }
        // The third and fourth title words must not appear anywhere on the page, neither inside
        // the cell nor beyond it.
        QVERIFY2(!text.contains(QStringLiteral("Farpast")) && !text.contains(QStringLiteral("Andthenext")),
            qPrintable(text));
    }
    QVERIFY(sawTitle);
    QVERIFY(sawAuthor);
}

void TestGridReport::previewSavesTheTextExportReport()
{
    // Shared captions over the columns: the print layout stacks them, the
    // text-export layout does not.
    const auto set = books(4);
    GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("读者类别");
    // Each entry names a column and a caption shared over it; here Name and Price share "限制".
    settings.TitleGroup = {QStringLiteral("Name,限制"), QStringLiteral("Price,限制")};
    GridReport report(*set, bookColumns(70), settings, m_metrics);
    QVERIFY(report.build());
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TfrmNetScapePreview preview(report);
    const QString file = dir.filePath(QStringLiteral("types.TXT"));
    // Choosing the TXT filter makes the preview write boxed text instead of the page file.
    prompter.nextFileName(file, QStringLiteral("文本文件 (*.TXT)"));
    preview.btnSave->click();
    // No message may be shown during the save; any texts shown become the failure message.
    QVERIFY2(prompter.messages().isEmpty(), qPrintable(prompter.texts().join(u'\n')));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const QString text = codepage::decodeGb(bytes);
    QVERIFY(!text.contains(QStringLiteral("限制")));
    QStringList table;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(u'┌') || line.startsWith(u'│') || line.startsWith(u'├') || line.startsWith(u'└'))
            table << line;
    // The table is the top frame and the title row, then a separator and a row for each of the 4
    // books, then the bottom frame: 2 + 8 + 1 lines.
    QCOMPARE(table.size(), 2 + 4 * 2 + 1);
    // Every line of the table is as wide on the screen (a code page 936
    // character of two bytes is two columns wide).
    const qsizetype width = codepage::encodeGb(table.first()).size();
    for (const QString &line : std::as_const(table))
        QCOMPARE(codepage::encodeGb(line).size(), width);
    QVERIFY(table.first().startsWith(u'┌') && table.first().endsWith(u'┐') && table.first().contains(u'┬'));
    QVERIFY(table[2].startsWith(u'├') && table[2].endsWith(u'┤') && table[2].contains(u'┼'));
    QVERIFY(table.last().startsWith(u'└') && table.last().endsWith(u'┘') && table.last().contains(u'┴'));
    // Two ┴ mean three columns. The shared caption has not split or added a column in the text
    // layout.
    QCOMPARE(table.last().count(u'┴'), 2);
}

void TestGridReport::previewSaveFollowsTheChosenFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("format");
    const QString page = QStringLiteral("报表文件 (*.QRP)");
    const QString pdf = QStringLiteral("PDF 文件 (*.PDF)");
    const QString text = QStringLiteral("文本文件 (*.TXT)");
    // The chosen filter decides the format. Its suffix is added only when the typed name has none,
    // and a typed suffix is kept as typed even when it belongs to another format.
    QTest::newRow("page file, no suffix") << page << "books"
                                          << "books.QRP"
                                          << "page";
    QTest::newRow("PDF, no suffix") << pdf << "books"
                                    << "books.PDF"
                                    << "pdf";
    QTest::newRow("boxed text, no suffix") << text << "books"
                                           << "books.TXT"
                                           << "text";
    QTest::newRow("PDF under a text suffix") << pdf << "books.txt"
                                             << "books.txt"
                                             << "pdf";
    QTest::newRow("boxed text under a PDF suffix") << text << "books.pdf"
                                                   << "books.pdf"
                                                   << "text";
    QTest::newRow("page file under a PDF suffix") << page << "books.PDF"
                                                  << "books.PDF"
                                                  << "page";
}

void TestGridReport::previewSaveFollowsTheChosenFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, format);
    if (format == QLatin1String("pdf") && !hasPoppler())
        QSKIP("pdfinfo and pdftotext are not installed");
    const auto set = books(60);
    GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("图书目录");
    settings.RowsPerPage = 25;
    GridReport report(*set, bookColumns(), settings, m_metrics);
    QVERIFY(report.build());
    QCOMPARE(report.pageCount(), 3);
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TfrmNetScapePreview preview(report);
    prompter.nextFileName(dir.filePath(typed), filter);
    preview.btnSave->click();
    QVERIFY2(prompter.messages().isEmpty(), qPrintable(prompter.texts().join(u'\n')));
    // Exactly one file is written, under the expected name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    const QString file = dir.filePath(written);
    // Each format is read back its own way: the page file with LoadReportFile, the PDF with
    // pdfinfo and pdftotext, and the text by decoding it as GB.
    if (format == QLatin1String("page")) {
        const std::unique_ptr<zk::PagedReport> loaded = zk::LoadReportFile(file);
        QVERIFY(loaded);
        QCOMPARE(loaded->pageCount(), 3);
        QVERIFY(textsOf(loaded->page(2)).contains(QStringLiteral("书名60")));
    } else if (format == QLatin1String("pdf")) {
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
        const QString last = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"), file,
                QStringLiteral("-")});
        QVERIFY2(last.contains(QStringLiteral("书名60")), qPrintable(last));
    } else {
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // The page file begins with "BOOKREPORT", as the file written by hand in
        // panelShapesAndPicturesPrint shows. The text file must start with neither that nor the
        // PDF header.
        QVERIFY(!bytes.startsWith("%PDF") && !bytes.startsWith("BOOKREPORT"));
        const QString text = codepage::decodeGb(bytes);
        // Finding both the title and B0060, the last page's last code, shows that all three pages
        // were written.
        QVERIFY2(
            text.contains(QStringLiteral("图书目录")) && text.contains(QStringLiteral("│B0060")), qPrintable(text));
        QVERIFY(text.contains(u'┌') && text.contains(u'┘'));
    }
}

void TestGridReport::boxedTextFailsWholeAndCountsQuestionMarks()
{
    // Later in this test, ExportReportToText reports one character replaced by "?". That character
    // is the last one of the first row; 书名 are both printable.
    MemoryDataSet set({{QStringLiteral("Name"), data::FieldType::String, 20}},
        {{QStringLiteral("书名\uD55C")}, {QStringLiteral("ok")}});
    GridReportSettings settings;
    // With one row per page the report has two pages, so stopping after the first leaves work
    // undone.
    settings.RowsPerPage = 1;
    const QList<GridReportColumn> columns{{QStringLiteral("Name"), QStringLiteral("书名"), 100, Qt::AlignLeft}};
    GridReport report(set, columns, settings, m_metrics, true);
    QVERIFY(report.build());
    QCOMPARE(report.pageCount(), 2);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.TXT"));
    // Stopped after the first page: nothing is left, not even an old file's remains.
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The callback receives the pages done and the page total, and returns whether to go on. It
    // returns true only while no page is done, so the export stops after page one.
    const zk::ExportResult stopped = zk::ExportReportToText(report, 7, file, [](int done, int) { return done < 1; });
    QVERIFY(stopped.cancelled);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // After the cancelled export, the file still holds exactly "old".
    QCOMPARE(old.readAll(), QByteArray("old"));
    old.close();
    const zk::ExportResult written = zk::ExportReportToText(report, 7, file);
    QVERIFY(written.ok);
    // replaced counts the characters written as "?" across the whole report.
    QCOMPARE(written.replaced, 1);
    // The preview says how many characters became "?".
    ScriptedPrompter prompter;
    // The preview is given the print layout. Saving it as TXT still reports how many characters
    // were replaced.
    GridReport print(set, columns, settings, m_metrics);
    QVERIFY(print.build());
    TfrmNetScapePreview preview(print);
    prompter.nextFileName(file, QStringLiteral("文本文件 (*.TXT)"));
    preview.btnSave->click();
    QVERIFY2(prompter.lastText().contains(QStringLiteral("有 1 个字符")), qPrintable(prompter.lastText()));
}

void TestGridReport::boxedTextShowsMemoLinesAsThePageDoes_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<double>("rowSpace");
    // Each kind of line break is tried with short rows (RowSpace 0.5) and tall rows (RowSpace
    // 3.0).
    for (const auto &[name, lineBreak] : {std::pair{"CR LF", "\r\n"}, std::pair{"LF", "\n"}, std::pair{"CR", "\r"}}) {
        QTest::addRow("%s, rows of one line", name) << QString::fromLatin1(lineBreak) << 0.5;
        QTest::addRow("%s, rows of several lines", name) << QString::fromLatin1(lineBreak) << 3.0;
    }
}

// A memo's lines go one below the other at the cell's column, those the
// row's height holds on the printed page and no others; the table keeps one
// width on every line. Read back as GBK text and from the PDF by pdftotext.
void TestGridReport::boxedTextShowsMemoLinesAsThePageDoes()
{
    QFETCH(QString, lineBreak);
    QFETCH(double, rowSpace);
    // The memos are a five-line memo mixing Chinese and ASCII, a one-line memo, and a two-line
    // memo ending in a break, which adds no extra line.
    const QStringList memos{QStringList{QStringLiteral("第一行"), QStringLiteral("second"), QStringLiteral("第三行"),
                                QStringLiteral("第四行"), QStringLiteral("第五行")}
                                .join(lineBreak),
        QStringLiteral("单行备注"), QStringLiteral("甲乙") + lineBreak + QStringLiteral("丙丁") + lineBreak};
    QList<QVariantList> rows;
    for (int i = 0; i < memos.size(); ++i)
        rows << QVariantList{QStringLiteral("B%1").arg(i + 1), memos.at(i)};
    MemoryDataSet set({{QStringLiteral("Code"), data::FieldType::String, 10},
                          {QStringLiteral("Note"), data::FieldType::Memo}},
        rows);
    GridReportSettings settings;
    settings.RowSpace = rowSpace;
    const QList<GridReportColumn> columns{{QStringLiteral("Code"), QStringLiteral("条码"), 80, Qt::AlignLeft},
        {QStringLiteral("Note"), QStringLiteral("备注"), 200, Qt::AlignLeft}};
    // FittedText, used below, measures with screen fonts, so the report is laid out with the same
    // metrics.
    const zk::ScreenTextMetrics metrics;
    GridReport report(set, columns, settings, metrics, true);
    QVERIFY(report.build());
    QCOMPARE(report.pageCount(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("memos.TXT"));
    const zk::ExportResult written = zk::ExportReportToText(report, report.textCharWidth(), file);
    QVERIFY2(written.ok, qPrintable(written.error));

    const QJsonDocument read = readBack(QStringLiteral(R"(
import sys, json
lines = open(sys.argv[1], encoding='gbk', newline='').read().split('\r\n')
print(json.dumps([[l, len(l.encode('gbk'))] for l in lines]))
)"),
        file);
    QStringList lines;
    QList<int> widths;
    for (const QJsonValue &line : read.array()) {
        lines << line.toArray().at(0).toString();
        widths << line.toArray().at(1).toInt();
    }
    QVERIFY(!lines.isEmpty());
    // The PDF checks are skipped without pdftotext; the text checks still run.
    const QStringList pdf = hasPoppler() ? pdfPages(report, dir.filePath(QStringLiteral("memos.pdf"))) : QStringList();
    // Every table line, frames and rows, is as wide as the first.
    int tableWidth = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QString &line = lines.at(l);
        // Only table lines are kept: frame lines, and rows containing a │.
        if (!line.contains(u'│') && !line.startsWith(u'┌') && !line.startsWith(u'├') && !line.startsWith(u'└'))
            continue;
        if (tableWidth == 0)
            tableWidth = widths.at(l);
        QVERIFY2(widths.at(l) == tableWidth, qPrintable(lines.join(u'\n')));
        QVERIFY2(line.startsWith(u'┌') || line.startsWith(u'├') || line.startsWith(u'└') || line.startsWith(u'│'),
            qPrintable(line));
    }
    bool severalShown = false;
    for (const zk::ReportText &text : report.page(0).texts) {
        if (!memos.contains(text.text))
            continue;
        // The area is the cell inset 3 pixels from the left and 4 from the right. FittedText uses
        // that area to find the lines the page shows.
        QRectF area = text.rect;
        area.setLeft(area.left() + 3);
        area.setRight(area.right() - 4);
        // The lines the page draws, and those it leaves out.
        const QStringList shown = zk::FittedText(text.text, zk::ScreenFont(text.font), area.size()).split(u'\n');
        QString all = text.text;
        // All three kinds of break become LF before splitting, so every holds the memo's lines as
        // written, with empty pieces dropped.
        all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const QStringList every = all.split(u'\n', Qt::SkipEmptyParts);
        severalShown = severalShown || shown.size() > 1;
        qsizetype first = 0;
        // The first shown line is looked for right after a │, the cell's left frame.
        while (first < lines.size() && !lines.at(first).contains(QStringLiteral("│") + shown.first()))
            ++first;
        QVERIFY2(first < lines.size(), qPrintable(lines.join(u'\n')));
        // Positions are compared in GBK bytes, which is how a fixed-width font lines them up.
        const qsizetype column = codepage::encodeGb(lines.at(first)).indexOf(codepage::encodeGb(shown.first()));
        for (qsizetype l = 0; l < shown.size(); ++l) {
            if (shown.at(l).isEmpty())
                continue;
            QVERIFY2(codepage::encodeGb(lines.value(first + l)).indexOf(codepage::encodeGb(shown.at(l))) == column,
                qPrintable(lines.join(u'\n')));
            if (!pdf.isEmpty())
                QVERIFY2(pdf.first().contains(shown.at(l)), qPrintable(pdf.first()));
        }
        // The lines FittedText leaves out must appear neither in the boxed text nor in the PDF.
        for (const QString &piece : every.mid(shown.size())) {
            QVERIFY2(!lines.join(u'\n').contains(piece), qPrintable(piece));
            if (!pdf.isEmpty())
                QVERIFY2(!pdf.first().contains(piece), qPrintable(piece));
        }
    }
    // The case of tall rows has rows of several lines indeed.
    QCOMPARE(severalShown, rowSpace > 1);
}

void TestGridReport::absurdSettingsAreRefused_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named");
    // A top margin of 1e308 leaves no room on any paper.
    QTest::newRow("huge margin") << "TopMargin"
                                 << "1e308"
                                 << "TopMargin";
    QTest::newRow("infinite margin") << "LeftMargin"
                                     << "inf"
                                     << "LeftMargin";
    // A right margin of 200 leaves the columns no width.
    QTest::newRow("margin wider than the paper") << "RightMargin"
                                                 << "200"
                                                 << "RightMargin";
    // INT_MAX rows cannot fit on one page.
    QTest::newRow("rows no paper holds") << "RowsPerPage"
                                         << "2147483647"
                                         << "RowsPerPage";
    // Neither Nope nor Other is a field of books(). The problem text names the setting by its
    // Chinese label, with Layout in brackets.
    QTest::newRow("a column layout naming no field") << "Layout"
                                                     << "Nope,80;Other,40"
                                                     << "列布局（Layout）";
}

void TestGridReport::absurdSettingsAreRefused()
{
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(QString, named);
    // 200 rows ensure the refusal does not come from an empty data set.
    const auto set = books(200);
    GridReportSettings settings;
    // Every setting is first read as a number; Layout and RowsPerPage read the string again in
    // their own form.
    const double number = value.toDouble();
    if (setting == QLatin1String("TopMargin"))
        settings.Page.TopMargin = number;
    else if (setting == QLatin1String("LeftMargin"))
        settings.Page.LeftMargin = number;
    else if (setting == QLatin1String("RightMargin"))
        settings.Page.RightMargin = number;
    else if (setting == QLatin1String("Layout"))
        settings.ColumnsLayout = value.split(QLatin1Char(';'));
    else
        settings.RowsPerPage = value.toInt();
    GridReport report(*set, bookColumns(), settings, m_metrics);
    QVERIFY(!report.build());
    QCOMPARE(report.pageCount(), 0);
    // problem() must name the setting that was refused.
    QVERIFY2(report.problem().contains(named), qPrintable(report.problem()));

    // Labels that cannot fit the paper are refused the same way.
    QString error;
    // The default label layout is written out, its Columns=1 is raised to INT_MAX, and the result
    // is parsed back.
    const QByteArray layout = zk::LabelLayoutText(zk::LabelLayout()).replace("Columns=1", "Columns=2147483647");
    QVERIFY(!zk::ParseLabelLayout(layout, &error));
    QVERIFY2(error.contains(QStringLiteral("Columns")), qPrintable(error));
}

void TestGridReport::paginatorCases_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pages");
    // Per page, texts that must be on it; "!" before one: must not be.
    QTest::addColumn<QList<QStringList>>("expected");

    // The first page holds shelves 甲 and 乙, ending at B0050. 丙's title must not appear on it.
    QTest::newRow("group break at a page end")
        << "groups" << 2
        << QList<QStringList>{{QStringLiteral("书架 甲"), QStringLiteral("书架 乙"), QStringLiteral("B0050"),
                                  QStringLiteral("!书架 丙")},
               {QStringLiteral("书架 丙"), QStringLiteral("B0075"), QStringLiteral("第 2 页")}};
    // Each shelf has 3 books at 2 each, so its price sum is 6 and its count is 3. The count over
    // all 9 books is 9.
    QTest::newRow("group sums under each group")
        << "group sums" << 1
        << QList<QStringList>{{QStringLiteral("小计 6"), QStringLiteral("小计 3"), QStringLiteral("总计 9")}};
    // 9 books at 4 rows per page give pages of 4, 4 and 1 rows. The page sums are therefore 8, 8
    // and 2, and the total on the last page is 18.
    QTest::newRow("page sums on every page")
        << "page sums" << 3
        << QList<QStringList>{{QStringLiteral("本页 8")}, {QStringLiteral("本页 8")},
               {QStringLiteral("本页 2"), QStringLiteral("总计 18")}};
    // Each of the two readers gets a page of their own, and both pages list B0001.
    QTest::newRow("a master row forces a new page")
        << "master" << 2
        << QList<QStringList>{{QStringLiteral("读者 张三"), QStringLiteral("B0001"), QStringLiteral("!读者 李四")},
               {QStringLiteral("读者 李四"), QStringLiteral("B0001")}};
    // The head panel's texts appear on page one only and the foot panel's on the last page, which
    // also holds B0060.
    QTest::newRow("panels on the first and last page")
        << "panels" << 2
        << QList<QStringList>{{QStringLiteral("√ 已审核"), QStringLiteral("经办人 王五"), QStringLiteral("!签字")},
               {QStringLiteral("签字：赵六"), QStringLiteral("B0060")}};
    // With PrintLastPageFooter off, the page foot is printed on page one but not on the last page.
    QTest::newRow("no page foot on the last page")
        << "last footer" << 2 << QList<QStringList>{{QStringLiteral("页脚")}, {QStringLiteral("!页脚")}};
}

void TestGridReport::paginatorCases()
{
    if (!hasPoppler())
        QSKIP("poppler-utils is not installed");
    QFETCH(QString, kind);
    QFETCH(int, pages);
    QFETCH(QList<QStringList>, expected);
    GridReportSettings settings;
    std::unique_ptr<MemoryDataSet> set;
    // The settings hold pointers to readers, head and foot, and these are declared before the
    // report, so they outlive it.
    MemoryDataSet readers({{QStringLiteral("Reader"), data::FieldType::String, 10}},
        {{QStringLiteral("张三")}, {QStringLiteral("李四")}});
    QWidget head;
    QWidget foot;
    if (kind == QLatin1String("groups")) {
        // Shelves 甲 and 乙 fill the first page but for less than the room
        // of 丙's title and first row: 丙 starts the next.
        set = shelved(25);
        // A new group starts wherever Shelf changes, and the title expression is printed above
        // each group.
        settings.GroupExpr = QStringLiteral("Shelf");
        settings.GroupTitleExpr = QStringLiteral("'书架 '+Shelf");
        settings.PageTitle1 = QStringLiteral("分组");
    } else if (kind == QLatin1String("group sums")) {
        set = shelved(3);
        settings.GroupExpr = QStringLiteral("Shelf");
        settings.SumPageColumn = {QStringLiteral("Code,'小计 '+COUNT()")};
        settings.GroupSumExpr = {QStringLiteral("'总计 '+COUNT()")};
        settings.SumPageColumn = {QStringLiteral("Code,'小计 '+COUNT()"), QStringLiteral("Price,'小计 '+SUM(Price)")};
    } else if (kind == QLatin1String("page sums")) {
        set = shelved(3);
        settings.RowsPerPage = 4;
        settings.SumOnEachPage = true;
        settings.SumPageColumn = {QStringLiteral("Code,'本页 '+SUM(Price)")};
        settings.SumTotalColumn = {QStringLiteral("Code,'总计 '+SUM(Price)")};
    } else if (kind == QLatin1String("master")) {
        set = shelved(2);
        settings.MasterDataSet = &readers;
        settings.PageTitle1 = QStringLiteral("借阅清单");
        settings.GridHeadExpr = {QStringLiteral("'读者 '+Reader")};
    } else if (kind == QLatin1String("panels")) {
        set = shelved(20);
        // The panel owns the child widgets through Qt's parent link and deletes them with itself.
        auto *checked = new QCheckBox(QStringLiteral("已审核"), &head);
        checked->setChecked(true);
        checked->setGeometry(0, 0, 100, 20);
        auto *clerk = new QLabel(QStringLiteral("经办人"), &head);
        clerk->setGeometry(120, 0, 60, 20);
        auto *name = new QLineEdit(QStringLiteral("王五"), &head);
        name->setGeometry(180, 0, 80, 20);
        head.resize(300, 24);
        auto *sign = new QLabel(QStringLiteral("签字：赵六"), &foot);
        sign->setGeometry(0, 0, 120, 20);
        foot.resize(300, 24);
        settings.GridHeadPanel = &head;
        settings.GridFootPanel = &foot;
    } else {
        set = shelved(20);
        settings.PageFootExpr = {QStringLiteral("'页脚'")};
        settings.PrintLastPageFooter = false;
    }
    // Every case uses shelfColumns and the fixed metrics; only the data and the settings differ.
    GridReport report(*set, shelfColumns(), settings, m_metrics);
    QVERIFY(report.build());
    QTemporaryDir dir;
    const QStringList texts = pdfPages(report, dir.filePath(QStringLiteral("cases.pdf")));
    QCOMPARE(texts.size(), pages);
    for (int page = 0; page < pages; ++page) {
        // pdftotext may put more blanks between words than were printed.
        QString text = texts[page];
        text.replace(QRegularExpression(QStringLiteral("[ ]+")), QStringLiteral(" "));
        for (const QString &item : expected[page]) {
            if (item.startsWith(QLatin1Char('!')))
                QVERIFY2(
                    !text.contains(item.mid(1)), qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(text)));
            else
                QVERIFY2(text.contains(item),
                    qPrintable(QStringLiteral("page %1 lacks %2: %3").arg(page + 1).arg(item, text)));
        }
    }
}

void TestGridReport::panelShapesAndPicturesPrint()
{
    if (!hasPoppler())
        QSKIP("poppler-utils is not installed");
    // The head panel: a box around two lines, the second a label with a frame
    // of its own (a label, not a shape). The foot panel: a rule and a picture.
    QWidget head;
    head.resize(300, 44);
    auto *box = new QFrame(&head);
    // The box frame becomes a shape with a pen width of 2 and no fill.
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(2);
    box->setGeometry(0, 0, 300, 44);
    auto *title = new QLabel(QStringLiteral("登记表"), &head);
    title->setGeometry(10, 4, 100, 16);
    auto *number = new QLabel(QStringLiteral("编号 7"), &head);
    number->setFrameStyle(QFrame::Box | QFrame::Plain);
    number->setGeometry(10, 24, 100, 16);
    QWidget foot;
    foot.resize(300, 40);
    auto *rule = new QFrame(&foot);
    rule->setFrameStyle(QFrame::HLine | QFrame::Plain);
    rule->setLineWidth(2);
    rule->setGeometry(0, 0, 300, 10);
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto *picture = new QLabel(&foot);
    picture->setPixmap(QPixmap::fromImage(red));
    picture->setGeometry(200, 14, 20, 20);
    // PanelToTextLines returns the labels' texts from top to bottom. The frames and the picture
    // add no lines.
    QCOMPARE(zk::PanelToTextLines(head, 0, 0), (QStringList{QStringLiteral("登记表"), QStringLiteral("编号 7")}));

    const auto set = books(3);
    GridReportSettings settings;
    settings.GridHeadPanel = &head;
    settings.GridFootPanel = &foot;
    GridReport report(*set, bookColumns(), settings, m_metrics);
    QVERIFY(report.build());
    QCOMPARE(report.pageCount(), 1);
    const zk::ReportPage page = report.page(0);
    // There are exactly two shapes, the box and the rule. The framed label adds none.
    QCOMPARE(page.shapes.size(), 2);
    const zk::ReportShape frame = page.shapes[0];
    QCOMPARE(frame.rect.size(), QSizeF(300, 44));
    QCOMPARE(frame.penWidth, 2.0);
    QVERIFY(!frame.fill.isValid());
    const zk::ReportShape line = page.shapes[1];
    // The rule is as tall as its line width, 2, not as tall as its 10-pixel widget.
    QCOMPARE(line.rect.size(), QSizeF(300, 2));
    QVERIFY(line.rect.top() > frame.rect.bottom());
    // The red label's pixmap becomes the page's only image.
    QCOMPARE(page.images.size(), 1);

    // Drawn on the PDF page, read back as pixels at 96 dots per inch.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("panels.pdf"));
    QString error;
    QVERIFY2(zk::WriteReportPdf(report, pdf, &error), qPrintable(error));
    // At 96 dots per inch, one pixel of the rendered page matches one report pixel, so report
    // coordinates index the PNG directly.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
            dir.filePath(QStringLiteral("page"))});
    const QImage shot(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!shot.isNull());
    const auto dark = [&shot](QPointF at) {
        // A pixel of the page or one beside it, as the rendering rounds.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (qGray(shot.pixel(int(at.x()) + dx, int(at.y()) + dy)) < 100)
                    return true;
        return false;
    };
    const QRectF r = frame.rect;
    // These points must be dark: the middle of the top and bottom edges, the middle of the left
    // and right edges, and the centre of the rule.
    for (const QPointF at : {QPointF(r.left() + 150, r.top() + 1), QPointF(r.left() + 150, r.bottom() - 1),
             QPointF(r.left() + 1, r.top() + 22), QPointF(r.right() - 1, r.top() + 22), line.rect.center()})
        QVERIFY2(dark(at), qPrintable(QStringLiteral("no line at %1,%2").arg(at.x()).arg(at.y())));
    // Inside the box, to the right of both labels, the page is light, because the box is drawn as
    // a frame and not filled.
    QVERIFY(!dark(QPointF(r.left() + 250, r.top() + 22)));
    const QPointF middle = page.images.first().rect.center();
    const QColor seen = shot.pixel(middle.toPoint());
    // The centre of the picture reads back as red.
    QVERIFY2(seen.red() > 200 && seen.green() < 60 && seen.blue() < 60, qPrintable(seen.name()));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("登记表")) && text.contains(QStringLiteral("编号 7")), qPrintable(text));

    // The page file keeps the shapes.
    const QString saved = dir.filePath(QStringLiteral("panels.QRP"));
    // Saving and loading the page file must keep the shapes' rectangles and fills.
    QVERIFY(zk::SaveReportFile(report, saved, &error));
    const std::unique_ptr<zk::PagedReport> loaded = zk::LoadReportFile(saved);
    QVERIFY(loaded);
    QCOMPARE(loaded->page(0).shapes.size(), 2);
    QCOMPARE(loaded->page(0).shapes[0].rect, frame.rect);
    QCOMPARE(loaded->page(0).shapes[1].fill, line.fill);

    // Pages saved before there were shapes still open.
    const QString older = dir.filePath(QStringLiteral("older.QRP"));
    QFile file(older);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // Fixing the stream version makes the written bytes independent of the Qt build that runs the
    // test.
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData("BOOKREPORT", 10);
    out << qint32(1) << QStringLiteral("旧报表") << qint32(1);
    out << QSizeF(794, 1123) << qint32(1) << QRectF(10, 10, 100, 20) << QStringLiteral("旧的一行")
        << QStringLiteral("宋体") << 9.0 << false << false << false << false << QColor(Qt::black)
        << qint32(Qt::AlignLeft) << qint32(0) << QColor();
    out << qint32(0) << qint32(0);
    file.close();
    // The file loads with its title, its one text and no shapes.
    const std::unique_ptr<zk::PagedReport> old = zk::LoadReportFile(older);
    QVERIFY(old);
    QCOMPARE(old->title(), QStringLiteral("旧报表"));
    QCOMPARE(textsOf(old->page(0)), QStringList{QStringLiteral("旧的一行")});
    QVERIFY(old->page(0).shapes.isEmpty());
}

void TestGridReport::columnTitlesKeepTheirAlignment()
{
    const auto set = books(1);
    QList<GridReportColumn> columns = bookColumns();
    // titleAlignment sets a title's alignment separately from its cells. Name sets none, and its
    // title comes out centred.
    columns[0].titleAlignment = Qt::AlignLeft;
    columns[2].titleAlignment = Qt::AlignRight;
    GridReport report(*set, columns, GridReportSettings(), m_metrics);
    QVERIFY(report.build());
    QHash<QString, Qt::Alignment> alignments;
    // Keyed by text. Titles and cell texts differ here, so no entry is overwritten.
    for (const zk::ReportText &text : report.page(0).texts)
        alignments.insert(text.text, text.alignment);
    QCOMPARE(alignments.value(QStringLiteral("条码")), Qt::AlignLeft);
    QCOMPARE(alignments.value(QStringLiteral("书名")), Qt::AlignHCenter);
    QCOMPARE(alignments.value(QStringLiteral("单价")), Qt::AlignRight);
}

void TestGridReport::previewZoomButtonsCheckTheMenu()
{
    const auto set = books(3);
    GridReport report(*set, bookColumns(), GridReportSettings(), m_metrics);
    QVERIFY(report.build());
    TfrmNetScapePreview preview(report);
    // Returns the data of the checked zoom action, or 0 when none is checked.
    const auto checked = [&] {
        for (QAction *item : preview.ProcMenu->actions())
            if (item->isChecked())
                return item->data().toInt();
        return 0;
    };
    // The preview opens with the action whose data is 1 checked, and btnPageWidth checks that
    // action again.
    QCOMPARE(checked(), 1);
    preview.btnOnePage->click();
    QCOMPARE(checked(), 2);
    preview.btn100->click();
    QCOMPARE(checked(), 100);
    preview.btnPageWidth->click();
    QCOMPARE(checked(), 1);
}

void TestGridReport::previewLinesAreEvenAtEveryZoom_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("width");
    QTest::newRow("75%") << 75 << 1;
    QTest::newRow("100%") << 100 << 1;
    QTest::newRow("150%") << 150 << 2;
    QTest::newRow("200%") << 200 << 2;
}

void TestGridReport::previewLinesAreEvenAtEveryZoom()
{
    QFETCH(int, zoom);
    QFETCH(int, width);
    const auto set = books(12);
    GridReport report(*set, bookColumns(), GridReportSettings(), m_metrics);
    QVERIFY(report.build());
    TfrmNetScapePreview preview(report);
    preview.show();
    // The window must be shown and exposed before grab() captures its zoomed content.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The zoom is chosen through the menu action whose data equals the percentage.
    for (QAction *item : preview.ProcMenu->actions())
        if (item->data().toInt() == zoom)
            item->trigger();
    const QImage page = preview.QRPreview1->grab().toImage();
    // Down a column through the table's inside, every frame line is as wide.
    const zk::ReportPage logical = report.page(0);
    double right = 0;
    // 10 pixels left of the right edge of 书名1's cell, a vertical line that stays inside the name
    // column and clear of its side frames.
    for (const zk::ReportText &text : logical.texts)
        if (text.text == QStringLiteral("书名1"))
            right = text.rect.right() - 10;
    QVERIFY(right > 0);
    // Converts from page units to pixels of the grabbed image by the ratio of their widths.
    const double x = right * page.width() / logical.size.width();
    QList<int> runs;
    int run = 0;
    // Counts runs of dark pixels down the column; each run is one horizontal frame line crossed.
    for (int y = 0; y < page.height(); ++y) {
        if (qGray(page.pixel(int(x), y)) < 128) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    // 12 rows mean more than 12 horizontal lines.
    QVERIFY(runs.size() > 12);
    // Every line has the same thickness: 1 pixel at 75% and 100%, and 2 pixels at 150% and 200%.
    for (int seen : std::as_const(runs))
        QVERIFY2(seen == width, qPrintable(QStringLiteral("a line %1 px wide").arg(seen)));
}

void TestGridReport::printDialogRangeAndPrinterName()
{
    TRptPrintForm dialog(5);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // RB1 is the choice checked when the dialog opens.
    QVERIFY(dialog.RB1->isChecked());
    // Clicking the range's end field selects RB3.
    QTest::mouseClick(dialog.ToEdt, Qt::LeftButton);
    QVERIFY(dialog.RB3->isChecked());
    // "名称(&N):" is the printer list's label, its "&N" a mnemonic.
    QLabel *name = nullptr;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text() == QStringLiteral("名称(&N):"))
            name = label;
    QVERIFY(name);
    // The label's buddy is CB1, so its mnemonic moves focus to the printer list.
    QCOMPARE(name->buddy(), dialog.CB1);
    // PropButton is enabled only when the printer list has entries.
    QCOMPARE(dialog.PropButton->isEnabled(), dialog.CB1->count() > 0);
}

void TestGridReport::reportPrintGoesStraightToTheProgressWindow()
{
    const auto set = books(3);
    ScriptedPrompter prompter;
    QStringList shown;
    // Every dialog shown is recorded by class name and rejected, so printing goes no further.
    prompter.onNextDialog([&](QDialog &dialog) {
        shown << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    });
    // The progress window must be the only dialog shown.
    zk::PrintGridReport(*set, bookColumns(), GridReportSettings(), false);
    QCOMPARE(shown, QStringList{QStringLiteral("TPrintProgressForm")});

    // Settings that cannot make a report are refused with a message.
    GridReportSettings absurd;
    absurd.Page.BottomMargin = 1e308;
    // build() fails on the margin, and the message shown names BottomMargin.
    zk::PrintGridReport(*set, bookColumns(), absurd, true);
    QVERIFY2(prompter.lastText().contains(QStringLiteral("BottomMargin")), qPrintable(prompter.lastText()));
}

// Creates the application object and runs every private slot of TestGridReport.
QTEST_MAIN(TestGridReport)
#include "test_gridreport.moc"
