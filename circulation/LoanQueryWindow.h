#pragma once
#include "LoanQueries.h"
#include "frame/QueryWindowBase.h"

class QCheckBox;

// 借书查询, 还书查询 and 操作员查询 of books and magazines: one window over
// the loan view driven by its form, with its condition dialog. " 查询(&F) "
// asks for a new condition; when the dialog is cancelled the window keeps
// its rows and its last condition, which the check box then uses.
class TFrmQryLoan : public TMDIBaseQuery {
    Q_OBJECT
public:
    explicit TFrmQryLoan(const circulation::LoanQueryForm &form, QWidget *parent = nullptr);

    // The main window's command: the condition dialog, then the window
    // modally; nothing when the dialog is cancelled.
    static void Open(const circulation::LoanQueryForm &form, QWidget *parent);

    QCheckBox *ChkDest = nullptr; // "有预约" / "未交罚款"; absent in 操作员查询

    // Shows the condition dialog; on OK takes its condition and date line
    // and runs the query. False when it was cancelled.
    bool AskCondition();

protected:
    void InitForm() override;
    void BtFindClick() override;

private:
    void RunQuery();

    const circulation::LoanQueryForm &m_form;
};
