#pragma once
#include "frame/QueryWindowBase.h"

struct ItemKind;
class QComboBox;
class QDateEdit;
class QRadioButton;

// 逾期查询 (FrmQryBorrowList, FrmQryBorrowList1): the open loans overdue on a
// day (今日超期) or due that day (今日到期), of one department if chosen. The
// day starts as the business date; a radio button or a new day reloads, a
// department alone waits for the next reload.
class TFrmQryBorrowList : public TMDIBaseQuery {
    Q_OBJECT
public:
    explicit TFrmQryBorrowList(const ItemKind &kind, QWidget *parent = nullptr);

    QDateEdit *DTPDate = nullptr;
    QRadioButton *Rbt1 = nullptr;
    QRadioButton *Rbt2 = nullptr;
    QComboBox *CmbDepartment = nullptr;

protected:
    void InitForm() override;
    void BtFindClick() override;

private:
    void Reload();

    const ItemKind &m_kind;
    bool m_started = false;
};
