/*
 * Offers a backup of the database before the program ends. The backup button asks for a target
 * with AskBackupTarget and writes it through admin::BackupDatabase on DMData. The exit button only
 * closes the dialog.
 */
#include "BackupExitDialog.h"

#include "MaintenanceCommands.h"
#include "admin/BackupRestore.h"
#include "frame/DataModule.h"
#include "frame/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmBackupExit::TFrmBackupExit(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmBackupExit"));
    setWindowTitle(QStringLiteral("备份数据"));
    auto *group = new QGroupBox(QStringLiteral("备份提示"), this);
    auto *text = new QLabel(QStringLiteral("    推荐退出此系统时备份当前数据,\n\n以防出现意外情况时,导致数据或账套\n\n"
                                           "被破坏或丢失,造成不可弥补的损失."),
        group);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(text);

    m_btBackup = MakeNamed<QPushButton>(QStringLiteral("BtBackup"), QStringLiteral("备份退出"), this);
    m_btExit = MakeNamed<QPushButton>(QStringLiteral("BtExit"), QStringLiteral("直接退出"), this);
    auto *buttons = ButtonRow({m_btBackup, m_btExit});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(m_btBackup, &QPushButton::clicked, this, &TFrmBackupExit::BtBackupClick);
    connect(m_btExit, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmBackupExit::FormShow()
{
    TFrmBaseD::FormShow();
    // The colour is applied after the base class's show handling.
    ColourBackground(this, QColor(208, 243, 255));
}

void TFrmBackupExit::BtBackupClick()
{
    const QString target = AskBackupTarget(this);
    // An empty target means the operator cancelled, so nothing is written and nothing is shown. A
    // failed backup shows a message. Either way the dialog closes afterwards and the exit goes on.
    if (!target.isEmpty() && !admin::BackupDatabase(*DMData, target))
        ShowInfo(QStringLiteral("备份不成功！"));
    close();
}
