/*
 * Prepares statements on a connection and runs them, each step under a ServerWatch guard, so a
 * server that stops answering during a prepare or an execution is noticed. Connection::prepare
 * checks the connection, prepares the query and hands it to a Statement. exec and scalar both bind
 * their values and run through run, and a failure is thrown as the connection's error.
 */
#include "Statement.h"

#include "Connection.h"
#include "DbError.h"
#include "ServerWatch.h"

#include <QSqlError>

namespace db {

Statement::Statement(const Connection &connection, QSqlQuery query, QString sql)
    : m_connection(&connection)
    , m_query(std::move(query))
    , m_sql(std::move(sql))
{
}

int Statement::exec(const QVariantList &binds)
{
    run(binds);
    return m_query.numRowsAffected();
}

QVariant Statement::scalar(const QVariantList &binds)
{
    run(binds);
    // Only the first row is read.
    const QVariant value = m_query.next() ? m_query.value(0) : QVariant();
    // Done with: the engine lets go of what the statement read.
    m_query.finish();
    return value;
}

void Statement::run(const QVariantList &binds)
{
    m_connection->ensureConnected();
    // Values bind by position, each one converted through the dialect's toEngine.
    for (int i = 0; i < binds.size(); ++i)
        m_query.bindValue(i, m_connection->dialect().toEngine(binds.at(i)));
    // Armed only for the exec; it is destroyed when run returns or throws, which restores any
    // outer guard.
    const ServerWatch::Guard watch(m_connection->m_watch.get(), m_connection->serverSocket());
    if (!m_query.exec())
        throw m_connection->failure(m_query.lastError(), m_sql);
}

Statement Connection::prepare(const QString &sql) const
{
    return prepare(sql, Rows::Whole);
}

Statement Connection::prepare(const QString &sql, Rows rows) const
{
    ensureConnected();
    QSqlQuery query(m_database);
    query.setForwardOnly(forwardOnly(rows));
    // The prepare is also watched as a wait on the server.
    const ServerWatch::Guard watch(m_watch.get(), serverSocket());
    if (!query.prepare(sql))
        throw failure(query.lastError(), sql);
    return Statement(*this, std::move(query), sql);
}

} // namespace db
