/*
 * A suspend dialog that only a matching password or quitting the program can end: reject() does
 * nothing and closeEvent refuses every close, so the one way out short of quitting is BtOKClick
 * calling accept(). ShowLockScreen runs it modally through the current Prompter. UnlocksLockScreen
 * decides the password, asking the database while the session's operator still has a row, and
 * otherwise checking the hash the session kept from the login.
 */
#include "LockScreen.h"

#include "DataModule.h"
#include "FormBase.h"
#include "Globals.h"
#include "Messages.h"
#include "OperatorAccounts.h"
#include "ProgramQuit.h"
#include "Session.h"
#include "prompt/Prompter.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmKeyPassword::TFrmKeyPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmKeyPassword"));
    setFont(WindowFont());
    // Minimise and maximise only: the window manager offers no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);

    m_editPass = MakeNamed<QLineEdit>(QStringLiteral("EditPass"), this);
    m_editPass->setEchoMode(QLineEdit::Password);
    m_btOk = MakeButton(this, QStringLiteral("BtOK"), QStringLiteral("重新进入"), true);
    m_btExit = MakeButton(this, QStringLiteral("BtExit"), QStringLiteral("退出系统"));

    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("密码:"), this));
    entry->addWidget(m_editPass, 1);
    auto *buttons = ButtonRow({m_btOk, m_btExit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    setFixedSize(340, 110);

    connect(m_btOk, &QPushButton::clicked, this, &TFrmKeyPassword::BtOKClick);
    connect(m_btExit, &QPushButton::clicked, this, &TFrmKeyPassword::BtExitClick);
}

void TFrmKeyPassword::reject()
{
    // Esc and every other way of cancelling leave the program locked.
}

void TFrmKeyPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set on each show rather than once, so the title names whoever is logged in when the lock
    // appears.
    setWindowTitle(QStringLiteral("本系统已被  [") + OperatorName() + QStringLiteral("]  挂起"));
    m_editPass->setFocus();
}

void TFrmKeyPassword::closeEvent(QCloseEvent *event)
{
    // accept() closes the dialog without a close event; any close event comes
    // from outside (the window manager, Alt+F4) and is refused.
    event->ignore();
}

void TFrmKeyPassword::BtOKClick()
{
    // A wrong password keeps the dialog open: the box is emptied and refocused for another try.
    if (UnlocksLockScreen(CurrentSession(), m_editPass->text())) {
        accept();
        return;
    }
    ShowInfo(QStringLiteral("密码不对，请重新输入！"));
    m_editPass->clear();
    m_editPass->setFocus();
}

void TFrmKeyPassword::BtExitClick()
{
    // Quitting makes the modal run return as well, so ShowLockScreen also returns without an
    // unlock; ProgramQuitting() tells the two cases apart.
    QuitProgram();
}

bool UnlocksLockScreen(const Session &session, const QString &typedPassword)
{
    const SessionOperator &op = session.currentOperator();
    // The row's existence picks the source, so a row removed since the login still leaves the
    // session's hash to unlock with.
    if (accounts::OperatorExists(session.connection(), op.code))
        return accounts::CheckPassword(session.connection(), op.code, typedPassword);
    return accounts::MatchesPasswordHash(op.passwordHash, typedPassword);
}

void ShowLockScreen()
{
    // Lives on the stack only for the modal run.
    TFrmKeyPassword lock;
    Prompter::current().runModal(lock);
}
