#include "BookPreDataEditDialog.h"

TFrmBookPreDataEdit::TFrmBookPreDataEdit(QWidget *parent)
    : TFrmCopyDataEdit(catalog::PreCatalogueForm(), parent)
{
}

void TFrmBookPreDataEdit::EditISBNExit()
{
    fillPublisherFromIsbn();
}
