/*
 * Builds the modal dialog in which the logged-in operator changes their own password: three masked
 * edits for the old password, the new one and its confirmation, with save and cancel buttons.
 * Saving passes all three texts, the operator's code and the data module's connection to
 * admin::ChangeOwnPassword, and the result decides what happens next: a message with focus on the
 * field to retype, or the dialog closed as accepted.
 */
#include "ChangePasswordDialog.h"

#include "OperatorRights.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/Messages.h"
#include "prompt/Prompter.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The edit masks its text. Its parent is the panel, so Qt deletes it together with the dialog.
QLineEdit *MakePasswordEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TFrmChangePassword::TFrmChangePassword(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmChangePassword"));
    m_panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_editOld = MakePasswordEdit(QStringLiteral("EditOld"), m_panel1);
    m_editNew = MakePasswordEdit(QStringLiteral("EditNew"), m_panel1);
    m_editNew1 = MakePasswordEdit(QStringLiteral("EditNew1"), m_panel1);
    auto *grid = new QGridLayout(m_panel1);
    grid->addWidget(new QLabel(QStringLiteral("旧密码:"), m_panel1), 0, 0);
    grid->addWidget(m_editOld, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("新密码:"), m_panel1), 1, 0);
    grid->addWidget(m_editNew, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("确认新密码:"), m_panel1), 2, 0);
    grid->addWidget(m_editNew1, 2, 1);

    m_btSave = MakeButton(this, QStringLiteral("BtSave"), QStringLiteral("确定"));
    m_btClose = MakeButton(this, QStringLiteral("BtClose"), QStringLiteral("取消"));
    auto *buttons = ButtonRow({m_btSave, m_btClose});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel1);
    layout->addLayout(buttons);

    EnterMovesFocus({m_editOld, m_editNew, m_editNew1});
    connect(m_btSave, &QPushButton::clicked, this, &TFrmChangePassword::BtSaveClick);
    // Cancel closes the dialog without accept(), so no password is written.
    connect(m_btClose, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmChangePassword::InitForm()
{
    // The base runs first. Both the dialog and its panel are coloured, because the panel is a
    // separate styled frame.
    TFrmBaseD::InitForm();
    ColourBackground(this, kDialogColour);
    ColourBackground(m_panel1, kDialogColour);
    setWindowTitle(QStringLiteral("更改口令"));
}

// Every check, including the comparison of the two new entries and of the old password, lies in
// ChangeOwnPassword; this only maps its three results. Only Changed accepts. The other two results
// keep the dialog open for another try.
void TFrmChangePassword::BtSaveClick()
{
    switch (admin::ChangeOwnPassword(
        DMData->ADOConnection1(), OperatorCode(), m_editOld->text(), m_editNew->text(), m_editNew1->text())) {
    case admin::PasswordChange::Mismatch:
        PlainMessage(QStringLiteral("两次输入密码不一致，请重新输入!"));
        m_editNew->setFocus();
        return;
    case admin::PasswordChange::WrongOldPassword:
        PlainMessage(QStringLiteral("旧密码输入错误，请重新输入!"));
        m_editOld->setFocus();
        return;
    case admin::PasswordChange::Changed:
        accept();
        return;
    }
}

// The dialog lives on the stack and is destroyed when runModal returns.
void ShowChangePassword(QWidget *parent)
{
    TFrmChangePassword dialog(parent);
    Prompter::current().runModal(dialog);
}
