#include "Connection.h"

#include "DatabaseFile.h"
#include "DbError.h"
#include "ReadService.h"
#include "RowReader.h"
#include "ServerWatch.h"
#include "SqlScript.h"
#include "Statement.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

// How long a new connection to a server waits for its answer, unless the
// address says otherwise.
constexpr int kConnectTimeoutS = 5;

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("library-db-%1").arg(++counter);
}

// SQLite keeps statistics of its memory under one lock for the whole
// process unless told not to before it starts: a list's first rows and its
// count, read at once on two threads, each allocating per row, then wait on
// each other. Once the engine has started the call is refused and changes
// nothing, which is harmless.
void leaveOutMemoryStatistics()
{
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(once);
}

std::unique_ptr<QSqlDatabase> openSqlite(
    const QString &path, bool create, const QString &name, Connection::Access access)
{
    leaveOutMemoryStatistics();
    // Without create SQLite refuses a missing file instead of quietly
    // making an empty one.
    const bool readOnly = access == Connection::Access::ReadOnly;
    QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (!create)
        uri += readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
    auto database = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name));
    database->setDatabaseName(uri);
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    database->setConnectOptions(options);
    return database;
}

// A new, empty file that only its owner may read and write; the engine
// keeps the mode of a file that exists.
void createPrivateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError(QStringLiteral("Cannot create the database file %1").arg(path));
    ::close(fd);
}

