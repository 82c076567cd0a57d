#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace crypto {

namespace {

void ensureSodium()
{
    // sodium_init is idempotent and safe to call again; < 0 means the library
    // could not pick its random source, and no hash can be made then.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

QByteArray folded(const QString &password)
{
    return password.toLower().toUtf8();
}

} // namespace

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = folded(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verifyPassword(const QString &storedHash, const QString &password)
{
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray bytes = folded(password);
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size()))
        == 0;
}

} // namespace crypto
