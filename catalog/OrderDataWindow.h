#pragma once
#include "OrderRules.h"
#include "frame/ListWindowBase.h"

class QLineEdit;
class QPushButton;
struct ItemKind;

// The subscription orders of one kind: quick search on order number and
// title, the search dialog, add and edit through the entry dialog, and
// "清除购齐", which deletes the orders whose copies have all arrived.
class TFrmOrderData : public TMDIBaseData {
    Q_OBJECT
public:
    TFrmOrderData(const ItemKind &kind, QWidget *parent);

    QLineEdit *Editcode = nullptr;
    QPushButton *SbtFind = nullptr;
    QPushButton *BtClear = nullptr;

    void SbtFindClick();
    void BtClearClick();

protected:
    void InitForm() override;
    bool CanDelete() override { return true; }
    void BtAddClick() override;
    void BtEditClick() override;
    void BtFindClick() override;

private:
    // Lists the orders matching the condition (all of them when empty).
    void list(const db::Condition &condition);
    void openDialog(int mode);

    const ItemKind &m_kind;
    catalog::OrderRules m_rules;
};

// 图书征订
class TFrmBookShortData : public TFrmOrderData {
    Q_OBJECT
public:
    explicit TFrmBookShortData(QWidget *parent = nullptr);
};

// 期刊征订
class TFrmMagzOrderData : public TFrmOrderData {
    Q_OBJECT
public:
    explicit TFrmMagzOrderData(QWidget *parent = nullptr);
};
