/*
 * The login dialog and its result. FormShow refills the code list on each show, and a change of
 * code looks up the name to show beside it. 确定 checks code and password through
 * accounts::CheckLogin and puts the returned code in the file-level LoginResult before accepting.
 * 取消, by button or Esc, clears LoginResult, while other ways of closing leave it as it was, and
 * ShowLogin returns whatever it holds after the modal run. LoggedInOperator then builds the
 * session's record for that code.
 */
#include "LoginDialog.h"

#include "DataModule.h"
#include "Messages.h"
#include "OperatorAccounts.h"
#include "prompt/Prompter.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
// The code of the last successful login; kept between logins.
QString LoginResult;
} // namespace

TFrmLogin::TFrmLogin(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    m_panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    m_panel1->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(m_panel1);
    m_cmbId = MakeNamed<QComboBox>(QStringLiteral("CmbId"), m_panel1);
    // Not editable, so only a code read from SystemUser can be chosen.
    m_cmbId->setEditable(false);
    m_editName = MakeNamed<QLineEdit>(QStringLiteral("EditName"), m_panel1);
    // Filled only by CmbIdChange from the chosen code.
    m_editName->setReadOnly(true);
    m_editPassword = MakeNamed<QLineEdit>(QStringLiteral("EditPassword"), m_panel1);
    m_editPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("用户编号："), m_panel1), 0, 0);
    grid->addWidget(m_cmbId, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户名称："), m_panel1), 1, 0);
    grid->addWidget(m_editName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户密码:"), m_panel1), 2, 0);
    grid->addWidget(m_editPassword, 2, 1);

    m_bitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("确定"), true);
    m_bitBtn2 = MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("取消"));
    auto *buttons = ButtonRow({m_bitBtn1, m_bitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel1);
    layout->addLayout(buttons);
    setFixedSize(300, 170);

    // This order, from code through name and password to the two buttons, is the one
    // focusNextChild follows when FormKeyDown moves on after Enter.
    setTabOrder(m_cmbId, m_editName);
    setTabOrder(m_editName, m_editPassword);
    setTabOrder(m_editPassword, m_bitBtn1);
    setTabOrder(m_bitBtn1, m_bitBtn2);
    for (QWidget *control :
        {static_cast<QWidget *>(m_cmbId), static_cast<QWidget *>(m_editName), static_cast<QWidget *>(m_editPassword),
            static_cast<QWidget *>(m_bitBtn1), static_cast<QWidget *>(m_bitBtn2)})
        RouteKeysToForm(control);

    // Also fires on FormShow's clear() (index -1) and on the first addItems into the empty box
    // (index 0), so the name is refreshed on each show.
    connect(m_cmbId, &QComboBox::currentIndexChanged, this, &TFrmLogin::CmbIdChange);
    connect(m_bitBtn1, &QPushButton::clicked, this, &TFrmLogin::BitBtn1Click);
    connect(m_bitBtn2, &QPushButton::clicked, this, &TFrmLogin::BitBtn2Click);
}

void TFrmLogin::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(m_panel1, kDialogColour);
    setWindowTitle(QStringLiteral("用户登陆"));
}

void TFrmLogin::FormShow()
{
    TFrmBaseD::FormShow();
    // Emptied first so repeated shows do not pile up duplicate codes.
    m_cmbId->clear();
    m_cmbId->addItems(accounts::OperatorCodes(DMData->ADOConnection1()));
    m_cmbId->setFocus();
    // The program's start timed as a process (bench/startup_bench): it ends
    // here, once the window is shown, as if it were cut off.
    if (qEnvironmentVariableIsSet("BOOK_EXIT_AT_LOGIN"))
        QTimer::singleShot(0, [] { std::_Exit(0); });
}

void TFrmLogin::FormKeyDown(QKeyEvent *event)
{
    // Esc is the cancel button's key here, not a plain close.
    if (event->key() == Qt::Key_Escape) {
        // Going through the cancel handler also clears LoginResult, which a plain close would
        // leave in place.
        BitBtn2Click();
        event->accept();
        return;
    }
    TFrmBaseD::FormKeyDown(event);
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    const QWidget *focus = focusWidget();
    // Enter in the password only moves focus to 确定 and does not log in by itself.
    if (focus == m_editPassword) {
        m_bitBtn1->setFocus();
        event->accept();
    } else if (focus == m_cmbId || focus == m_editName) {
        focusNextChild();
        event->accept();
    }
}

void TFrmLogin::CmbIdChange()
{
    // Index -1, after clear() or with an empty list, shows an empty name without a lookup.
    m_editName->setText(m_cmbId->currentIndex() < 0
            ? QString()
            : accounts::OperatorNameOf(DMData->ADOConnection1(), m_cmbId->currentText()));
}

void TFrmLogin::BitBtn1Click()
{
    // With no operators in the list, 确定 does nothing and shows no message.
    if (m_cmbId->currentText().isEmpty())
        return;
    // The result is the code as stored in the row, not as typed; the check may also rewrite a
    // plain-text password as its hash.
    const QString code = accounts::CheckLogin(DMData->ADOConnection1(), m_cmbId->currentText(), m_editPassword->text());
    if (!code.isEmpty()) {
        LoginResult = code;
        accept();
        return;
    }
    // The typed password is kept, and focus returns to it for correcting.
    PlainMessage(QStringLiteral("输入错误，请重新输入!"));
    m_editPassword->setFocus();
}

void TFrmLogin::BitBtn2Click()
{
    LoginResult.clear();
    reject();
}

SessionOperator LoggedInOperator(const db::Connection &connection, const QString &code)
{
    // Read after CheckLogin, so a row that held plain text already yields its new hash here.
    return {code, accounts::OperatorNameOf(connection, code), accounts::StoredPasswordHash(connection, code)};
}

QString ShowLogin()
{
    TFrmLogin login;
    Prompter::current().runModal(login);
    return LoginResult;
}
