#include "MemoryDataSet.h"
#include "ScriptedPrompter.h"
#include "text/CodePage.h"
#include "zk/print/BoxedText.h"
#include "zk/print/GridReport.h"
#include "zk/print/GridReportRtf.h"
#include "zk/print/ReportFile.h"
#include "zk/print/ReportOutput.h"
#include "zk/print/ReportPreview.h"
#include "zk/print/ReportTextMetrics.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using zk::GridReport;
using zk::GridReportColumn;
using zk::GridReportSettings;

namespace {

// Sizes that do not depend on the installed fonts: a line is 4/3 of the
// point size high, a character 7 pixels (a Chinese one 12) at 9 points.
class FixedMetrics : public zk::ReportTextMetrics {
public:
    double height(const zk::ReportFont &font) const override { return font.pointSize * 4 / 3; }
    double width(const zk::ReportFont &font, const QString &text) const override
    {
        double width = 0;
        for (const QChar c : text)
            width += c.unicode() < 0x80 ? 7 : 12;
        return width * font.pointSize / 9;
    }
};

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

QList<GridReportColumn> bookColumns(int nameWidth = 200)
{
    return {{QStringLiteral("Code"), QStringLiteral("条码"), 80, Qt::AlignLeft},
        {QStringLiteral("Name"), QStringLiteral("书名"), nameWidth, Qt::AlignLeft},
        {QStringLiteral("Price"), QStringLiteral("单价"), 60, Qt::AlignRight}};
}

QStringList textsOf(const zk::ReportPage &page)
{
    QStringList texts;
    for (const zk::ReportText &text : page.texts)
        texts << text.text;
    return texts;
}

int rowsOn(const zk::ReportPage &page)
{
    int rows = 0;
    for (const zk::ReportText &text : page.texts)
        rows += text.text.startsWith(QLatin1Char('B')) ? 1 : 0;
    return rows;
}

QString decoded(const QByteArrayList &lines)
{
    return codepage::decodeGb(lines.join('\n'));
}

} // namespace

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
    void rtfReadsBackWithTheTableText();
    void printOrder_data();
    void printOrder();
    void savedReportOpensInThePreview();

private:
    FixedMetrics m_metrics;
};

void TestGridReport::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnLastPage");
    QTest::addColumn<int>("cellsOnLastPage"); // data and blank filler cells

    // A4 portrait at 9 points holds 53 rows under one title.
    QTest::newRow("one row") << 1 << 0 << 1 << 1 << 53 * 3;
    QTest::newRow("exactly one page") << 53 << 0 << 1 << 53 << 53 * 3;
    QTest::newRow("one row more") << 54 << 0 << 2 << 1 << 53 * 3;
    QTest::newRow("set rows per page") << 25 << 10 << 3 << 5 << 10 * 3;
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
    QCOMPARE(report.build(), pages > 0);
    QCOMPARE(report.pageCount(), pages);
    if (pages == 0)
        return;
    const zk::ReportPage last = report.page(pages - 1);
    QCOMPARE(rowsOn(last), rowsOnLastPage);
    const QStringList titles{QStringLiteral("条码"), QStringLiteral("书名"), QStringLiteral("单价")};
    int cells = 0;
    for (const zk::ReportText &text : last.texts)
        cells += (text.frames & zk::FrameBottom) && !titles.contains(text.text) ? 1 : 0;
    QCOMPARE(cells, cellsOnLastPage);
    QVERIFY(textsOf(last).contains(QStringLiteral("第 %1 页 ").arg(pages)));
    QVERIFY(textsOf(report.page(0)).contains(QStringLiteral("图书目录")));
    QVERIFY(!report.landscape());
}

void TestGridReport::spanPagesRepeatFixedColumnsAndSayContinued()
{
    // Too wide even for landscape: the third column goes on a span page.
    const auto set = books(60);
    GridReportSettings settings;
    settings.FixedCols = 1;
    GridReport report(*set, bookColumns(900), settings, m_metrics);
    QVERIFY(report.build());
    QVERIFY(report.landscape());
    QCOMPARE(report.spanCount(), 2);
    const int perSpan = report.pageCount() / 2;
    QCOMPARE(report.pageCount(), 2 * perSpan);

    const QStringList first = textsOf(report.page(0));
    QVERIFY(first.contains(QStringLiteral("书名")));
    QVERIFY(!first.contains(QStringLiteral("单价")));
    QVERIFY(first.contains(QStringLiteral("第 1 页 ")));

    const zk::ReportPage spanPage = report.page(perSpan);
    const QStringList second = textsOf(spanPage);
    QVERIFY(second.contains(QStringLiteral("条码")));
    QVERIFY(second.contains(QStringLiteral("单价")));
    QVERIFY(!second.contains(QStringLiteral("书名")));
    QVERIFY(second.contains(QStringLiteral("B0001")));
    QVERIFY(second.contains(QStringLiteral("第 1 页 (续页)")));
    QVERIFY(textsOf(report.page(2 * perSpan - 1)).contains(QStringLiteral("第 %1 页 (续页)").arg(perSpan)));
    // The repeated fixed column starts the span page at the left margin.
    double left = 1e9;
    for (const zk::ReportText &text : spanPage.texts)
        if (text.text == QStringLiteral("条码"))
            left = text.rect.left();
    QCOMPARE(left, std::round(zk::MmToPixels(15)));
}