// A value of the client library's connection string, in single quotes.
QString quotedOption(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The connection options for a server address: ours first (the address
// may override the time-out and the name), then the address's own. Raises
// DbError (Refused) naming a parameter that is not passed on.
QString serverOptions(const QList<std::pair<QString, QString>> &parameters)
{
    // Keepalives and the user timeout make a server whose machine or network
    // went away known within about 15 seconds, idle or in a statement. The
    // name carries the process id, so that the server tells one program's
    // connections from another's.
    QList<std::pair<QString, QString>> options{{QStringLiteral("connect_timeout"), QString::number(kConnectTimeoutS)},
        {QStringLiteral("application_name"), QStringLiteral("book-%1").arg(QCoreApplication::applicationPid())},
        {QStringLiteral("keepalives"), QStringLiteral("1")}, {QStringLiteral("keepalives_idle"), QStringLiteral("5")},
        {QStringLiteral("keepalives_interval"), QStringLiteral("2")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QStringLiteral("15000")}};
    for (const auto &[key, value] : parameters) {
        const QString name = key.toLower();
        if (!serverAddressParameters().contains(name))
            throw DbError(DbError::Fault::Refused,
                QStringLiteral("数据库地址中的参数“%1”不能使用（可用的参数：%2）。")
                    .arg(key, serverAddressParameters().join(QStringLiteral("、"))));
        // The driver turns every ";" of the options into a blank.
        if (value.contains(u';'))
            throw DbError(DbError::Fault::Refused, QStringLiteral("数据库地址中参数“%1”的值不能含有分号。").arg(key));
        options.removeIf([&](const auto &option) { return option.first == name; });
        options.append({name, value});
    }
    QStringList text;
    for (const auto &[name, value] : options)
        text << name + QLatin1Char('=') + quotedOption(value);
    return text.join(u';');
}

// The connect_timeout a server address asks for, or ours; the client
// library refuses a value that is not a number.
int connectTimeoutOf(const QList<std::pair<QString, QString>> &parameters)
{
    int seconds = kConnectTimeoutS;
    for (const auto &[key, value] : parameters) {
        bool number = false;
        const int given = value.trimmed().toInt(&number);
        if (key.compare(QLatin1String("connect_timeout"), Qt::CaseInsensitive) == 0 && number)
            seconds = given;
    }
    return seconds;
}

// Waits for the server to answer a connection unless cut first (see
// Connection::open); raises DbError of the kind given when it is silent.
void AwaitServer(const ServerAddress &server, const WakeUp &cut, DbError::Fault silent)
{
    switch (awaitServerAnswer(server, cut)) {
    case ServerAnswer::Answers:
        return;
    case ServerAnswer::Cut:
        throw DbError(QStringLiteral("The wait for the database server was cut"));
    case ServerAnswer::Silent: {
        // What the client library says of a server that does not answer in time.
        const QString noAnswer = QStringLiteral("timeout expired");
        throw DbError(silent, silent == DbError::Fault::Refused ? serverReasonText(noAnswer) : noAnswer);
    }
    }
}

} // namespace

const QStringList &serverAddressParameters()
{
    static const QStringList names{QStringLiteral("sslmode"), QStringLiteral("sslrootcert"),
        QStringLiteral("connect_timeout"), QStringLiteral("application_name")};
    return names;
}

DbError sqliteFailure(sqlite3 *handle, const QString &sql)
{
    return DbError(DbError::faultOfCode(QString::number(sqlite3_extended_errcode(handle))),
        QString::fromUtf8(sqlite3_errmsg(handle)), sql);
}

bool isServerUri(const QString &target)
{
    return target.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || target.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

Connection::Connection(const Dialect &dialect, QString target, QSqlDatabase database, QString name, Access access)
    : m_dialect(&dialect)
    , m_target(std::move(target))
    , m_database(std::move(database))
    , m_name(std::move(name))
    , m_access(access)
{
}

Connection::~Connection()
{
    // The program is closing its database: the lists end with what they have read.
    if (m_reads)
        m_reads->close();
    if (m_database.isOpen() && m_depth == 0)
        optimizeBeforeClose();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<Connection> Connection::open(
    const QString &target, Access access, const WakeUp *cut, const Opened &opened)
{
    if (target.trimmed().isEmpty())
        throw DbError(QStringLiteral("No database given"));
    if (isServerUri(target))
        return openServer(target, access, cut, opened);
    const QFileInfo file(target);
    if (!file.exists() || !file.isFile())
        throw DbError(QStringLiteral("Database file not found: %1").arg(target));
    const QString real = file.canonicalFilePath();
    const QString name = nextConnectionName();
    auto connection = finishOpen(Engine::Sqlite, real, openSqlite(real, false, name, access), name, access);
    if (opened)
        opened(connection->driverHandle());
    connection->runSessionSetup();
    return connection;
}

std::unique_ptr<Connection> Connection::openServer(
    const QString &uri, Access access, const WakeUp *cut, const Opened &opened)
{
    const QUrl url(uri, QUrl::StrictMode);
    const QString database = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || database.isEmpty() || database.contains(u'/'))
        throw DbError(QStringLiteral("Not a database address: %1").arg(uri));
    // The password comes from the server's password file of the operating
    // system user, never from a configuration file: neither in the user part
    // nor as a parameter of the address.
    const auto parameters = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    const bool passwordParameter = std::any_of(parameters.begin(), parameters.end(),
        [](const auto &item) { return item.first.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0; });
    if (!url.password().isEmpty() || passwordParameter)
        throw DbError(QStringLiteral("A database address must not carry a password"));
    const QString options = serverOptions(parameters);
    const ServerAddress server{url.host().toUtf8(), QByteArray::number(url.port(5432)), connectTimeoutOf(parameters)};
    if (cut)
        AwaitServer(server, *cut, DbError::Fault::Refused);
    const QString name = nextConnectionName();
    auto handle = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name));
    handle->setHostName(url.host());
    handle->setPort(url.port(5432));
    handle->setUserName(url.userName());
    handle->setDatabaseName(database);
    handle->setConnectOptions(options);
    auto connection = finishOpen(Engine::Postgres, uri, std::move(handle), name, access);
    // The session's settings are the first statements on the new
    // connection: a server that stops answering then is given up on as
    // in any other statement.
    connection->m_watch = std::make_unique<ServerWatch>(server.host, server.port);
    connection->m_server = server;
    connection->m_cut = cut;
    if (opened)
        opened(connection->driverHandle());
    connection->runSessionSetup();
    return connection;
}

