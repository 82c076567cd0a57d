/*
 * The book catalogue over the copies table, named after the book kind's catalogue form; adding and
 * editing open TFrmBookDataEdit.
 */
#include "BookDataWindow.h"

#include "BookDataEditDialog.h"
#include "frame/ItemKind.h"

TFrmBookData::TFrmBookData(QWidget *parent)
    : TCatalogueList(BookKind(), catalog::CatalogueTable::Copies, parent)
{
    setObjectName(BookKind().catalogueForm);
}

void TFrmBookData::runRecordDialog(int mode)
{
    OpenRecordDialog<TFrmBookDataEdit>(mode);
}
