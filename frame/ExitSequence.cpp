/*
 * Decides whether the program may quit: with an empty operator code it quits without asking;
 * otherwise a refused confirmation keeps it open, and a local database gets the backup offer and
 * is then compacted.
 */
#include "ExitSequence.h"

#include "BackupExitDialog.h"
#include "BackupRestore.h"
#include "DataModule.h"
#include "Globals.h"
#include "prompt/Prompter.h"

bool RunExitSequence()
{
    if (OperatorCode.isEmpty())
        return true;
    if (Prompter::current().message({QStringLiteral("提示！"), QStringLiteral("确定退出晨曦图书馆管理系统？"),
                                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes})
        != QMessageBox::Yes)
        return false;
    if (DMData && maintenance::IsLocalDatabase(*DMData)) {
        TFrmBackupExit offer;
        Prompter::current().runModal(offer);
        // Leaving says nothing about the compaction: a failure keeps the
        // file as it was.
        maintenance::CompactDatabase(*DMData);
    }
    return true;
}
