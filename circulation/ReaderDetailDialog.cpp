/*
 * Shows one reader's card number, name, e-mail, address, department and three telephone numbers,
 * all read-only, and can start an e-mail to the reader. ShowReaderDetail builds the dialog, loads
 * the reader by card number and runs it modally through the prompter.
 */
#include "ReaderDetailDialog.h"

#include "db/Connection.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLineEdit *ReadOnlyBox(const QString &name)
{
    // The box is created without a parent; adding it to the form inside the dialog's layout gives
    // it one.
    auto *box = MakeNamed<QLineEdit>(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

TFrmReaderDetail::TFrmReaderDetail(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmReaderDetail"));
    setWindowTitle(QStringLiteral("读者信息"));
    EditCode = ReadOnlyBox(QStringLiteral("EditCode"));
    EditName = ReadOnlyBox(QStringLiteral("EditName"));
    EditMail = ReadOnlyBox(QStringLiteral("EditMail"));
    EditAddr = ReadOnlyBox(QStringLiteral("EditAddr"));
    EditDept = ReadOnlyBox(QStringLiteral("EditDept"));
    Memo1 = MakeNamed<QPlainTextEdit>(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Kept low, as it only holds the three telephone lines.
    Memo1->setMaximumHeight(70);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("读者编号:"), EditCode);
    form->addRow(QStringLiteral("读者名称:"), EditName);
    form->addRow(QStringLiteral("E_Mail:"), EditMail);
    form->addRow(QStringLiteral("地址:"), EditAddr);
    form->addRow(QStringLiteral("部  门:"), EditDept);
    form->addRow(QStringLiteral("电话:"), Memo1);
    SpeedButton1 = MakeButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("发信"));
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("关闭"), true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({SpeedButton1, BitBtn1}));
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmReaderDetail::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmReaderDetail::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kDialogColour);
}

void TFrmReaderDetail::LoadReader(const QString &code)
{
    QSqlQuery reader = CurrentSession().connection().query(
        QStringLiteral("SELECT Code, Name, E_mail, Addr, Department, TelDay, TelNight, HandTel FROM Readerinfo "
                       "WHERE Code = ?"),
        {code});
    // An unknown card number leaves every box empty.
    if (!reader.next())
        return;
    EditCode->setText(reader.value(0).toString());
    EditName->setText(reader.value(1).toString());
    EditMail->setText(reader.value(2).toString());
    EditAddr->setText(reader.value(3).toString());
    EditDept->setText(reader.value(4).toString());
    // The three telephone columns share one box, one line each, each with its label.
    Memo1->setPlainText(QStringLiteral("电话(日):") + reader.value(5).toString() + QStringLiteral("\n电话(夜):")
        + reader.value(6).toString() + QStringLiteral("\n手机:") + reader.value(7).toString());
}

void TFrmReaderDetail::SpeedButton1Click()
{
    // Hands a mailto link for the shown address to the desktop's handler for such links.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + EditMail->text()));
}

void ShowReaderDetail(const QString &code, QWidget *parent)
{
    TFrmReaderDetail dialog(parent);
    // Loaded before the modal run, so the boxes are already filled when the dialog appears.
    dialog.LoadReader(code);
    Prompter::current().runModal(dialog);
}
