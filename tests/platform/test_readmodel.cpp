// Lists of a small library read in the background while their reads meet
// faults placed through the read seam.
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "dataset/PagedDataSet.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "db/ReadService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

using data::PagedDataSet;
using db::ReadPoint;

namespace {

// A wait of the window's thread ends within this, however loaded the
// machine; a wait past it is a fault, and its faults are ended so that the
// test goes on.
constexpr auto kWaitBound = std::chrono::seconds(60);

// The faults placed in the workers' reads through the read seam, and what
// the seam saw of them. The window's thread places them; the workers meet
// them at each point of their reads.
class Faults {
public:
    enum class Kind {
        // Every read passing the point finds the file held by another program.
        Busy,
        // The read passing the point the n-th time fails there, once.
        Failure,
        // The read passing the point the n-th time waits there until let go,
        // as a statement that takes long does.
        Hold,
    };

    static Faults &the()
    {
        static Faults faults;
        return faults;
    }

    void place(Kind kind, ReadPoint point, int occurrence)
    {
        const std::lock_guard lock(m_mutex);
        if (kind == Kind::Busy) {
            m_busyAt = point;
        } else if (kind == Kind::Hold) {
            m_holdAt = point;
            m_holdSkip = occurrence;
        } else {
            m_failAt = point;
            m_failSkip = occurrence;
        }
    }
    // Ends every fault; a read held goes on.
    void end(bool checked)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_busyAt.reset();
            m_failAt.reset();
        }
        letGo(checked);
    }
    // Lets the read held go on, waiting until it does. Checked, the read is
    // looked at as it goes: one stopped while it was held must send no
    // statement after. Only the window's thread stops reads, and it waits
    // here meanwhile.
    void letGo(bool checked)
    {
        std::unique_lock lock(m_mutex);
        m_holdAt.reset();
        if (!m_held)
            return;
        m_letGo = true;
        m_checkAtLetGo = checked;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_held; });
    }
    // Waits until a read comes to the hold placed.
    bool waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWaitBound, [&] { return m_held != nullptr; });
    }
    QStringList takeViolations()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_violations, {});
    }

    static void pass(ReadPoint point, const db::ReadTicket *ticket) { the().passed(point, ticket); }

private:
    void passed(ReadPoint point, const db::ReadTicket *ticket)
    {
        std::unique_lock lock(m_mutex);
        if (point == ReadPoint::StatementSent && m_stopped.contains(ticket))
            m_violations << QStringLiteral("a statement was sent for a stopped read");
        if (point == ReadPoint::LetGo) {
            // The worker is done with it: its memory may serve a new ticket.
            m_stopped.erase(ticket);
        }
        // The points a worker's read can fail at, as a statement or a
        // connection fails there.
        const bool canFail = point != ReadPoint::LetGo && point != ReadPoint::SteppedAside
            && point != ReadPoint::Connected;
        if (canFail && m_busyAt == point)
            throw db::DbError(db::DbError::Fault::Busy, QStringLiteral("database is locked"));
        if (canFail && m_failAt == point && m_failSkip-- == 0) {
            m_failAt.reset();
            throw db::DbError(QStringLiteral("the statement failed"));
        }
        if (m_holdAt != point || m_held || m_holdSkip-- > 0)
            return;
        m_holdAt.reset();
        m_held = ticket;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_letGo; });
        // Past LetGo the worker is done with it, and its memory may serve
        // the next ticket.
        if (m_checkAtLetGo && point != ReadPoint::LetGo && ticket->dead)
            m_stopped.insert(ticket);
        m_held = nullptr;
        m_letGo = false;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<ReadPoint> m_busyAt;
    std::optional<ReadPoint> m_failAt;
    int m_failSkip = 0;
    std::optional<ReadPoint> m_holdAt;
    int m_holdSkip = 0;
    const db::ReadTicket *m_held = nullptr;
    bool m_letGo = false;
    bool m_checkAtLetGo = false;
    // Reads seen stopped, until their worker lets go of them.
    std::set<const db::ReadTicket *> m_stopped;
    QStringList m_violations;
};

// Watches a wait of the window's thread from a thread of its own: lets the
// read held go once the wait is under way, when asked, and ends every fault
// should the wait last past the bound.
class WaitWatch {
public:
    explicit WaitWatch(bool letGoMeanwhile)
        : m_thread([this, letGoMeanwhile] {
            if (letGoMeanwhile)
                Faults::the().letGo(false);
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, kWaitBound, [&] { return m_done; })) {
                m_late = true;
                Faults::the().end(false);
            }
        })
    {
    }
    ~WaitWatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    bool late()
    {
        const std::lock_guard lock(m_mutex);
        return m_late;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_late = false;
    std::thread m_thread;
};

} // namespace

class TestReadModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        db::ReadService::setReadHook(&Faults::pass);
    }
    void cleanupTestCase()
    {
        db::ReadService::setReadHook(nullptr);
    }

    // A copy deleted from a list after the engine added up its totals and
    // before the list took them: they are not taken as final, as they count
    // the copy deleted.
    void totalsAddedUpBeforeADeleteAreNotShown()
    {
        ProgramFixture program;
        const auto db = db::openLibraryDatabase(program.databasePath());
        db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) WITH RECURSIVE n(i) AS "
                                "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                "SELECT 'G0-' || (1000 + i), '书', 2 FROM n"));
        ScriptedPrompter prompter;
        Faults &faults = Faults::the();
        auto endFaults = qScopeGuard([&] { faults.end(false); });
        // Held before the keys' statement, the totals read; the statement
        // then fails, and the list keeps what it holds.
        faults.place(Faults::Kind::Hold, ReadPoint::AfterCheck, 1);
        PagedDataSet set(*db);
        set.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        set.setUpdateTable(QStringLiteral("Bookinfo"));
        set.addTotalField(QStringLiteral("BookPrice"), true);
        set.open();
        QVERIFY(faults.waitUntilHeld());
        set.deleteRecord();
        faults.place(Faults::Kind::Failure, ReadPoint::StatementSent, 0);
        faults.letGo(true);
        QTRY_COMPARE_WITH_TIMEOUT(set.readState(), data::ReadState::Cut, 10000);
        const data::ShownTotals shown = set.shownTotals();
        if (shown.count == data::ShownTotals::Count::Final)
            QCOMPARE(set.knownCount(), std::optional<int>(399));
        if (shown.sums)
            QCOMPARE(set.sumMoney(set.requireField(QStringLiteral("BookPrice"))), qint64(399 * 20000));
        faults.end(false);
        QCOMPARE(set.recordCount(), 399);
        QCOMPARE(set.sumMoney(set.requireField(QStringLiteral("BookPrice"))), qint64(399 * 20000));
    }

    // A copy saved beside a sorted list (its record dialog) after the
    // list's read was cut short: placing it reads the rest, which holds it,
    // and the list shows it once and counts it once.
    void aCopySavedAfterACutIsPlacedOnce()
    {
        ProgramFixture program;
        const auto db = db::openLibraryDatabase(program.databasePath());
        db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) WITH RECURSIVE n(i) AS "
                                "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                "SELECT 'G0-' || (1000 + i), '书' || (i % 7), 2 FROM n"));
        ScriptedPrompter prompter;
        Faults &faults = Faults::the();
        auto endFaults = qScopeGuard([&] { faults.end(false); });
        PagedDataSet set(*db);
        set.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        set.setUpdateTable(QStringLiteral("Bookinfo"));
        set.addTotalField(QStringLiteral("BookPrice"), true);
        set.open();
        QCOMPARE(set.recordCount(), 400);
        // The sort's keys, its one statement, fail.
        faults.place(Faults::Kind::Failure, ReadPoint::StatementSent, 0);
        set.sort(QStringLiteral("Name"));
        QTRY_COMPARE_WITH_TIMEOUT(set.readState(), data::ReadState::Cut, 10000);
        faults.end(false);
        const qint64 saved = db->insert(
            QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) VALUES ('G0-9999', '书3', 2)"));
        set.refreshRecord(saved);
        QCOMPARE(set.recordCount(), 401);
        QCOMPARE(set.knownCount(), std::optional<int>(401));
        std::set<qint64> keys;
        for (int row = 0; row < set.recordCount(); ++row)
            keys.insert(set.recordIdAt(row));
        QCOMPARE(int(keys.size()), 401);
        QCOMPARE(set.sumMoney(set.requireField(QStringLiteral("BookPrice"))), qint64(401 * 20000));
    }

    // A copy saved beside a list in the query's own order while the list
    // reads the rest of its keys: the rest holds it, and the list shows it
    // where the engine puts it, not after the first rows.
    void aCopySavedWhileTheListReadsIsPlacedInTheQuerysOrder()
    {
        ProgramFixture program;
        const auto db = db::openLibraryDatabase(program.databasePath());
        db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) WITH RECURSIVE n(i) AS "
                                "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                "SELECT 'G0-' || (1000 + i), '书', 2 FROM n"));
        Faults &faults = Faults::the();
        auto endFaults = qScopeGuard([&] { faults.end(false); });
        // Held before the keys' statement, the totals read.
        faults.place(Faults::Kind::Hold, ReadPoint::AfterCheck, 1);
        PagedDataSet set(*db);
        set.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        set.setUpdateTable(QStringLiteral("Bookinfo"));
        set.addTotalField(QStringLiteral("BookPrice"), true);
        set.open();
        QVERIFY(faults.waitUntilHeld());
        const qint64 saved = db->insert(
            QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) VALUES ('G0-0000', '书', 2)"));
        {
            WaitWatch watch(true);
            set.refreshRecord(saved);
            QVERIFY(!watch.late());
        }
        QCOMPARE(set.recordCount(), 401);
        QCOMPARE(set.recordIdAt(0), saved);
        QCOMPARE(set.recordIdAt(1), db->scalar(QStringLiteral("SELECT Id FROM Bookinfo WHERE Code = 'G0-1001'")).toLongLong());
    }

};

QTEST_GUILESS_MAIN(TestReadModel)
#include "test_readmodel.moc"
