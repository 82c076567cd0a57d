#include "Dialect.h"

#include <QDate>
#include <QDateTime>

namespace db {
namespace {

// Dates are kept as ISO text so that they sort and compare as text.
QVariant toIsoText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value.toDate().toString(u"yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }
    // IMMEDIATE takes the write lock at once, so two workstations never both
    // read inside a transaction and then fail to upgrade their lock.
    QString beginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QStringList sessionSetup() const override { return {QStringLiteral("PRAGMA journal_mode=DELETE")}; }
    QVariant toEngine(const QVariant &value) const override { return toIsoText(value); }
    QString readSchemaVersionStatement() const override { return QStringLiteral("PRAGMA user_version"); }
    QString writeSchemaVersionStatement(int version) const override
    {
        return QStringLiteral("PRAGMA user_version = %1").arg(version);
    }
};

} // namespace

const Dialect &Dialect::forEngine(Engine engine)
{
    static const SqliteDialect sqlite;
    switch (engine) {
    case Engine::Sqlite:
        break;
    }
    return sqlite;
}

} // namespace db
