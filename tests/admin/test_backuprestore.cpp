/*
 * Exercises backup, restore, compaction (the repair command) and the exit sequence on a live
 * library database file, both through the commands and through the admin functions directly. Each
 * command test installs a ScriptedPrompter that answers the confirmation, supplies the file name
 * and records every message text, so a test checks what the user was told as well as the files
 * afterwards. Checksums of the live file show that a refused operation left it byte for byte as it
 * was. Probe processes stand in for other workstations, holding the file open or leaving a
 * half-written journal. When the fixture runs against a server, init skips every test but the
 * listed ones.
 */
#include "FileSizeLimit.h"
#include "FrameFixture.h"
#include "ProbeProcess.h"
#include "ScriptedPrompter.h"
#include "admin/BackupRestore.h"
#include "app/BackupExitDialog.h"
#include "app/ExitSequence.h"
#include "app/MainWindow.h"
#include "app/MaintenanceCommands.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "frame/ProgressWindow.h"
#include "paths/ProgramFolder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Checksum(const QString &path)
{
    // Gives an empty array when the file cannot be opened, so two unreadable files compare equal.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

int Readers(const db::Connection &db)
{
    // The count of readers is how each test tells which version of the data a file holds.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")).toInt();
}

void AddReader(const db::Connection &db, const QString &code)
{
    // Only the code varies between readers, and the prefixes F and R let a test delete or keep
    // groups of them by code.
    db.exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES (?, ?)"), {code, QStringLiteral("读者")});
}

QString BackupPath(const QString &name)
{
    // Every backup in these tests goes into the program's backup folder.
    return QDir(admin::BackupFolder()).filePath(name);
}

// True when the file passes the engine's full check and is a library database.
bool IsSoundLibrary(const QString &path)
{
    // A failed check is logged and reported as unsound, so the calling QVERIFY fails instead of
    // the exception ending the test.
    try {
        return db::openLibraryDatabase(path, db::Scrutiny::Full) != nullptr;
    } catch (const db::DbError &error) {
        qWarning("%s", error.what());
        return false;
    }
}

struct stat FileStatus(const QString &path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

mode_t Permissions(const QString &path)
{
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits, so the result compares directly with 0600 or 0660.
    return FileStatus(path).st_mode & 07777;
}

// Fills the database with readers and deletes them again, so that the file
// holds many free pages that only a compaction gives back.
void LeaveFreePages(const db::Connection &db)
{
    for (int i = 0; i < 300; ++i)
        AddReader(db, QStringLiteral("F%1").arg(i));
    // LIKE 'F%' removes only the readers this function added and leaves those whose codes start
    // with R.
    db.exec(QStringLiteral("DELETE FROM Readerinfo WHERE Code LIKE 'F%'"));
}

int FreePages(const QString &path)
{
    // freelist_count is SQLite's count of unused pages in the file; a fresh connection reads it,
    // and it is 0 after a compaction.
    return db::Connection::open(path)->scalar(QStringLiteral("PRAGMA freelist_count")).toInt();
}

} // namespace

// Backup, restore, repair and the exit sequence on the database file.
class TestBackupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // These tests need no local database file: the name rule, the exit prompts, closing the
        // main window and the check made on the server.
        static const QSet<QByteArray> anyEngine = {"backupName", "exitWithoutOperatorAsksNothing",
            "exitAnsweredNoStays", "closingTheMainWindowAsksFirst", "onTheServerTheFileCommandsSaySo"};
        if (ProgramFixture::onServer() && !anyEngine.contains(QTest::currentTestFunction()))
            QSKIP("works on a database file only");
    }

    void backupName_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
        // Month and day are padded to two digits, so 3 and 5 become 03 and 05.
        QTest::newRow("one-digit month and day") << QDate(2024, 3, 5) << "Bck20240305.XRB";
        QTest::newRow("end of year") << QDate(2023, 12, 31) << "Bck20231231.XRB";
    }
    void backupName()
    {
        QFETCH(QDate, day);
        QFETCH(QString, name);
        QCOMPARE(admin::BackupFileName(day), name);
    }

    void aSecondBackupOfTheDayReplacesTheFirst()
    {
        OpenLibrary library;
        const QString target = BackupPath(admin::BackupFileName(QDate(2024, 3, 5)));
        // The same target is written twice, and the reader count going from 0 to 1 shows that the
        // second backup replaced the first.
        QVERIFY(admin::BackupDatabase(*DMData, target));
        QCOMPARE(Readers(*db::openLibraryDatabase(target)), 0);
        AddReader(library.db(), QStringLiteral("R1"));
        QVERIFY(admin::BackupDatabase(*DMData, target));
        QCOMPARE(Readers(*db::openLibraryDatabase(target)), 1);
        QVERIFY(IsSoundLibrary(target));
        // Backups are the owner's only, whatever the folder or the database.
        QCOMPARE(Permissions(target), mode_t(0600));
        QCOMPARE(Readers(library.db()), 1);
        // After a successful backup no .part file is left beside the target.
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".part")));
    }

    void aBackupThatCannotBeWrittenSaysSo()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        // A folder that does not exist makes the write fail after the user has confirmed.
        prompter.nextFileName(QDir(admin::BackupFolder()).filePath(QStringLiteral("missing/folder/Bck.XRB")));
        RunBackup(nullptr);
        QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("是否确定备份数据？"), QStringLiteral("备份不成功！")}));
        // The live data is unchanged: it still has no readers.
        QCOMPARE(Readers(library.db()), 0);
    }

    // A backup that cannot be written whole (a file-size limit met half-way,
    // as on a full disk) says so and leaves an older backup of that name as
    // it was, with no work file beside it.
    void aBackupCutShortLeavesTheOlderOne()
    {
        OpenLibrary library;
        // The 400 readers make the file large enough that a limit of half its size cuts the backup
        // part-way.
        for (int i = 0; i < 400; ++i)
            AddReader(library.db(), QStringLiteral("R%1").arg(i));
        const QString target = BackupPath(QStringLiteral("Bck-limited.XRB"));
        QFile older(target);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older backup");
        older.close();
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(target);
        {
            // The limit holds only inside this block, so the checks after it are not limited.
            const FileSizeLimit limited(QFileInfo(library.db().target()).size() / 2);
            RunBackup(nullptr);
        }
        QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("是否确定备份数据？"), QStringLiteral("备份不成功！")}));
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older backup"));
        // The backup's work file must have been removed after the failure.
        QVERIFY(!QFileInfo::exists(db::backupWorkFileOf(target)));
        QCOMPARE(Readers(library.db()), 400);
    }

    // Whatever the name typed, the backup ends in ".XRB" and so is listed
    // by 数据恢复, whose filter is *.XRB.
    void backupCommand_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("today's name") << "Bck20240305.XRB" << "Bck20240305.XRB";
        QTest::newRow("no extension") << "Bck-bare" << "Bck-bare.XRB";
        QTest::newRow("another extension") << "Bck-other.db" << "Bck-other.db.XRB";
        QTest::newRow("lower case") << "Bck-lower.xrb" << "Bck-lower.xrb.XRB";
    }
    void backupCommand()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        OpenLibrary library;
        ScriptedPrompter prompter;
        const QString target = BackupPath(written);
        // Cancelling the confirmation writes nothing at the target.
        prompter.answerNext(QMessageBox::Cancel);
        RunBackup(nullptr);
        QVERIFY(!QFileInfo::exists(target));
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(BackupPath(typed));
        RunBackup(nullptr);
        QCOMPARE(prompter.lastText(), QStringLiteral("备份成功！"));
        QVERIFY(IsSoundLibrary(target));
        // When ".XRB" was appended, no file may exist under the name as it was typed.
        if (typed != written)
            QVERIFY(!QFileInfo::exists(BackupPath(typed)));
        // 数据恢复 offers the folder's files that match its filter, *.XRB.
        QVERIFY(QDir(QFileInfo(target).path())
                    .entryList({QStringLiteral("*.XRB")}, QDir::Files)
                    .contains(QFileInfo(target).fileName()));
    }

    // Another workstation is in the middle of a large write, which the
    // engine has partly written into the file already: the backup is the
    // database as it was before that write or after it, never a mix.
    void backupWhileAnotherProgramWrites()
    {
        OpenLibrary library;
        ProbeProcess writer(
            {QStringLiteral("write"), library.db().target(), QStringLiteral("3000"), QStringLiteral("1500")});
        // The probe says "ready" while its write is still uncommitted, and the journal beside the
        // file shows that the write has begun.
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        QVERIFY(QFileInfo::exists(db::journalFileOf(library.db().target())));
        const QString target = BackupPath(QStringLiteral("Bck-busy.XRB"));
        QVERIFY(admin::BackupDatabase(*DMData, target));
        QVERIFY(IsSoundLibrary(target));
        const int copied = Readers(*db::openLibraryDatabase(target));
        // 0 is the database before the write and 3000 after it; any other count would be a mix of
        // the two.
        QVERIFY2(copied == 0 || copied == 3000, qPrintable(QString::number(copied)));
        // The writer still commits after the backup, so the backup did not break its transaction.
        QCOMPARE(writer.nextLine(), QStringLiteral("committed"));
    }

    void restoringAGoodBackup()
    {
        OpenLibrary library;
        const QString backup = BackupPath(QStringLiteral("Bck20240305.XRB"));
        QVERIFY(admin::BackupDatabase(*DMData, backup));
        AddReader(library.db(), QStringLiteral("R1"));
        AddReader(library.db(), QStringLiteral("R2"));

        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(backup);
        RunRestore(nullptr);
        QCOMPARE(prompter.lastText(), QStringLiteral("恢复成功！"));
        // The two readers added after the backup are gone, and the live file equals the backup
        // byte for byte.
        QCOMPARE(Readers(library.db()), 0);
        QCOMPARE(Checksum(library.db().target()), Checksum(backup));
        QVERIFY(QFileInfo::exists(backup));
        // The restore leaves no .restore work file behind.
        QVERIFY(!QFileInfo::exists(library.db().target() + QStringLiteral(".restore")));
    }

    void refusedRestoreCandidates_data()
    {
        QTest::addColumn<QByteArray>("content"); // <...>: made by the test, see below
        QTest::newRow("text file") << QByteArray("not a database at all\n");
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("truncated library file") << QByteArray("<truncated>");
        QTest::newRow("library file damaged mid-way") << QByteArray("<damaged>");
        QTest::newRow("library file without a column") << QByteArray("<no column>");
        QTest::newRow("database of another program") << QByteArray("<other>");
        QTest::newRow("another program's database with a SystemUser table") << QByteArray("<other with SystemUser>");
    }
    void refusedRestoreCandidates()
    {
        QFETCH(QByteArray, content);
        OpenLibrary library;
        AddReader(library.db(), QStringLiteral("R1"));
        const QString candidate = BackupPath(QStringLiteral("candidate.XRB"));
        // Each marker is turned into a file here; any other content is written to the candidate as
        // it is.
        if (content == "<other>") {
            db::Connection::createFile(candidate)->exec(
                QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT)"));
        } else if (content == "<other with SystemUser>") {
            const auto other = db::Connection::createFile(candidate);
            other->exec(QStringLiteral("CREATE TABLE SystemUser (UseCode TEXT, Passwords TEXT)"));
            // This database has a SystemUser table and the library's schema version, but none of
            // the library's other tables.
            other->exec(other->dialect().writeSchemaVersionStatement(db::kLibrarySchemaVersion));
        } else if (content == "<damaged>" || content == "<no column>") {
            QVERIFY(QFile::copy(library.db().target(), candidate));
            if (content == "<no column>") {
                // A copy of the live file missing one column.
                db::Connection::open(candidate)->exec(QStringLiteral("ALTER TABLE AcctInfo DROP COLUMN Rcardmemo"));
            } else {
                QFile file(candidate);
                QVERIFY(file.open(QIODevice::ReadWrite));
                // Overwrites one 4096-byte block at a 4096-aligned offset near the middle; for a
                // 98304-byte file the offset is 98304/2 = 49152, already a multiple of 4096.
                QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
                file.write(QByteArray(4096, '\xff'));
            }
        } else {
            if (content == "<truncated>") {
                QFile live(library.db().target());
                QVERIFY(live.open(QIODevice::ReadOnly));
                // Only the first 1024 bytes of the live file, with the rest cut off.
                content = live.read(1024);
            }
            QFile file(candidate);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray before = Checksum(library.db().target());

        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(candidate);
        RunRestore(nullptr);
        QCOMPARE(prompter.lastText(), QStringLiteral("恢复不成功！"));
        // After the refusal the live file must have the same checksum and still hold its one
        // reader.
        QCOMPARE(Checksum(library.db().target()), before);
        QCOMPARE(Readers(library.db()), 1);
        QVERIFY(!QFileInfo::exists(library.db().target() + QStringLiteral(".restore")));
    }

    void cancellingTheRestoreFileDialogChangesNothing()
    {
        OpenLibrary library;
        AddReader(library.db(), QStringLiteral("R1"));
        QVERIFY(admin::BackupDatabase(*DMData, BackupPath(QStringLiteral("Bck20240305.XRB"))));
        AddReader(library.db(), QStringLiteral("R2"));
        // A temporary table lives only as long as the connection: it tells
        // that the connection was never closed and opened again.
        library.db().exec(QStringLiteral("CREATE TEMP TABLE Untouched (x INTEGER)"));
        const QByteArray before = Checksum(library.db().target());
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        RunRestore(nullptr);
        // One file dialog and one message, the confirmation; no file name is scripted, so the
        // dialog returns none.
        QCOMPARE(prompter.fileDialogs(), 1);
        QCOMPARE(prompter.messages().size(), 1);
        QCOMPARE(Checksum(library.db().target()), before);
        QCOMPARE(Readers(library.db()), 2);
        // This query works only on the connection that created the temporary table.
        library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Untouched"));
    }

    // A program that crashed in the middle of a write left its journal
    // beside the database; the restored file must not get that journal
    // played back into it.
    void restoreOverAStaleJournal()
    {
        OpenLibrary library;
        AddReader(library.db(), QStringLiteral("R1"));
        const QString backup = BackupPath(QStringLiteral("Bck20240305.XRB"));
        QVERIFY(admin::BackupDatabase(*DMData, backup));
        AddReader(library.db(), QStringLiteral("R2"));
        const QString live = library.db().target();
        {
            ProbeProcess writer({QStringLiteral("write"), live, QStringLiteral("3000"), QStringLiteral("-1")});
            QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
            // The probe is killed once it is ready, so its write never finishes and its journal
            // stays.
            writer.kill();
        }
        // A non-empty journal is the stale one that must not be played back into the restored
        // file.
        QVERIFY(QFileInfo(db::journalFileOf(live)).size() > 0);

        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(backup);
        RunRestore(nullptr);
        QCOMPARE(prompter.lastText(), QStringLiteral("恢复成功！"));
        QVERIFY(!QFileInfo::exists(db::journalFileOf(live)));
        QCOMPARE(Checksum(live), Checksum(backup));
        QVERIFY(IsSoundLibrary(live));
        // The backup was taken after R1 and before R2, so one reader remains.
        QCOMPARE(Readers(library.db()), 1);
    }

    // The file is never replaced under another program that has it open:
    // that program would go on writing into the file that was replaced.
    void restoreAndRepairWaitForTheOtherProgramsToLeave()
    {
        OpenLibrary library;
        const QString backup = BackupPath(QStringLiteral("Bck20240305.XRB"));
        QVERIFY(admin::BackupDatabase(*DMData, backup));
        // The free pages give the repair something to compact.
        LeaveFreePages(library.db());
        const QString live = library.db().target();
        const QByteArray before = Checksum(live);
        // The probe holds the live file open until finish().
        ProbeProcess other({QStringLiteral("hold"), live});
        QCOMPARE(other.nextLine(), QStringLiteral("ready"));

        ScriptedPrompter prompter;
        // Repair asks for no confirmation, so its failure message is the first text recorded.
        RunRepair(nullptr);
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(backup);
        RunRestore(nullptr);
        QCOMPARE(prompter.texts().last(), QStringLiteral("恢复不成功！"));
        QCOMPARE(prompter.texts().first(), QStringLiteral("数据整理出错！"));
        QCOMPARE(Checksum(live), before);
        QVERIFY(!QFileInfo::exists(db::compactionWorkFileOf(live)));
        // The other program can still write into the same file, and its write is seen through this
        // connection.
        other.send("write");
        QCOMPARE(other.nextLine(), QStringLiteral("written"));
        QCOMPARE(Readers(library.db()), 1);
        other.finish();

        prompter.clear();
        // Once the other program has left, the repair succeeds and leaves no free pages.
        RunRepair(nullptr);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("数据整理成功！")});
        QCOMPARE(FreePages(live), 0);
        QCOMPARE(Readers(library.db()), 1);
    }

    // A restored or compacted file keeps who may read and write the
    // database: a group-shared file stays shared, a private one private.
    void replacedFileKeepsPermissionsAndOwner_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("shared with the group") << 0660;
        QTest::newRow("owner only") << 0600;
    }
    void replacedFileKeepsPermissionsAndOwner()
    {
        QFETCH(int, mode);
        OpenLibrary library;
        const QString live = library.db().target();
        const QString backup = BackupPath(QStringLiteral("Bck20240305.XRB"));
        QVERIFY(admin::BackupDatabase(*DMData, backup));
        QVERIFY(::chmod(QFile::encodeName(live).constData(), mode_t(mode)) == 0);
        // Only a privileged user can give the file to someone else; the
        // replacement must then keep that owner too.
        const bool privileged = ::geteuid() == 0;
        if (privileged)
            QVERIFY(::chown(QFile::encodeName(live).constData(), 65534, 65534) == 0);
        const struct stat before = FileStatus(live);

        QVERIFY(admin::CompactDatabase(*DMData));
        QCOMPARE(Permissions(live), mode_t(mode));
        QCOMPARE(FileStatus(live).st_uid, before.st_uid);
        QCOMPARE(FileStatus(live).st_gid, before.st_gid);
        // A new inode shows that compaction replaced the file rather than rewriting it in place,
        // yet its mode and owner were carried over.
        QVERIFY(FileStatus(live).st_ino != before.st_ino);

        QVERIFY(admin::RestoreDatabase(*DMData, backup));
        QCOMPARE(Permissions(live), mode_t(mode));
        QCOMPARE(FileStatus(live).st_uid, before.st_uid);
        QCOMPARE(FileStatus(live).st_gid, before.st_gid);
        // The backup itself stays owner-only whatever mode the live file has.
        QCOMPARE(Permissions(backup), mode_t(0600));
    }

    // A database kept on another disk through a symbolic link: compaction
    // and restore replace the file the link points to, and the link stays.
    void aLinkedDatabaseKeepsItsLink()
    {
        ProgramFixture program;
        QTemporaryDir otherDisk;
        const QString link = program.localDatabasePath();
        const QString real = QFileInfo(otherDisk.filePath(QStringLiteral("brisk.dat"))).absoluteFilePath();
        QVERIFY(QFile::rename(link, real));
        // The database moves to another temporary folder, and a symbolic link is left at its old
        // path.
        QVERIFY(QFile::link(real, link));
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(data.DataModuleCreate());
        // This data module opens the database through the link and is made the one the admin
        // functions use.
        DMData = &data;
        const QString backup = BackupPath(QStringLiteral("Bck20240305.XRB"));
        QVERIFY(admin::BackupDatabase(data, backup));
        AddReader(data.ADOConnection1(), QStringLiteral("R1"));
        const ino_t before = FileStatus(real).st_ino;
        QVERIFY(admin::CompactDatabase(data));
        // A new inode behind the link shows the real file was replaced while the link itself
        // remained a link.
        QVERIFY(FileStatus(real).st_ino != before);
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).canonicalFilePath());
        QCOMPARE(Readers(*db::Connection::open(real)), 1);

        QVERIFY(admin::RestoreDatabase(data, backup));
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).canonicalFilePath());
        QCOMPARE(Readers(*db::Connection::open(real)), 0);
        QCOMPARE(Readers(data.ADOConnection1()), 0);
        // No work files matching DBtmp* or *.restore remain beside the link.
        QCOMPARE(QDir(QFileInfo(link).absolutePath())
                     .entryList({QStringLiteral("DBtmp*"), QStringLiteral("*.restore")}, QDir::Files),
            QStringList());
        // DMData is cleared before data goes out of scope.
        DMData = nullptr;
        data.DataModuleDestroy();
    }

    void repairRemovesAStaleWorkFile()
    {
        OpenLibrary library;
        for (int i = 0; i < 200; ++i)
            AddReader(library.db(), QStringLiteral("R%1").arg(i));
        // Deleting all but R7 leaves many free pages, so a compaction shrinks the file.
        library.db().exec(QStringLiteral("DELETE FROM Readerinfo WHERE Code <> 'R7'"));
        const QString work = db::compactionWorkFileOf(library.db().target());
        // A stale work file from an earlier run, which the repair must replace or remove.
        QFile stale(work);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left over from an earlier run");
        stale.close();
        const qint64 sizeBefore = QFileInfo(library.db().target()).size();

        ScriptedPrompter prompter;
        int barAtMessage = -1;
        // Records the progress bar's value while the result message is showing: it must already be
        // at 100.
        prompter.whileShowing([&](const Prompter::Message &) {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *progress = qobject_cast<TFrmShowProcMess *>(window); progress && progress->isVisible())
                    barAtMessage = progress->PB()->value();
            }
        });
        RunRepair(nullptr);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("数据整理成功！")});
        QCOMPARE(barAtMessage, 100);
        // Afterwards no progress window is left visible.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFrmShowProcMess *>(window) || !window->isVisible());
        QVERIFY(!QFileInfo::exists(work));
        QVERIFY(QFileInfo(library.db().target()).size() < sizeBefore);
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT Code FROM Readerinfo")).toString(), QStringLiteral("R7"));
        QVERIFY(db::openLibraryDatabase(library.db().target()) != nullptr);
    }

    void aRepairThatCannotWriteSaysSo()
    {
        OpenLibrary library;
        AddReader(library.db(), QStringLiteral("R1"));
        // A work file that cannot be removed: a folder with something in it.
        const QString work = db::compactionWorkFileOf(library.db().target());
        // A folder with contents at the work file's path cannot be removed, so the repair fails
        // before it touches the live file.
        QVERIFY(QDir().mkpath(work + QStringLiteral("/inside")));
        const QByteArray before = Checksum(library.db().target());

        ScriptedPrompter prompter;
        RunRepair(nullptr);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("数据整理出错！")});
        QCOMPARE(Checksum(library.db().target()), before);
        QCOMPARE(Readers(library.db()), 1);
    }

    void exitWithoutOperatorAsksNothing()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        // With no operator logged in, leaving shows no message at all and succeeds.
        QVERIFY(RunExitSequence());
        QVERIFY(prompter.messages().isEmpty());
    }

    void exitAnsweredNoStays()
    {
        OpenLibrary library;
        // With an operator set, leaving asks first, and answering No keeps the program running.
        CurrentSession().setOperator({QStringLiteral("Admin"), {}, {}});
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::No);
        QVERIFY(!RunExitSequence());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("确定退出晨曦图书馆管理系统？")});
    }

    void closingTheMainWindowAsksFirst()
    {
        OpenLibrary library;
        CurrentSession().setOperator({QStringLiteral("Admin"), {}, {}});
        ScriptedPrompter prompter;
        TFrmMain main;
        main.show();
        prompter.answerNext(QMessageBox::No);
        // close() returns false, and the window stays visible.
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("确定退出晨曦图书馆管理系统？")});
    }

    void exitOffersABackupAndCompacts()
    {
        OpenLibrary library;
        CurrentSession().setOperator({QStringLiteral("Admin"), {}, {}});
        AddReader(library.db(), QStringLiteral("R1"));
        // Free pages and an empty stale work file are set up; the exit must compact and remove
        // both.
        LeaveFreePages(library.db());
        const QString live = library.db().target();
        QVERIFY(FreePages(live) > 0);
        const qint64 sizeBefore = QFileInfo(live).size();
        const QString work = db::compactionWorkFileOf(live);
        QFile stale(work);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        const QString target = BackupPath(QStringLiteral("Bck-exit.XRB"));
        ScriptedPrompter prompter;
        // Yes answers the exit question; the offer dialog is then handled below, and the scripted
        // name is where the backup goes.
        prompter.answerNext(QMessageBox::Yes);
        prompter.nextFileName(target);
        bool offered = false;
        prompter.onNextDialog([&offered](QDialog &dialog) {
            auto &offer = dynamic_cast<TFrmBackupExit &>(dialog);
            offered = true;
            offer.show();
            // Clicking the backup button closes the dialog, and its result is what runModal
            // returns.
            QTest::mouseClick(offer.BtBackup(), Qt::LeftButton);
            return offer.result();
        });
        QVERIFY(RunExitSequence());
        QVERIFY(offered);
        QVERIFY(IsSoundLibrary(target));
        QVERIFY(!QFileInfo::exists(work));
        // Only the exit question appears as a message; the backup offered on exit reports no
        // success box.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("确定退出晨曦图书馆管理系统？")});
        // The file was compacted, and is whole.
        QCOMPARE(FreePages(live), 0);
        QVERIFY(QFileInfo(live).size() < sizeBefore);
        QVERIFY(IsSoundLibrary(live));
        QCOMPARE(Readers(*db::openLibraryDatabase(live)), 1);
    }

    void onTheServerTheFileCommandsSaySo()
    {
        if (!ProgramFixture::onServer())
            QSKIP("the database is a local file here");
        OpenLibrary library;
        const QString notLocal = QStringLiteral("当前数据库不是本机的数据库文件，不能执行此操作！");
        ScriptedPrompter prompter;
        RunBackup(nullptr);
        RunRestore(nullptr);
        RunRepair(nullptr);
        // On the server each of the three file commands refuses with the same message, and the
        // connection stays open.
        QCOMPARE(prompter.texts(), (QStringList{notLocal, notLocal, notLocal}));
        QVERIFY(library.db().isConnected());
        // The compaction work file beside the local database path was never created.
        QVERIFY(!QFileInfo::exists(db::compactionWorkFileOf(ProgramFile(QStringLiteral("Data/brisk.dat")))));

        // Leaving neither offers a backup nor compacts.
        CurrentSession().setOperator({QStringLiteral("Admin"), {}, {}});
        prompter.clear();
        prompter.answerNext(QMessageBox::Yes);
        bool offered = false;
        prompter.onNextDialog([&offered](QDialog &) {
            offered = true;
            // If the offer were shown it would be rejected, but it must not appear at all.
            return int(QDialog::Rejected);
        });
        QVERIFY(RunExitSequence());
        QVERIFY(!offered);
        // Only the exit question was asked.
        QCOMPARE(prompter.messages().size(), 1);
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need.
QTEST_MAIN(TestBackupRestore)
#include "test_backuprestore.moc"
