#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// A statement or connection that failed: carries the engine's own text and the
// statement, so that callers can show or log exactly what went wrong.
class DbError : public std::runtime_error {
public:
    // What kind of failure it is, where the operator is told something of
    // their own about it.
    enum class Fault {
        Other,
        // Another workstation held a lock for longer than the engine waits.
        Busy,
        // The connection to the database server broke (the server stopped,
        // froze, or the network went); the next statement opens it again.
        ConnectionLost,
        // The engine found a damaged page in the database file.
        Damaged,
        // The database was refused before any statement: a parameter of its
        // address, a server that did not take the connection (an SSL mode
        // it does not offer, a refused login), or a file that cannot be
        // written. The text says which.
        Refused,
    };

    DbError(const QString &engineText, const QString &statement = {});
    // The error the engine reported for the statement. A statement that gave
    // up waiting for another workstation's lock says so in plain words
    // (kBusyText) before the engine's own; so does a damaged file.
    DbError(const QSqlError &error, const QString &statement = {});
    // A failure of the given kind; for Busy, ConnectionLost and Damaged the
    // operator's text comes first and the engine's (when there is one) after.
    DbError(Fault fault, const QString &engineText, const QString &statement = {});

    // Never empty: what the operator is shown.
    const QString &engineText() const { return m_engineText; }
    const QString &statement() const { return m_statement; }
    Fault fault() const { return m_fault; }
    bool isBusy() const { return m_fault == Fault::Busy; }
    bool isConnectionLost() const { return m_fault == Fault::ConnectionLost; }
    bool isDamaged() const { return m_fault == Fault::Damaged; }
    bool isRefused() const { return m_fault == Fault::Refused; }
    // The engine refused a row because a unique index or primary key holds
    // its key already; told by the engine's code, whatever its words.
    bool isDuplicateKey() const;

    // The fault an engine's error code stands for (SQLite's numeric result
    // codes, PostgreSQL's five-character states).
    static Fault faultOfCode(const QString &code);

private:
    QString m_engineText;
    QString m_statement;
    Fault m_fault = Fault::Other;
    // The engine's code, where the error came with one.
    QString m_code;
};

// The engine's own words for error, or the driver's where the engine gave
// none, without the state code that the server's driver appends in brackets
// (empty when the connection broke).
QString reasonOf(const QSqlError &error);

// The client library's words for a server that could not be reached, that
// refused the connection or that broke it, put as the reason a librarian
// can act on (server not reachable, login refused, encryption refused,
// server stopped, no answer); the words themselves for anything else.
QString serverReasonText(const QString &driverText);

// What the operator is told when the database stays busy.
inline const QString kBusyText = QStringLiteral("数据库正忙,请稍后再试！");
// What the operator is told when the connection to the server broke.
inline const QString kConnectionLostText = QStringLiteral("与数据库服务器的连接已断开，请稍后重试。");
// What the operator is told when the engine finds the file damaged.
inline const QString kDamagedText
    = QStringLiteral("数据库文件已损坏！请先用“数据修复”修复；如仍不能使用，请用“数据恢复”恢复最近的备份。");
// What the operator is told when the server takes no more connections.
inline const QString kServerFullText = QStringLiteral("数据库服务器的连接数已满,请稍后再试。");
// What the operator is told of a statement or read asked for while the
// database is closed (during a backup or a restore).
inline const QString kNotOpenText = QStringLiteral("数据库没有打开，请稍后再试。");
// Shown when the engine gave no text at all.
inline const QString kNoEngineText = QStringLiteral("数据库操作失败，数据库没有说明原因。");

} // namespace db
