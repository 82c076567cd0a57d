#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QTest>

class TestDataModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pathRule_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("opened");
        const QString local = QStringLiteral("/opt/book/Data/brisk.dat");
        QTest::newRow("absolute path (a mounted share)") << "/mnt/library/Data/brisk.dat" << "/mnt/library/Data/brisk.dat";
        QTest::newRow("server address") << "postgresql://librarian@db.school.lan:5432/library"
                                        << "postgresql://librarian@db.school.lan:5432/library";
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
        QCOMPARE(QDir(program.file(QStringLiteral("Data"))).entryList(QDir::Files).size(), content.isNull() ? 0 : 1);
    }
};

QTEST_MAIN(TestDataModule)
#include "test_datamodule.moc"
