#include "MagzDataEditDialog.h"

TFrmMagzDataEdit::TFrmMagzDataEdit(QWidget *parent)
    : TFrmBaseDataEdit(parent)
{
    setObjectName(QStringLiteral("FrmMagzDataEdit"));
}
