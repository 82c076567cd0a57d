#pragma once
#include "frame/FormBase.h"

class QLineEdit;

// The dialog of one class: its code and name. The caller sets Code and Name
// before showing it and reads them after OK.
class TFrmSortSetEdit : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmSortSetEdit(QWidget *parent = nullptr);

    QString Code;
    QString Name;

    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtCancel = nullptr;

protected:
    void InitForm() override;
};
