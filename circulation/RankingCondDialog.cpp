/*
 * Builds the ranking condition dialog: a date period plus one or two whole-number lower limits,
 * depending on whether readers or items are ranked. InitForm sets the period from the first of the
 * business month to the business date and sets each limit to 0. limits() reads the boxes back into
 * a RankingLimits.
 */
#include "RankingCondDialog.h"

#include "QueryControls.h"
#include "frame/Globals.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit *MakeNumberBox(const QString &name, QWidget *parent)
{
    auto *box = MakeNamed<QLineEdit>(name, parent);
    // Accepts 0 to 999999; an empty box still passes, and toInt reads it as 0.
    box->setValidator(new QIntValidator(0, 999999, box));
    return box;
}

} // namespace

TFrmRankingCond::TFrmRankingCond(bool readers, QWidget *parent)
    : TFrmBaseCond(parent)
{
    // Reader and item rankings keep separate form names.
    setObjectName(readers ? QStringLiteral("FrmBorrowOrderCond") : QStringLiteral("FrmBorrowOrderCond1"));
    DateFrom = MakeDateBox(QStringLiteral("DateFrom"), Panel1);
    DateTo = MakeDateBox(QStringLiteral("DateTo"), Panel1);
    auto *period = new QHBoxLayout;
    period->addWidget(DateFrom);
    period->addWidget(new QLabel(QStringLiteral("到"), Panel1));
    period->addWidget(DateTo);
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(QStringLiteral("借书日期：从"), period);
    if (readers) {
        EditQty1 = MakeNumberBox(QStringLiteral("EditQty1"), Panel1);
        EditQty2 = MakeNumberBox(QStringLiteral("EditQty2"), Panel1);
        layout->addRow(QStringLiteral("借阅本数 大于等于："), EditQty1);
        layout->addRow(QStringLiteral("逾期本数 大于等于："), EditQty2);
    } else {
        // Same member under another object name in the item dialog; EditQty2 stays null there.
        EditQty1 = MakeNumberBox(QStringLiteral("EditQty"), Panel1);
        layout->addRow(QStringLiteral("借阅次数  大于等于："), EditQty1);
    }
}

void TFrmRankingCond::InitForm()
{
    TFrmBaseCond::InitForm();
    // On any day of the business month, the period starts on day 1 of that month and ends on the
    // business date.
    DateFrom->setDate(FirstOfMonth(BusinessDate()));
    DateTo->setDate(BusinessDate());
    EditQty1->setText(QStringLiteral("0"));
    // Null in the item dialog.
    if (EditQty2)
        EditQty2->setText(QStringLiteral("0"));
    DateFrom->setFocus();
}

circulation::RankingLimits TFrmRankingCond::limits() const
{
    circulation::RankingLimits limits;
    limits.from = DateFrom->date();
    limits.to = DateTo->date();
    limits.borrowQty = EditQty1->text().toInt();
    // Item rankings have no overdue box, so their overdue limit is 0.
    limits.overdue = EditQty2 ? EditQty2->text().toInt() : 0;
    return limits;
}
