#include "MarcInDialog.h"

TFrmMarcIn::TFrmMarcIn(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmMarcIn"));
}
