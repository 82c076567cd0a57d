#pragma once
#include <QString>

namespace crypto {

// Operator passwords are kept as salted Argon2id hash strings. Letters are
// folded to lower case before hashing, since passwords have always been
// compared without regard to case.
QString hashPassword(const QString &password);

// True when the stored value is a hash string made by hashPassword (an older
// database may still hold a password in the clear).
bool isPasswordHash(const QString &stored);

// True when the password matches the stored hash string.
bool verifyPassword(const QString &storedHash, const QString &password);

} // namespace crypto
