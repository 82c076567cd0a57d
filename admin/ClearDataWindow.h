/*
 * Declares the clear-data window, a TFrmBaseD whose accessors expose its radio buttons, date
 * edits, progress bar and buttons, and the menu function that shows it modally.
 */
#pragma once
#include "frame/FormBase.h"

class QDateEdit;
class QFrame;
class QProgressBar;
class QPushButton;
class QRadioButton;

// Empties data in one of three scopes (see DataClearing.h).
class TFrmClearData : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmClearData(QWidget *parent = nullptr);

    QRadioButton *Radio1() const { return m_radio1; }
    QRadioButton *Radio2() const { return m_radio2; }
    QRadioButton *Radio3() const { return m_radio3; }
    QDateEdit *DateFrom() const { return m_dateFrom; }
    QDateEdit *DateTo() const { return m_dateTo; }
    QProgressBar *ProgressBar1() const { return m_progressBar1; }
    QPushButton *BitBtn1() const { return m_bitBtn1; }
    QPushButton *BitBtn2() const { return m_bitBtn2; }

protected:
    // Resets the colours and the default date range each time the window is shown.
    void FormShow() override;

private:
    // Connected to the OK button.
    void BitBtn1Click();

    QFrame *m_panel1;
    QRadioButton *m_radio1;
    QRadioButton *m_radio2;
    QRadioButton *m_radio3;
    QDateEdit *m_dateFrom;
    QDateEdit *m_dateTo;
    QProgressBar *m_progressBar1;
    QPushButton *m_bitBtn1;
    QPushButton *m_bitBtn2;
};

// The menu command: runs the window modally.
void ShowClearData(QWidget *parent);
