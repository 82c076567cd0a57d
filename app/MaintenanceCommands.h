#pragma once
#include <QString>

class QWidget;

// Asks where to write a backup, offering today's backup name in the backup
// folder; an empty text when the operator cancels. A name that does not end
// in ".XRB" gets it, so that 数据恢复 lists every backup.
QString AskBackupTarget(QWidget *parent);

// The main window's backup, restore and repair commands on the database file
// that is open. On a database server they say so and do nothing.
void RunBackup(QWidget *parent);
void RunRestore(QWidget *parent);
void RunRepair(QWidget *parent);
