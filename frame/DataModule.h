#pragma once
#include "Session.h"
#include "db/Connection.h"
#include "db/DatabaseLock.h"

#include <memory>

// The program's single database connection, opened before any window exists.
class TDMData {
public:
    // Reads ConSQL.ini and opens the library database. On failure tells the
    // operator and returns false; the program then ends without a window.
    // A database file is opened under a shared file lock (see
    // db::DatabaseLock), held until the data module is destroyed; what an
    // interrupted restore or compaction left beside it, and what an
    // interrupted backup left in the backup folder, is removed first. A
    // file that cannot be written is refused, naming it, as is an address
    // parameter that is not passed on. A server connection that breaks later
    // is opened again by the connection itself before the next statement
    // (see db::Connection).
    bool DataModuleCreate();
    void DataModuleDestroy();

    // Closes the connection so that the database file can be copied or
    // replaced, and opens it again with the same open and probe. Reopen tells
    // the operator and answers false when the database does not open again.
    void Disconnect();
    bool Reopen();

    db::Connection &ADOConnection1() const { return *m_connection; }
    bool isOpen() const { return m_connection != nullptr; }
    // The run's session over this module's connection.
    Session &session() { return m_session; }
    // The lock of the database file; nullptr on a database server, or when
    // the lock file could not be made.
    db::DatabaseLock *FileLock() const { return m_lock.get(); }

private:
    // Takes the shared lock of a database file and clears what an
    // interrupted restore or compaction left. False when another program
    // kept the database to itself for the whole wait.
    bool ShareDatabaseFile(const QString &file);

    std::unique_ptr<db::DatabaseLock> m_lock;
    std::unique_ptr<db::Connection> m_connection;
    Session m_session;
};

// The data module of the running program; set by main for its whole run.
inline TDMData *DMData = nullptr;

// The database that a [Server] Path value names: an absolute path or a
// PostgreSQL address is honoured; an empty, relative or drive-letter value
// means Data/brisk.dat of the program folder.
QString ResolveDatabasePath(const QString &programFolder, const QString &configuredPath);
