/*
 * Base dialog for query conditions, with a prompt, an empty Panel1 for the derived dialog's edits,
 * and 确定 and 取消 buttons. FormKeyDown lets the base form handle a key first. It then takes an
 * unhandled Enter in a scroll-area control that is not an edit or combo, and moves focus on. 确定
 * calls the virtual BtConfirmClick, which in the base only accepts.
 */
#include "ConditionDialogBase.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmBaseCond::TFrmBaseCond(QWidget *parent)
    : TFrmBaseD(parent)
{
    setWindowTitle(QStringLiteral("查询条件"));
    auto *prompt = new QLabel(QStringLiteral("请输入查询条件(空格为所有):"), this);
    Panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    BtConfirm = MakeButton(this, QStringLiteral("BtConfirm"), QStringLiteral("确定"), true);
    BtCancel = MakeButton(this, QStringLiteral("BtCancel"), QStringLiteral("取消"));

    auto *buttons = ButtonRow({BtConfirm, BtCancel});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);

    connect(BtConfirm, &QPushButton::clicked, this, [this] { BtConfirmClick(); });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmBaseCond::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kDialogColour);
    ColourBackground(Panel1, kDialogColour);
    RouteEditKeysToForm();
}

void TFrmBaseCond::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    // Only an Enter that the base form did not take reaches the focus check below.
    if (event->isAccepted() || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return;
    // Edits leave Enter to the default button; multi-line edits and lists
    // would keep it, so there it moves on.
    const QWidget *focus = focusWidget();
    if (focus && !IsEditOrCombo(focus) && qobject_cast<const QAbstractScrollArea *>(focus)) {
        focusNextChild();
        // Accepting the event marks Enter as handled, so it does not go on to press the default
        // 确定.
        event->accept();
    }
}

void TFrmBaseCond::BtConfirmClick()
{
    accept();
}
