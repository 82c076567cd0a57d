/*
 * Shows the subscription orders of one kind, books or magazines, from that kind's order table. The
 * constructor adds a quick-search bar to Panel1 and wires the search box, its Enter key and the
 * clear button. InitForm sets the report and help topic, then lists every order. Every search,
 * quick or from the condition dialog, ends in list, which rebuilds the query from a db::Condition
 * and reopens it. Add and edit both run the entry dialog through openDialog, which then calls
 * Relocate with the saved order number or with the one that was current.
 */
#include "OrderDataWindow.h"

#include "OrderCondDialog.h"
#include "OrderDataEditDialog.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "prompt/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFrmOrderData::TFrmOrderData(const ItemKind &kind, QWidget *parent)
    : TMDIBaseData(parent)
    , m_kind(kind)
    , m_rules(CurrentSession(), kind)
{
    setObjectName(kind.orderForm);
    setWindowTitle(kind.orderCaption);
    BtFind->setText(QStringLiteral(" 查询(&F)"));
    Editcode = MakeNamed<QLineEdit>(QStringLiteral("Editcode"), Panel1);
    SbtFind = MakeButton(Panel1, QStringLiteral("SbtFind"), QStringLiteral("查询"));
    BtClear = MakeButton(Panel1, QStringLiteral("BtClear"), QStringLiteral("清除购齐"));
    auto *bar = new QHBoxLayout(Panel1);
    bar->addWidget(new QLabel(QStringLiteral("登记编号/名称:"), Panel1));
    bar->addWidget(Editcode);
    bar->addWidget(SbtFind);
    bar->addWidget(BtClear);
    bar->addStretch();
    Panel2->hide();
    ADOqData.setUpdateTable(kind.orderTable);
    connect(SbtFind, &QPushButton::clicked, this, &TFrmOrderData::SbtFindClick);
    connect(Editcode, &QLineEdit::returnPressed, this, &TFrmOrderData::SbtFindClick);
    connect(BtClear, &QPushButton::clicked, this, &TFrmOrderData::BtClearClick);
}

void TFrmOrderData::InitForm()
{
    TMDIBaseData::InitForm();
    ReportFileName = m_kind.isMagazine ? QStringLiteral("MagzOrderData.rmf") : QStringLiteral("BookShortData.rmf");
    HelpTopic = QStringLiteral("tszl.htm");
    list({});
}

void TFrmOrderData::list(const db::Condition &condition)
{
    // sqlOrTrue keeps the WHERE clause valid when the condition is empty, so every order is
    // listed. Search values travel as bound parameters, and only the table name and SQL fragment
    // go into the text.
    ADOqData.setSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY Code").arg(m_kind.orderTable, condition.sqlOrTrue()),
        condition.binds);
    ADOqData.open();
}

void TFrmOrderData::SbtFindClick()
{
    // A blank box gives an empty condition, so searching with nothing typed lists all orders
    // again.
    list(catalog::OrderQuickSearch(m_kind, Editcode->text()));
}

void TFrmOrderData::BtFindClick()
{
    TFrmOrderCond dialog(m_kind, this);
    // A cancelled search dialog leaves the list as it was.
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return;
    list(dialog.Condition);
}

void TFrmOrderData::BtClearClick()
{
    // The count of deleted orders is not used here.
    m_rules.clearComplete();
    // The deleted orders leave the list at once.
    ADOqData.requery();
}

void TFrmOrderData::openDialog(int mode)
{
    // Read before the dialog runs, so the list can go back to this row when nothing is saved.
    QString key = CurrentRow(ADOqData).text(QStringLiteral("Code"));
    TFrmOrderDataEdit dialog(m_kind, this);
    dialog.EditMode = mode;
    // Mode 1 is add, so no key is passed and the dialog starts a new order.
    if (mode != 1) {
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = key;
    }
    Prompter::current().runModal(dialog);
    // LastSavedCode stays empty unless a save went through.
    if (!dialog.LastSavedCode.isEmpty())
        key = dialog.LastSavedCode;
    Relocate(key);
}

void TFrmOrderData::BtAddClick()
{
    openDialog(1);
}

void TFrmOrderData::BtEditClick()
{
    // An empty list has no current row to edit.
    if (ADOqData.isEmpty())
        return;
    openDialog(2);
}

TFrmBookShortData::TFrmBookShortData(QWidget *parent)
    : TFrmOrderData(BookKind(), parent)
{
}

TFrmMagzOrderData::TFrmMagzOrderData(QWidget *parent)
    : TFrmOrderData(MagazineKind(), parent)
{
}
