#include "Statement.h"

#include "Connection.h"
#include "DbError.h"

#include <QSqlError>

namespace db {
namespace {

QString engineText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

Statement::Statement(const Dialect &dialect, QSqlQuery query, QString sql)
    : m_dialect(&dialect)
    , m_query(std::move(query))
    , m_sql(std::move(sql))
{
}

int Statement::exec(const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        m_query.bindValue(i, m_dialect->toEngine(binds.at(i)));
    if (!m_query.exec())
        throw DbError(engineText(m_query.lastError()), m_sql);
    return m_query.numRowsAffected();
}

Statement Connection::prepare(const QString &sql) const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(engineText(query.lastError()), sql);
    return Statement(*m_dialect, std::move(query), sql);
}

} // namespace db
