#pragma once
#include <QDate>
#include <QString>

class TDMData;

// File-level care of the database file that is open: backup, restore and
// compaction. The live file is only ever replaced whole, by an atomic rename
// of a finished and checked file beside it, so a failure at any point leaves
// the database as it was. Replacing it needs the database to ourselves: the
// data module's connection is closed around the rename and opened again
// afterwards (the operator is told when that fails), and no other program
// may have the database open.
namespace admin {

// True when the database is a file of ours that these commands can act on
// (not a database server).
bool IsLocalDatabase(const TDMData &data);

// The folder of backups in the program folder, made when missing.
QString BackupFolder();
// The proposed backup name: "Bck" + yyyymmdd + ".XRB" of the day given.
QString BackupFileName(const QDate &day);

// Writes a consistent snapshot of the database to target (readable by its
// owner only), replacing a file of that name, while other workstations go
// on working. False when the snapshot failed or did not pass the full check;
// target is then as it was.
bool BackupDatabase(TDMData &data, const QString &target);

// Makes the backup the database. The backup is copied beside the live file,
// and that copy must pass the engine's full check and hold every table and
// column of the schema before it replaces the live file. False, with the
// live file untouched, when the copy is refused or another program has the
// database open.
bool RestoreDatabase(TDMData &data, const QString &backup);

// Writes a compacted copy of the database beside it and puts it in the live
// file's place. A work file left over from an earlier run is removed first.
// False when the compaction failed or another program has the database open;
// the database is then as it was.
bool CompactDatabase(TDMData &data);

} // namespace admin
