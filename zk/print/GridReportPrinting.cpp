/*
 * Lays out a grid report and then previews or prints it, one report at a time. PrintGridReport
 * builds the report first, under a wait cursor, and turns a build exception or a settings problem
 * into a message before anything is shown.
 */
#include "GridReportPrinting.h"

#include "ReportPreview.h"
#include "ReportTextMetrics.h"
#include "dataset/DataSet.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScopeGuard>

namespace zk {

namespace {

// Set while a report is being built or shown. A call that arrives meanwhile returns at once, and
// the scope guard clears the flag on every return path.
bool g_printing = false;

// The wait cursor while the report is laid out.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void PrintGridReport(const data::DataSet &dataSet, const QList<GridReportColumn> &columns,
    const GridReportSettings &settings, bool preview)
{
    if (g_printing)
        return;
    g_printing = true;
    const auto done = qScopeGuard([] { g_printing = false; });
    const ScreenTextMetrics metrics;
    GridReport report(dataSet, columns, settings, metrics);
    bool built = false;
    try {
        // The override cursor is held only for the build, so the preview window and the print
        // dialog get the normal cursor back.
        const WaitCursor wait;
        built = report.build();
    } catch (const std::exception &) {
        Prompter::current().message({QStringLiteral("错误"), QStringLiteral("建立报表时，发生错误！"),
            QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    // A failed build with no problem text comes from a closed or empty data set or from having no
    // column, and ends without any message.
    if (!built) {
        if (!report.problem().isEmpty())
            prompt::error(report.problem());
        return;
    }
    if (preview)
        PreviewReport(report);
    else
        PrintReportStraight(report);
}

QList<GridReportColumn> ReportColumns(const QList<ExportColumn> &columns)
{
    QList<GridReportColumn> report;
    for (const ExportColumn &column : columns)
        report << GridReportColumn{column.fieldName, column.title, column.width, Qt::AlignLeft};
    return report;
}

} // namespace zk
