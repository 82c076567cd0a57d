#include "Statement.h"

#include "Connection.h"
#include "DbError.h"

#include <QSqlError>

namespace db {

Statement::Statement(const Dialect &dialect, QSqlQuery query, QString sql)
    : m_dialect(&dialect)
    , m_query(std::move(query))
    , m_sql(std::move(sql))
{
}

int Statement::exec(const QVariantList &binds)
{
    run(binds);
    return m_query.numRowsAffected();
}

void Statement::run(const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        m_query.bindValue(i, m_dialect->toEngine(binds.at(i)));
    if (!m_query.exec())
        throw DbError(m_query.lastError(), m_sql);
}

Statement Connection::prepare(const QString &sql) const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError(), sql);
    return Statement(*m_dialect, std::move(query), sql);
}

} // namespace db
