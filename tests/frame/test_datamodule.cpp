#include "ProbeProcess.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "db/DatabaseFile.h"
#include "db/DatabaseLock.h"
#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"

#include <QDir>
#include <QTest>
#include <unistd.h>

namespace {

// The files of the Data folder, less the lock file that a start leaves.
QStringList DataFiles(const ProgramFixture &program)
{
    QStringList files = QDir(program.file(QStringLiteral("Data"))).entryList(QDir::Files);
    files.removeAll(QStringLiteral("brisk.dat.lock"));
    return files;
}

} // namespace

class TestDataModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QCOMPARE(ResolveDatabasePath(QStringLiteral("/opt/book"), configured), opened);
    }

    void opensWhatConSqlIniNames_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("elsewhere"); // Path names the copy in another folder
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
        qputenv("BOOK_HOME", program.folder().toUtf8());
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(data.DataModuleCreate());
        QCOMPARE(data.session().databasePath(), elsewhere ? share.databasePath() : program.localDatabasePath());
        QCOMPARE(data.ADOConnection1().target(), data.session().databasePath());
        QVERIFY(prompter.messages().isEmpty());
    }

    void missingConfigurationEndsTheStart()
    {
        ProgramFixture program;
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
        ProgramFixture program(false);
        if (!content.isNull())
            program.write(QStringLiteral("Data/brisk.dat"), content);
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("连接失败,请重新设置数据连接！")});
        QCOMPARE(prompter.messages().first().icon, QMessageBox::Critical);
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
            if (::geteuid() == 0)
                QSKIP("a privileged user reads every file");
            program.write(QStringLiteral("ConSQL.ini"), "[Server]\r\nPath=\r\n");
            QVERIFY(QFile(ini).setPermissions(QFile::WriteOwner));
        }
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("系统无法读取配置文件！")});
        QVERIFY(!data.isOpen());
        QVERIFY(!QFileInfo::exists(db::DatabaseLock::lockFileOf(program.localDatabasePath())));
    }

    void leftoversOfAnInterruptedRestoreOrCompactionGo()
    {
        ProgramFixture program;
        if (ProgramFixture::onServer())
            QSKIP("works on a database file only");
        const QString live = program.localDatabasePath();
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
        db::DatabaseLock other(live);
        if (replacing) {
            QCOMPARE(other.share(0), db::DatabaseLock::Outcome::Shared);
            QVERIFY(other.makeExclusive());
        } else {
            writer = std::make_unique<ProbeProcess>(
                QStringList{QStringLiteral("write"), live, QStringLiteral("3000"), QStringLiteral("-1")});
            QCOMPARE(writer->nextLine(), QStringLiteral("ready"));
        }
        ScriptedPrompter prompter;
        TDMData data;
        QVERIFY(!data.DataModuleCreate());
        QCOMPARE(prompter.texts(), QStringList{db::kBusyText});
        QVERIFY(!data.isOpen());
        if (writer)
            writer->finish();
    }
};

QTEST_MAIN(TestDataModule)
#include "test_datamodule.moc"
