#pragma once
#include <QString>
#include <QVariant>

class QSqlDatabase;

namespace db {

enum class Engine { Sqlite };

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
    // A bound value in the form the engine stores it (dates as text on SQLite).
    virtual QVariant toEngine(const QVariant &value) const = 0;
    // Version number stamped on a library database when it was built.
    virtual QString readSchemaVersionStatement() const = 0;
    virtual QString writeSchemaVersionStatement(int version) const = 0;

    static const Dialect &forEngine(Engine engine);
};

} // namespace db
