/*
 * Tests the connection picker, both the TestAndRecordConnection function and the TFrmDataConn
 * window. Each test sets up one or two ProgramFixture folders and writes a known ConSQL.ini, then
 * either calls the function directly or drives the window with keystrokes and button clicks while
 * a ScriptedPrompter records the prompt texts. It then checks the INI bytes and the target file
 * against what they held before. A success may only fill in the Server Path value, and every
 * refusal must leave the INI and the picked file byte-for-byte unchanged. Cases that depend on a
 * database server or on a local file skip according to ProgramFixture::onServer().
 */
#include "ConnPickApplication.h"
#include "ConnectionTest.h"
#include "DataConnWindow.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "WithoutFileOverride.h"
#include "dataset/SchemaCatalog.h"
#include "db/Connection.h"
#include "db/LibraryDatabase.h"
#include "ini/IniFile.h"
#include "prompt/Prompter.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The INI has a comment line, CRLF line endings, a Password key and an [Other] section with its
// own Path. Comparing whole files therefore catches any rewrite beyond the single [Server] Path
// value.
const QByteArray kIni
    = "; chosen by the connection picker\r\n[Server]\r\nPath=\r\nPassword=x\r\n[Other]\r\nPath=keep\r\n";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file yields an empty array, so a comparison with kIni fails rather
    // than the helper aborting the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestConnpick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsAWorkingDatabaseAndNothingElse_data()
    {
        QTest::addColumn<bool>("capitalScheme");
        QTest::newRow("as the fixture names it") << false;
        QTest::newRow("server scheme in capitals") << true;
    }
    void recordsAWorkingDatabaseAndNothingElse()
    {
        QFETCH(bool, capitalScheme);
        // Only server addresses carry the scheme; on a file path the replacement below would
        // change nothing, so that row only runs against the server.
        if (capitalScheme && !ProgramFixture::onServer())
            QSKIP("needs the database server");
        ProgramFixture program;
        // A second fixture supplies the database to record, so the recorded path differs from the
        // program folder's own.
        ProgramFixture share;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        const QString ini = program.file(QStringLiteral("ConSQL.ini"));
        QString path = share.databasePath();
        if (capitalScheme)
            path.replace(QStringLiteral("postgresql:"), QStringLiteral("PostgreSQL:"));
        // The leading spaces and the trailing space and tab are absent from the expected file, so
        // the path must be trimmed before it is tested and recorded.
        QCOMPARE(TestAndRecordConnection(QStringLiteral("  ") + path + QStringLiteral(" \t"), ini),
            ConnectOutcome::Connected);
        QByteArray expected = kIni;
        // Only the empty Path line of [Server] gains the path, e.g. "Path=" becomes
        // "Path=/tmp/f/Data/lib.dat"; the [Other] Path=keep line must stay as it was.
        expected.replace("[Server]\r\nPath=\r\n", "[Server]\r\nPath=" + path.toUtf8() + "\r\n");
        QCOMPARE(readAll(ini), expected);
    }

    void refusesAndLeavesTheIniAsItWas_data()
    {
        QTest::addColumn<QString>("typed"); // "%1" stands for a file of the test folder
        QTest::addColumn<QByteArray>("content"); // written to that file first; null: no file
        // Whitespace only: after trimming, nothing is left to connect to.
        QTest::newRow("empty path") << "   " << QByteArray();
        QTest::newRow("missing file") << "%1" << QByteArray();
        QTest::newRow("text file") << "%1" << QByteArray("hello");
        // "%2" is replaced below by the fixture's Data folder.
        QTest::newRow("folder") << "%2" << QByteArray();
        // The library program would open its local database instead.
        QTest::newRow("relative path to a library") << "<relative>" << QByteArray();
        QTest::newRow("path with a line break") << "<line break>" << QByteArray();
        // "<SystemUser>" is a marker, not file content: a database file with that table is built
        // in its place.
        QTest::newRow("file of another program with a SystemUser table") << "%1" << QByteArray("<SystemUser>");
        QTest::newRow("server address with a password parameter") << "<password parameter>" << QByteArray();
    }
    void refusesAndLeavesTheIniAsItWas()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, content);
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        const QString target = program.file(QStringLiteral("Data/other.dat"));
        if (content == "<SystemUser>") {
            // The foreign database carries the current library schema version, so the version
            // alone cannot tell it apart from a library.
            const auto other = db::Connection::createFile(target);
            other->exec(QStringLiteral("CREATE TABLE SystemUser (UseCode TEXT, UseName TEXT, Passwords TEXT)"));
            other->exec(other->dialect().writeSchemaVersionStatement(db::kLibrarySchemaVersion));
        } else if (!content.isNull()) {
            program.write(QStringLiteral("Data/other.dat"), content);
        }
        if (typed == u"<relative>") {
            if (ProgramFixture::onServer())
                QSKIP("the database is on the server here");
            // The path is relative to the process's current directory.
            typed = QDir::current().relativeFilePath(program.databasePath());
        } else if (typed == u"<line break>") {
            // A library whose file name holds a line break: it opens, but
            // its name would become two lines of the INI file.
            if (ProgramFixture::onServer())
                QSKIP("the database is on the server here");
            typed = program.file(QStringLiteral("Data/lib\nPath=.dat"));
            // Copying the real library gives the oddly named file valid content, so it is the name
            // alone that must cause the refusal.
            QVERIFY(QFile::copy(program.databasePath(), typed));
        } else if (typed == u"<password parameter>") {
            if (!ProgramFixture::onServer())
                QSKIP("needs the database server");
            typed = program.databasePath() + QStringLiteral("?password=secret");
        }
        // Rows without "%1" or "%2" pass through unchanged; replace edits typed in place.
        typed = typed.replace(QStringLiteral("%1"), target)
                    .replace(QStringLiteral("%2"), program.file(QStringLiteral("Data")));
        const QString ini = program.file(QStringLiteral("ConSQL.ini"));
        QCOMPARE(TestAndRecordConnection(typed, ini), ConnectOutcome::Failed);
        QCOMPARE(readAll(ini), kIni);
        // The target exists only if the row created it, so a refusal must not create the typed
        // file either.
        QCOMPARE(QFileInfo::exists(target), !content.isNull());
    }

    // The test changes nothing in the database it looks at: an older one
    // (version 2, before the shared module's tables) is accepted and left
    // at its version, its file the same to the byte; the program upgrades
    // it when it opens it for use.
    void anOlderDatabaseIsRecordedAndNotUpgraded()
    {
        ProgramFixture program;
        ProgramFixture share;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        {
            // The block ends the connection's lifetime before the file is read for the comparison
            // below.
            const auto older = db::openLibraryDatabase(share.databasePath());
            // Dropping the shared module's tables and stamping version 2 turns the fixture into an
            // older database.
            for (const QString &table : data::SchemaCatalog::sharedModule().tables())
                older->exec(QStringLiteral("DROP TABLE ") + table);
            older->query(older->dialect().writeSchemaVersionStatement(2));
        }
        const QString file = share.localDatabasePath();
        const QByteArray before = readAll(file);
        const QDateTime modified = QFileInfo(file).lastModified();
        QCOMPARE(TestAndRecordConnection(share.databasePath(), program.file(QStringLiteral("ConSQL.ini"))),
            ConnectOutcome::Connected);
        const auto looked = db::Connection::open(share.databasePath());
        QCOMPARE(looked->scalar(looked->dialect().readSchemaVersionStatement()).toInt(), 2);
        // Only a local file can be compared by bytes and modification time; on the server the
        // database is not in that file.
        if (!ProgramFixture::onServer()) {
            QCOMPARE(readAll(file), before);
            QCOMPARE(QFileInfo(file).lastModified(), modified);
        }
    }

    // A file that is no library database is refused with the window's own
    // message, whatever kind of file it is, and stays as it was.
    void windowRefusesAFileThatIsNoLibrary_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("database of another program with a SystemUser table") << "other program";
        QTest::newRow("library of an unknown later version") << "later version";
    }
    void windowRefusesAFileThatIsNoLibrary()
    {
        QFETCH(QString, kind);
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        const QString target = program.file(QStringLiteral("Data/other.dat"));
        if (kind == u"text") {
            // A text file whose content looks like INI data, not a database.
            program.write(QStringLiteral("Data/other.dat"), "[Server]\r\nPath=\r\n");
        } else if (kind == u"other program") {
            const auto other = db::Connection::createFile(target);
            other->exec(QStringLiteral("CREATE TABLE SystemUser (UseCode TEXT, UseName TEXT, Passwords TEXT)"));
            other->exec(other->dialect().writeSchemaVersionStatement(db::kLibrarySchemaVersion));
        } else {
            QVERIFY(QFile::copy(program.localDatabasePath(), target));
            db::Connection::open(target)->query(QStringLiteral("PRAGMA user_version = 99"));
        }
        const QByteArray before = readAll(target);
        ScriptedPrompter prompter;
        TFrmDataConn window;
        window.show();
        QTest::keyClicks(window.Edit1, target);
        // Return in the edit box runs the test.
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        // Exactly one prompt appears, with the bare failure text and no reason line.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("连接失败!")});
        QVERIFY(window.isVisible());
        QCOMPARE(readAll(target), before);
        QCOMPARE(readAll(program.file(QStringLiteral("ConSQL.ini"))), kIni);
    }

    // A library file the program could not write (it opens it for writing)
    // is refused with the reason on a second line, the text the program
    // itself gives; the file and the INI stay as they were.
    void windowRefusesADatabaseFileItCannotWrite_data()
    {
        QTest::addColumn<bool>("folder"); // the folder is read-only, not the file
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void windowRefusesADatabaseFileItCannotWrite()
    {
        QFETCH(bool, folder);
        if (ProgramFixture::onServer())
            QSKIP("works on a database file only");
        ProgramFixture program;
        ProgramFixture share;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        const QString file = share.localDatabasePath();
        // The row locks either the Data folder or the database file itself; the file's bytes are
        // compared in both cases.
        const QString locked = folder ? share.file(QStringLiteral("Data")) : file;
        const auto permissions = QFile(locked).permissions();
        // All four write bits are cleared; the original permissions are saved so they can be
        // restored afterwards.
        QVERIFY(QFile(locked).setPermissions(
            permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther)));
        const QByteArray before = readAll(file);
        ScriptedPrompter prompter;
        TFrmDataConn window;
        window.show();
        QTest::keyClicks(window.Edit1, file);
        {
            // The guard is held only for the keypress that runs the test.
            WithoutFileOverride asAnyUser;
            QTest::keyClick(window.Edit1, Qt::Key_Return);
        }
        // Permissions are restored before any check, because a failing QCOMPARE returns early and
        // would otherwise leave the fixture unwritable.
        QFile(locked).setPermissions(permissions);
        // The reason follows the failure text on a second line and ends with the full file path.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("连接失败!\n数据库文件不能写入：") + file});
        QCOMPARE(prompter.messages().first().icon, QMessageBox::Critical);
        QVERIFY(window.isVisible());
        QCOMPARE(readAll(file), before);
        QCOMPARE(readAll(program.file(QStringLiteral("ConSQL.ini"))), kIni);
    }

    // The delivered ConSQL.ini names the database and holds no password.
    void deliveredIniHoldsOnlyThePath()
    {
        IniFile delivered(ProgramFixture::builtProgramFolder() + QStringLiteral("/ConSQL.ini"));
        QVERIFY(delivered.exists());
        QCOMPARE(delivered.readString(QStringLiteral("Server"), QStringLiteral("Password"), QStringLiteral("<none>")),
            QStringLiteral("<none>"));
        // Here the default must not come back: the Path key has to exist and be empty.
        QCOMPARE(delivered.readString(QStringLiteral("Server"), QStringLiteral("Path"), QStringLiteral("<none>")),
            QString());
    }

    void missingIniIsReported()
    {
        ProgramFixture program;
        // With the INI gone, the function must report ConfigMissing rather than create the file.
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
        // The spy counts how many times the dialog finishes; only success should close it.
        QSignalSpy finished(&window, &QDialog::finished);
        window.show();

        // A file that does not exist, so the first attempt fails and the window stays open.
        window.Edit1->setText(program.file(QStringLiteral("nothing.dat")));
        QTest::keyClick(window.Edit1, Qt::Key_Return); // Enter runs the test
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("连接失败!")});
        QVERIFY(window.isVisible());

        // Queues the name the next file chooser returns; SpeedButton1 opens that chooser and
        // copies the choice into Edit1.
        prompter.nextFileName(program.databasePath());
        window.SpeedButton1->click();
        QCOMPARE(window.Edit1->text(), program.databasePath());
        // BitBtn1 runs the same test as Return; on success the dialog finishes exactly once and
        // the path is recorded.
        window.BitBtn1->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("连接成功!"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(IniFile(program.file(QStringLiteral("ConSQL.ini")))
                     .readString(QStringLiteral("Server"), QStringLiteral("Path")),
            program.databasePath());
    }

    // A parameter of the address that is not passed on is refused by name,
    // before anything is tried; the INI file stays as it was.
    void windowNamesARefusedAddressParameter()
    {
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        ScriptedPrompter prompter;
        TFrmDataConn window;
        window.show();
        QTest::keyClicks(
            window.Edit1, QStringLiteral("postgresql://librarian@127.0.0.1:1/library?sslcert=/tmp/me.crt"));
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY2(prompter.lastText().startsWith(QStringLiteral("连接失败!\n")), qPrintable(prompter.lastText()));
        // The refused parameter is named between curly quotes.
        QVERIFY2(prompter.lastText().contains(QStringLiteral("“sslcert”")), qPrintable(prompter.lastText()));
        QVERIFY(window.isVisible());
        QCOMPARE(readAll(program.file(QStringLiteral("ConSQL.ini"))), kIni);
    }

    // The picker's boxes are the platform's own, in Chinese as the library
    // program's: "连接成功!" is answered with 确定 (mnemonics aside).
    void boxesSpeakChinese()
    {
        // The button text checked below depends on the locale in force.
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QStringList shown;
        // The zero timer fires once prompt::info's modal loop is running. It collects the box's
        // button texts with mnemonic markers stripped, e.g. "确定(&O)" becomes "确定", then rejects
        // the box so the modal loop ends.
        QTimer::singleShot(0, this, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons())
                shown << button->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
            box->reject();
        });
        prompt::info(QStringLiteral("连接成功!"));
        QCOMPARE(shown, QStringList{QStringLiteral("确定")});
    }

    // A server that does not take the connection, here for an SSL mode it
    // does not offer, is named with the reason its driver gave.
    void windowNamesTheReasonOfARefusingServer()
    {
        if (!ProgramFixture::onServer())
            QSKIP("needs the database server");
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        ScriptedPrompter prompter;
        TFrmDataConn window;
        window.show();
        // sslmode=require asks for SSL, which the test server does not offer, so its driver's
        // reason must mention SSL.
        QTest::keyClicks(window.Edit1, program.databasePath() + QStringLiteral("?sslmode=require"));
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY2(prompter.lastText().startsWith(QStringLiteral("连接失败!\n")), qPrintable(prompter.lastText()));
        QVERIFY2(prompter.lastText().contains(QStringLiteral("SSL")), qPrintable(prompter.lastText()));
        QVERIFY(window.isVisible());
        QCOMPARE(readAll(program.file(QStringLiteral("ConSQL.ini"))), kIni);
    }

    // Pictures of the picker's boxes under a real X server with a window
    // manager (QT_QPA_PLATFORM=xcb and BOOK_SCREENSHOT_DIR set), to be
    // looked at: the success box, and the refusals of a file that cannot be
    // written and of a file that is no library, each grabbed from the
    // screen over the window.
    void boxesOnTheScreen()
    {
        const QString folder = qEnvironmentVariable("BOOK_SCREENSHOT_DIR");
        // Screenshots need the xcb platform and a target folder; otherwise the test skips.
        if (folder.isEmpty() || QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server and BOOK_SCREENSHOT_DIR");
        // The screen width goes into the file names, e.g. "connpick-1920-success.png", so shots
        // from different screens do not overwrite each other.
        const QString prefix = QString::number(QGuiApplication::primaryScreen()->size().width());
        ProgramFixture program;
        program.write(QStringLiteral("ConSQL.ini"), kIni);
        ProgramFixture share;
        const QString readOnly = share.localDatabasePath();
        // Owner read only: the local database file cannot be written.
        QVERIFY(QFile(readOnly).setPermissions(QFile::ReadOwner | QFile::ReadUser));
        const QString other = program.file(QStringLiteral("Data/other.dat"));
        program.write(QStringLiteral("Data/other.dat"), "hello");
        // Each pair is a picture name and the path typed for it; a fresh window is used for each.
        for (const auto &[name, path] : {std::pair{QStringLiteral("refused-read-only"), readOnly},
                 std::pair{QStringLiteral("refused-no-library"), other},
                 std::pair{QStringLiteral("success"), program.databasePath()}}) {
            TFrmDataConn window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::keyClicks(window.Edit1, path);
            bool shot = false;
            // After 600 ms the whole screen is grabbed (window id 0) and the modal box is closed.
            // name is copied by an init-capture rather than taken through the [&] reference
            // capture.
            QTimer::singleShot(600, this, [&, name = name] {
                shot = QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QDir(folder).filePath(QStringLiteral("connpick-%1-%2.png").arg(prefix, name)));
                if (QWidget *box = QApplication::activeModalWidget())
                    box->close();
            });
            WithoutFileOverride asAnyUser;
            // The click blocks in the message box's modal loop until the timer closes it, so shot
            // is set by the time it returns.
            window.BitBtn1->click();
            QVERIFY(shot);
        }
    }

    void escapeEndsWithoutWriting()
    {
        ProgramFixture program;
        const QByteArray before = readAll(program.file(QStringLiteral("ConSQL.ini")));
        TFrmDataConn window;
        QSignalSpy finished(&window, &QDialog::finished);
        window.show();
        window.Edit1->setText(program.databasePath());
        // Escape finishes the dialog once, and the INI bytes must match what they were before the
        // window opened.
        QTest::keyClick(window.Edit1, Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(readAll(program.file(QStringLiteral("ConSQL.ini"))), before);
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before any widget is made and before qExec runs the tests.
    ConnPickApplication app(argc, argv);
    TestConnpick test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_connpick.moc"
