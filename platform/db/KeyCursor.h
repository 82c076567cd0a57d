#pragma once
#include <QString>
#include <QVariantList>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Connection;

// The first column of a query's rows as whole numbers, read a step at a
// time, so that a long list can show its first keys while the rest are
// still being read. On SQLite one statement is stepped as far as each call
// asks. On a server a result left open would be cut off by the next
// statement on the connection, so the first step reads its keys with LIMIT
// and the next step reads the remainder at once with OFFSET, leaving out any
// key the first step already gave. The query must therefore take a LIMIT or
// OFFSET clause after it.
//
// A statement left open keeps a SQLite file locked against other writers:
// the owner reads on without waiting, and the connection reads what is left
// into memory before it closes.
class KeyCursor {
public:
    KeyCursor(const Connection &connection, QString sql, QVariantList binds);
    ~KeyCursor();
    KeyCursor(const KeyCursor &) = delete;
    KeyCursor &operator=(const KeyCursor &) = delete;

    // Up to count further keys; fewer only at the end. Raises DbError.
    std::vector<qint64> fetch(int count);
    bool atEnd() const { return m_engineDone && m_heldFrom >= m_held.size(); }

private:
    friend class Connection;
    // Reads what the engine has left into memory and lets go of it.
    void readRest();
    void readFromSqlite(int count, std::vector<qint64> &keys);
    void readFromServer(int count, std::vector<qint64> &keys);
    void finalize();
    void detach();

    const Connection *m_connection;
    QString m_sql;
    QVariantList m_binds;
    sqlite3_stmt *m_statement = nullptr;
    bool m_engineDone = false;
    std::vector<qint64> m_firstKeys; // a server's first step, left out of its remainder
    std::vector<qint64> m_held; // read from the engine, not yet handed out
    size_t m_heldFrom = 0;
};

} // namespace db
