#pragma once
#include "LoanQueries.h"
#include "frame/ConditionDialogBase.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The condition dialog of the loan queries: a period and the boxes its form
// lists (TFrmBorrowCond, TFrmLentCond, TFrmOperCond). The period starts on
// the first day of the business month and ends on the business date. The
// item picker is the one of the query's kind.
class TFrmLoanCond : public TFrmBaseCond {
    Q_OBJECT
public:
    TFrmLoanCond(const circulation::LoanCondForm &form, const ItemKind &kind, QWidget *parent = nullptr);

    QDateEdit *DateFrom = nullptr;
    QDateEdit *DateTo = nullptr;
    QLineEdit *EditReader = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *EditItem = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLineEdit *EditIsbn = nullptr;
    QComboBox *CmbDepartment = nullptr;
    QComboBox *CbxOper = nullptr;
    QRadioButton *Rb1 = nullptr;
    QRadioButton *Rb2 = nullptr;
    QRadioButton *Rb3 = nullptr;

    circulation::LoanSearch search() const;

protected:
    void InitForm() override;
    void BtConfirmClick() override;

private:
    void BuildBoxes();
    void PickReader();
    void PickItem();

    const circulation::LoanCondForm &m_form;
    const ItemKind &m_kind;
};
