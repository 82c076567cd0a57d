/*
 * Tests the start-up of TDMData, whose DataModuleCreate reads ConSQL.ini, resolves the database
 * path and opens the database, or reports why it cannot. Each test builds a ProgramFixture folder
 * and arranges its configuration, database, backup files or locks. It then records what a
 * ScriptedPrompter was shown, runs the start, and checks the result, the texts and the files left
 * behind. Tests that need a database file skip when ProgramFixture::onServer() is true, and one
 * test needs the server. ProbeProcess children, and a DatabaseLock held here, stand for other
 * programs that are backing up, writing or replacing the file.
 */
#include "ProbeProcess.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "WithoutFileOverride.h"
#include "db/DatabaseFile.h"
#include "db/DatabaseLock.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The files of the Data folder, less the lock file that a start leaves.
QStringList DataFiles(const ProgramFixture &program)
{
    QStringList files = QDir(program.file(QStringLiteral("Data"))).entryList(QDir::Files);
    // Removing by name leaves the list unchanged when no lock exists, so a start that fails before
    // locking gives the same count as one that locked.
    files.removeAll(QStringLiteral("brisk.dat.lock"));
    return files;
}

// Every connection failure message starts with this text; the detail, when there is one, follows
// after a newline, as the read-only and address tests build their expected texts.
const QString kFailed = QStringLiteral("连接失败,请重新设置数据连接！");

QByteArray Utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // WriteBom puts the byte-order mark first, so the reader can tell little-endian from
    // big-endian; without it the UTF-16 test rows would be ambiguous bytes.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// The files of the backup folder.
