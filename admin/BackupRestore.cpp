#include "BackupRestore.h"

#include "db/DatabaseFile.h"
#include "db/DatabaseLock.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "frame/DataModule.h"
#include "paths/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace admin {
namespace {

QString LiveFile(const TDMData &data)
{
    return data.ADOConnection1().target();
}

// Puts a checked file in the place of the live database: with the live
// file's permissions and owner, and with no journal of the old file left
// beside it, which the engine would otherwise play back into the new one.
bool InstallOverLive(const QString &finished, const QString &live)
{
    if (!db::takePermissionsOf(finished, live))
        return false;
    QFile::remove(db::journalFileOf(live));
    return !QFileInfo::exists(db::journalFileOf(live)) && db::installFile(finished, live);
}

// Replaces the live file by the file finished, which prepare readies while
// our connection is still open. Only with the database to ourselves: no
// other program has it open (the exclusive file lock says so, and keeps them
// out meanwhile). False, with the live file as it was, when another program
// has the database open or a step fails.
template <class Prepare> bool ReplaceLiveFile(TDMData &data, const QString &finished, Prepare prepare)
{
    const QString live = LiveFile(data);
    db::DatabaseLock *lock = data.FileLock();
    if (!lock || !lock->makeExclusive())
        return false;
    bool replaced = false;
    try {
        replaced = prepare();
    } catch (const db::DbError &) {
        // Not ready: the live file stays.
    }
    if (replaced) {
        data.Disconnect();
        replaced = InstallOverLive(finished, live);
        data.Reopen();
    }
    lock->makeShared();
    return replaced;
}

} // namespace

bool IsLocalDatabase(const TDMData &data)
{
    return data.isOpen() && data.ADOConnection1().isLocalFile();
}

QString BackupFolder()
{
    const QString folder = ProgramFile(QStringLiteral("Backup"));
    QDir().mkpath(folder);
    return folder;
}

QString BackupFileName(const QDate &day)
{
    return QStringLiteral("Bck") + day.toString(u"yyyyMMdd") + QStringLiteral(".XRB");
}

bool BackupDatabase(TDMData &data, const QString &target)
{
    return db::writeBackup(data.ADOConnection1(), target);
}

bool RestoreDatabase(TDMData &data, const QString &backup)
{
    const QString staged = db::restoreStagingFileOf(LiveFile(data));
    QFile::remove(staged);
    // The staged copy is what gets installed, so it is the copy that is
    // checked: sound page by page and holding the whole schema.
    bool sound = QFile::copy(backup, staged);
    try {
        sound = sound && db::openLibraryDatabase(staged, db::Scrutiny::Full) != nullptr;
    } catch (const db::DbError &) {
        sound = false;
    }
    const bool restored = sound && ReplaceLiveFile(data, staged, [&] {
        // A journal that a crashed program left is played back into the
        // live file by this read, so none is pending when that file goes.
        data.ADOConnection1().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        return true;
    });
    QFile::remove(staged);
    return restored;
}

bool CompactDatabase(TDMData &data)
{
    const QString work = db::compactionWorkFileOf(LiveFile(data));
    const bool compacted = ReplaceLiveFile(data, work, [&] {
        db::removeLeftovers(LiveFile(data));
        return db::writeCheckedSnapshot(data.ADOConnection1(), work);
    });
    QFile::remove(work);
    return compacted;
}

} // namespace admin
