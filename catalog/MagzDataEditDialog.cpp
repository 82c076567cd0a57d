#include "MagzDataEditDialog.h"

#include <QRadioButton>

TFrmMagzDataEdit::TFrmMagzDataEdit(QWidget *parent)
    : TFrmBaseDataEdit(parent)
{
    setObjectName(QStringLiteral("FrmMagzDataEdit"));
    Rbx = new QRadioButton(QStringLiteral("现刊"), this);
    Rbg = new QRadioButton(QStringLiteral("过刊"), this);
    Rbg->setChecked(true);
}
