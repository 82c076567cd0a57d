#pragma once
#include "frame/RecordDialogBase.h"

// Placeholder until the record dialog lands.
class TFrmBookDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    explicit TFrmBookDataEdit(QWidget *parent = nullptr);

protected:
    bool CheckData() override { return true; }
};
