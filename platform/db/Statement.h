#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace db {

class Connection;

// A statement prepared once and run many times with new values: bulk writes
// then cost one prepare instead of one per row. Made by Connection::prepare;
// it must not outlive its connection.
class Statement {
public:
    // Runs the statement with the values for its "?" in order and returns
    // the number of rows it changed; raises DbError on failure.
    int exec(const QVariantList &binds);
    // Runs the statement and returns the first column of its first row, or
    // an invalid QVariant when there is none (a lookup run many times).
    QVariant scalar(const QVariantList &binds);

private:
    friend class Connection;
    Statement(const Connection &connection, QSqlQuery query, QString sql);
    // Binds the values and runs the statement, keeping its result in m_query.
    void run(const QVariantList &binds);

    const Connection *m_connection;
    QSqlQuery m_query;
    QString m_sql;
};

} // namespace db
