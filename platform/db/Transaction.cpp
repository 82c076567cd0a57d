#include "Transaction.h"

#include "Connection.h"
#include "DbError.h"

namespace db {

Transaction::Transaction(const Connection &connection)
    : m_connection(const_cast<Connection &>(connection))
{
    if (m_connection.m_depth == 0) {
        m_connection.query(m_connection.dialect().beginStatement());
    } else {
        m_savepoint = QStringLiteral("level%1").arg(m_connection.m_depth);
        m_connection.query(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    ++m_connection.m_depth;
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            rollback();
        } catch (const DbError &) {
            // Nothing more can be done from a destructor; the engine drops an
            // unfinished transaction when the connection closes.
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        throw DbError(QStringLiteral("The transaction has already ended"));
    m_connection.query(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    m_open = false;
    --m_connection.m_depth;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    --m_connection.m_depth;
    // A broken server connection took the transaction with it.
    if (m_connection.m_lost->load())
        return;
    if (m_savepoint.isEmpty()) {
        m_connection.query(QStringLiteral("ROLLBACK"));
    } else {
        m_connection.query(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_connection.query(QStringLiteral("RELEASE ") + m_savepoint);
    }
}

} // namespace db
