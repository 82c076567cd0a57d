#include "MagzDataWindow.h"

#include "MagzDataEditDialog.h"
#include "frame/ItemKind.h"

#include <QRadioButton>

TFrmMagzData::TFrmMagzData(QWidget *parent)
    : TCatalogueList(MagazineKind(), catalog::CatalogueTable::Copies, parent)
{
    setObjectName(MagazineKind().catalogueForm);
}

void TFrmMagzData::runRecordDialog(int mode)
{
    if (mode == 1) {
        // A new issue starts as a back issue (the dialog's default).
        openRecordDialog<TFrmMagzDataEdit>(mode);
        return;
    }
    // An edited issue keeps its kind unless the librarian changes it.
    const bool current = CurrentRow(ADOqData).value(QStringLiteral("IsNew")).toBool();
    openRecordDialog<TFrmMagzDataEdit>(
        mode, [current](TFrmMagzDataEdit &dialog) { (current ? dialog.Rbx : dialog.Rbg)->setChecked(true); });
}
