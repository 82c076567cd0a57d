/*
 * Checks that password hashes are salted, match a password in any letter case and fit their
 * column, and that plain text or a string shaped like another scheme is neither taken as a hash
 * nor verified.
 */
#include "crypto/PasswordHash.h"

#include <QTest>

class TestPasswordHash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hashIsSaltedAndFoldsCase()
    {
        const QString first = crypto::hashPassword(QStringLiteral("Bücher9"));
        const QString second = crypto::hashPassword(QStringLiteral("Bücher9"));
        QVERIFY(crypto::isPasswordHash(first));
        QVERIFY(first != second);
        QVERIFY(first.size() <= 128); // SystemUser.Passwords
        QVERIFY(crypto::verifyPassword(first, QStringLiteral("Bücher9")));
        // The second hash is checked with the upper-case form, Ü included, so that case folding
        // covers letters beyond ASCII.
        QVERIFY(crypto::verifyPassword(second, QStringLiteral("BÜCHER9")));
        QVERIFY(!crypto::verifyPassword(first, QStringLiteral("Bücher")));
        QVERIFY(!crypto::verifyPassword(first, QString()));
    }

    void plainTextIsNoHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain password") << "secret";
        QTest::newRow("empty") << "";
        QTest::newRow("looks like another scheme") << "$2y$10$abcdefghijklmnopqrstuv";
    }
    void plainTextIsNoHash()
    {
        QFETCH(QString, stored);
        QVERIFY(!crypto::isPasswordHash(stored));
        // A stored string given as its own password must fail, so plain text kept in the column
        // never logs anyone in.
        QVERIFY(!crypto::verifyPassword(stored, stored));
    }
};

QTEST_MAIN(TestPasswordHash)
#include "test_passwordhash.moc"
