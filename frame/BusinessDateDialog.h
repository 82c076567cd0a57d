#pragma once
#include "FormBase.h"

#include <QDate>

class QDateEdit;
class QFrame;
class QPushButton;

// The business date of the run, preset to today's date. This dialog is the
// one place where the program reads the clock for a business day.
class TFrmSysDate : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmSysDate(QWidget *parent = nullptr);

    QDateEdit *DTPDate() const { return m_dtpDate; }
    QPushButton *BitBtn1() const { return m_bitBtn1; }
    QDate pickedDate() const;

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *m_panel1;
    QDateEdit *m_dtpDate;
    QPushButton *m_bitBtn1;
};

// Runs the dialog and sets BusinessDate to the date picked, however the
// dialog was closed.
void ConfirmBusinessDate();
