#include "ExitSequence.h"

#include "BackupExitDialog.h"
#include "admin/BackupRestore.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

bool RunExitSequence()
{
    if (OperatorCode().isEmpty())
        return true;
    if (TZKMsgdlg::AskQuestion(QStringLiteral("确定退出晨曦图书馆管理系统？"), QStringLiteral("提示！"), 1)
        != QMessageBox::Yes)
        return false;
    if (DMData && admin::IsLocalDatabase(*DMData)) {
        TFrmBackupExit offer;
        Prompter::current().runModal(offer);
        // Leaving says nothing about the compaction: a failure keeps the
        // file as it was.
        admin::CompactDatabase(*DMData);
    }
    return true;
}
