#include "DbError.h"

#include <QSqlError>

namespace db {
namespace {

// The engine's own words first; the driver's are only a fallback.
QString engineTextOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

DbError::DbError(const QString &engineText, const QString &statement)
    : std::runtime_error((engineText + (statement.isEmpty() ? QString() : QStringLiteral(" [") + statement + QLatin1Char(']'))).toStdString())
    , m_engineText(engineText)
    , m_statement(statement)
{
}

DbError::DbError(const QSqlError &error, const QString &statement)
    : DbError(engineTextOf(error), statement)
{
}

} // namespace db
