#pragma once
#include "frame/RecordDialogBase.h"

// Placeholder until the record dialog lands.
class TFrmBookPreDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    explicit TFrmBookPreDataEdit(QWidget *parent = nullptr);

protected:
    bool CheckData() override { return true; }
};
