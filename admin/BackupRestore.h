#pragma once
#include <QDate>
#include <QString>

class TDMData;

// File-level care of the database file that is open: backup, restore and
// compaction. Each closes the data module's connection around the file work
// and opens it again afterwards (the operator is told when that fails). The
// live file is only ever replaced whole, by an atomic rename of a finished
// file beside it, so a failure at any point leaves the database as it was.
namespace admin {

// True when the database is a file of ours that these commands can act on
// (not a database server).
bool IsLocalDatabase(const TDMData &data);

// The folder of backups in the program folder, made when missing.
QString BackupFolder();
// The proposed backup name: "Bck" + yyyymmdd + ".XRB" of the day given.
QString BackupFileName(const QDate &day);

// Copies the database file to target, replacing a file of that name.
// False when the copy failed; target is then as it was.
bool BackupDatabase(TDMData &data, const QString &target);

enum class RestoreResult { Restored, NotALibraryDatabase, CopyFailed };
// Makes the backup the database. The backup is copied beside the live file
// and that copy is opened and checked to be a library database before it
// replaces the live file; anything else leaves the live file untouched.
RestoreResult RestoreDatabase(TDMData &data, const QString &backup);

// The compaction's work file beside the database file.
QString CompactionWorkFile(const QString &databaseFile);
// Writes a compacted copy of the database beside it and puts it in the live
// file's place. A work file left over from an earlier run is removed first.
// False when the compaction failed; the database is then as it was.
bool CompactDatabase(TDMData &data);

} // namespace admin
