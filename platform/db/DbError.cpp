#include "DbError.h"

#include <QSqlError>
#include <algorithm>
#include <initializer_list>

namespace db {
namespace {

// The client library's words for a server it could not reach or that
// refused it, and for a connection that broke, read as the reasons a
// librarian meets; an empty text for any other.
QString serverReason(const QString &engineText)
{
    const auto says = [&engineText](std::initializer_list<const char *> phrases) {
        return std::any_of(phrases.begin(), phrases.end(), [&engineText](const char *phrase) {
            return engineText.contains(QLatin1String(phrase), Qt::CaseInsensitive);
        });
    };
    // A server at its connection limit refuses a new one before the login;
    // its words name no fault of the address.
    if (says({"too many clients already", "remaining connection slots are reserved", "too many connections for"}))
        return kServerFullText;
    // A connection that broke first: its words may name the encryption it
    // ran over.
    if (says({"terminating connection due to administrator command", "the database system is shutting down",
            "the database system is starting up", "the database system is in recovery mode"}))
        return QStringLiteral("数据库服务器已停止或正在重新启动。");
    if (says({"server closed the connection unexpectedly", "no connection to the server",
            "could not receive data from server", "could not send data to server", "connection reset by peer",
            "broken pipe", "server conn crashed", "SSL SYSCALL error"}))
        return QStringLiteral("数据库服务器没有回应，或网络已断开。");
    // Before the login: a server that asks for an encrypted connection
    // refuses a plain one by its access rules ("no encryption").
    if (says({"SSL", "certificate", "no encryption", "GSSAPI encryption"}))
        return QStringLiteral("数据库服务器与本机的加密连接（SSL）设置不符，连接被拒绝。");
    if (says({"password authentication failed", "authentication failed", "no password supplied", "no pg_hba.conf entry",
            "pg_hba.conf rejects", "role \"", "permission denied for database"}))
        return QStringLiteral("数据库服务器拒绝了登录：用户名或密码不对，或没有登录这个数据库的权限。");
    if (says({"connection refused", "could not translate host name", "name or service not known", "timeout expired",
            "no route to host", "network is unreachable", "connection timed out", "could not connect to server",
            "host is down"}))
        return QStringLiteral("连接不上数据库服务器：服务器没有运行，或网络不通。");
    return {};
}

QString operatorText(DbError::Fault fault, const QString &engineText)
{
    QString lead;
    switch (fault) {
    case DbError::Fault::Busy:
        lead = kBusyText;
        break;
    case DbError::Fault::ConnectionLost:
        lead = kConnectionLostText;
        if (!engineText.trimmed().isEmpty())
            return lead + QStringLiteral("\n") + serverReasonText(engineText);
        break;
    case DbError::Fault::Damaged:
        lead = kDamagedText;
        break;
    case DbError::Fault::Refused:
    case DbError::Fault::Other:
        return engineText.trimmed().isEmpty() ? kNoEngineText : engineText;
    }
    return engineText.trimmed().isEmpty() ? lead : lead + QStringLiteral("\n") + engineText;
}

} // namespace

QString serverReasonText(const QString &driverText)
{
    const QString reason = serverReason(driverText);
    return reason.isEmpty() ? driverText : reason;
}

QString reasonOf(const QSqlError &error)
{
    QString engine = error.databaseText().trimmed();
    const QString state = QLatin1Char('(') + error.nativeErrorCode() + QLatin1Char(')');
    if (engine.endsWith(state))
        engine = engine.chopped(state.size()).trimmed();
    return engine.isEmpty() ? error.driverText() : engine;
}

DbError::Fault DbError::faultOfCode(const QString &code)
{
    // SQLite's codes are numbers of at most four digits (the primary code in
    // the low byte): BUSY 5, LOCKED 6, CORRUPT 11.
    bool numeric = false;
    const int result = code.toInt(&numeric);
    if (numeric && code.size() < 5) {
        switch (result & 0xff) {
        case 5:
        case 6:
            return Fault::Busy;
        case 11:
            return Fault::Damaged;
        default:
            return Fault::Other;
        }
    }
    // PostgreSQL: lock_not_available and query_canceled, which its lock and
    // statement timeouts raise (a cancel the program sent itself raises the
    // latter too: whoever sent it knows it and does not ask this), and a
    // deadlock or serialization failure, after which the transaction is
    // rolled back whole and can be tried again; the connection exceptions
    // (class 08) and the server shutting down.
    if (code == QLatin1String("55P03") || code == QLatin1String("57014") || code == QLatin1String("40P01")
        || code == QLatin1String("40001"))
        return Fault::Busy;
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
        || code == QLatin1String("57P03"))
        return Fault::ConnectionLost;
    if (code == QLatin1String("XX001") || code == QLatin1String("XX002"))
        return Fault::Damaged;
    return Fault::Other;
}

DbError::DbError(Fault fault, const QString &engineText, const QString &statement)
    : std::runtime_error((operatorText(fault, engineText)
        + (statement.isEmpty() ? QString() : QStringLiteral(" [") + statement + QLatin1Char(']')))
                             .toStdString())
    , m_engineText(operatorText(fault, engineText))
    , m_statement(statement)
    , m_fault(fault)
{
}

DbError::DbError(const QString &engineText, const QString &statement)
    : DbError(Fault::Other, engineText, statement)
{
}

DbError::DbError(const QSqlError &error, const QString &statement)
    : DbError(faultOfCode(error.nativeErrorCode()), reasonOf(error), statement)
{
    m_code = error.nativeErrorCode();
}

bool DbError::isDuplicateKey() const
{
    // SQLite's extended codes CONSTRAINT_UNIQUE and CONSTRAINT_PRIMARYKEY;
    // PostgreSQL's unique_violation.
    return m_code == QLatin1String("2067") || m_code == QLatin1String("1555") || m_code == QLatin1String("23505");
}

} // namespace db
