/*
 * Runs one ranking window for each form. Open asks for the condition before the window shows and
 * deletes the window on cancel. AskCondition sets the two caption lines, then gives ADOQueryBill
 * the ranking SQL, its ordered key parts and, where there is one, a cheaper count source before
 * opening it. BtFindClick asks again, and a cancel leaves the current rows.
 */
#include "RankingWindow.h"

#include "LoanQueries.h"
#include "QueryControls.h"
#include "RankingCondDialog.h"
#include "db/Connection.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>

TFrmQryRanking::TFrmQryRanking(const circulation::RankingForm &form, QWidget *parent)
    : TMDIBaseQuery(parent)
    , m_form(form)
{
    setObjectName(form.formName);
    setWindowTitle(form.caption);
    HelpTopic = QStringLiteral("040301.html");
    LbCaption1 = MakeNamed<QLabel>(QStringLiteral("LbCaption1"), QStringLiteral("条件:"), Panel1);
    Panel1->layout()->addWidget(LbCaption1);
    // The SQL selects 0 for OrderId; the dataset fills it with the row number.
    ADOQueryBill.setRowNumberField(QStringLiteral("OrderId"));
    // BorrowQty is empty for rows joined without loans; it is declared an integer field here.
    ADOQueryBill.setFieldType(QStringLiteral("BorrowQty"), data::FieldType::Integer);
}

void TFrmQryRanking::Open(const circulation::RankingForm &form, QWidget *parent)
{
    auto *window = new TFrmQryRanking(form, parent);
    if (window->AskCondition())
        ShowQueryWindow(window);
    else
        delete window;
}

void TFrmQryRanking::InitForm()
{
    TMDIBaseQuery::InitForm();
    LbCaption->setText(PrintDateLine);
}

bool TFrmQryRanking::AskCondition()
{
    TFrmRankingCond dialog(m_form.readers, ConditionDialogParent(this));
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return false;
    const circulation::RankingLimits limits = dialog.limits();
    PrintDateLine = circulation::PeriodDateLine(QStringLiteral("借书日期: 从"), limits.from, limits.to);
    LbCaption->setText(PrintDateLine);
    LbCaption1->setText(circulation::RankingLimitLine(m_form, limits));
    // The dialect supplies the sort direction words in the statements below.
    const db::Dialect &dialect = CurrentSession().connection().dialect();
    const db::Condition query = circulation::RankingQuery(m_form, limits, dialect);
    ADOQueryBill.setSql(query.sql, query.binds);
    // An empty list for reader rankings.
    ADOQueryBill.setOrderedKeyParts(circulation::RankingKeyParts(m_form, limits, dialect));
    // Only a borrow limit of 0 or below gives a count source.
    if (const std::optional<db::Condition> counted = circulation::RankingCountSource(m_form, limits))
        ADOQueryBill.setCountSource(*counted);
    ADOQueryBill.open();
    return true;
}

void TFrmQryRanking::BtFindClick()
{
    TMDIBaseQuery::BtFindClick();
    // The result is ignored: a cancel keeps the last ranking and its captions.
    AskCondition();
}
