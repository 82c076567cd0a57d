#pragma once
#include "PagedReport.h"

#include <QList>
#include <functional>

class QPagedPaintDevice;

namespace zk {

// The pages to print, in order (indexes from 0), for a page range and copies.
// first = last = 0 prints every page, -1 the current page, otherwise the
// pages first to last (from 1) that exist. Collated copies repeat the whole
// range; otherwise each page is printed the number of copies in a row.
QList<int> PrintOrder(int pageCount, int first, int last, int copies, bool collate, int currentPage);

// Called after each page printed with the count done and the total; false
// stops the printing.
using PageProgress = std::function<bool(int done, int total)>;

// Draws the pages in order onto a paged device (a printer or a PDF writer),
// each at its own size. False when stopped or when the device could not start.
bool PaintReport(
    const PagedReport &report, const QList<int> &order, QPagedPaintDevice &device, const PageProgress &progress = {});

// Writes the pages into a PDF file; false when it could not (with the
// reason) or when the progress stopped it (with an empty reason). Either
// way no file is left.
bool WriteReportPdf(
    const PagedReport &report, const QString &fileName, QString *error, const PageProgress &progress = {});

} // namespace zk
