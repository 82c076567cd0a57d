#pragma once
#include "LibrarySettings.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The operator logged in.
struct SessionOperator {
    QString code;
    QString name;
    // The stored password hash read at login (empty for no password): it
    // still unlocks the lock screen after the operator's own row is deleted.
    QString passwordHash;
};

// What a run works in: the library database, the operator logged in, the
// business date and the library's settings. The data module owns the one
// session of the program; it is shared, never copied, so a new login, a new
// business date or saved settings are seen by every window and rule at their
// next use. Rules and services take the session (or the part they need) as a
// parameter; tests build one over their own database and drop it.
class Session {
public:
    Session() = default;
    explicit Session(db::Connection &connection, QString databasePath = {});
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The open library database; raises std::logic_error when none is open.
    db::Connection &connection() const;
    bool hasConnection() const { return m_connection != nullptr; }
    // The database that was opened: a file path or a server address.
    const QString &databasePath() const { return m_databasePath; }
    void attach(db::Connection *connection, const QString &databasePath);

    const SessionOperator &currentOperator() const { return m_operator; }
    void setOperator(SessionOperator op) { m_operator = std::move(op); }
    // An operator row renamed from oldCode: when it is the operator logged
    // in, the session takes the new code and name.
    void followOperatorRename(const QString &oldCode, const QString &newCode, const QString &newName);

    // The day the library works on: every due date, overdue test and daily
    // list uses it, never the clock.
    QDate businessDate() const { return m_businessDate; }
    void setBusinessDate(const QDate &date) { m_businessDate = date; }

    const LibrarySettings &settings() const { return m_settings; }
    void setSettings(const LibrarySettings &settings) { m_settings = settings; }

    // Second line of the query windows' print header; set by the borrowing
    // statistics and kept for the rest of the run.
    const QString &queryPrintSubtitle() const { return m_queryPrintSubtitle; }
    void setQueryPrintSubtitle(const QString &text) { m_queryPrintSubtitle = text; }

private:
    db::Connection *m_connection = nullptr;
    QString m_databasePath;
    SessionOperator m_operator;
    QDate m_businessDate;
    LibrarySettings m_settings;
    QString m_queryPrintSubtitle;
};
