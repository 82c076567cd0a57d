#include "Dialect.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace db {
namespace {

// The longest a single statement on the server may run.
constexpr int kStatementTimeoutMs = 10 * 60 * 1000;

QVariant boolAsInteger(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : value;
}

// Rows the optimize run at close samples of each index.
constexpr int kAnalysisLimit = 1000;

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }
    // IMMEDIATE takes the write lock at once, so two workstations never both
    // read inside a transaction and then fail to upgrade their lock.
    QString beginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // A bounded analysis keeps the optimize run at close quick on large tables.
    QStringList sessionSetup() const override
    {
        return {QStringLiteral("PRAGMA journal_mode=DELETE"),
            QStringLiteral("PRAGMA analysis_limit=%1").arg(kAnalysisLimit)};
    }
    // The file itself is opened for reading only.
    QStringList readOnlySessionSetup() const override { return {}; }
    // The windows' connection keeps the pages of the lists shown before: the
    // engine's own 2 MB hold the pages of a sort or two, and a click back to
    // a column read each of its pages from the file again (up to twice the
    // time of its first rows). A read of every key in the background runs
    // on connections of their own, with the engine's own cache.
    QStringList readWriteSessionSetup() const override { return {QStringLiteral("PRAGMA cache_size=-32768")}; }
    // Dates are kept as ISO text so that they sort and compare as text.
    QVariant toEngine(const QVariant &value) const override
    {
        switch (value.typeId()) {
        case QMetaType::QDate:
            return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                  : QVariant(value.toDate().toString(u"yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                  : QVariant(value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"));
        default:
            return boolAsInteger(value);
        }
    }
    QString readSchemaVersionStatement() const override { return QStringLiteral("PRAGMA user_version"); }
    QString writeSchemaVersionStatement(int version) const override
    {
        return QStringLiteral("PRAGMA user_version = %1").arg(version);
    }
    QString tableNamesStatement() const override
    {
        // Plain tables only: the full-text index is a virtual table and
        // keeps its data in shadow tables of its own.
        return QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                              "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    }
    QString viewNamesStatement() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name");
    }
    QString translateSchema(const QString &script) const override { return script; }
    QString compactIntoStatement() const override { return QStringLiteral("VACUUM INTO ?"); }
    QString integrityCheckStatement(bool full) const override
    {
        return full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
    }
    // NOCASE folds ASCII letters only and compares the rest by bytes (UTF-8:
    // code point order).
    QString textOrder(const QString &column) const override { return column + QStringLiteral(" COLLATE NOCASE"); }
    QString direction(bool descending) const override
    {
        return descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    }
    QString holdRowsClause() const override { return {}; }
    // A full analysis: statistics drawn from a sample of a large table make
    // the planner take a wrong index for a sort. The session's bound, kept
    // for the optimize run at close, is put back afterwards.
    QStringList refreshStatisticsStatements() const override
    {
        return {QStringLiteral("PRAGMA analysis_limit=0"), QStringLiteral("ANALYZE"),
            QStringLiteral("PRAGMA analysis_limit=%1").arg(kAnalysisLimit)};
    }
};

class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Postgres; }
    QString beginStatement() const override { return QStringLiteral("BEGIN"); }
    // A statement waiting for another session's lock gives up after the
    // same time SQLite waits; a runaway statement is stopped much later, so
    // that long bulk work still finishes.
    QStringList sessionSetup() const override
    {
        return {QStringLiteral("SET lock_timeout = %1").arg(kBusyTimeoutMs),
            QStringLiteral("SET statement_timeout = %1").arg(kStatementTimeoutMs)};
    }
    QStringList readOnlySessionSetup() const override
    {
        return {QStringLiteral("SET default_transaction_read_only = on")};
    }
    QStringList readWriteSessionSetup() const override { return {}; }
    QVariant toEngine(const QVariant &value) const override { return boolAsInteger(value); }
    // The version sits in the comment of the settings table.
    QString readSchemaVersionStatement() const override
    {
        return QStringLiteral("SELECT CAST(obj_description(CAST('acctinfo' AS regclass), 'pg_class') AS INTEGER)");
    }
    QString writeSchemaVersionStatement(int version) const override
    {
        return QStringLiteral("COMMENT ON TABLE AcctInfo IS '%1'").arg(version);
    }
    QString tableNamesStatement() const override
    {
        return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                              "AND table_type = 'BASE TABLE' ORDER BY table_name");
    }
    QString viewNamesStatement() const override
    {
        return QStringLiteral("SELECT table_name FROM information_schema.views WHERE table_schema = current_schema() "
                              "ORDER BY table_name");
    }
    // Codes compared without regard to case become citext, whose unique
    // indexes and comparisons ignore case as SQLite's NOCASE does.
    QString translateSchema(const QString &script) const override
    {
        QString result = script;
        result.replace(QRegularExpression(QStringLiteral("\\bINTEGER PRIMARY KEY AUTOINCREMENT\\b")),
            QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        result.replace(
            QRegularExpression(QStringLiteral("\\bVARCHAR\\(\\d+\\) COLLATE NOCASE\\b")), QStringLiteral("CITEXT"));
        result.replace(QRegularExpression(QStringLiteral("\\bREAL\\b")), QStringLiteral("DOUBLE PRECISION"));
        result.replace(QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("BYTEA"));
        // Yes/No columns hold 0 and 1 on both engines.
        result.replace(QRegularExpression(QStringLiteral("\\bBOOLEAN\\b")), QStringLiteral("SMALLINT"));
        return QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;\n") + result;
    }
    QString compactIntoStatement() const override { return {}; }
    QString integrityCheckStatement(bool) const override { return {}; }
    // Under the "C" collation lower() folds ASCII letters only and the
    // comparison is by bytes, as SQLite's NOCASE.
    QString textOrder(const QString &column) const override
    {
        return QStringLiteral("lower(CAST(%1 AS TEXT) COLLATE \"C\")").arg(column);
    }
    QString direction(bool descending) const override
    {
        return descending ? QStringLiteral("DESC NULLS LAST") : QStringLiteral("ASC NULLS FIRST");
    }
    QString holdRowsClause() const override { return QStringLiteral(" FOR UPDATE"); }
    QStringList refreshStatisticsStatements() const override { return {QStringLiteral("ANALYZE")}; }
};

} // namespace

QString Dialect::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

const Dialect &Dialect::forEngine(Engine engine)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    switch (engine) {
    case Engine::Postgres:
        return postgres;
    case Engine::Sqlite:
        break;
    }
    return sqlite;
}

} // namespace db
