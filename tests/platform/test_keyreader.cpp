// The key reader with the read service of its connection, driven through
// the workers' read points.
#include "ProgramFixture.h"
#include "db/DbError.h"
#include "db/KeyReader.h"
#include "db/LibraryDatabase.h"
#include "db/ReadService.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <mutex>

namespace {

// Fails the first statement a worker sends, then holds that worker where
// it lets go of the read until released.
struct FailThenHold {
    std::mutex mutex;
    std::condition_variable changed;
    bool failed = false;
    bool holding = false;
    bool released = false;
};

FailThenHold &Hook()
{
    static FailThenHold hook;
    return hook;
}

void FailFirstStatementThenHold(db::ReadPoint point, const db::ReadTicket *)
{
    FailThenHold &hook = Hook();
    std::unique_lock lock(hook.mutex);
    if (point == db::ReadPoint::StatementSent && !hook.failed) {
        hook.failed = true;
        throw db::DbError(QStringLiteral("the statement failed"));
    }
    if (point == db::ReadPoint::LetGo && hook.failed && !hook.released && !hook.holding) {
        hook.holding = true;
        hook.changed.notify_all();
        hook.changed.wait(lock, [&] { return hook.released; });
    }
}

} // namespace

class TestKeyReader : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<db::Connection> m_db;

private Q_SLOTS:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        for (const char *code : {"K1", "K2", "K3"})
            m_db->insert(
                QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES (?, '书')"), {QString::fromLatin1(code)});
    }
    void cleanup()
    {
        db::ReadService::setReadHook(nullptr);
        m_db.reset();
        m_program.reset();
    }

    // A read that failed is asked for more (a list's totals failed before
    // it asked for the rest of its keys) while its worker has not let go of
    // it yet: the failure arrives, then the rest is read whole, once.
    void aReadCutWhileItsWorkerHoldsItReadsWhatIsAskedNext()
    {
        FailThenHold &hook = Hook();
        {
            const std::lock_guard lock(hook.mutex);
            hook.failed = hook.holding = hook.released = false;
        }
        db::ReadService::setReadHook(FailFirstStatementThenHold);
        const auto release = [&] {
            {
                const std::lock_guard lock(hook.mutex);
                hook.released = true;
            }
            hook.changed.notify_all();
        };
        auto unhook = qScopeGuard(release);

        db::KeyReader reader(*m_db);
        QSignalSpy arrived(&reader, &db::KeyReader::arrived);
        reader.start({.rows = {{.tag = 1, .statement = {QStringLiteral("SELECT COUNT(*) FROM Bookinfo"), {}}}}});
        {
            std::unique_lock lock(hook.mutex);
            QVERIFY(hook.changed.wait_for(lock, std::chrono::seconds(60), [&] { return hook.holding; }));
        }
        QVERIFY(arrived.wait(10000));
        db::KeyReader::Arrival cut = reader.take();
        QVERIFY(cut.cutShort);
        QVERIFY(cut.failure);
        QCOMPARE(cut.failure->engineText(), QStringLiteral("the statement failed"));

        reader.add({.keys = {{QStringLiteral("SELECT Id FROM Bookinfo ORDER BY Id"), {}}}});
        release();
        QCOMPARE(reader.waitForEnd(), std::nullopt);
        const db::KeyReader::Arrival rest = reader.take();
        QVERIFY(rest.whole);
        QVERIFY(!rest.cutShort);
        const auto ids = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")).toLongLong();
        QCOMPARE(qint64(rest.keys.size()), ids);
        QVERIFY(std::is_sorted(rest.keys.begin(), rest.keys.end()));
        QVERIFY(std::adjacent_find(rest.keys.begin(), rest.keys.end()) == rest.keys.end());
    }
};

QTEST_MAIN(TestKeyReader)
#include "test_keyreader.moc"
