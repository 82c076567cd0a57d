/*
 * Builds the reader search dialog, fills its category and department lists from the database when
 * it is shown, and on confirm turns the six boxes into a search condition. The caller reads
 * Condition only after the dialog is accepted.
 */
#include "ReaderCondDialog.h"

#include "QueryControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TFrmReaderCond::TFrmReaderCond(QWidget *parent)
    : TFrmBaseCond(parent)
{
    setObjectName(QStringLiteral("FrmReaderCond"));
    EditCode = MakeNamed<QLineEdit>(QStringLiteral("EditCode"), Panel1);
    EditName = MakeNamed<QLineEdit>(QStringLiteral("EditName"), Panel1);
    CmbSort = MakeNamed<QComboBox>(QStringLiteral("CmbSort"), Panel1);
    // Editable, so a category that is not in the list can still be typed.
    CmbSort->setEditable(true);
    CmbDepartment = MakeNamed<QComboBox>(QStringLiteral("CmbDepartment"), Panel1);
    CmbDepartment->setEditable(true);
    EditTel = MakeNamed<QLineEdit>(QStringLiteral("EditTel"), Panel1);
    EditAddr = MakeNamed<QLineEdit>(QStringLiteral("EditAddr"), Panel1);
    auto *form = new QFormLayout(Panel1);
    form->addRow(QStringLiteral("编  号："), EditCode);
    form->addRow(QStringLiteral("姓  名："), EditName);
    form->addRow(QStringLiteral("类  别："), CmbSort);
    form->addRow(QStringLiteral("部  门："), CmbDepartment);
    form->addRow(QStringLiteral("电  话："), EditTel);
    form->addRow(QStringLiteral("地  址："), EditAddr);
    form->addRow(new QLabel(QStringLiteral("注意:姓名支持按简拼/五笔码查询!"), Panel1));
}

void TFrmReaderCond::InitForm()
{
    // The base setup runs first; the lists are then loaded and focus goes to the card number box.
    TFrmBaseCond::InitForm();
    FillCodes(CmbSort, QStringLiteral("SELECT Code FROM ReaderType ORDER BY Code"));
    FillCodes(CmbDepartment, QStringLiteral("SELECT Code FROM Readerdept ORDER BY Code"));
    EditCode->setFocus();
}

circulation::ReaderSearch TFrmReaderCond::search() const
{
    // Braced by position: the values must stay in the order of ReaderSearch's members.
    return {EditCode->text(), EditName->text(), CmbSort->currentText(), CmbDepartment->currentText(), EditTel->text(),
        EditAddr->text()};
}

void TFrmReaderCond::BtConfirmClick()
{
    // Condition is set before accept(), so it is already in place when the modal run returns.
    Condition = circulation::ReaderSearchCondition(search());
    accept();
}
