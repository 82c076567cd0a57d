#include "Connection.h"

#include "DbError.h"
#include "SqlScript.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <atomic>

namespace db {
namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("library-db-%1").arg(++counter);
}

// The engine's own words first; the driver's are only a fallback.
QString engineText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// How long a statement waits for another workstation's lock before failing.
constexpr int kBusyTimeoutMs = 5000;

std::unique_ptr<QSqlDatabase> openSqlite(const QString &path, bool create, const QString &name)
{
    // Read-write without create: SQLite then refuses a missing file instead of
    // quietly making an empty one.
    QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (!create)
        uri += QStringLiteral("?mode=rw");
    auto database = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name));
    database->setDatabaseName(uri);
    database->setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    return database;
}

} // namespace

Connection::Connection(const Dialect &dialect, QString target, QSqlDatabase database, QString name)
    : m_dialect(&dialect)
    , m_target(std::move(target))
    , m_database(std::move(database))
    , m_name(std::move(name))
{
}

Connection::~Connection()
{
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<Connection> Connection::open(const QString &target)
{
    if (target.trimmed().isEmpty())
        throw DbError(QStringLiteral("No database given"));
    const QFileInfo file(target);
    if (!file.exists() || !file.isFile())
        throw DbError(QStringLiteral("Database file not found: %1").arg(target));

    const QString name = nextConnectionName();
    auto database = openSqlite(target, false, name);
    if (!database->open()) {
        const QString why = engineText(database->lastError());
        database.reset();
        QSqlDatabase::removeDatabase(name);
        throw DbError(why);
    }
    std::unique_ptr<Connection> connection(
        new Connection(Dialect::forEngine(Engine::Sqlite), file.absoluteFilePath(), *database, name));
    database.reset();
    for (const QString &statement : connection->dialect().sessionSetup())
        connection->query(statement);
    return connection;
}

std::unique_ptr<Connection> Connection::createFile(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Database file already exists: %1").arg(path));
    const QString name = nextConnectionName();
    auto database = openSqlite(path, true, name);
    if (!database->open()) {
        const QString why = engineText(database->lastError());
        database.reset();
        QSqlDatabase::removeDatabase(name);
        throw DbError(why);
    }
    std::unique_ptr<Connection> connection(
        new Connection(Dialect::forEngine(Engine::Sqlite), QFileInfo(path).absoluteFilePath(), *database, name));
    database.reset();
    for (const QString &statement : connection->dialect().sessionSetup())
        connection->query(statement);
    return connection;
}

QSqlQuery Connection::prepareAndRun(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(engineText(query.lastError()), sql);
    for (const QVariant &value : binds)
        query.addBindValue(m_dialect->toEngine(value));
    if (!query.exec())
        throw DbError(engineText(query.lastError()), sql);
    return query;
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

void Connection::runScript(const QString &script) const
{
    for (const QString &statement : splitSqlScript(script))
        prepareAndRun(statement, {});
}

} // namespace db
