#pragma once
#include <QDialog>

class Session;

class QLineEdit;
class QPushButton;

// Suspends the program until the logged-in operator types the password again.
// It has no close box and ignores Esc and every request to close it.
class TFrmKeyPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFrmKeyPassword(QWidget *parent = nullptr);

    QLineEdit *EditPass() const { return m_editPass; }
    QPushButton *BtOK() const { return m_btOk; }
    QPushButton *BtExit() const { return m_btExit; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BtOKClick();
    void BtExitClick();

    QLineEdit *m_editPass;
    QPushButton *m_btOk;
    QPushButton *m_btExit;
};

// True when the typed password unlocks the session's operator: the stored
// password while the operator's row exists (so a password changed since the
// login is the one), else the one kept from the login.
bool UnlocksLockScreen(const Session &session, const QString &typedPassword);

// Shows the lock screen; returns once the operator has unlocked it.
void ShowLockScreen();
