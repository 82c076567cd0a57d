#include "MagzDataWindow.h"

#include "MagzDataEditDialog.h"
#include "frame/ItemKind.h"

TFrmMagzData::TFrmMagzData(QWidget *parent)
    : TCatalogueList(MagazineKind(), catalog::CatalogueTable::Copies, parent)
{
    setObjectName(MagazineKind().catalogueForm);
}

// The dialog sets 现刊/过刊 itself: from the edited row's IsNew, or 过刊 for a
// new issue.
void TFrmMagzData::runRecordDialog(int mode)
{
    OpenRecordDialog<TFrmMagzDataEdit>(mode);
}
