#include "ZKGridExport.h"

#include "ZKDBGrid.h"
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

void ShowGridExport(TZKDBGrid &grid)
{
    data::DataSet *dataSet = grid.DataSource();
    if (!dataSet)
        return;
    const QList<zk::ExportColumn> columns = ExportColumnsOf(grid);
    ShowTranOut(
        dataSet, columns, [dataSet, columns] { zk::ExportGridToWord(*dataSet, columns, QString(), QString()); });
}
