#pragma once
#include "FrameFixture.h"
#include "db/Connection.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <functional>
#include <latch>
#include <memory>
#include <semaphore>

// Two workstations on one test library, and what must hold between them
// whichever saves first.

// A workstation of its own: a connection and a session on the test library,
// on the business day and settings of the test's own session.
struct Workstation {
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<Session> session;

    explicit Workstation(const QString &target)
        : connection(db::Connection::open(target))
        , session(std::make_unique<Session>(*connection))
    {
        session->setBusinessDate(CurrentSession().businessDate());
        session->setSettings(CurrentSession().settings());
        session->setOperator({QStringLiteral("op"), QStringLiteral("管理员"), QString()});
    }
};

inline bool OnServer(const db::Connection &db)
{
    return db.dialect().engine() == db::Engine::Postgres;
}

// Makes the server wait half a second in a write to a table, so that the
// other workstation comes in meanwhile. Without a row condition, once per
// statement.
inline void SlowDown(
    const db::Connection &db, const QString &table, const QString &event, const QString &rowCondition = {})
{
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION slow_write() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN PERFORM pg_sleep(0.5); IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; "
                           "RETURN NEW; END $$"));
    const QString when = rowCondition.isEmpty() ? QStringLiteral("FOR EACH STATEMENT")
                                                : QStringLiteral("FOR EACH ROW WHEN (%1)").arg(rowCondition);
    db.exec(QStringLiteral("CREATE TRIGGER slow_%1_%2 BEFORE %2 ON %1 %3 EXECUTE FUNCTION slow_write()")
                .arg(table, event, when));
}

// Runs the first of two workstations until it waits in the statement slowed
// down, then the second. On SQLite, where the first write transaction holds
// the database, one after the other on the test's own session.
inline void RunInOrder(const db::Connection &db, const std::function<void(const Session &)> &first,
    const std::function<void(const Session &)> &second)
{
    if (!OnServer(db)) {
        first(CurrentSession());
        second(CurrentSession());
        return;
    }
    const QString target = db.target();
    std::latch ready(2);
    std::binary_semaphore goFirst(0);
    std::binary_semaphore goSecond(0);
    auto station = [&target, &ready](const std::function<void(const Session &)> &work, std::binary_semaphore &go) {
        return [&target, &ready, &work, &go] {
            Workstation workstation(target);
            ready.count_down();
            go.acquire();
            work(*workstation.session);
        };
    };
    std::unique_ptr<QThread> one(QThread::create(station(first, goFirst)));
    std::unique_ptr<QThread> two(QThread::create(station(second, goSecond)));
    one->start();
    two->start();
    ready.wait();
    goFirst.release();
    // Only this test's database: other tests on the same server sleep in
    // their statements too.
    QDeadlineTimer deadline(30000);
    while (Count(db,
               QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                              "AND datname = current_database()"))
            == 0
        && !deadline.hasExpired())
        QThread::msleep(5);
    goSecond.release();
    one->wait();
    two->wait();
}

// The rules that must hold whatever the order, each that does not named:
// every loan and reservation names a reader and a copy that exist, every lent
// copy has exactly one open loan, every reader's count of held items equals
// their open loans, and every rights row belongs to an operator.
inline QStringList BrokenInvariants(const db::Connection &db)
{
    QStringList broken;
    auto expectNone = [&db, &broken](const QString &what, const QString &sql) {
        if (Count(db, sql) != 0)
            broken << what;
    };
    for (const ItemKind *kind : ItemKinds()) {
        const QString &loans = kind->loanTable;
        expectNone(loans + QStringLiteral(": a row of a missing reader"),
            QStringLiteral("SELECT COUNT(*) FROM %1 l WHERE NOT EXISTS (SELECT 1 FROM Readerinfo r WHERE r.Code = l.Rcode)")
                .arg(loans));
        expectNone(loans + QStringLiteral(": a row of a missing copy"),
            QStringLiteral("SELECT COUNT(*) FROM %1 l WHERE NOT EXISTS (SELECT 1 FROM %2 c WHERE c.Code = l.Code)")
                .arg(loans, kind->copyTable));
        expectNone(kind->copyTable + QStringLiteral(": lent without one open loan"),
            QStringLiteral("SELECT COUNT(*) FROM %1 c WHERE (c.IsOut = '外借') <> "
                           "((SELECT COUNT(*) FROM %2 l WHERE l.Code = c.Code AND l.State = '未还') = 1)")
                .arg(kind->copyTable, loans));
        expectNone(loans + QStringLiteral(": two open loans of a copy"),
            QStringLiteral("SELECT COUNT(*) FROM %1 l WHERE l.State = '未还' AND "
                           "(SELECT COUNT(*) FROM %1 o WHERE o.Code = l.Code AND o.State = '未还') > 1")
                .arg(loans));
        expectNone(kind->readerHeldColumn + QStringLiteral(": a count other than the open loans"),
            QStringLiteral("SELECT COUNT(*) FROM Readerinfo r WHERE COALESCE(r.%1, 0) <> "
                           "(SELECT COUNT(*) FROM %2 l WHERE l.Rcode = r.Code AND l.State = '未还')")
                .arg(kind->readerHeldColumn, loans));
    }
    expectNone(QStringLiteral("UserModule: rights of a missing operator"),
        QStringLiteral("SELECT COUNT(*) FROM UserModule m WHERE NOT EXISTS "
                       "(SELECT 1 FROM SystemUser u WHERE u.UseCode = m.Usecode)"));
    return broken;
}
