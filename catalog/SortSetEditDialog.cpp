/*
 * A modal form for one class's code and name. InitForm copies Code and Name into the two boxes,
 * and OK copies the boxes back before accepting, so the caller reads the fields only after an
 * accepted run. Cancel leaves the fields as the caller set them.
 */
#include "SortSetEditDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSortSetEdit::TFrmSortSetEdit(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmSortSetEdit"));
    setWindowTitle(QStringLiteral("图书类目"));
    EditCode = MakeNamed<QLineEdit>(QStringLiteral("EditCode"), this);
    EditName = MakeNamed<QLineEdit>(QStringLiteral("EditName"), this);
    // Enter in a box confirms: 确定 is the default button.
    BtOk = MakeButton(this, QStringLiteral("BtOk"), QStringLiteral("确定"), true);
    BtCancel = MakeButton(this, QStringLiteral("BtCancel"), QStringLiteral("取消"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("类目分类号："), EditCode);
    fields->addRow(QStringLiteral("类目名称："), EditName);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ButtonRow({BtOk, BtCancel}));

    // The fields are written only here. Cancel or Escape leaves Code and Name as the caller set
    // them.
    connect(BtOk, &QPushButton::clicked, this, [this] {
        Code = EditCode->text();
        Name = EditName->text();
        accept();
    });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmSortSetEdit::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, QColor(204, 236, 255));
    EditCode->setText(Code);
    EditName->setText(Name);
    // The caller's values are shown on each show, not at construction, because the caller sets
    // them after building the dialog.
    EditCode->setFocus();
}
