/*
 * Names the pre-catalogue record dialog; its CheckData accepts every record.
 */
#include "BookPreDataEditDialog.h"

TFrmBookPreDataEdit::TFrmBookPreDataEdit(QWidget *parent)
    : TFrmBaseDataEdit(parent)
{
    setObjectName(QStringLiteral("FrmBookPreDataEdit"));
}
