/*
 * A print dialog that collects a printer, a page range, a copy count and collation for a report.
 * The constructor lays out the controls and shows the default printer's details. Button1Click
 * turns the choices into the public FirstPage, LastPage and Copies, which the caller reads once
 * the dialog is accepted. Clicking or typing in a page field selects the range option, and each
 * change in the printer list refreshes the detail labels through showPrinter.
 */
#include "RptPrintForm.h"

#include "prompt/Prompter.h"
#include "zk/controls/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TRptPrintForm::TRptPrintForm(int pageCount, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RptPrintForm"));
    setWindowTitle(QStringLiteral("打印..."));
    setFont(zk::DesignFont(QStringLiteral("宋体"), 12));

    auto *printer = new QGroupBox(QStringLiteral("打印机"), this);
    CB1 = new QComboBox(printer);
    // Lists the printers the system reports and preselects the default; if no entry matches the
    // default name, the first entry stays selected.
    CB1->addItems(QPrinterInfo::availablePrinterNames());
    CB1->setCurrentText(QPrinterInfo::defaultPrinterName());
    PropButton = new QPushButton(QStringLiteral("属性(&P)"), printer);
    lblStatus = new QLabel(printer);
    lblType = new QLabel(printer);
    lblPosition = new QLabel(printer);
    lblCommon = new QLabel(printer);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(CB1, 1);
    nameRow->addWidget(PropButton);
    auto *details = new QFormLayout(printer);
    // The label's "&N" is a mnemonic for the printer list.
    auto *nameLabel = new QLabel(QStringLiteral("名称(&N):"), printer);
    nameLabel->setBuddy(CB1);
    details->addRow(nameLabel, nameRow);
    details->addRow(QStringLiteral("状态:"), lblStatus);
    details->addRow(QStringLiteral("型号:"), lblType);
    details->addRow(QStringLiteral("位置:"), lblPosition);
    details->addRow(QStringLiteral("备注:"), lblCommon);

    auto *range = new QGroupBox(QStringLiteral("打印范围"), this);
    RB1 = new QRadioButton(QStringLiteral("所有页"), range);
    RB1->setChecked(true);
    RB2 = new QRadioButton(QStringLiteral("当前页"), range);
    RB3 = new QRadioButton(QStringLiteral("指定范围:"), range);
    FromEdt = new QLineEdit(QStringLiteral("1"), range);
    // The range fields start by covering the whole report, 1 to pageCount.
    ToEdt = new QLineEdit(QString::number(pageCount), range);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(RB3);
    rangeRow->addWidget(FromEdt);
    rangeRow->addWidget(new QLabel(QStringLiteral("->"), range));
    rangeRow->addWidget(ToEdt);
    auto *rangeLayout = new QVBoxLayout(range);
    rangeLayout->addWidget(RB1);
    rangeLayout->addWidget(RB2);
    rangeLayout->addLayout(rangeRow);

    auto *copies = new QGroupBox(QStringLiteral("副本"), this);
    E1 = new QSpinBox(copies);
    // Copies are limited to 1 through 50.
    E1->setRange(1, 50);
    E1->setValue(1);
    chkCollate = new QCheckBox(QStringLiteral("逐份打印(&T)"), copies);
    auto *copiesLayout = new QFormLayout(copies);
    copiesLayout->addRow(QStringLiteral("份数(&C):"), E1);
    copiesLayout->addRow(chkCollate);

    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *lower = new QHBoxLayout;
    lower->addWidget(range);
    lower->addWidget(copies);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printer);
    layout->addLayout(lower);
    layout->addLayout(buttons);

    connect(CB1, &QComboBox::currentTextChanged, this, &TRptPrintForm::showPrinter);
    connect(PropButton, &QPushButton::clicked, this, &TRptPrintForm::PropButtonClick);
    // The filters make a mouse press in a page field select the range option before any text is
    // typed.
    FromEdt->installEventFilter(this);
    ToEdt->installEventFilter(this);
    // Choosing the range option moves the focus to the From field.
    connect(RB3, &QRadioButton::clicked, this, [this] { FromEdt->setFocus(); });
    connect(FromEdt, &QLineEdit::textEdited, this, [this] { pageEdited(FromEdt); });
    connect(ToEdt, &QLineEdit::textEdited, this, [this] { pageEdited(ToEdt); });
    connect(Button1, &QPushButton::clicked, this, &TRptPrintForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the labels for the printer preselected above; later selections go through the
    // currentTextChanged connection.
    showPrinter();
}

bool TRptPrintForm::Collate() const
{
    return chkCollate->isChecked();
}

QString TRptPrintForm::PrinterName() const
{
    return CB1->currentText();
}

void TRptPrintForm::showPrinter()
{
    // A name the system does not know gives a null info: the labels are blanked, the note reads as
    // not connected and Properties is disabled.
    const QPrinterInfo info = QPrinterInfo::printerInfo(CB1->currentText());
    const bool known = !info.isNull();
    PropButton->setEnabled(known);
    lblType->setText(known ? info.makeAndModel() : QString());
    lblPosition->setText(known ? info.location() : QString());
    lblCommon->setText(known ? QStringLiteral("连接正常") : QStringLiteral("不能连接"));
    // Active shows as printing, Idle as idle, and any other state as ready.
    lblStatus->setText(!known                  ? QString()
            : info.state() == QPrinter::Active ? QStringLiteral("正在打印")
            : info.state() == QPrinter::Idle   ? QStringLiteral("空闲")
                                               : QStringLiteral("就绪"));
}

bool TRptPrintForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == FromEdt || watched == ToEdt) && event->type() == QEvent::MouseButtonPress)
        RB3->setChecked(true);
    // The base result is returned, so the press still reaches the line edit.
    return QDialog::eventFilter(watched, event);
}

void TRptPrintForm::PropButtonClick()
{
    // The page set-up dialog works on a printer built for the selected name, and the labels are
    // refreshed afterwards.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(CB1->currentText());
    QPageSetupDialog setup(&printer, this);
    Prompter::current().runModal(setup);
    showPrinter();
}

void TRptPrintForm::pageEdited(QLineEdit *edit)
{
    RB3->setChecked(true);
    // Any non-digit clears the whole field, so a page number is never signed; an empty field stays
    // empty.
    for (const QChar c : edit->text()) {
        if (!c.isDigit()) {
            edit->clear();
            return;
        }
    }
}

void TRptPrintForm::Button1Click()
{
    Copies = E1->value();
    // The caller's codes are 0/0 for all pages and -1/-1 for the current page.
    if (RB1->isChecked()) {
        FirstPage = LastPage = 0;
    } else if (RB2->isChecked()) {
        FirstPage = LastPage = -1;
    } else {
        // An empty page number prints nothing: the range is left empty.
        bool fromOk = false;
        bool toOk = false;
        FirstPage = FromEdt->text().toInt(&fromOk);
        LastPage = ToEdt->text().toInt(&toOk);
        // A From of 0 also ends as 1/0. A To below From or above the page count is passed on as
        // typed.
        if (!fromOk || !toOk || FirstPage < 1) {
            FirstPage = 1;
            LastPage = 0;
        }
    }
    accept();
}