std::unique_ptr<Connection> Connection::finishOpen(
    Engine engine, const QString &target, std::unique_ptr<QSqlDatabase> handle, const QString &name, Access access)
{
    if (!handle->open()) {
        const QSqlError why = handle->lastError();
        handle.reset();
        QSqlDatabase::removeDatabase(name);
        // A server that did not take the connection says why (an SSL mode
        // it does not offer, a refused login, nobody listening): the
        // operator can act on that.
        if (engine == Engine::Postgres)
            throw DbError(DbError::Fault::Refused, serverReasonText(reasonOf(why)));
        throw DbError(why);
    }
    std::unique_ptr<Connection> connection(new Connection(Dialect::forEngine(engine), target, *handle, name, access));
    handle.reset();
    return connection;
}

std::unique_ptr<Connection> Connection::createFile(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Database file already exists: %1").arg(path));
    createPrivateFile(path);
    const QString name = nextConnectionName();
    auto connection = finishOpen(Engine::Sqlite, QFileInfo(path).absoluteFilePath(),
        openSqlite(path, true, name, Access::ReadWrite), name, Access::ReadWrite);
    connection->runSessionSetup();
    return connection;
}

QSqlQuery Connection::prepareAndRun(const QString &sql, const QVariantList &binds, Rows rows) const
{
    // Statements without values run directly: a server cannot prepare
    // transaction control or schema statements.
    if (binds.isEmpty()) {
        ensureConnected();
        QSqlQuery query(m_database);
        query.setForwardOnly(forwardOnly(rows));
        const ServerWatch::Guard watch(m_watch.get(), serverSocket());
        if (!query.exec(sql))
            throw failure(query.lastError(), sql);
        return query;
    }
    Statement statement = prepare(sql, rows);
    statement.run(binds);
    return std::move(statement.m_query);
}

bool Connection::forwardOnly(Rows rows) const
{
    // The server's driver streams a forward-only result a row at a time, so
    // that each later row is a wait on the network; any other result it reads
    // whole at its execution, under the statement's watch. SQLite's driver
    // would keep a copy of every row read for going back.
    return rows == Rows::Streamed || m_dialect->engine() == Engine::Sqlite;
}

QSqlQuery Connection::query(const QString &sql, const QVariantList &binds) const
{
    return prepareAndRun(sql, binds);
}

int Connection::exec(const QString &sql, const QVariantList &binds) const
{
    return prepareAndRun(sql, binds).numRowsAffected();
}

QVariant Connection::scalar(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery result = prepareAndRun(sql, binds);
    return result.next() ? result.value(0) : QVariant();
}

qint64 Connection::insert(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery result = prepareAndRun(sql + QStringLiteral(" RETURNING Id"), binds);
    if (!result.next())
        throw DbError(QStringLiteral("The engine returned no Id for the new row"), sql);
    return result.value(0).toLongLong();
}

void Connection::close()
{
    if (m_depth > 0)
        throw DbError(QStringLiteral("The database cannot close inside a transaction"));
    if (m_reads)
        m_reads->close();
    if (m_database.isOpen())
        optimizeBeforeClose();
    m_database.close();
}

void Connection::reopen()
{
    if (m_database.isOpen() && !m_lost->load())
        return;
    m_database.close();
    if (m_cut)
        AwaitServer(m_server, *m_cut, DbError::Fault::ConnectionLost);
    if (!m_database.open())
        throw failure(m_database.lastError(), {});
    m_lost->store(false);
    if (m_watch)
        m_watch->connectionOpened();
    runSessionSetup();
    if (m_reads)
        m_reads->reopen();
}

void Connection::ensureConnected() const
{
    if (!m_lost->load())
        return;
    // The transaction went with the connection: its remaining statements
    // fail until its guard ends it.
    if (m_depth > 0)
        throw DbError(DbError::Fault::ConnectionLost, {});
    const_cast<Connection *>(this)->reopen();
}

DbError Connection::failure(const QSqlError &error, const QString &sql) const
{
    DbError reported(error, sql);
    if (m_dialect->engine() != Engine::Postgres)
        return reported;
    const auto *server = static_cast<const PGconn *>(driverHandle());
    const bool broken = !server || PQstatus(server) == CONNECTION_BAD || reported.isConnectionLost();
    if (!broken)
        return reported;
    m_lost->store(true);
    return DbError(DbError::Fault::ConnectionLost, reasonOf(error), sql);
}

