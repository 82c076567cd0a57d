#pragma once
#include <QString>

namespace db {

class Connection;

// Work on the file of an embedded database: the files that sit beside it,
// consistent copies of it, and putting a finished file in its place.

// Whether this program may write the database file and the folder beside it,
// where the engine writes its journal. Asked with the effective rights, as the
// engine will write; nothing is opened or written.
bool canWriteDatabaseFile(const QString &databaseFile);
// What the operator is told when it may not.
QString unwritableDatabaseText(const QString &databaseFile);

// The engine's rollback journal of a database file.
QString journalFileOf(const QString &databaseFile);
// Where a backup is staged and checked before it replaces the database.
QString restoreStagingFileOf(const QString &databaseFile);
// The compaction's work file, beside the database file.
QString compactionWorkFileOf(const QString &databaseFile);
// The work file a backup is written to before it takes the backup's name.
QString backupWorkFileOf(const QString &backup);
// Removes what an interrupted restore or compaction left beside the database
// file. Only safe while no program is restoring or compacting it.
void removeLeftovers(const QString &databaseFile);
// Removes the work files (with their journals) that interrupted backups left
// in folder. A backup still being written is left alone.
void removeBackupLeftovers(const QString &folder);

// Writes a consistent snapshot of the database open on connection into the
// new file copy (readable by its owner only), compacted, and checks the copy
// in full. The snapshot waits, like any read, for another workstation's write
// to finish. False, with copy removed, when any step fails.
bool writeCheckedSnapshot(const Connection &connection, const QString &copy);

// Writes a checked snapshot (as writeCheckedSnapshot) to the work file of the
// backup target, then puts it in target's place in one step. False when a
// step failed; target is then as it was and no work file is left.
bool writeBackup(const Connection &connection, const QString &target);

// Gives file the permissions and owner of model (the owner as far as the user
// may). False when file ends up with other permissions.
bool takePermissionsOf(const QString &file, const QString &model);

// Puts finished in the place of target in one step: its content is flushed
// to disk first and the rename is flushed after, so that after a crash the
// target is either the old file or the whole new one. False when it failed;
// target is then as it was.
bool installFile(const QString &finished, const QString &target);

} // namespace db
