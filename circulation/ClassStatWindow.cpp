/*
 * Builds the classification statistics windows for books or magazines: holdings by class and
 * state, or loans by class over a date range. A ClassStatForm holds the window's name, captions
 * and whether it counts loans; HoldingsStatForm and LoansStatForm keep one static form per kind.
 * The window builds the filter boxes for its form, and RunQuery turns the class key and the state
 * or dates into a query for ADOQueryBill. A picked class brings its key; a typed code is looked up
 * when Find is pressed, and an unknown code stops the query.
 */
#include "ClassStatWindow.h"

#include "LoanQueries.h"
#include "QueryControls.h"
#include "StatChart.h"
#include "frame/Globals.h"
#include "frame/GridFooter.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"
#include "frame/PickerOpeners.h"
#include "prompt/Prompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Names and captions per kind; the print subtitle is set only for loans.
ClassStatForm MakeForm(const ItemKind &kind, bool loans)
{
    ClassStatForm form;
    form.kind = &kind;
    form.loans = loans;
    if (loans) {
        form.formName = kind.isMagazine ? QStringLiteral("FrmQryBorrowqS") : QStringLiteral("FrmQryBorrowS");
        form.caption = kind.isMagazine ? QStringLiteral("期刊借还分类统计") : QStringLiteral("图书借还分类统计");
        form.printSubtitle = kind.isMagazine ? QStringLiteral("期刊借阅分类统计") : QStringLiteral("图书借阅分类统计");
    } else {
        form.formName = kind.isMagazine ? QStringLiteral("FrmQryMagzDataS") : QStringLiteral("FrmQryBookDataS");
        form.caption = kind.isMagazine ? QStringLiteral("馆藏期刊分类统计") : QStringLiteral("馆藏图书分类统计");
    }
    return form;
}

} // namespace

const ClassStatForm &HoldingsStatForm(const ItemKind &kind)
{
    // Built once on first use and indexed 0 for books and 1 for magazines, so every call returns a
    // reference to the same form.
    static const ClassStatForm forms[2] = {MakeForm(BookKind(), false), MakeForm(MagazineKind(), false)};
    return forms[kind.isMagazine ? 1 : 0];
}

const ClassStatForm &LoansStatForm(const ItemKind &kind)
{
    static const ClassStatForm forms[2] = {MakeForm(BookKind(), true), MakeForm(MagazineKind(), true)};
    return forms[kind.isMagazine ? 1 : 0];
}

TFrmQryClassStat::TFrmQryClassStat(const ClassStatForm &form, QWidget *parent)
    : TMDIBaseQuery(parent)
    , m_form(form)
{
    setObjectName(form.formName);
    setWindowTitle(form.caption);
    EditSort = MakeNamed<QLineEdit>(QStringLiteral("EditSort"), Panel1);
    SpeedButton1 = MakePickerButton(QStringLiteral("SpeedButton1"), EditSort, Panel1);
    // The period line is printed, never shown: the loan windows have their
    // date boxes, the holdings no period at all.
    LbCaption->hide();
    if (form.loans)
        BuildLoanBoxes();
    else
        BuildHoldingsBoxes();
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmQryClassStat::PickClass);
    // Counts are typed as integers and BookSum as currency; the footer always sums the book count
    // and sums the value only for holdings.
    for (const QString &count : {QStringLiteral("BookQty"), QStringLiteral("BeQty"), QStringLiteral("NotQty")})
        ADOQueryBill.setFieldType(count, data::FieldType::Integer);
    ADOQueryBill.setFieldType(QStringLiteral("BookSum"), data::FieldType::Currency);
    DBSumList1->addSum(QStringLiteral("BookQty"));
    if (!form.loans)
        DBSumList1->addSum(QStringLiteral("BookSum"));
}

void TFrmQryClassStat::BuildHoldingsBoxes()
{
    CmbState = MakeNamed<QComboBox>(QStringLiteral("CmbState"), Panel1);
    CmbState->addItems({QStringLiteral("在馆"), QStringLiteral("外借"), QStringLiteral("报废")});
    // No state is chosen at start; RunQuery adds one to the index, so -1 gives state 0 and 在馆, 外借,
    // 报废 give 1, 2, 3.
    CmbState->setCurrentIndex(-1);
    QLayout *row = Panel1->layout();
    for (QWidget *widget : {static_cast<QWidget *>(new QLabel(QStringLiteral("类别："), Panel1)),
             static_cast<QWidget *>(EditSort), static_cast<QWidget *>(SpeedButton1),
             static_cast<QWidget *>(new QLabel(QStringLiteral("状态:"), Panel1)), static_cast<QWidget *>(CmbState)})
        row->addWidget(widget);
}

