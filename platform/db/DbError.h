#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// A statement or connection that failed: carries the engine's own text and the
// statement, so that callers can show or log exactly what went wrong.
class DbError : public std::runtime_error {
public:
    DbError(const QString &engineText, const QString &statement = {});
    // The error the engine reported for the statement.
    DbError(const QSqlError &error, const QString &statement = {});

    const QString &engineText() const { return m_engineText; }
    const QString &statement() const { return m_statement; }

private:
    QString m_engineText;
    QString m_statement;
};

} // namespace db
