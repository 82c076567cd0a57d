/*
 * Hands out a query's keys a step at a time, leaving out the owner's own keys. fetch serves keys
 * held in memory first and goes to the engine only for the rest: on SQLite it steps each statement
 * in turn through a RowReader, and on a server it runs every remaining statement into memory at
 * once. The cursor enters its connection's list when built and leaves it when destroyed, and
 * readRest lets the connection pull what is left into memory.
 */
#include "KeyCursor.h"

#include "Connection.h"
#include "RowReader.h"

#include <algorithm>

namespace db {

KeyCursor::KeyCursor(const Connection &connection, QList<Condition> statements, std::vector<qint64> given)
    : m_connection(&connection)
    , m_statements(std::move(statements))
    , m_given(std::move(given))
{
    // Sorted so that given() can find a key by binary search.
    std::sort(m_given.begin(), m_given.end());
    m_connection->m_cursors.push_back(this);
}

KeyCursor::~KeyCursor()
{
    finalize();
    detach();
}

void KeyCursor::detach()
{
    if (!m_connection)
        return;
    auto &cursors = m_connection->m_cursors;
    cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    m_connection = nullptr;
}

void KeyCursor::finalize()
{
    m_rows.reset();
}

std::vector<qint64> KeyCursor::fetch(int count)
{
    std::vector<qint64> keys;
    // A negative count reads nothing. With 5 keys held, 3 handed out and count 4, two come from
    // memory, the held list is emptied, and two more are read from the engine.
    const size_t wanted = size_t(std::max(count, 0));
    const size_t fromHeld = std::min(wanted, m_held.size() - m_heldFrom);
    keys.insert(keys.end(), m_held.begin() + qsizetype(m_heldFrom), m_held.begin() + qsizetype(m_heldFrom + fromHeld));
    m_heldFrom += fromHeld;
    if (m_heldFrom == m_held.size()) {
        m_held.clear();
        m_heldFrom = 0;
    }
    // A detached cursor has no connection, so it answers only from memory.
    if (keys.size() < wanted && !m_engineDone && m_connection) {
        if (m_connection->dialect().engine() == Engine::Sqlite)
            readFromSqlite(int(wanted - keys.size()), keys);
        else
            readFromServer(int(wanted - keys.size()), keys);
    }
    return keys;
}

bool KeyCursor::given(qint64 key) const
{
    return std::binary_search(m_given.begin(), m_given.end(), key);
}

void KeyCursor::readFromSqlite(int count, std::vector<qint64> &keys)
{
    try {
        for (int i = 0; i < count;) {
            if (!m_rows) {
                if (m_nextStatement == m_statements.size()) {
                    m_engineDone = true;
                    return;
                }
                const Condition &statement = m_statements.at(m_nextStatement++);
                m_rows = std::make_unique<RowReader>(*m_connection, statement.sql, statement.binds);
            }
            if (!m_rows->next()) {
                finalize();
                // A finished statement is dropped and the loop opens the next one; the owner's
                // keys it skips do not count toward count.
                continue;
            }
            const qint64 key = m_rows->integer(0);
            if (!given(key)) {
                keys.push_back(key);
                ++i;
            }
        }
    } catch (...) {
        // After a failure the cursor reads nothing more from the engine and lets go of its
        // statement; keys already held are still handed out.
        m_engineDone = true;
        finalize();
        throw;
    }
}

void KeyCursor::readFromServer(int count, std::vector<qint64> &keys)
{
    std::vector<qint64> rest;
    for (; m_nextStatement < m_statements.size(); ++m_nextStatement) {
        const Condition &statement = m_statements.at(m_nextStatement);
        const std::vector<qint64> part = m_connection->integerColumn(statement.sql, statement.binds);
        rest.insert(rest.end(), part.begin(), part.end());
    }
    rest.erase(std::remove_if(rest.begin(), rest.end(), [&](qint64 key) { return given(key); }), rest.end());
    m_engineDone = true;
    m_held = std::move(rest);
    m_heldFrom = 0;
    // m_engineDone is set already, so this fetch serves from m_held alone and does not come back
    // here.
    const std::vector<qint64> more = fetch(count);
    keys.insert(keys.end(), more.begin(), more.end());
}

void KeyCursor::readRest()
{
    // Stepping every statement to its end also finalizes each one, so the file is no longer held;
    // marking the read done keeps later fetches in memory.
    std::vector<qint64> rest = fetch(std::numeric_limits<int>::max());
    m_held = std::move(rest);
    m_heldFrom = 0;
    m_engineDone = true;
}

} // namespace db
