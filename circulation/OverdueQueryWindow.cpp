/*
 * Lists one kind's open loans overdue on a chosen day or due on it, optionally for one department.
 * The constructor adds the date box, two radio buttons and the department combo to Panel1.
 * InitForm fills the departments and sets the date once, and Reload then builds the query and
 * reopens ADOQueryBill. The m_started flag keeps date changes from reloading before InitForm's
 * first run, and it keeps that first-run work from repeating.
 */
#include "OverdueQueryWindow.h"

#include "LoanLists.h"
#include "LoanQueries.h"
#include "QueryControls.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>

TFrmQryBorrowList::TFrmQryBorrowList(const ItemKind &kind, QWidget *parent)
    : TMDIBaseQuery(parent)
    , m_kind(kind)
{
    // Each kind gets its own form name, so each kind opens as a separate window.
    setObjectName(kind.isMagazine ? QStringLiteral("FrmQryBorrowList1") : QStringLiteral("FrmQryBorrowList"));
    setWindowTitle(QStringLiteral("逾期查询"));
    HelpTopic = QStringLiteral("040301.html");
    circulation::SortLoansByIndexes(ADOQueryBill, kind, circulation::OverdueQueryBounds());
    DTPDate = MakeDateBox(QStringLiteral("DTPDate"), Panel1);
    Rbt1 = MakeNamed<QRadioButton>(QStringLiteral("Rbt1"), QStringLiteral("今日超期"), Panel1);
    Rbt2 = MakeNamed<QRadioButton>(QStringLiteral("Rbt2"), QStringLiteral("今日到期"), Panel1);
    auto *group = new QButtonGroup(this);
    group->addButton(Rbt1);
    group->addButton(Rbt2);
    // The group makes the two buttons exclusive, and 今日超期 starts selected.
    Rbt1->setChecked(true);
    CmbDepartment = MakeNamed<QComboBox>(QStringLiteral("CmbDepartment"), Panel1);
    CmbDepartment->setEditable(true);
    CmbDepartment->setMinimumWidth(120);
    for (QWidget *widget :
        {static_cast<QWidget *>(DTPDate), static_cast<QWidget *>(Rbt1), static_cast<QWidget *>(Rbt2),
            static_cast<QWidget *>(new QLabel(QStringLiteral("部门:"), Panel1)), static_cast<QWidget *>(CmbDepartment)})
        Panel1->layout()->addWidget(widget);
    connect(Rbt1, &QRadioButton::clicked, this, &TFrmQryBorrowList::Reload);
    connect(Rbt2, &QRadioButton::clicked, this, &TFrmQryBorrowList::Reload);
    // InitForm's setDate comes before m_started is set, so it does not reload; InitForm reloads
    // once itself afterwards.
    connect(DTPDate, &QDateEdit::dateChanged, this, [this] {
        if (m_started)
            Reload();
    });
}

void TFrmQryBorrowList::InitForm()
{
    TMDIBaseQuery::InitForm();
    if (m_started)
        return;
    // The combo starts with an empty entry before the codes; Reload passes the trimmed text, so
    // that entry gives an empty department.
    FillCodes(CmbDepartment, QStringLiteral("SELECT Code FROM Readerdept ORDER BY Code"));
    DTPDate->setDate(BusinessDate());
    m_started = true;
    Reload();
}

void TFrmQryBorrowList::BtFindClick()
{
    // The department combo has no signal of its own, so a change of department takes effect here
    // or on the next radio or date change.
    TMDIBaseQuery::BtFindClick();
    Reload();
}

void TFrmQryBorrowList::Reload()
{
    const QDate day = DTPDate->date();
    // The day is written in ISO form, year-month-day.
    PrintDateLine = QStringLiteral("日期: ") + day.toString(Qt::ISODate);
    LbCaption->setText(PrintDateLine);
    const db::Condition query
        = circulation::OverdueQuery(m_kind, day, Rbt2->isChecked(), CmbDepartment->currentText().trimmed());
    ADOQueryBill.setSql(query.sql, query.binds);
    if (const auto loans = circulation::LoansInTable(m_kind, query))
        ADOQueryBill.setTableRows(*loans);
    ADOQueryBill.open();
}
