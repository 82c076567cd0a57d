#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// Operators' codes, names and passwords in SystemUser.
//
// A password is checked against the stored Argon2id hash; letters count
// without regard to case, blanks around it do not count, and an empty or NULL
// stored value means the operator has no password. A stored value that is not
// a hash (an older database) is compared as plain text once and, when it
// matches, replaced by its hash.
namespace accounts {

// The login codes, in the order the operators were added.
QStringList OperatorCodes(const db::Connection &connection);
// The operator's name, or an empty text when there is no such operator.
QString OperatorNameOf(const db::Connection &connection, const QString &code);
// The stored code of the operator when code and password are right, else an
// empty text. The code is matched without regard to case.
QString CheckLogin(const db::Connection &connection, const QString &code, const QString &password);
// True when the password is the operator's current one.
bool CheckPassword(const db::Connection &connection, const QString &code, const QString &password);
// True when the operator has a row in SystemUser.
bool OperatorExists(const db::Connection &connection, const QString &code);
// The operator's stored password hash, empty for no password; read after a
// login, which has already replaced a plain-text password by its hash.
QString StoredPasswordHash(const db::Connection &connection, const QString &code);
// True when the typed password matches a hash kept from StoredPasswordHash
// (an empty one standing for no password).
bool MatchesPasswordHash(const QString &hash, const QString &typedPassword);
// Stores the hash of the typed password as the operator's; blanks around it
// do not count, and an empty password stores NULL (no password).
void StorePassword(const db::Connection &connection, const QString &code, const QString &typedPassword);

} // namespace accounts
