#include "ConnectionTest.h"
#include "DataConnWindow.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "ini/IniFile.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray kIni = "; chosen by the connection picker\r\n[Server]\r\nPath=\r\nPassword=x\r\n[Other]\r\nPath=keep\r\n";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestConnpick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsAWorkingDatabaseAndNothingElse()
    {
        ProgramFixture program;
        ProgramFixture share;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        const QString ini = program.file(QStringLiteral("ConSQL.ini"));
        QCOMPARE(TestAndRecordConnection(QStringLiteral("  ") + share.databasePath() + QStringLiteral(" \t"), ini),
                 ConnectOutcome::Connected);
        QByteArray expected = kIni;
        expected.replace("[Server]\r\nPath=\r\n", "[Server]\r\nPath=" + share.databasePath().toUtf8() + "\r\n");
        QCOMPARE(readAll(ini), expected);
    }

    void refusesAndLeavesTheIniAsItWas_data()
    {
        QTest::addColumn<QString>("typed"); // "%1" stands for a file of the test folder
        QTest::addColumn<QByteArray>("content"); // written to that file first; null: no file
        QTest::newRow("empty path") << "   " << QByteArray();
        QTest::newRow("missing file") << "%1" << QByteArray();
        QTest::newRow("text file") << "%1" << QByteArray("hello");
        QTest::newRow("folder") << "%2" << QByteArray();
    }
    void refusesAndLeavesTheIniAsItWas()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, content);
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        const QString target = program.file(QStringLiteral("Data/other.dat"));
        if (!content.isNull())
            program.write(QStringLiteral("Data/other.dat"), content);
        typed = typed.replace(QStringLiteral("%1"), target).replace(QStringLiteral("%2"), program.file(QStringLiteral("Data")));
        const QString ini = program.file(QStringLiteral("ConSQL.ini"));
        QCOMPARE(TestAndRecordConnection(typed, ini), ConnectOutcome::Failed);
        QCOMPARE(readAll(ini), kIni);
        QCOMPARE(QFileInfo::exists(target), !content.isNull());
    }

    void missingIniIsReported()
    {
        ProgramFixture program;
        QVERIFY(QFile::remove(program.file(QStringLiteral("ConSQL.ini"))));
        QCOMPARE(TestAndRecordConnection(program.databasePath(), program.file(QStringLiteral("ConSQL.ini"))),
                 ConnectOutcome::ConfigMissing);
        QVERIFY(!QFileInfo::exists(program.file(QStringLiteral("ConSQL.ini"))));
    }

    void windowTellsTheOutcome()
    {
        ProgramFixture program;
        ScriptedPrompter prompter;
        TFrmDataConn window;
        QSignalSpy finished(&window, &QDialog::finished);
        window.show();

        window.Edit1->setText(program.file(QStringLiteral("nothing.dat")));
        QTest::keyClick(window.Edit1, Qt::Key_Return); // Enter runs the test
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("连接失败!")});
        QVERIFY(window.isVisible());

        prompter.nextFileName(program.databasePath());
        window.SpeedButton1->click();
        QCOMPARE(window.Edit1->text(), program.databasePath());
        window.BitBtn1->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("连接成功!"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(IniFile(program.file(QStringLiteral("ConSQL.ini"))).readString(QStringLiteral("Server"), QStringLiteral("Path")),
                 program.databasePath());
    }

    void escapeEndsWithoutWriting()
    {
        ProgramFixture program;
        const QByteArray before = readAll(program.file(QStringLiteral("ConSQL.ini")));
        TFrmDataConn window;
        QSignalSpy finished(&window, &QDialog::finished);
        window.show();
        window.Edit1->setText(program.databasePath());
        QTest::keyClick(window.Edit1, Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(readAll(program.file(QStringLiteral("ConSQL.ini"))), before);
    }
};

QTEST_MAIN(TestConnpick)
#include "test_connpick.moc"
