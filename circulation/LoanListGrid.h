#pragma once
#include "frame/ItemKind.h"

#include <QString>

class TZKDBGrid;

// A grid column of the reservation and overdue lists, bound to a field.
void AddListColumn(TZKDBGrid *grid, const QString &field, const QString &title, int width = 80);
// The columns naming an issue (magazines: year and number).
void AddIssueColumns(TZKDBGrid *grid, const ItemKind &kind);
