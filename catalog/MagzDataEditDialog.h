#pragma once
#include "frame/RecordDialogBase.h"

// Placeholder until the record dialog lands.
class TFrmMagzDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    explicit TFrmMagzDataEdit(QWidget *parent = nullptr);

protected:
    bool CheckData() override { return true; }
};
