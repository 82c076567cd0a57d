/*
 * Builds and runs the condition dialog shared by the loan queries. The constructor lays out the
 * date row and only the boxes its LoanCondForm lists. InitForm fills their starting values, and on
 * confirm search() reads whichever boxes exist into a LoanSearch that LoanCondition turns into
 * SQL. Boxes the form does not list stay null, so every read checks its pointer first. The item
 * picker follows the kind the dialog was made for.
 */
#include "LoanCondDialog.h"

#include "QueryControls.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using circulation::LoanBox;

namespace {

// Lays widgets side by side in a new unparented layout; the form layout's addRow takes ownership
// of it.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    return row;
}

} // namespace

TFrmLoanCond::TFrmLoanCond(const circulation::LoanCondForm &form, const ItemKind &kind, QWidget *parent)
    : TFrmBaseCond(parent)
    , m_form(form)
    , m_kind(kind)
{
    // The form's name becomes the object name, so the borrow, return and operator dialogs keep
    // separate names though they share this class.
    setObjectName(form.formName);
    BtConfirm->setText(QStringLiteral("确定(&C)"));
    BtCancel->setText(QStringLiteral("取消(&E)"));
    // Built here, before InitForm runs, because InitForm sets and fills the boxes it finds.
    BuildBoxes();
}

void TFrmLoanCond::BuildBoxes()
{
    auto *layout = new QFormLayout(Panel1);
    DateFrom = MakeDateBox(QStringLiteral("DateFrom"), Panel1);
    DateTo = MakeDateBox(QStringLiteral("DateTo"), Panel1);
    // The period row is always built, whatever boxes the form lists, so DateFrom and DateTo are
    // never null afterwards.
    layout->addRow(m_form.dateLabel, Row({DateFrom, new QLabel(QStringLiteral("到"), Panel1), DateTo}));
    for (LoanBox box : m_form.boxes) {
        switch (box) {
        case LoanBox::Reader:
            EditReader = MakeNamed<QLineEdit>(QStringLiteral("EditReader"), Panel1);
            SpeedButton1 = MakePickerButton(QStringLiteral("SpeedButton1"), EditReader, Panel1);
            layout->addRow(QStringLiteral("读者编号："), Row({EditReader, SpeedButton1}));
            connect(SpeedButton1, &QToolButton::clicked, this, &TFrmLoanCond::PickReader);
            break;
        case LoanBox::Item:
            EditItem = MakeNamed<QLineEdit>(QStringLiteral("EditItem"), Panel1);
            SpeedButton2 = MakePickerButton(QStringLiteral("SpeedButton2"), EditItem, Panel1);
            layout->addRow(QStringLiteral("图书编号："), Row({EditItem, SpeedButton2}));
            connect(SpeedButton2, &QToolButton::clicked, this, &TFrmLoanCond::PickItem);
            break;
        case LoanBox::Isbn:
            EditIsbn = MakeNamed<QLineEdit>(QStringLiteral("EditIsbn"), Panel1);
            layout->addRow(QStringLiteral("ISBN号："), EditIsbn);
            break;
        case LoanBox::Department:
            CmbDepartment = MakeNamed<QComboBox>(QStringLiteral("CmbDepartment"), Panel1);
            CmbDepartment->setEditable(true);
            layout->addRow(QStringLiteral("部  门："), CmbDepartment);
            break;
        case LoanBox::Operator:
            CbxOper = MakeNamed<QComboBox>(QStringLiteral("CbxOper"), Panel1);
            CbxOper->setEditable(true);
            layout->addRow(QStringLiteral("操作员："), CbxOper);
            break;
        case LoanBox::State: {
            Rb1 = MakeNamed<QRadioButton>(QStringLiteral("Rb1"), QStringLiteral("全部"), Panel1);
            Rb2 = MakeNamed<QRadioButton>(QStringLiteral("Rb2"), QStringLiteral("未还"), Panel1);
            Rb3 = MakeNamed<QRadioButton>(QStringLiteral("Rb3"), QStringLiteral("已还"), Panel1);
            // The group, owned by the dialog, keeps the three buttons exclusive; checking Rb1
            // makes "all" the default, so an untouched state box adds no state piece.
            auto *group = new QButtonGroup(this);
            for (QRadioButton *button : {Rb1, Rb2, Rb3})
                group->addButton(button);
            Rb1->setChecked(true);
            layout->addRow(QString(), Row({Rb1, Rb2, Rb3}));
            break;
        }
        }
    }
}

void TFrmLoanCond::InitForm()
{
    TFrmBaseCond::InitForm();
    DateFrom->setDate(FirstOfMonth(BusinessDate()));
    DateTo->setDate(BusinessDate());
    // Only dialogs listing the department or operator box fill a combo; both combos are editable,
    // so text not in the list is accepted too.
    if (CmbDepartment)
        FillCodes(CmbDepartment, QStringLiteral("SELECT Code FROM Readerdept ORDER BY Code"));
    if (CbxOper)
        FillCodes(CbxOper, QStringLiteral("SELECT UseName FROM SystemUser ORDER BY UseName"));
    DateFrom->setFocus();
}

circulation::LoanSearch TFrmLoanCond::search() const
{
    circulation::LoanSearch search;
    search.from = DateFrom->date();
    search.to = DateTo->date();
    if (EditReader)
        search.reader = EditReader->text().trimmed();
    if (EditItem)
        search.item = EditItem->text().trimmed();
    if (EditIsbn)
        search.isbn = EditIsbn->text().trimmed();
    if (CmbDepartment)
        search.department = CmbDepartment->currentText().trimmed();
    if (CbxOper)
        search.operatorName = CbxOper->currentText().trimmed();
    // The state stays All unless the state box exists and Rb2 or Rb3 is checked; the return dialog
    // has no state box at all.
    if (Rb2 && Rb2->isChecked())
        search.state = circulation::LoanSearch::State::Open;
    if (Rb3 && Rb3->isChecked())
        search.state = circulation::LoanSearch::State::Returned;
    return search;
}

void TFrmLoanCond::BtConfirmClick()
{
    // Condition carries the period and every filled box; PeriodCondition repeats only the period
    // on the form's date column.
    Condition = circulation::LoanCondition(m_form, search());
    PeriodCondition = circulation::LoanPeriod(m_form.dateColumn, DateFrom->date(), DateTo->date());
    accept();
}

void TFrmLoanCond::PickReader()
{
    // The edit's current text is handed to the picker as its preset, and an empty pick leaves what
    // was typed.
    const PickedItem picked = RunPicker(Pickers().pickReader, this, EditReader->text());
    if (!picked.isEmpty())
        EditReader->setText(picked.code);
}

void TFrmLoanCond::PickItem()
{
    // A magazine dialog opens the magazine copy picker, a book dialog the book one.
    const PickerOpener &opener = m_kind.isMagazine ? Pickers().pickMagazineCopy : Pickers().pickBookCopy;
    const PickedItem picked = RunPicker(opener, this, EditItem->text());
    if (!picked.isEmpty())
        EditItem->setText(picked.code);
}
