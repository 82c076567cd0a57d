#include "app/BackupExitDialog.h"
#include "admin/BackupRestore.h"
#include "app/ExitSequence.h"
#include "FrameFixture.h"
#include "app/MainWindow.h"
#include "app/MaintenanceCommands.h"
#include "frame/ProgressWindow.h"
#include "ScriptedPrompter.h"
#include "db/LibraryDatabase.h"
#include "paths/ProgramFolder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray Checksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

int Readers(const db::Connection &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")).toInt();
}

void AddReader(const db::Connection &db, const QString &code)
{
    db.exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES (?, ?)"), {code, QStringLiteral("读者")});
}

QString BackupPath(const QString &name)
{
    return QDir(admin::BackupFolder()).filePath(name);
}

} // namespace

// Backup, restore, repair and the exit sequence on the database file.
class TestBackupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        static const QSet<QByteArray> anyEngine = {"backupName", "exitWithoutOperatorAsksNothing", "exitAnsweredNoStays",
                                                    "closingTheMainWindowAsksFirst",
                                                    "onTheServerTheFileCommandsSaySo"};
        if (ProgramFixture::onServer() && !anyEngine.contains(QTest::currentTestFunction()))
            QSKIP("works on a database file only");
    }

    void backupName_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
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
        QVERIFY(admin::BackupDatabase(*DMData, target));
        QCOMPARE(Checksum(target), Checksum(library.db().target()));
        AddReader(library.db(), QStringLiteral("R1"));
        QVERIFY(admin::BackupDatabase(*DMData, target));
        QCOMPARE(Checksum(target), Checksum(library.db().target()));
        QCOMPARE(Readers(*db::openLibraryDatabase(target)), 1);
        // The connection is open again after the copy.
        QCOMPARE(Readers(library.db()), 1);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".part")));
    }

    void aBackupThatCannotBeWrittenSaysSo()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(QDir(admin::BackupFolder()).filePath(QStringLiteral("missing/folder/Bck.XRB")));
        RunBackup(nullptr);
        QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("是否确定备份数据？"), QStringLiteral("备份不成功！")}));
        QCOMPARE(Readers(library.db()), 0);
    }

    void backupCommand()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        const QString target = BackupPath(QStringLiteral("Bck20240305.XRB"));
        prompter.answerNext(QMessageBox::Cancel);
        RunBackup(nullptr);
        QVERIFY(!QFileInfo::exists(target));
        prompter.answerNext(QMessageBox::Ok);
        prompter.nextFileName(target);
        RunBackup(nullptr);
        QCOMPARE(prompter.lastText(), QStringLiteral("备份成功！"));
        QCOMPARE(Checksum(target), Checksum(library.db().target()));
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
        QCOMPARE(Readers(library.db()), 0);
        QCOMPARE(Checksum(library.db().target()), Checksum(backup));
        QVERIFY(QFileInfo::exists(backup));
        QVERIFY(!QFileInfo::exists(library.db().target() + QStringLiteral(".restore")));
    }

    void refusedRestoreCandidates_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: an SQLite file of another program
        QTest::newRow("text file") << QByteArray("not a database at all\n");
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("truncated library file") << QByteArray("<truncated>");
        QTest::newRow("database of another program") << QByteArray("<other>");
    }
    void refusedRestoreCandidates()
    {
        QFETCH(QByteArray, content);
        OpenLibrary library;
        AddReader(library.db(), QStringLiteral("R1"));
        const QString candidate = BackupPath(QStringLiteral("candidate.XRB"));
        if (content == "<other>") {
            db::Connection::createFile(candidate)->exec(QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT)"));
        } else {
            if (content == "<truncated>") {
                QFile live(library.db().target());
                QVERIFY(live.open(QIODevice::ReadOnly));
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
        QCOMPARE(prompter.lastText(), QStringLiteral("所选文件不是本系统的数据库，恢复不成功！"));
        QCOMPARE(Checksum(library.db().target()), before);
        QCOMPARE(Readers(library.db()), 1);
        QVERIFY(!QFileInfo::exists(library.db().target() + QStringLiteral(".restore")));
    }

    void cancellingTheRestoreFileDialogChangesNothing()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Ok);
        RunRestore(nullptr);
        QCOMPARE(prompter.messages().size(), 1);
        QVERIFY(library.db().isConnected());
    }

    void repairRemovesAStaleWorkFile()
    {
        OpenLibrary library;
        for (int i = 0; i < 200; ++i)
            AddReader(library.db(), QStringLiteral("R%1").arg(i));
        library.db().exec(QStringLiteral("DELETE FROM Readerinfo WHERE Code <> 'R7'"));
        const QString work = admin::CompactionWorkFile(library.db().target());
        QFile stale(work);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left over from an earlier run");
        stale.close();
        const qint64 sizeBefore = QFileInfo(library.db().target()).size();

        ScriptedPrompter prompter;
        int barAtMessage = -1;
        prompter.whileShowing([&](const Prompter::Message &) {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *progress = qobject_cast<TFrmShowProcMess *>(window); progress && progress->isVisible())
                    barAtMessage = progress->PB()->value();
            }
        });
        RunRepair(nullptr);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("数据整理成功！")});
        QCOMPARE(barAtMessage, 100);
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
        const QString work = admin::CompactionWorkFile(library.db().target());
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
        QVERIFY(RunExitSequence());
        QVERIFY(prompter.messages().isEmpty());
    }

    void exitAnsweredNoStays()
    {
        OpenLibrary library;
        CurrentSession().setOperator({QStringLiteral("Admin")});
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::No);
        QVERIFY(!RunExitSequence());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("确定退出晨曦图书馆管理系统？")});
    }

    void closingTheMainWindowAsksFirst()
    {
        OpenLibrary library;
        CurrentSession().setOperator({QStringLiteral("Admin")});
        ScriptedPrompter prompter;
        TFrmMain main;
        main.show();
        prompter.answerNext(QMessageBox::No);
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("确定退出晨曦图书馆管理系统？")});
    }

    void exitOffersABackupAndCompacts()
    {
        OpenLibrary library;
        CurrentSession().setOperator({QStringLiteral("Admin")});
        const QString work = admin::CompactionWorkFile(library.db().target());
        QFile stale(work);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        const QString target = BackupPath(QStringLiteral("Bck-exit.XRB"));
        ScriptedPrompter prompter;
        prompter.answerNext(QMessageBox::Yes);
        prompter.nextFileName(target);
        bool offered = false;
        prompter.onNextDialog([&offered](QDialog &dialog) {
            auto &offer = dynamic_cast<TFrmBackupExit &>(dialog);
            offered = true;
            offer.show();
            QTest::mouseClick(offer.BtBackup(), Qt::LeftButton);
            return offer.result();
        });
        QVERIFY(RunExitSequence());
        QVERIFY(offered);
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(work));
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("确定退出晨曦图书馆管理系统？")});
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
        QCOMPARE(prompter.texts(), (QStringList{notLocal, notLocal, notLocal}));
        QVERIFY(library.db().isConnected());
        QVERIFY(!QFileInfo::exists(admin::CompactionWorkFile(ProgramFile(QStringLiteral("Data/brisk.dat")))));

        // Leaving neither offers a backup nor compacts.
        CurrentSession().setOperator({QStringLiteral("Admin")});
        prompter.clear();
        prompter.answerNext(QMessageBox::Yes);
        bool offered = false;
        prompter.onNextDialog([&offered](QDialog &) {
            offered = true;
            return int(QDialog::Rejected);
        });
        QVERIFY(RunExitSequence());
        QVERIFY(!offered);
        QCOMPARE(prompter.messages().size(), 1);
    }
};

QTEST_MAIN(TestBackupRestore)
#include "test_backuprestore.moc"
