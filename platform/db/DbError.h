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
    // The error the engine reported for the statement. A statement that gave
    // up waiting for another workstation's lock says so in plain words
    // (kBusyText) before the engine's own.
    DbError(const QSqlError &error, const QString &statement = {});

    const QString &engineText() const { return m_engineText; }
    const QString &statement() const { return m_statement; }
    // True when the database was busy: another workstation held a lock for
    // longer than the engine waits.
    bool isBusy() const { return m_busy; }

private:
    DbError(const QString &engineText, const QString &statement, bool busy);

    QString m_engineText;
    QString m_statement;
    bool m_busy = false;
};

// What the operator is told when the database stays busy.
inline const QString kBusyText = QStringLiteral("数据库正忙,请稍后再试！");

} // namespace db
