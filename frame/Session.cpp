#include "Session.h"

#include <stdexcept>

Session::Session(db::Connection &connection, QString databasePath)
    : m_connection(&connection)
    , m_databasePath(std::move(databasePath))
{
}

db::Connection &Session::connection() const
{
    if (!m_connection)
        throw std::logic_error("the library database is not open");
    return *m_connection;
}

void Session::attach(db::Connection *connection, const QString &databasePath)
{
    m_connection = connection;
    m_databasePath = databasePath;
}
