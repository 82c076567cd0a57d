#pragma once
#include "Publishers.h"
#include "frame/ListWindowBase.h"

class QLineEdit;
class QPushButton;

// The publisher list: quick search on name, prefix and input codes (Enter or
// 查询), add and edit through the entry dialog, delete unless copies name
// the publisher.
class TFrmBookPubData : public TMDIBaseData {
    Q_OBJECT
public:
    explicit TFrmBookPubData(QWidget *parent = nullptr);

    QLineEdit *Editcode = nullptr;
    QPushButton *SbtFind = nullptr;

protected:
    void InitForm() override;
    bool CanDelete() override;
    void BtAddClick() override;
    void BtEditClick() override;

private:
    void SbtFindClick();

    catalog::PublisherRules m_rules;
};