void TestGridReport::columnsThatDoNotFitAreDroppedWithoutSpanning()
{
    const auto set = books(5);
    GridReportSettings settings;
    settings.AllowSpanPage = false;
    GridReport report(*set, bookColumns(900), settings, m_metrics);
    QVERIFY(report.build());
    QCOMPARE(report.spanCount(), 1);
    QCOMPARE(report.pageCount(), 1);
    QVERIFY(!textsOf(report.page(0)).contains(QStringLiteral("单价")));
}

void TestGridReport::landscape_data()
{
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<int>("paperSize");
    QTest::addColumn<bool>("autoTurn");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("spans");

    // A4 portrait is 680 pixels wide inside its margins, landscape 1010.
    QTest::newRow("fits portrait") << 300 << zk::kPaperA4 << true << false << 1;
    QTest::newRow("too wide turns") << 620 << zk::kPaperA4 << true << true << 1;
    QTest::newRow("not told to turn spans") << 620 << zk::kPaperA4 << false << false << 2;
    QTest::newRow("default paper never turns") << 620 << zk::kPaperDefault << true << false << 2;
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
    QCOMPARE(report.pageSize().width() > report.pageSize().height(), landscape);
    // The settings handed in keep their orientation.
    QVERIFY(!report.settings().Page.landscape());
}

void TestGridReport::sumsOnTheLastPage()
{
    const auto set = books(12);
    GridReportSettings settings;
    settings.RowsPerPage = 5;
    settings.SumTotalColumn = {QStringLiteral("Code,<<'合计'"), QStringLiteral("Price, SUM(Price)")};
    GridReport report(*set, bookColumns(), settings, m_metrics);
    QVERIFY(report.build());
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
    // The sum line follows the last row, then blank rows fill the page.
    double lastRowTop = 0;
    for (const zk::ReportText &text : last.texts)
        if (text.text == QStringLiteral("B0012"))
            lastRowTop = text.rect.top();
    QCOMPARE(total->rect.top(), lastRowTop + total->rect.height() - 1);
    QCOMPARE(rowsOn(last), 2);
}

void TestGridReport::expressionLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("right");

    QTest::newRow("plain text is left") << "'a'"
                                        << "'a'"
                                        << ""
                                        << "";
    QTest::newRow("three parts") << " <<'a' ||'b'>> 'c' "
                                 << "'a'"
                                 << "'b'"
                                 << "'c'";
    QTest::newRow("text before a marker is left") << "'a'>>'c'"
                                                  << "'a'"
                                                  << ""
                                                  << "'c'";
    QTest::newRow("a later part replaces an earlier") << "||'b'||'d'"
                                                      << ""
                                                      << "'d'"
                                                      << "";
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
    GridReport report(*set, bookColumns(70), settings, m_metrics, true);
    QVERIFY(report.build());
    QCOMPARE(report.pageCount(), 2);
    const double charWidth = m_metrics.width(settings.DataFont, QStringLiteral("X"));
    const QString first = decoded(zk::BoxedTextLines(report.page(0), charWidth));
    const QString second = decoded(zk::BoxedTextLines(report.page(1), charWidth));
    // Both pages carry the title and the column titles; the second is
    // filled with a blank framed row to the page's two rows.
    QCOMPARE(first,
        QString::fromUtf16(u"                                               目录\n"
                           u"┌─────┬-────┬────┐\n"
                           u"│   条码   │  书名   │  单价  │\n"
                           u"├─────┼-────┼────┤\n"
                           u"│B0001     │书名1    │     1.5│\n"
                           u"├─────┼-────┼────┤\n"
                           u"│B0002     │书名2    │       3│\n"
                           u"└─────┴-────┴────┘\n"
                           u"第 1 页"));
    QCOMPARE(second,
        QString::fromUtf16(u"                                               目录\n"
                           u"┌─────┬-────┬────┐\n"
                           u"│   条码   │  书名   │  单价  │\n"
                           u"├─────┼-────┼────┤\n"
                           u"│B0003     │书名3    │     4.5│\n"
                           u"├─────┼-────┼────┤\n"
                           u"│          │         │        │\n"
                           u"└─────┴-────┴────┘\n"
                           u"第 2 页"));
}

