/*
 * Names the book copy record dialog; its CheckData accepts every record.
 */
#include "BookDataEditDialog.h"

TFrmBookDataEdit::TFrmBookDataEdit(QWidget *parent)
    : TFrmBaseDataEdit(parent)
{
    setObjectName(QStringLiteral("FrmBookDataEdit"));
}
