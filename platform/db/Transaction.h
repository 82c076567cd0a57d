#pragma once
#include <QString>

namespace db {

class Connection;

// Brackets a group of writes. It commits only when told to; leaving its scope
// without commit() rolls everything back. Guards nest: an inner guard becomes a
// savepoint of the outer transaction.
class Transaction {
public:
    explicit Transaction(const Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Makes the writes permanent; raises DbError (and stays open for the
    // roll-back) when the engine refuses.
    void commit();
    void rollback();

private:
    Connection &m_connection;
    QString m_savepoint;
    bool m_open = true;
};

} // namespace db
