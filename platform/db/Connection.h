#pragma once
#include "DbError.h"
#include "Dialect.h"
#include "ServerAnswer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class KeyReader;
class ReadService;
class ServerWatch;
class Statement;
class Transaction;

// The error SQLite reports on handle for the statement sql.
DbError sqliteFailure(sqlite3 *handle, const QString &sql);

// True for a database server address "postgresql://user@host:port/dbname".
bool isServerUri(const QString &target);

// The parameters a server address may carry ("...?sslmode=verify-full&..."),
// passed on to the server's client library; any other is refused.
const QStringList &serverAddressParameters();

// The one connection of a program to its database. Every statement is run with
// bound parameters; a failure raises DbError carrying the engine's text.
//
// A connection to a server that broke (the server stopped or froze, the
// network went) fails the statement that found it (DbError of kind
// ConnectionLost); the failed statement is not run again. The next statement
// outside a transaction opens the connection anew first, and fails the same
// way for as long as the server cannot be reached; a transaction that was
// open went with the connection, and its guard's roll-back then does nothing.
class Connection {
public:
    enum class Access {
        ReadWrite,
        // The engine refuses every write: nothing in the database changes,
        // not even an older file's version (see openLibraryDatabase).
        ReadOnly,
    };

    // Opens an existing database: a file path, or a server address (see
    // isServerUri). A missing file is refused, never created. A file is
    // worked on where it really is: through a symbolic link, the link's
    // target is what target() names, so that a file put in its place
    // (restore, compaction) replaces the target and keeps the link.
    //
    // Given cut, a connection to a server (at its opening, and at each
    // opening again) is made only once the server answers a connection of
    // its own within the address's connect_timeout, and that wait ends at
    // once when cut is woken; a server silent or a wait cut raises DbError.
    // The driver's own connection waits on the server with nothing to cut it,
    // so this is for threads that another must be able to stop at once.
    //
    // Given opened, it is called with the driver's handle (see driverHandle)
    // as soon as the driver has connected, before the session's settings
    // are run: another thread may then cut the connection's socket.
    using Opened = std::function<void(void *driverHandle)>;
    static std::unique_ptr<Connection> open(const QString &target, Access access = Access::ReadWrite,
        const WakeUp *cut = nullptr, const Opened &opened = {});
    // Creates a new, empty database file (for the tool that builds the
    // delivered database). Refuses to overwrite an existing file.
    static std::unique_ptr<Connection> createFile(const QString &path);

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Runs a statement and returns its forward-only result.
    QSqlQuery query(const QString &sql, const QVariantList &binds = {}) const;
    // Runs a statement and returns the number of rows it changed.
    int exec(const QString &sql, const QVariantList &binds = {}) const;
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &binds = {}) const;
    // Runs an INSERT and returns the Id the engine gave the new row.
    qint64 insert(const QString &sql, const QVariantList &binds = {}) const;
    // The first column of every row as whole numbers (the keys of a list):
    // read straight from the engine, without a value object per row.
    std::vector<qint64> integerColumn(const QString &sql, const QVariantList &binds = {}) const;
    // Brings the planner's statistics up to date (after large writes).
    void refreshStatistics() const;
    // Prepares a statement to be run many times with new values (bulk writes).
    Statement prepare(const QString &sql) const;
    // Runs a script of statements separated by ";".
    void runScript(const QString &script) const;
    // Runs the schema script, written for SQLite, in this engine's words.
    void runSchemaScript(const QString &script) const;
    QStringList tableNames() const;
    QStringList viewNames() const;

    const Dialect &dialect() const { return *m_dialect; }
    // The database opened: the absolute file path or the server address.
    const QString &target() const { return m_target; }
    bool isLocalFile() const { return m_dialect->engine() == Engine::Sqlite; }
    bool inTransaction() const { return m_depth > 0; }
    bool isReadOnly() const { return m_access == Access::ReadOnly; }

    // Closes the database, so that its file can be copied or replaced, and
    // opens the same target again with the same options. Lists reading
    // their keys in the background end short at once (a worker waiting on
    // a server is cut from it), and read on when asked after the reopen.
    // The object stays
    // the same, so everything holding a reference to it keeps working.
    // reopen raises DbError when the target does not open.
    void close();
    void reopen();
    bool isConnected() const { return m_database.isOpen(); }
    // False when the database file was opened for reading only: the file or
    // its folder (where the engine writes its journal) cannot be written.
    bool isWritable() const;
    // True once a wait on the server was given up on because the server did
    // not answer, until it answers again or the connection is opened anew.
    // Any thread may ask.
    bool serverFoundSilent() const;

private:
    friend class KeyReader;
    friend class ReadService;
    friend class RowReader;
    friend class Statement;
    friend class Transaction;
    Connection(const Dialect &dialect, QString target, QSqlDatabase database, QString name, Access access);
    // Opens a connection that broke again before the next statement; raises
    // DbError (ConnectionLost) when the server is still out of reach.
    void ensureConnected() const;
    // The error for a statement that failed: when the server connection
    // broke, of kind ConnectionLost, and the connection is marked for
    // opening again.
    DbError failure(const QSqlError &error, const QString &sql) const;
    // The server's socket while a statement waits on it, or -1.
    int serverSocket() const;
    static std::unique_ptr<Connection> openServer(
        const QString &uri, Access access, const WakeUp *cut, const Opened &opened);
    // The driver's connection opened and taken over; the caller runs the
    // session's settings (runSessionSetup) once the connection is watched.
    static std::unique_ptr<Connection> finishOpen(
        Engine engine, const QString &target, std::unique_ptr<QSqlDatabase> handle, const QString &name, Access access);
    // How a server's result reaches the program: read whole at the
    // statement's execution, or a row at a time (RowReader, which watches
    // each fetch).
    enum class Rows { Whole, Streamed };
    QSqlQuery prepareAndRun(const QString &sql, const QVariantList &binds, Rows rows = Rows::Whole) const;
    Statement prepare(const QString &sql, Rows rows) const;
    bool forwardOnly(Rows rows) const;
    void optimizeBeforeClose() const;
    // A SQLite statement with its values bound; raises DbError.
    sqlite3_stmt *prepareSqlite(const QString &sql, const QVariantList &binds) const;
    // The engine's settings for a session, run after every open.
    void runSessionSetup() const;
    // The driver's handle of the open database: sqlite3* or PGconn*.
    void *driverHandle() const;
    // SQLite's busy handler of a connection that writes: the program's own
    // background reads let go of the file at once; another workstation's
    // hold is waited out for up to kBusyTimeoutMs.
    static int onBusy(void *connection, int attempt);
    QStringList names(const QString &statement) const;
    // The service reading lists in the background over this database,
    // made when the first list asks (on the program's thread).
    std::shared_ptr<ReadService> readService() const;

    const Dialect *m_dialect;
    QString m_target;
    mutable QSqlDatabase m_database;
    // The server connection broke; it is opened again before the next
    // statement. Set also by the workers of the read service when they find
    // the server lost, as this connection's socket went with it.
    const std::shared_ptr<std::atomic<bool>> m_lost = std::make_shared<std::atomic<bool>>(false);
    // Watches statements on a server for a server that froze.
    std::unique_ptr<ServerWatch> m_watch;
    // The server, and what cuts a wait for it before a connection is made.
    ServerAddress m_server;
    const WakeUp *m_cut = nullptr;
    QString m_name;
    Access m_access;
    int m_depth = 0;
    mutable std::shared_ptr<ReadService> m_reads;
    // When the present wait for a busy file began.
    mutable qint64 m_busySinceMs = 0;
};

} // namespace db
