/*
 * Builds grid columns from stored layouts and stores the shown columns back, through a
 * GridLayoutStore opened on the data module's connection.
 */
#include "GridCommands.h"

#include "ColumnSettingsDialog.h"
#include "DataModule.h"
#include "LayoutStore.h"
#include "zk/data/ZKDBGrid.h"

void ApplyLayout(TZKDBGrid &grid, const QList<LayoutColumn> &visibleRows)
{
    TZKDBGridColumns &columns = grid.Columns();
    {
        // The blocker silences the column collection during Clear and each Add; the single
        // LayoutChanged after the block rebuilds the grid once.
        const QSignalBlocker quiet(&columns);
        columns.Clear();
        for (const LayoutColumn &row : visibleRows) {
            TZKColumn *column = columns.Add();
            column->FieldName = row.field;
            column->Title.Caption = row.title;
            column->Title.Alignment = Qt::AlignCenter;
            column->Width = row.width;
        }
    }
    grid.LayoutChanged();
}

QList<std::pair<QString, int>> ShownColumns(const TZKDBGrid &grid)
{
    QList<std::pair<QString, int>> result;
    const TZKDBGridColumns &columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TZKColumn *column = columns.Items(i);
        // Hidden columns are left out, so saveShown receives only what the operator sees, in
        // column order.
        if (column->Visible)
            result << std::pair<QString, int>{column->FieldName, column->Width};
    }
    return result;
}

void LoadLayoutColumns(TZKDBGrid &grid, const QString &layoutCode)
{
    ApplyLayout(grid, GridLayoutStore(DMData->ADOConnection1()).columns(layoutCode, true));
}

void SaveShownLayout(const QString &layoutCode, const TZKDBGrid &grid)
{
    GridLayoutStore(DMData->ADOConnection1()).saveShown(layoutCode, ShownColumns(grid));
}

void EditLayoutColumns(TZKDBGrid &grid, const QString &layoutCode)
{
    // The grid is rebuilt only when the dialog reports confirmation; a cancelled edit leaves the
    // grid as it was.
    if (ShowSetInterface(layoutCode))
        LoadLayoutColumns(grid, layoutCode);
}
