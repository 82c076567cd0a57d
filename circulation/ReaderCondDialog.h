#pragma once
#include "ReaderStore.h"
#include "frame/ConditionDialogBase.h"

class QComboBox;
class QLineEdit;

// The reader search: card number, name (also by its input codes), category,
// department, telephone and address; every filled box must match.
class TFrmReaderCond : public TFrmBaseCond {
    Q_OBJECT
public:
    explicit TFrmReaderCond(QWidget *parent = nullptr);

    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QComboBox *CmbSort = nullptr;
    QComboBox *CmbDepartment = nullptr;
    QLineEdit *EditTel = nullptr;
    QLineEdit *EditAddr = nullptr;

    circulation::ReaderSearch search() const;

protected:
    void InitForm() override;
    void BtConfirmClick() override;
};
