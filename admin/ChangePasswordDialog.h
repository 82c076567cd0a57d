/*
 * Declares the change-password dialog, a TFrmBaseD whose accessors hand out its edits and buttons,
 * and the free function the menu calls to show it.
 */
#pragma once
#include "frame/FormBase.h"

class QFrame;
class QLineEdit;
class QPushButton;

// The logged-in operator changes the own password.
class TFrmChangePassword : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmChangePassword(QWidget *parent = nullptr);

    QLineEdit *EditOld() const { return m_editOld; }
    QLineEdit *EditNew() const { return m_editNew; }
    QLineEdit *EditNew1() const { return m_editNew1; }
    QPushButton *BtSave() const { return m_btSave; }
    QPushButton *BtClose() const { return m_btClose; }

protected:
    void InitForm() override;

private:
    // Connected to the save button in the constructor.
    void BtSaveClick();

    // Created in the constructor and owned through Qt's parent chain.
    QFrame *m_panel1;
    QLineEdit *m_editOld;
    QLineEdit *m_editNew;
    QLineEdit *m_editNew1;
    QPushButton *m_btSave;
    QPushButton *m_btClose;
};

// The menu command: runs the dialog modally.
void ShowChangePassword(QWidget *parent);
