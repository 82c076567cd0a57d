#pragma once
#include "frame/FormBase.h"

// Placeholder until the MARC import dialog lands.
class TFrmMarcIn : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmMarcIn(QWidget *parent = nullptr);
};
