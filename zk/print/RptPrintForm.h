#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "打印...": the printer, the pages (all, the current one or a range) and
// the copies. After OK the caller reads Copies, FirstPage and LastPage
// (0 and 0: all pages; -1 and -1: the current page), Collate and the
// chosen printer.
class TRptPrintForm : public QDialog {
    Q_OBJECT
public:
    TRptPrintForm(int pageCount, QWidget *parent = nullptr);

    QComboBox *CB1 = nullptr;
    QPushButton *PropButton = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblType = nullptr;
    QLabel *lblPosition = nullptr;
    QLabel *lblCommon = nullptr;
    QRadioButton *RB1 = nullptr;
    QRadioButton *RB2 = nullptr;
    QRadioButton *RB3 = nullptr;
    QLineEdit *FromEdt = nullptr;
    QLineEdit *ToEdt = nullptr;
    QSpinBox *E1 = nullptr;
    QCheckBox *chkCollate = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    int Copies = 1;
    int FirstPage = 0;
    int LastPage = 0;
    bool Collate() const;
    QString PrinterName() const;

    // "属性(&P)": the printer set-up of the chosen printer.
    void PropButtonClick();

protected:
    // Clicking a page number edit chooses "指定范围:".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPrinter();
    void pageEdited(QLineEdit *edit);
    void Button1Click();
};
