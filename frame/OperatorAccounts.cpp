/*
 * Operator rows of SystemUser, read and written through a db::Connection. findOperator fetches one
 * row by the trimmed code, and passwordMatches decides a typed password against that row.
 * CheckLogin and CheckPassword combine the two, and because passwordMatches calls StorePassword on
 * a matching plain-text value, a check can write to the table. MatchesPasswordHash needs no
 * database and works on a hash kept earlier.
 */
#include "OperatorAccounts.h"

#include "crypto/PasswordHash.h"
#include "db/Connection.h"

namespace accounts {

namespace {

struct StoredOperator {
    QString code;
    QString password; // a hash, a plain-text password of an older file, or empty
    // Tells a missing row apart from a row whose password is empty.
    bool found = false;
};

StoredOperator findOperator(const db::Connection &connection, const QString &code)
{
    QSqlQuery row = connection.query(
        QStringLiteral("SELECT UseCode, Passwords FROM SystemUser WHERE UseCode = ?"), {code.trimmed()});
    StoredOperator found;
    if (row.next()) {
        // The row's own code is kept, so CheckLogin returns the stored spelling.
        found.code = row.value(0).toString();
        found.password = row.value(1).toString();
        found.found = true;
    }
    return found;
}

bool passwordMatches(const db::Connection &connection, const StoredOperator &stored, const QString &typed)
{
    const QString password = typed.trimmed();
    // An empty stored value matches only an empty entry: stored "" and typed "  " trim to "" and
    // match, while typed "a" fails.
    if (stored.password.isEmpty())
        return password.isEmpty();
    // A password is stored, so an empty entry cannot match it.
    if (password.isEmpty())
        return false;
    if (crypto::isPasswordHash(stored.password))
        return crypto::verifyPassword(stored.password, password);
    if (stored.password.compare(password, Qt::CaseInsensitive) != 0)
        return false;
    // A plain-text match is rewritten as the hash of the trimmed entry, so the next check takes
    // the hash branch.
    StorePassword(connection, stored.code, password);
    return true;
}

} // namespace

bool OperatorExists(const db::Connection &connection, const QString &code)
{
    return findOperator(connection, code).found;
}

QString StoredPasswordHash(const db::Connection &connection, const QString &code)
{
    const StoredOperator stored = findOperator(connection, code);
    // A plain-text stored value also gives an empty text here, just as no password does.
    return crypto::isPasswordHash(stored.password) ? stored.password : QString();
}

bool MatchesPasswordHash(const QString &hash, const QString &typedPassword)
{
    const QString password = typedPassword.trimmed();
    if (hash.isEmpty())
        return password.isEmpty();
    // Trimmed the same way as passwordMatches, so blanks around the entry never count.
    return !password.isEmpty() && crypto::verifyPassword(hash, password);
}

QStringList OperatorCodes(const db::Connection &connection)
{
    QSqlQuery rows = connection.query(QStringLiteral("SELECT UseCode FROM SystemUser ORDER BY Id"));
    QStringList codes;
    while (rows.next())
        codes << rows.value(0).toString();
    return codes;
}

QString OperatorNameOf(const db::Connection &connection, const QString &code)
{
    return connection.scalar(QStringLiteral("SELECT UseName FROM SystemUser WHERE UseCode = ?"), {code}).toString();
}

QString CheckLogin(const db::Connection &connection, const QString &code, const QString &password)
{
    const StoredOperator stored = findOperator(connection, code);
    if (!stored.found || !passwordMatches(connection, stored, password))
        return {};
    return stored.code;
}

bool CheckPassword(const db::Connection &connection, const QString &code, const QString &password)
{
    const StoredOperator stored = findOperator(connection, code);
    return stored.found && passwordMatches(connection, stored, password);
}

void StorePassword(const db::Connection &connection, const QString &code, const QString &typedPassword)
{
    const QString password = typedPassword.trimmed();
    const QVariant stored
        = password.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(crypto::hashPassword(password));
    connection.exec(QStringLiteral("UPDATE SystemUser SET Passwords = ? WHERE UseCode = ?"), {stored, code});
}

} // namespace accounts
