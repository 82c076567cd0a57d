#pragma once
#include "BarLabels.h"
#include "frame/FormBase.h"
#include "zk/print/LabelJob.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TZKDBGrid;

// "打印条码书标": barcode labels made as a numbered series and spine labels
// of a range of catalogued copies (page "打印"), single labels reprinted by
// scanning barcodes (page "补打"). The page shown and its checked radio
// button decide which list prints, with which layout.
class TFrmPrintBar : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmPrintBar(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QRadioButton *Rb1 = nullptr;
    QRadioButton *Rb2 = nullptr;
    QLineEdit *EditFront = nullptr;
    QLineEdit *EditFrom = nullptr;
    QLineEdit *EditTo = nullptr;
    QSpinBox *EditQty = nullptr;
    QComboBox *Cbxtype = nullptr;
    QRadioButton *Rbb1 = nullptr;
    QRadioButton *Rbb2 = nullptr;
    QLineEdit *EditFrontb = nullptr;
    QLineEdit *EditCode = nullptr;
    QComboBox *Cbxtypeb = nullptr;
    TZKDBGrid *DBGrid1 = nullptr;
    QPushButton *Btmake = nullptr;
    QPushButton *Btpreview = nullptr;
    QPushButton *Btprint = nullptr;
    QPushButton *Btdesign = nullptr;
    QPushButton *BtExit = nullptr;
    QPushButton *SbtHelp = nullptr;

    catalog::BarLabels &Labels() { return m_labels; }

    void BtmakeClick();
    // A scanned barcode on page "补打" adds its label to the list shown.
    void EditCodeReturn();
    void BtpreviewClick();
    void BtprintClick();
    void BtdesignClick();

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPrintPage();
    QWidget *buildReprintPage();
    QHBoxLayout *buildButtons();
    // Makes the list, layout, grid and type boxes follow the page shown and
    // its checked radio button; reprint lists start empty.
    void applyMode(bool emptyReprint);
    void showGridColumns();
    // The labels of the list shown, through the layout of its kind.
    zk::LabelJob job();

    catalog::BarLabels m_labels;
};

// "报表帮助": how to make and print labels and change their layouts.
class TFrmBarHelp : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmBarHelp(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtExit = nullptr;
};
