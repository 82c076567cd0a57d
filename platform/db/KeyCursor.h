#pragma once
#include "Condition.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

class Connection;
class RowReader;

// The first column of a query's rows as whole numbers, less the first keys
// of the result that the owner has read itself (with LIMIT, together with
// their rows), a step at a time, so that a long list shows its first rows
// while the rest of its keys are still being read. On SQLite one statement
// is stepped from the start as far as each call asks. On a server a result
// left open would be cut off by the next statement on the connection, so
// the first call reads every key at once. Either way the result is read
// from its start and the keys the owner has are left out, so that a row
// another desk added or deleted meanwhile shifts no row out of the list.
//
// The keys may come from several statements, read one after another: a
// result whose order the engine could give only by sorting every row may be
// read in parts that each come in order from an index or from few rows.
//
// A statement left open keeps a SQLite file locked against other writers:
// the owner reads on without waiting, and the connection reads what is left
// into memory before it closes.
class KeyCursor {
public:
    KeyCursor(const Connection &connection, QList<Condition> statements, std::vector<qint64> given);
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
    bool given(qint64 key) const;
    void finalize();
    void detach();

    const Connection *m_connection;
    QList<Condition> m_statements;
    qsizetype m_nextStatement = 0; // the next one to run
    std::unique_ptr<RowReader> m_rows; // SQLite: the statement while it is stepped
    bool m_engineDone = false;
    std::vector<qint64> m_given; // the owner's first keys, sorted, left out of what is read
    std::vector<qint64> m_held; // read from the engine, not yet handed out
    size_t m_heldFrom = 0;
};

} // namespace db
