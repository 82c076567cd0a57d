/*
 * Holds the connection and path given at construction or by attach, and keeps the logged-in
 * operator in step with renames.
 */
#include "Session.h"

#include <stdexcept>

Session::Session(db::Connection &connection, QString databasePath)
    : m_connection(&connection)
    , m_databasePath(std::move(databasePath))
{
}

db::Connection &Session::connection() const
{
    // A default-built session, or one attached with null, has no connection until attach supplies
    // one.
    if (!m_connection)
        throw std::logic_error("the library database is not open");
    return *m_connection;
}

void Session::attach(db::Connection *connection, const QString &databasePath)
{
    m_connection = connection;
    m_databasePath = databasePath;
}

void Session::followOperatorRename(const QString &oldCode, const QString &newCode, const QString &newName)
{
    // Codes compare without regard to case; an empty new code leaves the operator unchanged.
    if (newCode.isEmpty() || m_operator.code.compare(oldCode, Qt::CaseInsensitive) != 0)
        return;
    m_operator.code = newCode;
    m_operator.name = newName;
}
