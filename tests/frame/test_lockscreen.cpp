/*
 * Drives the lock-screen dialog TFrmKeyPassword and the UnlocksLockScreen check against the
 * operator held by CurrentSession, over an OpenLibrary database, with a ScriptedPrompter answering
 * the login dialog where one is shown. Each test sets the session's operator before building the
 * lock, because the title and the password asked for come from that session. While the operator's
 * SystemUser row exists, its current hash is the one compared. Once the row is gone, the hash kept
 * in the session at login is used. followOperatorRename keeps the session on the renamed row.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "frame/LockScreen.h"

#include <QCloseEvent>
#include <QTest>

// The lock screen: only the logged-in operator's current password ends it.
class TestLockScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Admin is set with an empty third field, so the final click shows that with no password to
    // compare, the empty entry unlocks. The title embeds the second field, the operator's name.
    void survivesEscAndClose()
    {
        OpenLibrary library;
        CurrentSession().setOperator({QStringLiteral("Admin"), QStringLiteral("系统管理员"), {}});
        TFrmKeyPassword lock;
        lock.show();
        QCOMPARE(lock.windowTitle(), QStringLiteral("本系统已被  [系统管理员]  挂起"));
        // With no close button in the title bar, the OK button is the only way out.
        QVERIFY(!(lock.windowFlags() & Qt::WindowCloseButtonHint));

        // Esc is pressed both in the password edit and on the dialog itself. Neither may reject
        // the dialog, which a QDialog would do by default.
        QTest::keyClick(lock.EditPass(), Qt::Key_Escape);
        QVERIFY(lock.isVisible());
        QTest::keyClick(&lock, Qt::Key_Escape);
        QVERIFY(lock.isVisible());
        // close() returns false because the close event is ignored. The next step repeats this
        // with a bare QCloseEvent, as a window manager would send it, and that event must come
        // back not accepted.
        QVERIFY(!lock.close());
        QVERIFY(lock.isVisible());
        QCloseEvent fromWindowManager;
        QCoreApplication::sendEvent(&lock, &fromWindowManager);
        QVERIFY(!fromWindowManager.isAccepted());
        QVERIFY(lock.isVisible());

        // Without a password the empty entry unlocks.
        QTest::mouseClick(lock.BtOK(), Qt::LeftButton);
        // The dialog hides with an Accepted result, not a rejected one.
        QVERIFY(!lock.isVisible());
        QCOMPARE(lock.result(), int(QDialog::Accepted));
    }

    // The clerk logs in through ShowLogin with the old password, and then the stored hash is
    // changed behind the session. The session was given an empty hash, so the lock can only know
    // New2 by reading the row.
    void acceptsAPasswordChangedAfterLogin()
    {
        OpenLibrary library;
        library.addOperator(
            QStringLiteral("clerk"), QStringLiteral("王芳"), crypto::hashPassword(QStringLiteral("old")));
        ScriptedPrompter prompter;
        prompter.onNextDialog(LoginAs(QStringLiteral("clerk"), QStringLiteral("old")));
        CurrentSession().setOperator({ShowLogin(), {}, {}});
        QCOMPARE(OperatorCode(), QStringLiteral("clerk"));
        library.db().exec(QStringLiteral("UPDATE SystemUser SET Passwords = ? WHERE UseCode = 'clerk'"),
            {crypto::hashPassword(QStringLiteral("New2"))});

        TFrmKeyPassword lock;
        lock.show();
        // The login-time password and an empty entry are both refused. Each refusal shows the
        // wrong-password message through the prompter, keeps the lock up and clears the edit.
        for (const QString &wrong : {QStringLiteral("old"), QStringLiteral("")}) {
            lock.EditPass()->setText(wrong);
            QTest::mouseClick(lock.BtOK(), Qt::LeftButton);
            QVERIFY(lock.isVisible());
            QCOMPARE(prompter.lastText(), QStringLiteral("密码不对，请重新输入！"));
            QVERIFY(lock.EditPass()->text().isEmpty());
        }
        // There are exactly two messages, one for each refusal.
        QCOMPARE(prompter.messages().size(), 2);
        // nEW2 differs from New2 only in case and still unlocks, so letter case is ignored. The
        // count staying at 2 shows that success raises no message.
        lock.EditPass()->setText(QStringLiteral("nEW2"));
        QTest::mouseClick(lock.BtOK(), Qt::LeftButton);
        QVERIFY(!lock.isVisible());
        QCOMPARE(prompter.messages().size(), 2);
    }

    // Follows the session through a rename of its own row, ignores a rename of another row, and
    // falls back to the login-time hash once the row is deleted.
    void followsARenameAndOutlivesTheOwnRow()
    {
        OpenLibrary library;
        library.addOperator(
            QStringLiteral("clerk"), QStringLiteral("王芳"), crypto::hashPassword(QStringLiteral("pw")));
        ScriptedPrompter prompter;
        prompter.onNextDialog(LoginAs(QStringLiteral("clerk"), QStringLiteral("pw")));
        const QString code = ShowLogin();
        // LoggedInOperator reads the row of the code that ShowLogin returned, so the session holds
        // that row's hash of pw.
        CurrentSession().setOperator(LoggedInOperator(library.db(), code));
        // The session keeps the stored hash, never the typed password.
        QVERIFY(crypto::isPasswordHash(CurrentSession().currentOperator().passwordHash));

        // The operator renames the own row and changes the password there.
        library.db().exec(QStringLiteral("UPDATE SystemUser SET UseCode = 'clerk2', UseName = '王芳芳', Passwords = ? "
                                         "WHERE UseCode = 'clerk'"),
            {crypto::hashPassword(QStringLiteral("pw2"))});
        // The old code matches the session's code, so the session switches to the new code and
        // name.
        CurrentSession().followOperatorRename(
            QStringLiteral("clerk"), QStringLiteral("clerk2"), QStringLiteral("王芳芳"));
        QCOMPARE(OperatorCode(), QStringLiteral("clerk2"));
        QCOMPARE(OperatorName(), QStringLiteral("王芳芳"));
        // The renamed row is read now: pw no longer unlocks, and PW2 matches pw2 ignoring case.
        QVERIFY(!UnlocksLockScreen(CurrentSession(), QStringLiteral("pw")));
        QVERIFY(UnlocksLockScreen(CurrentSession(), QStringLiteral("PW2")));

        // Someone else's rename leaves the session alone.
        CurrentSession().followOperatorRename(QStringLiteral("Admin"), QStringLiteral("Boss"), QStringLiteral("x"));
        QCOMPARE(OperatorCode(), QStringLiteral("clerk2"));

        // With the own row gone, the password of the login still unlocks.
        library.db().exec(QStringLiteral("DELETE FROM SystemUser WHERE UseCode = 'clerk2'"));
        // With no clerk2 row, the hash of pw kept in the session decides. The blanks and case in "
        // Pw " are ignored, pw2 from the deleted row no longer counts, and a null entry is refused
        // because a password exists.
        QVERIFY(UnlocksLockScreen(CurrentSession(), QStringLiteral(" Pw ")));
        QVERIFY(!UnlocksLockScreen(CurrentSession(), QStringLiteral("pw2")));
        QVERIFY(!UnlocksLockScreen(CurrentSession(), QString()));
    }
};

QTEST_MAIN(TestLockScreen)
#include "test_lockscreen.moc"
