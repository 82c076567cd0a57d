/*
 * Builds grid report settings for list and query windows and passes them, with the grid's report
 * columns, to the report printer. It also stores a list window's designed settings in that
 * window's INI file. List settings start from the window caption and the grid's columns and are
 * then overlaid by whatever the INI file holds. Query settings are built fresh on each call from
 * the session and the footer.
 */
#include "GridPrinting.h"

#include "Globals.h"
#include "GridFooter.h"
#include "ReportDesignDialog.h"
#include "ini/IniFile.h"
#include "paths/ProgramFolder.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKGridExport.h"
#include "zk/print/GridReportPrinting.h"
#include "zk/print/ReportSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

// A text as a report expression: quoted, its quotes doubled.
QString quoted(QString text)
{
    // Example: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

QString ReportSettingsPath(const QWidget &window)
{
    return ProgramFile(QStringLiteral("report/") + window.objectName() + QStringLiteral(".ini"));
}

zk::GridReportSettings ListReportSettings(const QWidget &window, const TZKDBGrid &grid)
{
    zk::GridReportSettings settings;
    settings.PageTitle1 = window.windowTitle();
    ReportColumnsOf(grid, &settings.TitleGroup);
    // The file is read after the defaults are set, so values in it override the caption and the
    // title group.
    zk::ReadReportSettings(IniFile(ReportSettingsPath(window)), settings);
    return settings;
}

zk::GridReportSettings QueryReportSettings(const TZKDBGrid &grid, const GridFooter &footer, const QString &dateLine)
{
    zk::GridReportSettings settings;
    settings.Page.TopMargin = settings.Page.BottomMargin = 2;
    settings.Page.LeftMargin = settings.Page.RightMargin = 2;
    settings.PageTitle1 = LibraryName();
    settings.PageTitle2 = QueryPrintSubtitle();
    // An empty date line adds no head expression.
    if (!dateLine.isEmpty())
        settings.GridHeadExpr << QStringLiteral("<<") + quoted(dateLine);
    for (const zk::GridReportColumn &column : ReportColumnsOf(grid, &settings.TitleGroup)) {
        const QString sum = footer.textOf(column.fieldName);
        // Only columns whose footer shows a sum get an entry, in the form field,'text'.
        if (!sum.isEmpty())
            settings.SumTotalColumn << column.fieldName + QLatin1Char(',') + quoted(sum);
    }
    return settings;
}

void PrintGrid(const TZKDBGrid &grid, const zk::GridReportSettings &settings, bool preview)
{
    if (!grid.DataSource())
        return;
    zk::PrintGridReport(*grid.DataSource(), ReportColumnsOf(grid), settings, preview);
}

void DesignGridReport(QWidget &window, const TZKDBGrid &grid)
{
    zk::GridReportSettings settings = ListReportSettings(window, grid);
    TFrmReportDesign dialog(ReportColumnsOf(grid), settings, &window);
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return;
    // The report folder and an empty file are created before IniFile writes; an existing file is
    // not opened here, so it is not truncated.
    QDir().mkpath(ProgramFile(QStringLiteral("report")));
    QFile created(ReportSettingsPath(window));
    if (!created.exists() && created.open(QIODevice::WriteOnly))
        created.close();
    IniFile file(ReportSettingsPath(window));
    QString error;
    // A failed write is reported to the operator through the error text.
    if (!zk::WriteReportSettings(file, dialog.Settings(), &error))
        prompt::error(error);
}
