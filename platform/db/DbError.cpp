#include "DbError.h"

#include <QSqlError>

namespace db {
namespace {

QString operatorText(DbError::Fault fault, const QString &engineText)
{
    QString lead;
    switch (fault) {
    case DbError::Fault::Busy:
        lead = kBusyText;
        break;
    case DbError::Fault::ConnectionLost:
        lead = kConnectionLostText;
        break;
    case DbError::Fault::Damaged:
        lead = kDamagedText;
        break;
    case DbError::Fault::Other:
    case DbError::Fault::Refused:
        return engineText.trimmed().isEmpty() ? kNoEngineText : engineText;
    }
    return engineText.trimmed().isEmpty() ? lead : lead + QStringLiteral("\n") + engineText;
}

} // namespace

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
    // statement timeouts raise; the connection exceptions (class 08) and the
    // server shutting down.
    if (code == QLatin1String("55P03") || code == QLatin1String("57014"))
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
}

} // namespace db