void TFrmQryClassStat::BuildLoanBoxes()
{
    DateFrom = MakeDateBox(QStringLiteral("DateFrom"), Panel1);
    DateTo = MakeDateBox(QStringLiteral("DateTo"), Panel1);
    QLayout *row = Panel1->layout();
    for (QWidget *widget : {static_cast<QWidget *>(new QLabel(QStringLiteral("借书日期：从"), Panel1)),
             static_cast<QWidget *>(DateFrom), static_cast<QWidget *>(new QLabel(QStringLiteral("到"), Panel1)),
             static_cast<QWidget *>(DateTo), static_cast<QWidget *>(new QLabel(QStringLiteral("类别："), Panel1)),
             static_cast<QWidget *>(EditSort), static_cast<QWidget *>(SpeedButton1)})
        row->addWidget(widget);
    BtChart = AddToolButton(ToolBar1, QStringLiteral("BtChart"), QStringLiteral("统计图"), QStringLiteral("统计图"));
    // The chart button sits before 关闭 and 帮助, as the window was designed.
    ToolBar1->insertAction(ToolBar1->actions().at(ToolBar1->actions().size() - 3), ToolBar1->actions().constLast());
    connect(BtChart, &QToolButton::clicked, this, &TFrmQryClassStat::ShowChart);
}

void TFrmQryClassStat::InitForm()
{
    TMDIBaseQuery::InitForm();
    // InitForm may run again; the default dates and the first query come only on the first call,
    // so a later call keeps the user's choices.
    if (m_started)
        return;
    m_started = true;
    if (m_form.loans) {
        // Loans default to the current month, up to the business date.
        DateFrom->setDate(FirstOfMonth(BusinessDate()));
        DateTo->setDate(BusinessDate());
        PrintSubtitle = m_form.printSubtitle;
    }
    RunQuery();
}

void TFrmQryClassStat::BtFindClick()
{
    TMDIBaseQuery::BtFindClick();
    // A typed class that is not found stops the search after the message.
    if (TakeTypedClass())
        RunQuery();
}

void TFrmQryClassStat::PickClass()
{
    const PickedItem picked = RunPicker(Pickers().pickClass, this, EditSort->text());
    if (picked.isEmpty())
        return;
    EditSort->setText(picked.code);
    m_classCode = picked.code;
    // A pick without a key counts as the top class, the same as an empty box.
    m_classKey = picked.key.isEmpty() ? circulation::kTopClassKey : picked.key;
}

bool TFrmQryClassStat::TakeTypedClass()
{
    const QString code = EditSort->text().trimmed();
    if (code.isEmpty()) {
        m_classCode.clear();
        m_classKey = circulation::kTopClassKey;
        return true;
    }
    // An unchanged code keeps the key from the pick or the earlier lookup, with no database read.
    if (code == m_classCode)
        return true;
    const std::optional<QString> key = circulation::ClassKeyOfCode(CurrentSession().connection(), code);
    if (!key) {
        ShowInfo(QStringLiteral("无此分类号!"));
        return false;
    }
    m_classCode = code;
    m_classKey = *key;
    return true;
}

void TFrmQryClassStat::RunQuery()
{
    db::Condition query;
    if (m_form.loans) {
        // The date line printed with the report is rebuilt with every loan query.
        PrintDateLine = circulation::PeriodDateLine(QStringLiteral("借书日期: 从"), DateFrom->date(), DateTo->date());
        query = circulation::LoansByClass(*m_form.kind, m_classKey, DateFrom->date(), DateTo->date());
    } else {
        const auto state = circulation::HoldingState(CmbState->currentIndex() + 1);
        query = circulation::HoldingsByClass(*m_form.kind, m_classKey, state);
    }
    ADOQueryBill.setSql(query.sql, query.binds);
    ADOQueryBill.open();
}

void TFrmQryClassStat::ShowChart()
{
    // The chart reads the result already open in ADOQueryBill, so it shows what the grid shows;
    // only loan windows have the chart button.
    TFrmBorrowStatChart chart(&ADOQueryBill, this);
    Prompter::current().runModal(chart);
}
