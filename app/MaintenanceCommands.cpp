#include "MaintenanceCommands.h"

#include "admin/BackupRestore.h"
#include "frame/DataModule.h"
#include "frame/Messages.h"
#include "frame/ProgressWindow.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace {

// False, after telling the operator, when the database is not a file here.
bool OnLocalFile()
{
    if (admin::IsLocalDatabase(*DMData))
        return true;
    ShowInfo(QStringLiteral("当前数据库不是本机的数据库文件，不能执行此操作！"));
    return false;
}

} // namespace

QString AskBackupTarget(QWidget *parent)
{
    // The backup name follows the machine's clock, not the business date.
    const QString proposed = QDir(admin::BackupFolder()).filePath(admin::BackupFileName(QDate::currentDate()));
    const QString target = Prompter::current().saveFileName(
        parent, QStringLiteral("备份数据"), proposed, QStringLiteral("Bck file (*.XRB)"));
    // 数据恢复 lists the *.XRB files only: a backup named otherwise could
    // not be picked there.
    if (target.isEmpty() || target.endsWith(QLatin1String(".XRB")))
        return target;
    return target + QStringLiteral(".XRB");
}

void RunBackup(QWidget *parent)
{
    if (!OnLocalFile())
        return;
    if (!ConfirmBox(QStringLiteral("提示！"), QStringLiteral("是否确定备份数据？"), 2))
        return;
    const QString target = AskBackupTarget(parent);
    if (target.isEmpty())
        return;
    ShowInfo(admin::BackupDatabase(*DMData, target) ? QStringLiteral("备份成功！") : QStringLiteral("备份不成功！"));
}

void RunRestore(QWidget *parent)
{
    if (!OnLocalFile())
        return;
    if (!ConfirmBox(QStringLiteral("提示！"), QStringLiteral("恢复前,用户不能进行任何操作,\n\n是否现在恢复数据？"), 2))
        return;
    const QString backup = Prompter::current().openFileName(
        parent, QStringLiteral("选择备份文件"), admin::BackupFolder(), QStringLiteral("XRBck file (*.XRB)"));
    if (backup.isEmpty())
        return;
    ShowInfo(admin::RestoreDatabase(*DMData, backup) ? QStringLiteral("恢复成功！") : QStringLiteral("恢复不成功！"));
}

void RunRepair(QWidget *parent)
{
    if (!OnLocalFile())
        return;
    TFrmShowProcMess progress(parent);
    progress.Lb()->setText(QStringLiteral("正在整理数据，请稍候... ..."));
    progress.PB()->setValue(20);
    progress.show();
    progress.repaint();
    if (!admin::CompactDatabase(*DMData)) {
        progress.close();
        ShowInfo(QStringLiteral("数据整理出错！"));
        return;
    }
    // The full bar stays in view behind the success message.
    progress.PB()->setValue(100);
    progress.repaint();
    ShowInfo(QStringLiteral("数据整理成功！"));
    progress.close();
}
