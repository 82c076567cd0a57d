#include "DbError.h"

#include <QSqlError>

namespace db {
namespace {

// The engine's own words first; the driver's are only a fallback.
QString engineTextOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// SQLite's result codes SQLITE_BUSY and SQLITE_LOCKED (with or without their
// extended part); PostgreSQL's lock_not_available and query_canceled, which
// its lock and statement timeouts raise.
bool isBusyCode(const QString &code)
{
    bool numeric = false;
    const int result = code.toInt(&numeric) & 0xff;
    if (numeric)
        return result == 5 || result == 6;
    return code == QLatin1String("55P03") || code == QLatin1String("57014");
}

} // namespace

DbError::DbError(const QString &engineText, const QString &statement, bool busy)
    : std::runtime_error(
        (engineText + (statement.isEmpty() ? QString() : QStringLiteral(" [") + statement + QLatin1Char(']')))
            .toStdString())
    , m_engineText(engineText)
    , m_statement(statement)
    , m_busy(busy)
{
}

DbError::DbError(const QString &engineText, const QString &statement)
    : DbError(engineText, statement, false)
{
}

DbError::DbError(const QSqlError &error, const QString &statement)
    : DbError(isBusyCode(error.nativeErrorCode()) ? kBusyText + QStringLiteral("\n") + engineTextOf(error)
                                                  : engineTextOf(error),
        statement, isBusyCode(error.nativeErrorCode()))
{
}

} // namespace db
