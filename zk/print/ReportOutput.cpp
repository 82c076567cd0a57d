/*
 * Sends a report's pages to paged devices. PrintOrder chooses the page indexes, and PaintReport
 * draws them with one QPainter on a printer or PDF writer, giving each page its own size.
 * WriteReportPdf joins the two for a file: it paints every page through a QPdfWriter into an
 * ExportFile and commits the file only after painting succeeds.
 */
#include "ReportOutput.h"

#include "ExportTypes.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace zk {

// Example with pageCount 5, first 2, last 9 and copies 2: the range becomes indexes 1 to 4.
// Collated, the order is 1,2,3,4,1,2,3,4; not collated, it is 1,1,2,2,3,3,4,4. With first = -1 and
// a current page outside the report, the order is empty.
QList<int> PrintOrder(int pageCount, int first, int last, int copies, bool collate, int currentPage)
{
    QList<int> range;
    if (first == 0 && last == 0) {
        for (int page = 0; page < pageCount; ++page)
            range << page;
    } else if (first < 0) {
        if (currentPage >= 0 && currentPage < pageCount)
            range << currentPage;
    } else {
        for (int page = qMax(1, first); page <= qMin(last, pageCount); ++page)
            range << page - 1;
    }
    // A copy count of zero or less counts as one copy.
    copies = qMax(1, copies);
    QList<int> order;
    if (collate || copies == 1) {
        for (int copy = 0; copy < copies; ++copy)
            order << range;
    } else {
        for (int page : std::as_const(range))
            for (int copy = 0; copy < copies; ++copy)
                order << page;
    }
    return order;
}

namespace {

// The size goes from 96-per-inch pixels to millimetres and is passed in portrait form with a
// landscape orientation when the page is wider than tall. For example, 1123×794 px (about
// 297.1×210.1 mm) becomes 210.1×297.1 mm, landscape. ExactMatch keeps the size exact, and the
// margins are zero.
void setPageOf(QPagedPaintDevice &device, const ReportPage &page)
{
    const QSizeF mm(PixelsToMm(page.size.width()), PixelsToMm(page.size.height()));
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(
        size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
}

} // namespace

bool PaintReport(
    const PagedReport &report, const QList<int> &order, QPagedPaintDevice &device, const PageProgress &progress)
{
    if (order.isEmpty())
        return true;
    // The first page's layout is set before painting begins so that page takes its size; each
    // later page sets its own size before newPage.
    setPageOf(device, report.page(order.first()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const ReportPage page = report.page(order[i]);
        if (i > 0) {
            setPageOf(device, page);
            device.newPage();
        }
        painter.resetTransform();
        // The scale maps logical pixels to device dots: at 300 dpi it is 300/96 = 3.125. The
        // transform is reset first so scales do not compound from page to page.
        const double scale = device.logicalDpiX() / 96.0;
        painter.scale(scale, device.logicalDpiY() / 96.0);
        DrawReportPage(painter, page);
        // On a stop the painter is ended before returning, so the device is not left mid-page.
        if (progress && !progress(int(i + 1), int(order.size()))) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

bool WriteReportPdf(const PagedReport &report, const QString &fileName, QString *error, const PageProgress &progress)
{
    QList<int> all;
    for (int page = 0; page < report.pageCount(); ++page)
        all << page;
    ExportFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = WriteFailureText(fileName);
        return false;
    }
    bool stopped = false;
    bool done = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(report.title());
        writer.setCreator(QStringLiteral("book"));
        // The caller's progress is wrapped so that a false from the caller can be told apart from
        // a device failure afterwards.
        done = PaintReport(report, all, writer, [&](int pages, int total) {
            stopped = progress && !progress(pages, total);
            return !stopped;
        });
    }
    // A stopped or failed file is not left half-written.
    if (!done) {
        // A stop clears the reason. A failure uses the file's own failure text when it has one,
        // and a general message otherwise.
        if (error && !stopped)
            *error = file.failed() ? WriteFailureText(fileName, file.failure())
                                   : QStringLiteral("生成文件:") + fileName + QStringLiteral("出错！");
        else if (error)
            error->clear();
        return false;
    }
    // The file is committed only after every page painted, and a commit failure reports the file's
    // failure text.
    if (!file.commit()) {
        if (error)
            *error = WriteFailureText(fileName, file.failure());
        return false;
    }
    return true;
}

} // namespace zk
