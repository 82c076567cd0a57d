#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

enum class Engine {
    Sqlite,
    Postgres
};

// How long a statement waits for another workstation's lock before it fails
// (as busy) and its transaction is rolled back.
inline constexpr int kBusyTimeoutMs = 5000;

// Everything that differs between the database engines lives behind this
// interface; callers write portable SQL with bound parameters only.
class Dialect {
public:
    virtual ~Dialect() = default;

    virtual Engine engine() const = 0;
    // Statement that starts a write transaction.
    virtual QString beginStatement() const = 0;
    // Statements run once after the connection opens.
    virtual QStringList sessionSetup() const = 0;
    // Statements run after those on a connection opened for reading only, so
    // that the engine refuses every write on it.
    virtual QStringList readOnlySessionSetup() const = 0;
    // Statements run after those on the program's own connection, the one
    // its windows read and write through.
    virtual QStringList readWriteSessionSetup() const = 0;
    // A bound value in the form the engine stores it (dates as text on SQLite).
    virtual QVariant toEngine(const QVariant &value) const = 0;
    // Version number stamped on a library database when it was built.
    virtual QString readSchemaVersionStatement() const = 0;
    virtual QString writeSchemaVersionStatement(int version) const = 0;
    // Names of the tables and of the views of the database, one per row.
    virtual QString tableNamesStatement() const = 0;
    virtual QString viewNamesStatement() const = 0;
    // The schema script, written for SQLite, in this engine's words.
    virtual QString translateSchema(const QString &script) const = 0;
    // Statement that writes a compacted copy of the database into the new
    // file named by its one bound value; empty when the engine keeps its
    // database in no file of ours.
    virtual QString compactIntoStatement() const = 0;
    // Statement that checks the database file page by page and answers one
    // row "ok" when it is sound; full also checks every index against its
    // table. Empty when the engine keeps no file of ours.
    virtual QString integrityCheckStatement(bool full) const = 0;
    // A text column as a sort key that ignores the case of Latin letters and
    // otherwise orders by code point, the same on both engines.
    virtual QString textOrder(const QString &column) const = 0;
    // "ASC"/"DESC" with nulls placed as the smallest value on both engines.
    virtual QString direction(bool descending) const = 0;
    // What a SELECT inside a write transaction ends with to hold the rows it
    // reads until the transaction ends, so that a concurrent writer of one of
    // them waits and then sees them as this transaction left them. Empty
    // where the write transaction holds the whole database already (SQLite).
    virtual QString holdRowsClause() const = 0;
    // Statements that bring the planner's statistics up to date.
    virtual QStringList refreshStatisticsStatements() const = 0;

    // A table or column name for SQL text, in double quotes (standard SQL on
    // both engines), with embedded quotes doubled.
    static QString quoteIdentifier(const QString &name);

    static const Dialect &forEngine(Engine engine);
};

} // namespace db
