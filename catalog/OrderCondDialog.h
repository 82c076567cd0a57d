#pragma once
#include "OrderRules.h"
#include "frame/ConditionDialogBase.h"

class QComboBox;
class QLineEdit;
class QToolButton;
struct ItemKind;

// The order search of one kind: each filled box narrows the list. Books add
// original title and translator, magazines postal code, serial number,
// frequency, telephone and contact.
class TFrmOrderCond : public TFrmBaseCond {
    Q_OBJECT
public:
    TFrmOrderCond(const ItemKind &kind, QWidget *parent);

    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditYName = nullptr; // books
    QLineEdit *EditWriter = nullptr;
    QLineEdit *EditPublisher = nullptr;
    QLineEdit *EditISBN = nullptr;
    QLineEdit *EditSort = nullptr;
    QToolButton *SbtSort = nullptr;
    QLineEdit *EditTranslator = nullptr; // books
    QLineEdit *EditPostNo = nullptr; // magazines
    QLineEdit *EditPubNo = nullptr; // magazines
    QComboBox *Cmbpubfreq = nullptr; // magazines
    QLineEdit *EditTel = nullptr; // magazines
    QLineEdit *EditLinkMan = nullptr; // magazines

    catalog::OrderSearch search() const;
    // Puts a class picked from the class picker into the class box.
    void SbtSortClick();

protected:
    void InitForm() override;
    void BtConfirmClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
