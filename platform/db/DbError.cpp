#include "DbError.h"

namespace db {

DbError::DbError(const QString &engineText, const QString &statement)
    : std::runtime_error((engineText + (statement.isEmpty() ? QString() : QStringLiteral(" [") + statement + QLatin1Char(']'))).toStdString())
    , m_engineText(engineText)
    , m_statement(statement)
{
}

} // namespace db
