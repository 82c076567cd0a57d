/*
 * Runs one loan query window for each form. Open builds the window and asks for a condition
 * through TFrmLoanCond, and it shows the window modally only when that condition was accepted.
 * AskCondition stores the dialog's condition and date line, then RunQuery builds the SQL from the
 * form, that condition and the check box, and reopens ADOQueryBill. BtFindClick asks again and
 * puts back the previous condition on cancel, so the check box keeps querying with it.
 */
#include "LoanQueryWindow.h"

#include "LoanCondDialog.h"
#include "LoanLists.h"
#include "QueryControls.h"
#include "frame/ItemKind.h"
#include "prompt/Prompter.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

TFrmQryLoan::TFrmQryLoan(const circulation::LoanQueryForm &form, QWidget *parent)
    : TMDIBaseQuery(parent)
    , m_form(form)
{
    setObjectName(form.formName);
    setWindowTitle(form.caption);
    HelpTopic = QStringLiteral("040301.html");
    circulation::SortLoansByIndexes(ADOQueryBill, *form.kind, circulation::LoanQueryBounds(form));
    if (form.check != circulation::LoanQueryForm::Check::None) {
        // Made only when the form has a check; otherwise ChkDest stays null and RunQuery passes
        // false for it.
        ChkDest = MakeNamed<QCheckBox>(QStringLiteral("ChkDest"), form.checkCaption, Panel1);
        Panel1->layout()->addWidget(ChkDest);
        connect(ChkDest, &QCheckBox::clicked, this, &TFrmQryLoan::RunQuery);
    }
}

void TFrmQryLoan::Open(const circulation::LoanQueryForm &form, QWidget *parent)
{
    auto *window = new TFrmQryLoan(form, parent);
    // The condition is asked before the window shows, so a cancelled dialog deletes a window that
    // never appeared.
    if (window->AskCondition())
        ShowQueryWindow(window);
    else
        delete window;
}

void TFrmQryLoan::InitForm()
{
    TMDIBaseQuery::InitForm();
    LbCaption->setText(PrintDateLine);
}

bool TFrmQryLoan::AskCondition()
{
    TFrmLoanCond dialog(*m_form.condition, *m_form.kind, ConditionDialogParent(this));
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return false;
    QueryCondition = dialog.Condition;
    PrintDateLine = circulation::PeriodDateLine(m_form.datePrefix, dialog.search().from, dialog.search().to);
    LbCaption->setText(PrintDateLine);
    RunQuery();
    return true;
}

void TFrmQryLoan::BtFindClick()
{
    // Put back if the dialog is cancelled, so the rows, the caption and later check-box queries
    // all keep matching the last accepted condition.
    const db::Condition kept = QueryCondition;
    TMDIBaseQuery::BtFindClick();
    if (!AskCondition())
        QueryCondition = kept;
}

void TFrmQryLoan::RunQuery()
{
    // Before any condition was given the window has nothing to narrow.
    if (QueryCondition.isEmpty())
        return;
    const db::Condition query = circulation::LoanQuery(m_form, QueryCondition, ChkDest && ChkDest->isChecked());
    ADOQueryBill.setSql(query.sql, query.binds);
    // When LoansInTable yields rows, they are handed to the dataset before it opens.
    if (const auto loans = circulation::LoansInTable(*m_form.kind, query))
        ADOQueryBill.setTableRows(*loans);
    ADOQueryBill.open();
}
