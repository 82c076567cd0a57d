/*
 * Shows one daily list for a chosen date. The constructor adds the date box. The first show sets
 * the box to the business date and runs the query, and each search rebuilds the caption and the
 * list's SQL from the form and the date.
 */
#include "DailyListWindow.h"

#include "QueryControls.h"
#include "frame/Globals.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLayout>

TFrmQryDay::TFrmQryDay(const circulation::DailyListForm &form, QWidget *parent)
    : TMDIBaseQuery(parent)
    , m_form(form)
{
    setObjectName(form.formName);
    setWindowTitle(form.caption);
    HelpTopic = QStringLiteral("040301.html");
    DTPDate = MakeDateBox(QStringLiteral("DTPDate"), Panel1);
    Panel1->layout()->addWidget(DTPDate);
}

void TFrmQryDay::InitForm()
{
    TMDIBaseQuery::InitForm();
    // Only the first call sets the date and queries; later calls keep whatever date the user left
    // in the box.
    if (m_started)
        return;
    m_started = true;
    DTPDate->setDate(BusinessDate());
    BtFindClick();
}

void TFrmQryDay::BtFindClick()
{
    TMDIBaseQuery::BtFindClick();
    PrintDateLine = QStringLiteral("日期: ") + DTPDate->date().toString(Qt::ISODate);
    LbCaption->setText(PrintDateLine);
    const db::Condition query = circulation::DailyListQuery(m_form, DTPDate->date());
    ADOQueryBill.setSql(query.sql, query.binds);
    ADOQueryBill.open();
}
