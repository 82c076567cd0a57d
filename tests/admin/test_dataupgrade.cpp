/*
 * Checks the import of an older library file into the current database, both through
 * admin::UpgradeFrom and through the TFrmUpData and TFrmParameter windows. OlderFile builds that
 * file in a temporary folder from a copy of the built program's database, altered in the ways its
 * comment lists. FillCurrent adds current rows that the upgrade must replace or leave. UpgradeFrom
 * takes the current connection, a connection from OlderFile::open and a flag, which is true in the
 * settings window's case, where publishers are copied too. Window tests queue file names and
 * message answers on ScriptedPrompter before each click or key that needs them.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "admin/DataUpgrade.h"
#include "admin/ParameterWindow.h"
#include "admin/UpDataWindow.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "frame/OperatorAccounts.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// An older library file of the program: a copy of the delivered database
// with rows of its own, a plain-text password, a table named in another
// letter case, a column and a table the current file lacks, and no
// magazine loans table.
class OlderFile {
public:
    OlderFile()
    {
        QFile::copy(ProgramFixture::builtProgramFolder() + QStringLiteral("/Data/brisk.dat"), path());
        // Owner read and write are set on the copy so it can be changed below, whatever
        // permissions it came with.
        QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto db = db::openLibraryDatabase(path());
        // The password is stored as the plain text 'Secret7', which plainTextPasswordsAreHashed
        // expects the upgrade to hash; the module row stores -1 as its Ifcheck.
        db->exec(QStringLiteral("INSERT INTO SystemUser (UseCode, UseName, Duty, Passwords) VALUES ('old', '老操作员', "
                                "'操作员', 'Secret7')"));
        db->exec(QStringLiteral("INSERT INTO UserModule (Usecode, ModuleId, Ifcheck) VALUES ('old', 9, -1)"));
        db->exec(QStringLiteral(
            "INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat, InDay) VALUES ('旧馆', 1, 0, 0, 20)"));
        // The extra Legacy column holds a value on OR1, so readers must be copied despite a column
        // the current file lacks.
        db->exec(QStringLiteral("ALTER TABLE Readerinfo ADD COLUMN Legacy TEXT"));
        db->exec(
            QStringLiteral("INSERT INTO Readerinfo (Code, Name, BookQty, Legacy) VALUES ('OR1', '旧读者', 1, 'x')"));
        db->exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('OR2', '旧读者二')"));
        // RegDate is written as text; copiesTheSharedTables finds the book by comparing it with a
        // QDate.
        db->exec(QStringLiteral(
            "INSERT INTO Bookinfo (Code, Name, RegDate, BookPrice) VALUES ('OB1', '旧书', '2019-05-04', 12.5)"));
        // A publisher and a class are added so the tests can see which flag takes BookPub and that
        // neither flag takes Type.
        db->exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES ('旧出版社', '7-999')"));
        db->exec(QStringLiteral(
            "INSERT INTO Type (sKey, SortCode, SortName, ParentKey) VALUES ('009999', 'Z9', '旧类', '00')"));
        // The rename goes in two steps, leaving a name that differs from Bookinfo only in letter
        // case.
        db->exec(QStringLiteral("ALTER TABLE Bookinfo RENAME TO Bookinfo_renaming"));
        db->exec(QStringLiteral("ALTER TABLE Bookinfo_renaming RENAME TO BOOKINFO"));
        // The view goes first, then the magazine loans table, so the current file's Borrowinfo1
        // rows must survive the upgrade.
        db->exec(QStringLiteral("DROP VIEW QryBorrow1"));
        db->exec(QStringLiteral("DROP TABLE Borrowinfo1"));
        // A table only the older file has; the upgrade must not create it in the current file.
        db->exec(QStringLiteral("CREATE TABLE OldOnly (Id INTEGER PRIMARY KEY, Code TEXT)"));
        db->exec(QStringLiteral("INSERT INTO OldOnly (Code) VALUES ('x')"));
    }
    // The file lives in m_dir, so path() is valid only while this OlderFile exists.
    QString path() const { return m_dir.filePath(QStringLiteral("old.dat")); }
    // Each call returns a new connection of its own.
    std::unique_ptr<db::Connection> open() const { return admin::OpenOlderDatabase(path()); }

private:
    QTemporaryDir m_dir;
};

// Rows of the current library that the upgrade must replace or keep.
void FillCurrent(const db::Connection &db)
{
    // One current reader and book, both expected to be replaced, and one magazine loan expected to
    // stay because the older file has no Borrowinfo1.
    db.exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('CR1', '现读者')"));
    db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES ('CB1', '现书')"));
    db.exec(QStringLiteral("INSERT INTO Borrowinfo1 (Code, Rcode, State) VALUES ('CM1', 'CR1', '未还')"));
}

} // namespace

// Bringing the data of an older library file into the current database.
class TestDataUpgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copiesTheSharedTables()
    {
        OpenLibrary library;
        const db::Connection &db = library.db();
        FillCurrent(db);
        // These tables already hold rows and the upgrade with false must keep them, so their
        // counts are taken first.
        const int layouts = Count(db, QStringLiteral("SELECT COUNT(*) FROM TableStructure"));
        const int publishers = Count(db, QStringLiteral("SELECT COUNT(*) FROM BookPub"));
        const int classes = Count(db, QStringLiteral("SELECT COUNT(*) FROM Type"));
        OlderFile older;
        admin::UpgradeFrom(db, *older.open(), false);

        // Current rows are replaced, not merged: CR1 gives way to OR1 and OR2, and CB1 to OB1,
        // which comes from the table named BOOKINFO, so table names match regardless of letter
        // case.
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 2);
        QCOMPARE(Count(db, QStringLiteral("SELECT BookQty FROM Readerinfo WHERE Code = 'OR1'")), 1);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 1);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE RegDate = ?"), {QDate(2019, 5, 4)}).toString(),
            QStringLiteral("旧书"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT CorpName FROM AcctInfo")).toString(), QStringLiteral("旧馆"));
        // The older module row stored -1, so the check accepts any nonzero Ifcheck.
        QCOMPARE(Count(db,
                     QStringLiteral(
                         "SELECT COUNT(*) FROM UserModule WHERE Usecode = 'old' AND ModuleId = 9 AND Ifcheck <> 0")),
            1);
        // Kept from the current file: magazine loans (the older file has
        // none), layouts, publishers and the classification.
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Borrowinfo1")), 1);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM TableStructure")), layouts);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM BookPub")), publishers);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Type")), classes);
        QVERIFY(!db.tableNames().contains(QStringLiteral("OldOnly"), Qt::CaseInsensitive));
    }

    void plainTextPasswordsAreHashed()
    {
        OpenLibrary library;
        OlderFile older;
        admin::UpgradeFrom(library.db(), *older.open(), false);
        // The older operator's password is now stored as a hash, while Admin's stored password
        // reads as null.
        const QString stored = library.storedPassword(QStringLiteral("old")).toString();
        QVERIFY(crypto::isPasswordHash(stored));
        QVERIFY(library.storedPassword(QStringLiteral("Admin")).isNull());
        // The login uses 'secret7' against the original 'Secret7' and still succeeds, so the check
        // does not depend on letter case.
        QCOMPARE(accounts::CheckLogin(library.db(), QStringLiteral("old"), QStringLiteral("secret7")),
            QStringLiteral("old"));
    }

    void theSettingsWindowsCopyTakesThePublishers()
    {
        OpenLibrary library;
        OlderFile older;
        // With true, publishers come across as well, but the class 009999 still does not.
        admin::UpgradeFrom(library.db(), *older.open(), true);
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM BookPub WHERE Code = ?"),
                     {QStringLiteral("旧出版社")}),
            1);
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM Type WHERE sKey = '009999'")), 0);
    }

    void aFailureRollsTheUpgradeBackWhole()
    {
        OpenLibrary library;
        const db::Connection &db = library.db();
        FillCurrent(db);
        OlderFile older;
        {
            // Two readers with one card number: the current file refuses the
            // second, after the books and operators are already replaced.
            auto old = older.open();
            // Dropping the older file's unique index lets a second OR1 be added there. The block
            // ends this connection before the upgrade opens its own.
            old->exec(QStringLiteral("DROP INDEX ux_readerinfo_code"));
            old->exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('OR1', '重号读者')"));
        }
        // The DbError reaches the caller. Afterwards no transaction is open, and the current file
        // holds its own book, reader and single operator and an empty AcctInfo, with none of the
        // older rows.
        QVERIFY_THROWS_EXCEPTION(db::DbError, admin::UpgradeFrom(db, *older.open(), false));
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar(QStringLiteral("SELECT Code FROM Bookinfo")).toString(), QStringLiteral("CB1"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Code FROM Readerinfo")).toString(), QStringLiteral("CR1"));
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM SystemUser")), 1);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM AcctInfo")), 0);
    }

    void theWindowRefusesAFileThatIsNoLibrary()
    {
        OpenLibrary library;
        QTemporaryDir dir;
        // A .dat file of plain text, so only its contents, not its name, mark it as no library.
        const QString path = dir.filePath(QStringLiteral("notes.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text, no database");
        file.close();
        ScriptedPrompter prompter;
        TFrmUpData window;
        window.show();
        prompter.nextFileName(path);
        // Choosing the file still fills the path edit but raises exactly one critical message.
        QTest::mouseClick(window.SpeedButton2(), Qt::LeftButton);
        QCOMPARE(window.EdtPath()->text(), path);
        QCOMPARE(prompter.messages().size(), 1);
        QCOMPARE(prompter.messages().first().icon, QMessageBox::Critical);

        prompter.answerNext(QMessageBox::Ok);
        // Starting the upgrade with that path is refused with a message, and the window stays.
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("请设置右边的原账套数据库"));
        QVERIFY(window.isVisible());
    }

    void plusOrF5InThePathOpensTheChoice_data()
    {
        // Each window's path edit is tried with both keys.
        QTest::addColumn<bool>("settingsWindow");
        QTest::addColumn<int>("key");
        QTest::newRow("upgrade window, +") << false << int(Qt::Key_Plus);
        QTest::newRow("upgrade window, F5") << false << int(Qt::Key_F5);
        QTest::newRow("settings window, +") << true << int(Qt::Key_Plus);
        QTest::newRow("settings window, F5") << true << int(Qt::Key_F5);
    }
    void plusOrF5InThePathOpensTheChoice()
    {
        QFETCH(bool, settingsWindow);
        QFETCH(int, key);
        OpenLibrary library;
        OlderFile older;
        ScriptedPrompter prompter;
        // Both windows are QDialogs, so one owner holds either. The edit pointer is taken before
        // ownership moves, and the dialog is deleted when the test ends.
        std::unique_ptr<QDialog> window;
        QLineEdit *path = nullptr;
        if (settingsWindow) {
            auto *settings = new TFrmParameter;
            path = settings->EdtPath();
            window.reset(settings);
        } else {
            auto *upgrade = new TFrmUpData;
            path = upgrade->EdtPath();
            window.reset(upgrade);
        }
        window->show();
        prompter.nextFileName(older.path());
        // The key goes to the edit itself, and the scripted file name must then appear in it.
        QTest::keyClick(path, Qt::Key(key));
        QCOMPARE(path->text(), older.path());
    }

    void theWindowRunsTheUpgrade()
    {
        OpenLibrary library;
        OlderFile older;
        ScriptedPrompter prompter;
        TFrmUpData window;
        window.show();
        prompter.nextFileName(older.path());
        QTest::mouseClick(window.SpeedButton2(), Qt::LeftButton);
        // A readable older file raises no message when chosen.
        QVERIFY(prompter.messages().isEmpty());

        // The question comes first: no bar shows while it is asked, nor after a no.
        QList<bool> barWhileAsked;
        // The callback runs while each message is up and records whether the bar is visible then.
        // A single false entry shows one question was asked, with no bar showing.
        prompter.whileShowing([&](const Prompter::Message &) { barWhileAsked << window.Pb1()->isVisible(); });
        // Cancel declines, so nothing is copied: the current file had no readers and still has
        // none.
        prompter.answerNext(QMessageBox::Cancel);
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 0);
        QCOMPARE(barWhileAsked, QList<bool>{false});
        QVERIFY(!window.Pb1()->isVisible());
        // The callback is cleared before the second run, so it records nothing more.
        prompter.whileShowing({});

        // Ok accepts: the older readers arrive, the window closes after its success text and the
        // bar is hidden again.
        prompter.answerNext(QMessageBox::Ok);
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("升级成功,请重新进入系统！"));
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 2);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.Pb1()->isVisible());
    }

    void theSettingsWindowShowsAndSavesTheUpgradedSettings()
    {
        OpenLibrary library;
        OlderFile older;
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        // Before the upgrade the company name shows the current file's default.
        QCOMPARE(window.CorpName()->text(), QStringLiteral("晨曦图书馆管理系统2015超强版"));
        prompter.nextFileName(older.path());
        QTest::mouseClick(window.SpeedButton2(), Qt::LeftButton);
        prompter.answerNext(QMessageBox::Ok);
        // After the upgrade the window shows the copied AcctInfo: the name, IfFine 1 as a checked
        // box, and InDay 20.
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);
        QCOMPARE(window.CorpName()->text(), QStringLiteral("旧馆"));
        QVERIFY(window.DBChkFine()->isChecked());
        QCOMPARE(window.EditDay()->value(), 20);

        // Saving writes those values back, still as the only AcctInfo row.
        QTest::mouseClick(window.BtSave(), Qt::LeftButton);
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM AcctInfo")), 1);
        QCOMPARE(
            library.db().scalar(QStringLiteral("SELECT CorpName FROM AcctInfo")).toString(), QStringLiteral("旧馆"));
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT InDay FROM AcctInfo")), 20);
    }

    void aFailedUpgradeLeavesTheSettingsWindowsBarShown()
    {
        OpenLibrary library;
        OlderFile older;
        // Inserts into readers are refused, so the upgrade fails once it copies readers.
        RefuseWrites(library.db(), QStringLiteral("Readerinfo"), QStringLiteral("INSERT"));
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        // Pb1 is on the third page and is already visible there before any upgrade.
        window.PageControl1()->setCurrentIndex(2);
        QVERIFY(window.Pb1()->isVisible());
        prompter.nextFileName(older.path());
        QTest::mouseClick(window.SpeedButton2(), Qt::LeftButton);
        prompter.answerNext(QMessageBox::Ok);
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);
        // The failure ends in a critical message.
        QCOMPARE(prompter.messages().last().icon, QMessageBox::Critical);
        // The code regeneration on the same page still shows its progress.
        QVERIFY(window.Pb1()->isVisible());
    }
};

QTEST_MAIN(TestDataUpgrade)
#include "test_dataupgrade.moc"
