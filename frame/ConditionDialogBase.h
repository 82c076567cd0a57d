#pragma once
#include "FormBase.h"
#include "db/Condition.h"

class QFrame;
class QPushButton;

// The base of the condition dialogs of the query commands. The derived
// dialog places its edits on Panel1 and, on 确定, builds Condition (and for
// dated queries PeriodCondition) from them and accepts. Enter in an edit
// confirms (确定 is the default button), Enter on a button presses it, Enter
// in a control that keeps it moves on as Tab; Esc cancels.
class TFrmBaseCond : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmBaseCond(QWidget *parent = nullptr);

    db::Condition Condition;
    db::Condition PeriodCondition;

    QFrame *Panel1 = nullptr;
    QPushButton *BtConfirm = nullptr;
    QPushButton *BtCancel = nullptr;

protected:
    void InitForm() override;
    void FormKeyDown(QKeyEvent *event) override;
    // Builds the conditions and accepts; the base only accepts.
    virtual void BtConfirmClick();
};