bool Connection::serverFoundSilent() const
{
    return m_watch && m_watch->foundSilent();
}

int Connection::serverSocket() const
{
    if (!m_watch)
        return -1;
    const auto *server = static_cast<const PGconn *>(driverHandle());
    return server ? PQsocket(server) : -1;
}

bool Connection::isWritable() const
{
    if (isReadOnly())
        return false;
    if (!isLocalFile())
        return true;
    return sqlite3_db_readonly(static_cast<sqlite3 *>(driverHandle()), "main") == 0 && canWriteDatabaseFile(m_target);
}

void Connection::optimizeBeforeClose() const
{
    // SQLite keeps its statistics fresh at close (a write, so not on a
    // connection that only reads); a failure here must not stop the close.
    if (m_dialect->engine() != Engine::Sqlite || isReadOnly())
        return;
    QSqlQuery optimize(m_database);
    optimize.exec(QStringLiteral("PRAGMA optimize"));
}

void Connection::refreshStatistics() const
{
    for (const QString &statement : m_dialect->refreshStatisticsStatements())
        query(statement);
}

std::vector<qint64> Connection::integerColumn(const QString &sql, const QVariantList &binds) const
{
    std::vector<qint64> values;
    RowReader rows(*this, sql, binds);
    while (rows.next())
        values.push_back(rows.integer(0));
    return values;
}

sqlite3_stmt *Connection::prepareSqlite(const QString &sql, const QVariantList &binds) const
{
    auto *handle = static_cast<sqlite3 *>(driverHandle());
    // A closed database has no handle; the engine would call that "out of memory".
    if (!handle)
        throw DbError(kNotOpenText, sql);
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    auto fail = [&] {
        const DbError why = sqliteFailure(handle, sql);
        sqlite3_finalize(statement);
        throw why;
    };
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        fail();
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant value = m_dialect->toEngine(binds.at(i));
        int rc = SQLITE_OK;
        if (value.isNull() || !value.isValid()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }
    return statement;
}

std::shared_ptr<ReadService> Connection::readService() const
{
    if (!m_reads)
        m_reads = std::make_shared<ReadService>(m_target, m_lost);
    return m_reads;
}

void *Connection::driverHandle() const
{
    const QVariant handle = m_database.driver() ? m_database.driver()->handle() : QVariant();
    return handle.isValid() ? *static_cast<void *const *>(handle.constData()) : nullptr;
}

int Connection::onBusy(void *connection, int attempt)
{
    const auto *self = static_cast<const Connection *>(connection);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (attempt == 0)
        self->m_busySinceMs = now;
    if (self->m_reads)
        self->m_reads->stepAsideForWrite();
    if (now - self->m_busySinceMs >= kBusyTimeoutMs)
        return 0;
    // A reader of this program lets go within a millisecond or two; another
    // workstation's write takes longer.
    sqlite3_sleep(attempt < 10 ? 1 : 10);
    return 1;
}

void Connection::runSessionSetup() const
{
    if (m_dialect->engine() == Engine::Sqlite && !isReadOnly())
        sqlite3_busy_handler(static_cast<sqlite3 *>(driverHandle()), &Connection::onBusy, const_cast<Connection *>(this));
    for (const QString &statement : m_dialect->sessionSetup())
        query(statement);
    const QStringList access = isReadOnly() ? m_dialect->readOnlySessionSetup() : m_dialect->readWriteSessionSetup();
    for (const QString &statement : access)
        query(statement);
}

void Connection::runScript(const QString &script) const
{
    for (const QString &statement : splitSqlScript(script))
        prepareAndRun(statement, {});
}

void Connection::runSchemaScript(const QString &script) const
{
    runScript(m_dialect->translateSchema(script));
}

QStringList Connection::names(const QString &statement) const
{
    QStringList result;
    QSqlQuery rows = query(statement);
    while (rows.next())
        result << rows.value(0).toString();
    return result;
}

QStringList Connection::tableNames() const
{
    return names(m_dialect->tableNamesStatement());
}

QStringList Connection::viewNames() const
{
    return names(m_dialect->viewNamesStatement());
}

} // namespace db
