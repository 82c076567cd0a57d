/*
 * Appends field-bound columns to a grid; AddIssueColumns adds one 50-wide column for each issue
 * column of the kind, titled as the kind lists it.
 */
#include "LoanListGrid.h"

#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

void AddListColumn(TZKDBGrid *grid, const QString &field, const QString &title, int width)
{
    TZKColumn *column = grid->Columns().Add();
    column->FieldName = field;
    column->Title.Caption = title;
    column->Width = width;
}

void AddIssueColumns(TZKDBGrid *grid, const ItemKind &kind)
{
    for (const auto &[field, title] : kind.issueColumns)
        AddListColumn(grid, field, title, 50);
}
