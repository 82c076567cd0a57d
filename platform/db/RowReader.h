#pragma once
#include "Cell.h"
#include "ServerWatch.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <optional>

struct sqlite3_stmt;

namespace db {

class Connection;

// The rows of one statement, read forward a row at a time. On SQLite the
// statement is stepped directly and a cell converted only when asked for:
// the driver copies every cell of a row into its cache as UTF-16 first,
// which costs about as much again as the engine's own read of a list's
// first rows. On a server the driver reads them from the network a row at a
// time, each fetch watched as the statement's execution is: a server that
// stops answering fails the fetch, and the connection counts as lost.
class RowReader {
public:
    // Runs the statement; raises DbError.
    RowReader(const Connection &connection, const QString &sql, const QVariantList &binds);
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // The columns of the result as the driver describes them before a row
    // is read: each column's name, and the type of a column read from a
    // table as its declaration gives it (a computed column's is unknown).
    QSqlRecord record() const;
    // Moves to the next row; false after the last. Raises DbError.
    bool next();
    // A cell of the present row: a whole number, a fraction, a text, bytes
    // or null, as the engine holds it.
    QVariant value(int column) const;
    // The same cell without a value object on SQLite.
    Cell cell(int column) const;
    // A cell of the present row as a whole number, without a value object:
    // a list's keys are read a million at a time.
    qint64 integer(int column) const;

private:
    void finalize();

    const Connection *m_connection;
    QString m_sql;
    sqlite3_stmt *m_statement = nullptr;
    // Armed from the execution until the result goes (declared before the
    // result, so that it still watches when the driver reads the rest away).
    std::optional<ServerWatch::Guard> m_watch;
    QSqlQuery m_query;
};

} // namespace db
