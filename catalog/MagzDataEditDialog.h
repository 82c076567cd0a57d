#pragma once
#include "frame/RecordDialogBase.h"

class QRadioButton;

// Placeholder until the record dialog lands.
class TFrmMagzDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    explicit TFrmMagzDataEdit(QWidget *parent = nullptr);

    QRadioButton *Rbx = nullptr; // 现刊
    QRadioButton *Rbg = nullptr; // 过刊

protected:
    bool CheckData() override { return true; }
};
