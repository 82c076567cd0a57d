// Paginates 100,000 copies of the catalogue as a grid report into a PDF and
// prints the time and peak memory beside a bare QPdfWriter drawing the same
// texts in the same rows and pages.
#include "Arguments.h"
#include "LibraryGenerator.h"
#include "Measure.h"
#include "dataset/DataSetModel.h"
#include "dataset/QueryDataSet.h"
#include "db/LibraryDatabase.h"
#include "zk/print/GridReport.h"
#include "zk/print/ReportOutput.h"
#include "zk/print/ReportTextMetrics.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Ordered by Code, so the report and the bare drawing take the copies in the same order from the
// one open set.
const char *const kQuery = "SELECT Code, Name, Writer, Publisher, BookPrice FROM Bookinfo ORDER BY Code";

// The process's peak resident memory in megabytes since the last reset.
double peakMb()
{
    // VmHWM is the kernel's high-water mark of resident memory in KiB; dividing by 1024 gives
    // megabytes.
    return MemoryKiB("VmHWM:") / 1024.0;
}

// Starts a new peak at the present resident memory.
void resetPeak()
{
    // Writing "5" to clear_refs lowers that high-water mark to the present resident size; where
    // the file cannot be opened, nothing is reset and a later peak may date from earlier work.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The same texts drawn straight with QPainter: rows of framed cells, the
// same number on each page.
void barePdf(const data::DataSet &set, int rowsPerPage, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    // The writer draws at 300 dots per inch; scaling by 300/96 lets the coordinates below be
    // screen pixels, so a 100-pixel cell spans 312.5 dots.
    painter.scale(300 / 96.0, 300 / 96.0);
    painter.setFont(zk::ScreenFont(zk::ReportFont()));
    // The same widths as the report's columns, in the same order as the five fields of kQuery.
    const int widths[] = {100, 200, 120, 160, 80};
    for (int row = 0; row < set.recordCount(); ++row) {
        // Each page after the first starts at a multiple of rowsPerPage: with 40 rows a page, rows
        // 40 and 80 open pages two and three.
        if (row > 0 && row % rowsPerPage == 0)
            writer.newPage();
        // Rows are 17 apart but cells 18 high, so each frame's bottom edge overlaps the next row's
        // top edge.
        const double y = 100 + (row % rowsPerPage) * 17;
        double x = 57;
        for (int field = 0; field < 5; ++field) {
            const QRectF cell(x, y, widths[field], 18);
            painter.drawRect(cell);
            painter.drawText(cell, Qt::AlignVCenter, data::DataSetModel::displayText(set, row, field));
            x += widths[field];
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int copies = ParseBenchArguments("copies", 100000).size;
    QTemporaryDir dir;
    const QString path = FreshLibrary(dir, QStringLiteral("brisk.dat"), copies);
    auto connection = db::openLibraryDatabase(path);
    data::QueryDataSet set(*connection);
    set.setSql(QString::fromLatin1(kQuery));
    set.open();

    const QList<zk::GridReportColumn> columns = {{QStringLiteral("Code"), QStringLiteral("条码"), 100},
        {QStringLiteral("Name"), QStringLiteral("书名"), 200}, {QStringLiteral("Writer"), QStringLiteral("作者"), 120},
        {QStringLiteral("Publisher"), QStringLiteral("出版社"), 160},
        {QStringLiteral("BookPrice"), QStringLiteral("单价"), 80, Qt::AlignRight}};
    zk::GridReportSettings settings;
    settings.PageTitle1 = QStringLiteral("图书目录");
    settings.SumTotalColumn = {QStringLiteral("BookPrice,SUM(BookPrice)")};

    resetPeak();
    const double before = peakMb();
    QElapsedTimer timer;
    // The timer runs from before the metrics and the layout, so reportMs covers the layout and the
    // writing of the PDF together.
    timer.start();
    const zk::ScreenTextMetrics metrics;
    zk::GridReport report(set, columns, settings, metrics);
    report.build();
    const double layout = timer.nsecsElapsed() / 1e6;
    const QString reportPdf = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    if (!zk::WriteReportPdf(report, reportPdf, &error))
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
    const double reportMs = timer.nsecsElapsed() / 1e6;
    // The growth of the peak over the resident size at the reset, not the process's whole peak.
    const double reportPeak = peakMb() - before;

    resetPeak();
    const double bareBefore = peakMb();
    timer.restart();
    const QString barePath = dir.filePath(QStringLiteral("bare.pdf"));
    // Given the report's rows per page, the bare PDF has the same pages as the report.
    barePdf(set, report.rowsPerPage(), barePath);
    const double bareMs = timer.nsecsElapsed() / 1e6;
    const double barePeak = peakMb() - bareBefore;

    std::printf("%d rows, %d pages of %d rows (layout %.0f ms); files %.1f MB, bare %.1f MB\n", set.recordCount(),
        report.pageCount(), report.rowsPerPage(), layout, QFileInfo(reportPdf).size() / 1048576.0,
        QFileInfo(barePath).size() / 1048576.0);
    Figures figures("a grid report of the catalogue to PDF");
    figures.require(QFileInfo(reportPdf).size() > 0, QStringLiteral("the report wrote no PDF"));
    figures.time("grid report to PDF (bare: QPdfWriter)", reportMs, bareMs, set.recordCount());
    // Back to KiB, the unit the peaks were read in.
    figures.memory("  peak memory added", qint64(reportPeak * 1024), qint64(barePeak * 1024), set.recordCount());
    return figures.exitCode();
}
