#pragma once
#include "ExportTypes.h"
#include "ReportOutput.h"
#include "ReportPage.h"

#include <QByteArrayList>

namespace zk {

class PagedReport;

// The boxed text of one report page, in code page 936: every text at the
// character column of its place (a column is charWidth logical pixels
// wide), frame lines drawn with "-" and "|" and then turned into the box
// characters "┌┬┐├┼┤└┴┘─│". Cells side by side share their frame line.
// A text with line breaks gives the lines its room shows on the printed
// page, one below the other at its column; a row is as many lines high as
// its tallest text. A page without any text gives no line.
// Characters code page 936 cannot hold are written as "?" and counted into
// replaced, when given.
QByteArrayList BoxedTextLines(const ReportPage &page, double charWidth, int *replaced = nullptr);

// Writes every page of a report (best one built for the text export) into
// the file: each page's lines, then two lines of a single blank. A report
// without pages writes an empty file. Stopped by its progress, it is
// cancelled. A cancelled or failed export leaves no file behind; the
// result counts the characters written as "?".
ExportResult ExportReportToText(
    const PagedReport &report, double charWidth, const QString &fileName, const PageProgress &progress = {});

} // namespace zk
