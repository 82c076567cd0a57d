#pragma once
#include "Rankings.h"
#include "frame/ConditionDialogBase.h"

class QDateEdit;
class QLineEdit;

// The condition dialog of the rankings: the period and the lower limits,
// both loans and overdue items for the reader rankings (TFrmBorrowOrderCond),
// loans alone for the item rankings (TFrmBorrowOrderCond1). The period starts
// on the first day of the business month; a limit left empty is 0.
class TFrmRankingCond : public TFrmBaseCond {
    Q_OBJECT
public:
    explicit TFrmRankingCond(bool readers, QWidget *parent = nullptr);

    QDateEdit *DateFrom = nullptr;
    QDateEdit *DateTo = nullptr;
    QLineEdit *EditQty1 = nullptr; // loans; EditQty in the item rankings
    QLineEdit *EditQty2 = nullptr; // overdue items; reader rankings only

    circulation::RankingLimits limits() const;

protected:
    void InitForm() override;
};
