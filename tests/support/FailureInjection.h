#pragma once
#include "db/Connection.h"

// Makes the engine refuse one kind of write (INSERT, UPDATE or DELETE) to a
// table for the rows matching a condition on NEW or OLD, so that a test can
// break a multi-table change half-way and see it rolled back whole.
inline void RefuseWrites(const db::Connection &connection, const QString &table, const QString &event,
    const QString &condition = QStringLiteral("1 = 1"))
{
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, event).toLower();
    if (connection.dialect().engine() == db::Engine::Sqlite) {
        connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN %4 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                            .arg(name, event, table, condition));
        return;
    }
    connection.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$")
                        .arg(name));
    connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE FUNCTION %1()")
                        .arg(name, event, table, condition));
}
