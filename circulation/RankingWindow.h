#pragma once
#include "Rankings.h"
#include "frame/QueryWindowBase.h"

class QLabel;

// The four rankings (FrmQryBorrowOrder, …q, …1, …q1): one window driven by
// its form. The rank column OrderId numbers the rows in the order shown,
// also after a sort by a column title.
class TFrmQryRanking : public TMDIBaseQuery {
    Q_OBJECT
public:
    explicit TFrmQryRanking(const circulation::RankingForm &form, QWidget *parent = nullptr);

    // The main window's command: the condition dialog, then the window
    // modally; nothing when the dialog is cancelled.
    static void Open(const circulation::RankingForm &form, QWidget *parent);

    QLabel *LbCaption1 = nullptr;

    // Shows the condition dialog; on OK runs the ranking. False when cancelled.
    bool AskCondition();

protected:
    void InitForm() override;
    void BtFindClick() override;

private:
    const circulation::RankingForm &m_form;
};
