/*
 * Tests accounts::CheckLogin, accounts::CheckPassword and the login dialog TFrmLogin shown by
 * ShowLogin, each against a fresh OpenLibrary database that already holds an Admin row and gets a
 * clerk row added. The data-driven check fixes the matching rules: letter case of code and
 * password is ignored, and so are blanks around the password. A NULL or empty stored password
 * accepts only a blank entry, both hashed and plain-text stored values work, and quote characters
 * never widen a match. The dialog tests hand TFrmLogin to a ScriptedPrompter callback that acts as
 * the operator, and the callback's return value becomes the dialog's result.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "frame/OperatorAccounts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Login and password checks of operators, against a fresh library database.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives what the clerk's password column holds, the code and password typed, and
    // whether both checks accept them.
    void passwordCheck_data()
    {
        QTest::addColumn<QString>("stored"); // "<null>" for NULL, "<hash:x>" for the hash of x
        QTest::addColumn<QString>("typedCode");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("right password") << "<hash:Secret7>"
                                        << "clerk"
                                        << "Secret7" << true;
        QTest::newRow("wrong password") << "<hash:Secret7>"
                                        << "clerk"
                                        << "Secret8" << false;
        QTest::newRow("letters in another case") << "<hash:Secret7>"
                                                 << "clerk"
                                                 << "sECRET7" << true;
        QTest::newRow("blanks around the password") << "<hash:Secret7>"
                                                    << "clerk"
                                                    << "  Secret7 " << true;
        QTest::newRow("empty entry, password set") << "<hash:Secret7>"
                                                   << "clerk"
                                                   << "" << false;
        QTest::newRow("code in another case") << "<hash:Secret7>"
                                              << "CLERK"
                                              << "Secret7" << true;
        // A NULL or empty stored password counts as no password. Any entry that is blank after
        // trimming passes, while "x" fails.
        QTest::newRow("NULL password, empty entry") << "<null>"
                                                    << "clerk"
                                                    << "" << true;
        QTest::newRow("NULL password, blanks") << "<null>"
                                               << "clerk"
                                               << "   " << true;
        QTest::newRow("empty password, empty entry") << ""
                                                     << "clerk"
                                                     << "" << true;
        QTest::newRow("no password, something typed") << "<null>"
                                                      << "clerk"
                                                      << "x" << false;
        // These entries could only pass if they were read as SQL, so refusing them shows that code
        // and password are compared as literal text.
        QTest::newRow("injection in the password") << "<hash:Secret7>"
                                                   << "clerk"
                                                   << "' or '1'='1" << false;
        QTest::newRow("injection in the code") << "<hash:Secret7>"
                                               << "x' or '1'='1"
                                               << "' or '1'='1" << false;
        QTest::newRow("unknown operator") << "<hash:Secret7>"
                                          << "nobody"
                                          << "Secret7" << false;
        // A stored value that is not a hash is compared as plain text, also ignoring case.
        QTest::newRow("plain text of an older file") << "Secret7"
                                                     << "clerk"
                                                     << "secret7" << true;
        QTest::newRow("plain text, wrong password") << "Secret7"
                                                    << "clerk"
                                                    << "Secret" << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typedCode);
        QFETCH(QString, typedPassword);
        QFETCH(bool, accepted);
        OpenLibrary library;
        // Decodes the marker. For "<hash:Secret7>", mid(6) drops "<hash:" and chopped(1) drops
        // ">", so "Secret7" is hashed. "<null>" becomes a null QVariant, and anything else, ""
        // included, is stored as written.
        QVariant value = stored;
        if (stored == QLatin1String("<null>"))
            value = QVariant();
        else if (stored.startsWith(QLatin1String("<hash:")))
            value = crypto::hashPassword(stored.mid(6).chopped(1));
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), value);

        // CheckLogin returns the stored code, not the typed one: for "code in another case",
        // typing CLERK yields clerk, and a refusal yields an empty string. CheckPassword must
        // agree as a bool.
        const QString loggedIn = accounts::CheckLogin(library.db(), typedCode, typedPassword);
        QCOMPARE(loggedIn, accepted ? QStringLiteral("clerk") : QString());
        QCOMPARE(accounts::CheckPassword(library.db(), typedCode, typedPassword), accepted);
    }

    // A plain-text password is left as it is after a failed login and replaced by its hash on the
    // first successful one. Later logins compare against that hash and do not rewrite it.
    void plainTextIsReplacedByItsHashOnce()
    {
        OpenLibrary library;
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QStringLiteral("Secret7"));
        QVERIFY(accounts::CheckLogin(library.db(), QStringLiteral("clerk"), QStringLiteral("wrong")).isEmpty());
        QCOMPARE(library.storedPassword(QStringLiteral("clerk")).toString(), QStringLiteral("Secret7"));

        QCOMPARE(accounts::CheckLogin(library.db(), QStringLiteral("clerk"), QStringLiteral("SECRET7")),
            QStringLiteral("clerk"));
        const QString stored = library.storedPassword(QStringLiteral("clerk")).toString();
        QVERIFY(crypto::isPasswordHash(stored));
        // No case variant of the old text survives in the stored value.
        QVERIFY(!stored.contains(QLatin1String("ecret7"), Qt::CaseInsensitive));
        QCOMPARE(accounts::CheckLogin(library.db(), QStringLiteral("clerk"), QStringLiteral("secret7")),
            QStringLiteral("clerk"));
        // The second successful login leaves the hash written by the first untouched.
        QCOMPARE(library.storedPassword(QStringLiteral("clerk")).toString(), stored);
    }

    // The callback lists the combo's codes and picks the second, clerk, which fills the name edit.
    // It fails once with a wrong password and then logs in with PW, which passes because case is
    // ignored.
    void dialogLogsInAndReportsWrongEntries()
    {
        OpenLibrary library;
        library.addOperator(
            QStringLiteral("clerk"), QStringLiteral("王芳"), crypto::hashPassword(QStringLiteral("pw")));
        ScriptedPrompter prompter;

        QStringList listed;
        QString nameShown;
        bool stayedOpen = false;
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &login = dynamic_cast<TFrmLogin &>(dialog);
            login.show();
            for (int i = 0; i < login.CmbId()->count(); ++i)
                listed << login.CmbId()->itemText(i);
            login.CmbId()->setCurrentIndex(1);
            nameShown = login.EditName()->text();
            login.EditPassword()->setText(QStringLiteral("wrong"));
            // A wrong entry keeps the dialog open and raises the input-error message, which the
            // final check expects to be the only text shown.
            QTest::mouseClick(login.BitBtn1(), Qt::LeftButton);
            stayedOpen = login.isVisible();
            login.EditPassword()->setText(QStringLiteral("PW"));
            QTest::mouseClick(login.BitBtn1(), Qt::LeftButton);
            return login.result();
        });
        // ShowLogin returns the chosen code once the callback's result is Accepted.
        QCOMPARE(ShowLogin(), QStringLiteral("clerk"));
        QCOMPARE(listed, (QStringList{QStringLiteral("Admin"), QStringLiteral("clerk")}));
        QCOMPARE(nameShown, QStringLiteral("王芳"));
        QVERIFY(stayedOpen);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("输入错误，请重新输入!")});
    }

    // ShowLogin keeps the last login. Closing by the close box returns it again, while the cancel
    // button or Esc returns an empty code.
    void cancelEmptiesTheResultAndCloseKeepsIt()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        // Admin logs in with an empty entry, so its row in the fresh database holds no password.
        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        QCOMPARE(ShowLogin(), QStringLiteral("Admin"));

        // Closing by the window's close box returns the previous login.
        prompter.onNextDialog([](QDialog &dialog) {
            dialog.show();
            dialog.close();
            return dialog.result();
        });
        QCOMPARE(ShowLogin(), QStringLiteral("Admin"));

        // Cancelling empties the result instead of keeping Admin.
        prompter.onNextDialog(CancelLogin());
        QCOMPARE(ShowLogin(), QString());

        // Esc is the cancel button's key.
        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        QCOMPARE(ShowLogin(), QStringLiteral("Admin"));
        // Esc works like the cancel button, so the previous login is not returned either.
        prompter.onNextDialog([](QDialog &dialog) {
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        QCOMPARE(ShowLogin(), QString());
    }

    // Enter in the code combo, the name edit and the password edit each moves focus to the next
    // box, named by objectName, and none of them logs in. Enter on the focused BitBtn1 is what
    // submits.
    void enterMovesThroughTheBoxesAndOnlyTheButtonLogsIn()
    {
        OpenLibrary library;
        library.addOperator(
            QStringLiteral("clerk"), QStringLiteral("王芳"), crypto::hashPassword(QStringLiteral("pw")));
        ScriptedPrompter prompter;
        QStringList focusAfterEnter;
        bool openAfterPasswordEnter = false;
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &login = dynamic_cast<TFrmLogin &>(dialog);
            login.show();
            // A window that never became active fails the focus checks below.
            static_cast<void>(QTest::qWaitForWindowActive(&login));
            login.CmbId()->setCurrentIndex(1);
            login.EditPassword()->setText(QStringLiteral("pw"));
            for (QWidget *box : {static_cast<QWidget *>(login.CmbId()), static_cast<QWidget *>(login.EditName()),
                     static_cast<QWidget *>(login.EditPassword())}) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Return);
                const QWidget *focus = QApplication::focusWidget();
                // Records the object name of the widget holding focus, or an empty string when no
                // widget has it.
                focusAfterEnter << (focus ? focus->objectName() : QString());
            }
            // The dialog must still be open after Enter in the password box.
            openAfterPasswordEnter = login.isVisible();
            QTest::keyClick(login.BitBtn1(), Qt::Key_Return);
            return login.result();
        });
        QCOMPARE(ShowLogin(), QStringLiteral("clerk"));
        QVERIFY(openAfterPasswordEnter);
        QCOMPARE(focusAfterEnter,
            (QStringList{QStringLiteral("EditName"), QStringLiteral("EditPassword"), QStringLiteral("BitBtn1")}));
    }
};

QTEST_MAIN(TestLogin)
#include "test_login.moc"
