#pragma once
#include "OperatorRights.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// Adds an operator or edits one. The fields are filled once, when the dialog
// is made, so that nothing typed is lost when a message takes the focus
// away. The stored password is never shown: in edit mode both password boxes
// start empty and, left empty, keep it.
class TFrmUseradd : public QDialog {
    Q_OBJECT
public:
    // Without an operator the dialog adds one.
    explicit TFrmUseradd(const std::optional<admin::OperatorRow> &edited, QWidget *parent = nullptr);

    // The code of the operator saved, empty when nothing was saved.
    const QString &SavedUserCode() const { return m_savedUserCode; }

    QLineEdit *EditCode() const { return m_editCode; }
    QLineEdit *Editname() const { return m_editName; }
    QComboBox *ComboBox1() const { return m_comboBox1; }
    QLineEdit *Editpassword() const { return m_editPassword; }
    QLineEdit *EditPassword1() const { return m_editPassword1; }
    QPushButton *BitBtn1() const { return m_bitBtn1; }
    QPushButton *BitBtn2() const { return m_bitBtn2; }

private:
    void BitBtn1Click();
    void EditPassword1Exit();

    std::optional<admin::OperatorRow> m_edited;
    QString m_savedUserCode;
    QFrame *m_panel1;
    QLineEdit *m_editCode;
    QLineEdit *m_editName;
    QComboBox *m_comboBox1;
    QLineEdit *m_editPassword;
    QLineEdit *m_editPassword1;
    QPushButton *m_bitBtn1;
    QPushButton *m_bitBtn2;
};
