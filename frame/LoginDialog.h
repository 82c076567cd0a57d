#pragma once
#include "FormBase.h"
#include "Session.h"

namespace db {
class Connection;
}

class QComboBox;
class QLineEdit;
class QPushButton;
class QFrame;

// The login: the operator picks a code and types the password. Enter in the
// code box or the name moves on, Enter in the password goes to 确定; only 确定
// logs in. Esc anywhere is 取消.
class TFrmLogin : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget *parent = nullptr);

    QComboBox *CmbId() const { return m_cmbId; }
    QLineEdit *EditName() const { return m_editName; }
    QLineEdit *EditPassword() const { return m_editPassword; }
    QPushButton *BitBtn1() const { return m_bitBtn1; }
    QPushButton *BitBtn2() const { return m_bitBtn2; }

protected:
    void InitForm() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void CmbIdChange();
    void BitBtn1Click();
    void BitBtn2Click();

    QFrame *m_panel1;
    QComboBox *m_cmbId;
    QLineEdit *m_editName;
    QLineEdit *m_editPassword;
    QPushButton *m_bitBtn1;
    QPushButton *m_bitBtn2;
};

// Runs the login and returns the stored code of the operator who logged in.
// Cancel gives an empty text; closing the window otherwise keeps the code of
// the previous login (empty at program start).
QString ShowLogin();

// The operator who logged in with the code, as the session keeps it: code,
// name and the stored password hash of the moment.
SessionOperator LoggedInOperator(const db::Connection &connection, const QString &code);