void TestGridReport::rtfReadsBackWithTheTableText()
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        QSKIP("unrtf is not installed");
    const auto set = books(3);
    GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("图书{目录}\\");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("books.rtf"));
    const zk::ExportResult result = zk::ExportGridToRtf(*set, bookColumns(), settings, m_metrics, file);
    QVERIFY2(result.ok, qPrintable(result.error));

    // unrtf decodes the code page's characters only into HTML entities.
    QProcess process;
    process.start(unrtf, {QStringLiteral("--html"), file});
    QVERIFY(process.waitForFinished());
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    for (QRegularExpressionMatch match = entity.match(text); match.hasMatch(); match = entity.match(text))
        text.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toInt()));
    // It may also move a cell's tag into its text: the tags go.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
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
    QTest::addColumn<QList<int>>("order");

    // A report of three pages whose second page is shown.
    QTest::newRow("all pages") << 0 << 0 << 1 << false << QList<int>{0, 1, 2};
    QTest::newRow("one copy ignores collation") << 0 << 0 << 1 << true << QList<int>{0, 1, 2};
    QTest::newRow("collated copies") << 0 << 0 << 2 << true << QList<int>{0, 1, 2, 0, 1, 2};
    QTest::newRow("uncollated copies") << 0 << 0 << 2 << false << QList<int>{0, 0, 1, 1, 2, 2};
    QTest::newRow("current page") << -1 << -1 << 2 << false << QList<int>{1, 1};
    QTest::newRow("range") << 2 << 3 << 1 << false << QList<int>{1, 2};
    QTest::newRow("range past the end") << 3 << 9 << 1 << false << QList<int>{2};
    QTest::newRow("empty range") << 1 << 0 << 1 << false << QList<int>{};
}

void TestGridReport::printOrder()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QTEST(zk::PrintOrder(3, first, last, copies, collate, 1), "order");
}

void TestGridReport::savedReportOpensInThePreview()
{
    const auto set = books(60);
    GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("图书目录");
    settings.RowsPerPage = 25;
    settings.FixedColor = Qt::yellow;
    settings.FixedCols = 1;
    GridReport report(*set, bookColumns(), settings, m_metrics);
    QVERIFY(report.build());
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TfrmNetScapePreview preview(report);

    prompter.nextFileName(dir.filePath(QStringLiteral("books")));
    preview.btnSave->click();
    const QString saved = dir.filePath(QStringLiteral("books.QRP"));
    QVERIFY(QFile::exists(saved));

    prompter.nextFileName(dir.filePath(QStringLiteral("missing.QRP")));
    preview.ToolButton1->click();
    QCOMPARE(prompter.lastText(), QStringLiteral("文件不存在！"));

    QFile foreign(dir.filePath(QStringLiteral("foreign.QRP")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("FRF\x01 not a report of ours");
    foreign.close();
    prompter.nextFileName(foreign.fileName());
    preview.ToolButton1->click();
    QVERIFY(prompter.lastText().startsWith(QStringLiteral("不是本系统保存的报表文件")));

    prompter.nextFileName(saved);
    preview.ToolButton1->click();
    QCOMPARE(preview.windowTitle(), QStringLiteral("查看已保存文件 - ") + saved + QStringLiteral(" - 共 3 页"));
    preview.btnLast->click();
    QCOMPARE(preview.PageNumber(), 3);
    const zk::ReportPage loaded = preview.QRPreview1->page();
    const zk::ReportPage original = report.page(2);
    QCOMPARE(loaded.size, original.size);
    QCOMPARE(loaded.texts.size(), original.texts.size());
    for (qsizetype i = 0; i < loaded.texts.size(); ++i) {
        QCOMPARE(loaded.texts[i].text, original.texts[i].text);
        QCOMPARE(loaded.texts[i].rect, original.texts[i].rect);
        QCOMPARE(loaded.texts[i].frames, original.texts[i].frames);
        QCOMPARE(loaded.texts[i].fill, original.texts[i].fill);
        QCOMPARE(loaded.texts[i].alignment, original.texts[i].alignment);
        QVERIFY(loaded.texts[i].font == original.texts[i].font);
    }
    QVERIFY(!preview.btnNextPage->isEnabled());
    QVERIFY(preview.btnPrevPage->isEnabled());
}

QTEST_MAIN(TestGridReport)
#include "test_gridreport.moc"
