/*
 * Turns a data grid's visible columns into the column lists that the exports and the report
 * printer take, and opens the export dialog over the grid's data set. ShowGridExport builds the
 * export columns once and hands ShowTranOut two callbacks. The Word callback keeps its own copy of
 * those columns. The report callback rebuilds report columns from the grid when it runs, filling
 * the report settings' title groups along the way.
 */
#include "ZKGridExport.h"

#include "ZKDBGrid.h"
#include "zk/print/GridReportPrinting.h"
#include "zk/print/GridToWord.h"
#include "zk/print/ZKTranOut.h"

QList<zk::ExportColumn> ExportColumnsOf(const TZKDBGrid &grid)
{
    QList<zk::ExportColumn> columns;
    const TZKDBGridColumns &all = grid.Columns();
    for (int i = 0; i < all.Count(); ++i) {
        const TZKColumn *column = all.Items(i);
        if (column->Visible)
            columns << zk::ExportColumn{column->FieldName, column->Title.Caption, column->Width};
    }
    return columns;
}

QList<zk::GridReportColumn> ReportColumnsOf(const TZKDBGrid &grid, QStringList *titleGroup)
{
    QList<zk::GridReportColumn> columns;
    const TZKDBGridColumns &all = grid.Columns();
    for (int i = 0; i < all.Count(); ++i) {
        const TZKColumn *column = all.Items(i);
        if (!column->Visible)
            continue;
        QString title = column->Title.Caption;
        // Example: a caption "A_B_C" has its last underscore at 3, so it prints "C", and its group
        // caption is "A", the part before the first underscore. Because band must be above 0, a
        // caption starting with its only underscore, such as "_X", is left whole.
        const qsizetype band = title.lastIndexOf(QLatin1Char('_'));
        if (band > 0) {
            if (titleGroup)
                *titleGroup << column->FieldName + QLatin1Char(',') + title.left(title.indexOf(QLatin1Char('_')));
            title = title.mid(band + 1);
        }
        columns << zk::GridReportColumn{
            column->FieldName, title, column->Width, column->CellAlignment(), column->Title.Alignment};
    }
    return columns;
}

void ShowGridExport(TZKDBGrid &grid)
{
    data::DataSet *dataSet = grid.DataSource();
    if (!dataSet)
        return;
    const QList<zk::ExportColumn> columns = ExportColumnsOf(grid);
    ShowTranOut(
        dataSet, columns, [dataSet, columns] { zk::ExportGridToWord(*dataSet, columns, QString(), QString()); },
        [dataSet, &grid] {
            zk::GridReportSettings settings;
            const QList<zk::GridReportColumn> columns = ReportColumnsOf(grid, &settings.TitleGroup);
            zk::PrintGridReport(*dataSet, columns, settings, true);
        });
}