QStringList BackupFiles(const ProgramFixture &program)
{
    return QDir(program.file(QStringLiteral("Backup"))).entryList(QDir::Files);
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows that the slot of the same
// name without the suffix reads through QFETCH.
class TestDataModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only absolute paths and server addresses are kept as written, whatever the case of the
    // scheme; anything else, the empty value included, falls back to Data/brisk.dat under the
    // program folder.
    void pathRule_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("opened");
        const QString local = QStringLiteral("/opt/book/Data/brisk.dat");
        QTest::newRow("absolute path (a mounted share)") << "/mnt/library/Data/brisk.dat"
                                                         << "/mnt/library/Data/brisk.dat";
        QTest::newRow("server address") << "postgresql://librarian@db.school.lan:5432/library"
                                        << "postgresql://librarian@db.school.lan:5432/library";
        QTest::newRow("server address, scheme in capitals") << "PostgreSQL://librarian@db.school.lan/library"
                                                            << "PostgreSQL://librarian@db.school.lan/library";
        QTest::newRow("empty value") << "" << local;
        QTest::newRow("relative path") << "Data/other.dat" << local;
        QTest::newRow("drive letter") << "D:\\Book\\Data\\brisk.dat" << local;
        QTest::newRow("network path of another system") << "\\\\server\\book\\Data\\brisk.dat" << local;
        QTest::newRow("one backslash") << "\\book\\Data\\brisk.dat" << local;
    }
    void pathRule()
    {
        QFETCH(QString, configured);
        QFETCH(QString, opened);
        // With the program folder /opt/book, each fallback row must open /opt/book/Data/brisk.dat.
        QCOMPARE(ResolveDatabasePath(QStringLiteral("/opt/book"), configured), opened);
    }

    void opensWhatConSqlIniNames_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("elsewhere"); // Path names the copy in another folder
        // Every row that lacks a usable Path opens the local database; the last row's file is
        // built at run time because the share folder exists only once its fixture does.
        QTest::newRow("shipped file") << QByteArray("[Server]\r\nPath=\r\n") << false;
        QTest::newRow("no section") << QByteArray("[Other]\r\nA=1\r\n") << false;
        QTest::newRow("no key") << QByteArray("[Server]\r\n") << false;
        QTest::newRow("drive letter") << QByteArray("[Server]\r\nPath=D:\\brisk.dat\r\n") << false;
        QTest::newRow("absolute path or server address") << QByteArray() << true;
    }
    void opensWhatConSqlIniNames()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, elsewhere);
        ProgramFixture program;
        ProgramFixture share; // a second folder standing for a mounted share
        if (elsewhere)
            ini = "[Server]\r\nPath=" + share.databasePath().toUtf8() + "\r\n";
        program.write(QStringLiteral("ConSQL.ini"), ini);
        // qputenv is not undone afterwards, so later tests in the same process see the variable
        // too.
        qputenv("BOOK_HOME", program.folder().toUtf8());
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(data.DataModuleCreate());
        QCOMPARE(data.session().databasePath(), elsewhere ? share.databasePath() : program.localDatabasePath());
        // The session and the connection must agree on the target, and a successful start shows no
        // message at all.
        QCOMPARE(data.ADOConnection1().target(), data.session().databasePath());
        QVERIFY(prompter.messages().isEmpty());
    }

    void missingConfigurationEndsTheStart()
    {
        ProgramFixture program;
        // The fixture ships a ConSQL.ini, so the removal must succeed before the start can meet a
        // missing file.
        QVERIFY(QFile::remove(program.file(QStringLiteral("ConSQL.ini"))));
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("系统无法找到配置文件！")});
        QVERIFY(!data.isOpen());
    }

    void unusableDatabaseEndsTheStart_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::newRow("missing database") << QByteArray();
        QTest::newRow("foreign file") << QByteArray("not a database at all, just text\r\n");
    }
    void unusableDatabaseEndsTheStart()
    {
        QFETCH(QByteArray, content);
        // With false the fixture leaves no database file, as the existence check below confirms
        // for the null row.
        ProgramFixture program(false);
        if (!content.isNull())
            program.write(QStringLiteral("Data/brisk.dat"), content);
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("连接失败,请重新设置数据连接！")});
        QCOMPARE(prompter.messages().first().icon, QMessageBox::Critical);
        // A failed start must not create a database in place of the missing one, and with a
        // foreign file exactly that file stays in Data.
        QCOMPARE(QFileInfo::exists(program.localDatabasePath()), !content.isNull());
        QCOMPARE(DataFiles(program).size(), content.isNull() ? 0 : 1);
    }

    // A ConSQL.ini that is there but cannot be read must not send the
    // program to the local database.
    void unreadableConfigurationEndsTheStart_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read fails half-way") << "io-error";
        QTest::newRow("no permission to read") << "permission";
    }
    void unreadableConfigurationEndsTheStart()
    {
        QFETCH(QString, how);
        ProgramFixture program;
        const QString ini = program.file(QStringLiteral("ConSQL.ini"));
        QVERIFY(QFile::remove(ini));
        if (how == u"io-error") {
            // Reading this file fails with an input/output error.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), ini));
        } else {
            // A privileged user could read the write-only file, and the start would then succeed,
            // so the row cannot be tested.
            if (::geteuid() == 0)
                QSKIP("a privileged user reads every file");
            program.write(QStringLiteral("ConSQL.ini"), "[Server]\r\nPath=\r\n");
            // Only the owner's write bit remains, so opening the file for reading fails.
            QVERIFY(QFile(ini).setPermissions(QFile::WriteOwner));
        }
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("系统无法读取配置文件！")});
        QVERIFY(!data.isOpen());
        // No lock file beside the local database shows that the start stopped before touching it.
        QVERIFY(!QFileInfo::exists(db::DatabaseLock::lockFileOf(program.localDatabasePath())));
    }

    void leftoversOfAnInterruptedRestoreOrCompactionGo()
    {
        ProgramFixture program;
        if (ProgramFixture::onServer())
            QSKIP("works on a database file only");
        const QString live = program.localDatabasePath();
        // Each leftover is a copy of the live database, so it looks whole; the start must still
        // delete all three and keep the live file.
        const QStringList leftovers{db::restoreStagingFileOf(live), db::compactionWorkFileOf(live),
            db::journalFileOf(db::compactionWorkFileOf(live))};
        for (const QString &file : leftovers)
            QVERIFY(QFile::copy(live, file));
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(data.DataModuleCreate());
        for (const QString &file : leftovers)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QVERIFY(QFileInfo::exists(live));
    }

    // A ConSQL.ini saved as UTF-16 (with its byte-order mark) names the
    // database as any other.
    void utf16ConfigurationIsRead_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-16 little-endian") << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 big-endian") << int(QStringConverter::Utf16BE);
    }
    void utf16ConfigurationIsRead()
    {
        QFETCH(int, encoding);
        ProgramFixture program;
        ProgramFixture share;
        // The comment line holds non-ASCII text, so decoding is exercised beyond ASCII before the
        // Path line.
        program.write(QStringLiteral("ConSQL.ini"),
            Utf16(QStringLiteral("; 图书馆\r\n[Server]\r\nPath=%1\r\n").arg(share.databasePath()),
                QStringConverter::Encoding(encoding)));
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(data.DataModuleCreate());
        QCOMPARE(data.session().databasePath(), share.databasePath());
        QVERIFY(prompter.messages().isEmpty());
    }

    // A ConSQL.ini that is garbled or cut short is refused before any window,
    // as an unreadable one: the workstation must not quietly write into its
    // local database. Lines outside [Server] are not its business.
    void garbledConfigurationEndsTheStart_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("refused");
        // The explicit length keeps the embedded NUL, which a plain C-string construction would
        // stop at: 10 bytes of section line, 5 of Path=, the NUL, 18 of path and 2 of line end
        // make 36.
        QTest::newRow("NUL byte") << QByteArray("[Server]\r\nPath=\0/mnt/lib/brisk.dat\r\n", 36) << true;
        // The mark (2 bytes) and 17 characters (34 bytes) give 36 bytes; chopping one leaves 35,
        // an odd count that cannot be whole UTF-16 units.
        QTest::newRow("UTF-16 cut at an odd byte")
            << Utf16(QStringLiteral("[Server]\r\nPath=/m"), QStringConverter::Utf16LE).chopped(1) << true;
        QTest::newRow("UTF-16 with a lone surrogate") << Utf16(QStringLiteral("[Server]\r\nPath=/mnt/"),
                                                             QStringConverter::Utf16LE)
                + QByteArray("\x00\xd8/\x00", 4) << true;
        QTest::newRow("invalid in the Chinese code page")
            << QByteArray("[Server]\r\nPath=/mnt/\x81\x20lib\r\n") << true;
        QTest::newRow("cut inside [Server]") << QByteArray("[Server]\r\nPa") << true;
        QTest::newRow("stray text inside [Server]") << QByteArray("[Server]\r\nPath=\r\n}}}\r\n") << true;
        // An empty file is no error: the start falls back to the local database without a message.
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("stray text in another section")
            << QByteArray("[Other]\r\n}}}\r\n[Server]\r\nPath=\r\n; note\r\n# note\r\n\r\n") << false;
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF[Server]\r\nPath=\r\n") << false;
        QTest::newRow("code page 936") << QByteArray("; \xcd\xbc\xca\xe9\xb9\xdd\r\n[Server]\r\nPath=\r\n") << false;
    }
    void garbledConfigurationEndsTheStart()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, refused);
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"), ini);
        ScriptedPrompter prompter;
        TDMData data;
        // The start succeeds exactly when the row is not refused.
        QCOMPARE(data.DataModuleCreate(), !refused);
        if (refused) {
            QCOMPARE(prompter.texts(), QStringList{QStringLiteral("系统无法读取配置文件！")});
            QVERIFY(!QFileInfo::exists(db::DatabaseLock::lockFileOf(program.localDatabasePath())));
        } else {
            QCOMPARE(data.session().databasePath(), program.localDatabasePath());
            QVERIFY(prompter.messages().isEmpty());
        }
    }

    // A database that cannot be written would fail every save: it is refused
    // at start, naming the file.
    void readOnlyDatabaseEndsTheStart_data()
    {
        QTest::addColumn<bool>("folder"); // the folder is read-only, not the file
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void readOnlyDatabaseEndsTheStart()
    {
        QFETCH(bool, folder);
        ProgramFixture program;
        if (ProgramFixture::onServer())
            QSKIP("works on a database file only");
        const QString live = program.localDatabasePath();
        const QString dataFolder = program.file(QStringLiteral("Data"));
        const QString locked = folder ? dataFolder : live;
        // The permissions are saved so the same bits can be put back once the start has run.
        const auto before = QFile(locked).permissions();
        // In the folder row the file keeps its write bits, yet the start must still refuse and
        // name the file, not the folder.
        QVERIFY(QFile(locked).setPermissions(
            before & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther)));
        ScriptedPrompter prompter;
        bool opened = true;
        {
            WithoutFileOverride asAnyUser;
            TDMData data;
            opened = data.DataModuleCreate();
            QCOMPARE(data.isOpen(), false);
        }
        // Restoring comes before the checks because a failing QVERIFY returns at once and would
        // leave the fixture unwritable.
        QFile(locked).setPermissions(before);
        QVERIFY(!opened);
        // The expected text is the failure prefix, a newline, the label and the full path of the
        // live file.
        QCOMPARE(prompter.texts(), QStringList{kFailed + QStringLiteral("\n数据库文件不能写入：") + live});
        QCOMPARE(prompter.messages().first().icon, QMessageBox::Critical);
    }

    // A parameter of the server address that is not passed on is refused at
    // start, by name.
    void refusedAddressParameterEndsTheStart()
    {
        ProgramFixture program;
        // Both sslmode and sslkey are in the address, but the text need only name sslkey, in the
        // quotes the message uses.
        program.write(QStringLiteral("ConSQL.ini"),
            "[Server]\r\nPath=postgresql://librarian@127.0.0.1:1/library?sslmode=require&sslkey=/tmp/k\r\n");
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY2(prompter.lastText().startsWith(kFailed + QStringLiteral("\n")), qPrintable(prompter.lastText()));
        QVERIFY2(prompter.lastText().contains(QStringLiteral("“sslkey”")), qPrintable(prompter.lastText()));
    }

    // A server that does not take the connection, here for an SSL mode it
    // does not offer, is named with the reason its driver gave.
    void serverThatRefusesTheSslModeSaysWhy()
    {
        if (!ProgramFixture::onServer())
            QSKIP("needs the database server");
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"),
            "[Server]\r\nPath=" + program.databasePath().toUtf8() + "?sslmode=require\r\n");
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY2(prompter.lastText().startsWith(kFailed + QStringLiteral("\n")), qPrintable(prompter.lastText()));
        QVERIFY2(prompter.lastText().contains(QStringLiteral("SSL")), qPrintable(prompter.lastText()));
        // A message with empty parentheses would mean no reason from the driver was filled in.
        QVERIFY2(!prompter.lastText().contains(QStringLiteral("()")), qPrintable(prompter.lastText()));
    }

    // What an interrupted backup left in the backup folder goes at the next
    // start; finished backups, and a backup another program is writing now,
    // stay.
    void leftoversOfAnInterruptedBackupGo()
    {
        ProgramFixture program;
        const QString folder = program.file(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        // A finished backup has its plain name; the two others are work files, one abandoned with
        // its journal and one held open below.
        const QString finished = folder + QStringLiteral("/Bck20260102.XRB");
        const QString interrupted = db::backupWorkFileOf(folder + QStringLiteral("/Bck20260103.XRB"));
        const QString running = db::backupWorkFileOf(folder + QStringLiteral("/Bck20260104.XRB"));
        for (const QString &file : {finished, interrupted, db::journalFileOf(interrupted), running})
            QVERIFY(QFile::copy(program.localDatabasePath(), file));
        // An exclusive flock on the work file stands for a backup still being written by another
        // program; the start must see it and leave that file.
        const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(data.DataModuleCreate());
        ::close(held);
        // Only the finished backup and the held work file may remain in the folder.
        QCOMPARE(BackupFiles(program), (QStringList{QFileInfo(finished).fileName(), QFileInfo(running).fileName()}));
    }

    // A backup killed at any moment leaves, after the next start, either no
    // backup or a whole one, and no work file.
    void killedBackupsLeaveNothingBehind()
    {
        ProgramFixture program;
        if (ProgramFixture::onServer())
            QSKIP("works on a database file only");
        const QString folder = program.file(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/Bck20260105.XRB");
        // Twelve rounds, each killing the backup 0 to 79 milliseconds after it reports ready,
        // reach different moments of the copy.
        for (int round = 0; round < 12; ++round) {
            {
                ProbeProcess backup({QStringLiteral("backup"), program.localDatabasePath(), target});
                QCOMPARE(backup.nextLine(), QStringLiteral("ready"));
                QTest::qWait(int(QRandomGenerator::global()->bounded(80)));
                backup.kill();
            }
            ScriptedPrompter prompter;
            TDMData data;
            QVERIFY(data.DataModuleCreate());
            // The module is ended before the checks and the next round, so no open connection is
            // carried over.
            data.DataModuleDestroy();
            const QStringList left = BackupFiles(program);
            QVERIFY2(left.isEmpty() || left == QStringList{QFileInfo(target).fileName()}, qPrintable(left.join(u' ')));
            if (!left.isEmpty())
                QVERIFY(db::openLibraryDatabase(target, db::Scrutiny::Full) != nullptr);
        }
    }

    // Another workstation holds the database longer than a start waits: the
    // operator hears that it is busy, not that the connection is wrong.
    void busyDatabaseIsReportedAsBusy_data()
    {
        QTest::addColumn<bool>("replacing"); // another program restores or compacts
        QTest::newRow("another program in a long write") << false;
        QTest::newRow("another program replacing the file") << true;
    }
    void busyDatabaseIsReportedAsBusy()
    {
        QFETCH(bool, replacing);
        ProgramFixture program;
        if (ProgramFixture::onServer())
            QSKIP("works on a database file only");
        const QString live = program.localDatabasePath();
        std::unique_ptr<ProbeProcess> writer;
        // This process itself holds the lock: shared, then exclusive, as a program that restores
        // or compacts would.
        db::DatabaseLock other(live);
        if (replacing) {
            QCOMPARE(other.share(0), db::DatabaseLock::Outcome::Shared);
            QVERIFY(other.makeExclusive());
        } else {
            writer = std::make_unique<ProbeProcess>(
                QStringList{QStringLiteral("write"), live, QStringLiteral("3000"), QStringLiteral("-1")});
            // Waiting for ready ensures the write is under way before the start tries to open.
            QCOMPARE(writer->nextLine(), QStringLiteral("ready"));
        }
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        // The busy text alone is shown, not the connection-failure prefix.
        QCOMPARE(prompter.texts(), QStringList{db::kBusyText});
        QVERIFY(!data.isOpen());
        // The writer is finished after the checks; if a check fails first, unique_ptr ends it on
        // return.
        if (writer)
            writer->finish();
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestDataModule)
#include "test_datamodule.moc"
