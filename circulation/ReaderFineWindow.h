#pragma once
#include "FineDesk.h"
#include "dataset/QueryDataSet.h"
#include "frame/FormBase.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TZKDBGrid;
struct ItemKind;

// 罚款管理: collects the fines of late returns, loan by loan, with an
// optional waiver of some of the overdue days. One class serves books
// (FrmReaderFine) and magazines (FrmReaderFine1); the magazine window also
// shows the year and number of the chosen issue.
class TFrmReaderFine : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmReaderFine(const ItemKind &kind, QWidget *parent = nullptr);

    QLineEdit *EditCode = nullptr;
    QToolButton *SbtReader = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditSax = nullptr;
    QLineEdit *EditSortcode = nullptr;
    QLineEdit *EditTel = nullptr;
    QLineEdit *EditDept = nullptr;
    TZKDBGrid *DBGridEh1 = nullptr;
    QLineEdit *EditBCode = nullptr;
    QLineEdit *EditBName = nullptr;
    QLineEdit *EditOrderyear = nullptr; // magazines only
    QLineEdit *EditPeriodNo = nullptr; // magazines only
    QLineEdit *EditExceedDay = nullptr;
    QLineEdit *Editprice = nullptr;
    QLineEdit *EditExceedFund = nullptr;
    QLineEdit *EditMinDay = nullptr;
    QLineEdit *EditMinFund = nullptr;
    QLineEdit *EditRealFund = nullptr;
    QLineEdit *EditTotal = nullptr;
    QPushButton *BtSave = nullptr;
    QPushButton *BtCancel = nullptr;
    data::QueryDataSet ADOQuery1;

    // Loads the reader named in the reader box, with a message when there is
    // none; false then.
    bool LoadReader();
    // The reader picker; a reader picked is loaded.
    void SbtReaderClick();
    // Chooses the current row's loan.
    void DBGridEh1DblClick();
    // Applies the days typed in 扣减天数, within the loan's overdue days.
    void EditMinDayExit();
    // Collects the chosen fine.
    void BtSaveClick();

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *buildReaderPanel();
    QFrame *buildLoanPanel();
    // The loaded reader, the reader's unpaid fines and no loan chosen.
    void showLoadedReader();
    void showChosenLoan();
    void showWaiver();
    void listUnpaidFines();

    const ItemKind &m_kind;
    circulation::FineDesk m_desk;
};
