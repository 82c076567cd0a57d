#pragma once
#include "LendingWindowBase.h"

// "借还图书": the lending desk for one kind of item, in three modes: lend,
// renew and return. The magazine desk is this window with the magazine
// descriptor (TFrmBorrowBill1), which has no renew mode.
class TFrmBorrowBill : public TMDIBase {
    Q_OBJECT
public:
    explicit TFrmBorrowBill(QWidget *parent = nullptr);

    // The copies just returned that readers wait for (after a return).
    QStringList LastReservedCodes;

    void SetMode(circulation::DeskMode mode);

protected:
    TFrmBorrowBill(const ItemKind &kind, QWidget *parent);

    void InitForm() override;
    void AddItem() override;
    bool SaveBill() override;
    void WriteBill() override;
    void BtClearClick() override;
    void N1Click() override;
    void SbtBookClick() override;
    void SbtDestClick() override;
    void GridDoubleClick(int row) override;

    circulation::DeskDialogs Dialogs();
    // The layout code of a mode.
    QString LayoutOf(circulation::DeskMode mode) const;
};

// "借还期刊": the desk for magazines, which are lent and returned only.
class TFrmBorrowBill1 : public TFrmBorrowBill {
    Q_OBJECT
public:
    explicit TFrmBorrowBill1(QWidget *parent = nullptr);
};
