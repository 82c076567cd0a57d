/*
 * Reads one statement's rows forward in one of two ways. On SQLite a prepared statement is stepped
 * directly and each cell is taken from the engine only when asked for. On a server the driver runs
 * the statement streamed, and each fetch sits between waitBegins and waitEnded of a guard that
 * watches the server socket. The constructor runs the statement, next must return true before a
 * cell is read, and the destructor either finalizes the statement or lets the driver drain the
 * remaining rows under the watch.
 */
#include "RowReader.h"

#include "Connection.h"
#include "DbError.h"

#include <QSqlError>
#include <QSqlField>
#include <sqlite3.h>

namespace db {
namespace {

// The type the driver gives a column declared with this type name.
QMetaType DeclaredType(const char *declared)
{
    // A column with no declared type, such as a computed one, gives an invalid QMetaType.
    if (!declared)
        return QMetaType();
    // The match ignores case but is otherwise exact: "NUMERIC(10,2)" gives Double through
    // startsWith, while "varchar(20)" falls through to QString.
    const QByteArray name = QByteArray(declared).toLower();
    if (name == "integer" || name == "int")
        return QMetaType(QMetaType::Int);
    if (name == "double" || name == "float" || name == "real" || name.startsWith("numeric"))
        return QMetaType(QMetaType::Double);
    if (name == "blob")
        return QMetaType(QMetaType::QByteArray);
    if (name == "boolean" || name == "bool")
        return QMetaType(QMetaType::Bool);
    return QMetaType(QMetaType::QString);
}

} // namespace

RowReader::RowReader(const Connection &connection, const QString &sql, const QVariantList &binds)
    : m_connection(&connection)
    , m_sql(sql)
{
    // Only preparing happens here; the first call to next runs the statement.
    if (connection.dialect().engine() == Engine::Sqlite) {
        m_statement = connection.prepareSqlite(sql, binds);
        return;
    }
    // The connection is made first, so that the socket handed to the watch is the live one.
    connection.ensureConnected();
    m_watch.emplace(connection.m_watch.get(), connection.serverSocket());
    m_query = connection.prepareAndRun(sql, binds, Connection::Rows::Streamed);
    m_watch->waitEnded();
}

RowReader::~RowReader()
{
    finalize();
    if (!m_watch)
        return;
    // Left before its end, the result's remaining rows are read and dropped.
    m_watch->waitBegins();
    m_query.clear();
}

void RowReader::finalize()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

QSqlRecord RowReader::record() const
{
    if (!m_statement)
        return m_query.record();
    QSqlRecord record;
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        // Double quotes are removed from column names, so a column named "\"Name\"" comes out as
        // Name.
        const QString name = QString::fromUtf8(sqlite3_column_name(m_statement, i)).remove(u'"');
        record.append(QSqlField(name, DeclaredType(sqlite3_column_decltype(m_statement, i))));
    }
    return record;
}

bool RowReader::next()
{
    if (!m_statement) {
        m_watch->waitBegins();
        const bool row = m_query.next();
        m_watch->waitEnded();
        // A fetch that failed half-way (a server gone) never passes for the
        // end of the rows.
        if (!row && m_query.lastError().isValid())
            throw m_connection->failure(m_query.lastError(), m_sql);
        return row;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The reason is read while the statement still exists. Finalize then nulls it, so the
    // destructor does not finalize it again.
    const DbError why = sqliteFailure(sqlite3_db_handle(m_statement), m_sql);
    finalize();
    throw why;
}

QVariant RowReader::value(int column) const
{
    return cell(column).toVariant();
}

Cell RowReader::cell(int column) const
{
    Cell cell;
    if (!m_statement) {
        cell.kind = Cell::Kind::Value;
        cell.value = m_query.value(column);
        return cell;
    }
    // Text and blob cells are views into the engine's buffer, which SQLite keeps only until the
    // next step or finalize, so a Cell must not outlive the present row.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        cell.kind = Cell::Kind::Integer;
        cell.integer = sqlite3_column_int64(m_statement, column);
        break;
    case SQLITE_FLOAT:
        cell.kind = Cell::Kind::Real;
        cell.real = sqlite3_column_double(m_statement, column);
        break;
    case SQLITE_BLOB: {
        // The pointer first, then the length of what it points to.
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        cell.kind = Cell::Kind::Bytes;
        cell.bytes = QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
        break;
    }
    case SQLITE_NULL:
        break;
    // This case is SQLITE_TEXT, which sqlite3_column_text returns as UTF-8.
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        cell.kind = Cell::Kind::Text;
        cell.bytes = QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
        break;
    }
    }
    return cell;
}

QVariant Cell::toVariant() const
{
    switch (kind) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return integer;
    case Kind::Real:
        return real;
    case Kind::Text:
        return QString::fromUtf8(bytes);
    case Kind::Bytes:
        return bytes.toByteArray();
    // A server cell carries the driver's own QVariant, which is returned as it is.
    case Kind::Value:
        break;
    }
    return value;
}

qint64 RowReader::integer(int column) const
{
    // On a server a null cell reads as 0, because QVariant::toLongLong gives 0 for a null value.
    return m_statement ? sqlite3_column_int64(m_statement, column) : m_query.value(column).toLongLong();
}

} // namespace db
