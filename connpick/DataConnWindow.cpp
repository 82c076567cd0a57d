/*
 * Builds the connection picker's window: an edit for the database path, a browse button that fills
 * it from a file dialog opened at the program's folder, and 连接 and 取消 buttons. 连接 passes the typed
 * text and the ConSQL.ini beside the program to TestAndRecordConnection and acts on the outcome. A
 * recorded connection accepts the dialog and a missing INI rejects it. A failure shows its reason
 * and leaves the window open for another try. Accepting or rejecting finishes the dialog, and main
 * ties that to quitting the program.
 */
#include "DataConnWindow.h"

#include "ConnectionTest.h"
#include "paths/ProgramFolder.h"
#include "prompt/Prompter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFrmDataConn::TFrmDataConn(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDataConn"));
    setWindowTitle(QStringLiteral("连接数据库"));

    auto *note = new QLabel(
        QStringLiteral("  说明:请通过网上邻居连接到服务器安装目录下Data\\的        数据库文件Brisk.dat! "), this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *label = new QLabel(QStringLiteral("连接数据库:"), panel);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    SpeedButton1 = new QToolButton(panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    auto *row = new QHBoxLayout(panel);
    row->addWidget(label);
    row->addWidget(Edit1, 1);
    row->addWidget(SpeedButton1);

    // 连接 is the default button, so Enter in the path edit presses it.
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("连接"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmDataConn::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmDataConn::BitBtn1Click);
    // Esc and 取消 end the program without writing anything.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmDataConn::SpeedButton1Click()
{
    const QString file
        = Prompter::current().openFileName(this, QStringLiteral("连接数据库"), ProgramFolder(), QString());
    // An empty name, from a cancelled file dialog, leaves the typed path as it was.
    if (!file.isEmpty())
        Edit1->setText(file);
}

void TFrmDataConn::BitBtn1Click()
{
    QString why;
    // ConfigMissing and Connected both close the window and so end the program. Failed keeps the
    // window open so the path can be corrected.
    switch (TestAndRecordConnection(Edit1->text(), ProgramFile(QStringLiteral("ConSQL.ini")), &why)) {
    case ConnectOutcome::ConfigMissing:
        prompt::info(QStringLiteral("系统无法找到配置文件！"));
        reject();
        break;
    case ConnectOutcome::Connected:
        prompt::info(QStringLiteral("连接成功!"));
        accept();
        break;
    case ConnectOutcome::Failed:
        // The reason line is added only when the test filled why; otherwise the bare failure
        // message is shown.
        prompt::error(why.isEmpty() ? QStringLiteral("连接失败!") : QStringLiteral("连接失败!\n") + why);
        break;
    }
}
