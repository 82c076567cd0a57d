// Lists of a small library read in the background while their reads meet
// faults: seeded random sequences of what a window does to its lists, each
// step checked against the rows a plain statement finds on a connection of
// its own.
//
// BOOK_MODEL_SEQUENCES sets how many sequences run; BOOK_MODEL_SEED the seed
// of the first (each later one takes the next), so that a sequence that
// failed runs again alone with the seed it printed.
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
        if (m_checkAtLetGo && point != ReadPoint::LetGo && ticket->state == db::TicketState::Dead)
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

// The lists a sequence may have open at once; each shows copies of its own
// group, so that what one writes leaves the others' rows as they are. Each
// list takes one of its groups of copies, of kGroupSizes sizes.
constexpr int kLists = 3;
constexpr int kGroupSizes = 3;

// Copies of every group, G0 to G8; the library is filled once, and each
// sequence works on what the sequences before it left.
void FillLibrary(const db::Connection &db)
{
    // Fewer than a list's first rows, a few more, and enough for a worker
    // to look at its read between rows.
    const int sizes[kGroupSizes] = {10, 70, 400};
    for (int group = 0; group < kLists * kGroupSizes; ++group) {
        db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) WITH RECURSIVE n(i) AS "
                               "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "SELECT 'G%2-' || (1000 + i), '书' || (i * 7 % 13), "
                               "CASE i % 6 WHEN 0 THEN 0.5 WHEN 1 THEN 1.25 WHEN 2 THEN 3 "
                               "WHEN 3 THEN 9.99 WHEN 4 THEN 12.5 ELSE 40 END FROM n")
                    .arg(sizes[group % kGroupSizes])
                    .arg(group));
    }
}
// The 400 copies G0-1001 to G0-1400 at 2 yuan each, named by the SQL
// expression name over their number i: enough for a worker to look at its
// read between rows.
void FillCopies(const db::Connection &db, const QString &name)
{
    db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) WITH RECURSIVE n(i) AS "
                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                           "SELECT 'G0-' || (1000 + i), %1, 2 FROM n")
                .arg(name));
}

// Every copy, in code order, its prices added up in the footer.
void OpenCopyList(PagedDataSet &set)
{
    set.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
    set.setUpdateTable(QStringLiteral("Bookinfo"));
    set.addTotalField(QStringLiteral("BookPrice"), true);
    set.open();
}

const QStringList kSortFields{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("BookPrice")};
const QList<double> kPrices{0.5, 1.25, 3, 9.99, 12.5, 40};
const QList<double> kLowestPrices{0, 2, 10};

// One list of the model: the data set and what it was asked to show.
struct List {
    std::unique_ptr<PagedDataSet> set;
    int group = 0;
    double lowestPrice = 0;
    QString sortField;
    bool descending = false;
    // A record saved beside it could not be placed (the read stalled): the
    // list shows the rows of its query as they were until it is read again.
    bool stale = false;
};

// The rows a list is to show, as a plain statement on a connection of its
// own finds them.
struct TrueRows {
    std::vector<qint64> ids;
    qint64 sum = 0;
};

class Model {
public:
    Model(const db::Connection &program, const db::Connection &truth, quint32 seed)
        : m_db(program)
        , m_truth(truth)
        , m_random(seed)
        , m_seed(seed)
    {
    }

    // Runs a sequence of steps; the first fault found, with the steps that
    // led to it, or nothing.
    QString run(int steps)
    {
        for (int slot = 0; slot < kLists; ++slot)
            m_groups[slot] = slot * kGroupSizes + pick(kGroupSizes);
        log(QStringLiteral("groups %1, %2, %3").arg(m_groups[0]).arg(m_groups[1]).arg(m_groups[2]));
        for (int step = 0; step < steps && m_fault.isEmpty(); ++step) {
            if (chance(30))
                placeFault();
            act();
            QCoreApplication::processEvents();
            check();
        }
        if (m_fault.isEmpty())
            readWholeOnceTheFaultsEnd();
        Faults::the().end(false);
        m_lists.clear();
        Faults::the().end(false);
        return m_fault.isEmpty() ? QString() : m_fault + QStringLiteral("\nsteps:\n  ") + m_log.join(u"\n  ");
    }

private:
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    int pick(int count) { return int(m_random.bounded(count)); }
    void log(const QString &what) { m_log << what; }
    void fail(const QString &fault)
    {
        if (m_fault.isEmpty())
            m_fault = QStringLiteral("%1, after step %2").arg(fault).arg(m_log.size());
    }

    static QString query() { return QStringLiteral("SELECT * FROM Bookinfo WHERE Code LIKE ? AND BookPrice >= ? ORDER BY Code"); }
    static QVariantList binds(const List &list)
    {
        return {QStringLiteral("G%1-%").arg(list.group), list.lowestPrice};
    }

    TrueRows trueRows(const List &list) const
    {
        const QString direction = list.descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
        const QString order = list.sortField.isEmpty() ? QStringLiteral("Code")
            : list.sortField == QLatin1String("BookPrice")
            ? QStringLiteral("BookPrice %1, Id %1").arg(direction)
            : QStringLiteral("%1 COLLATE NOCASE %2, Id %2").arg(list.sortField, direction);
        const QString where = QStringLiteral("FROM Bookinfo WHERE Code LIKE ? AND BookPrice >= ?");
        TrueRows rows;
        rows.ids = m_truth.integerColumn(QStringLiteral("SELECT Id %1 ORDER BY %2").arg(where, order), binds(list));
        rows.sum = m_truth.scalar(QStringLiteral("SELECT SUM(CAST(ROUND(BookPrice * 10000) AS BIGINT)) %1").arg(where),
                              binds(list))
                       .toLongLong();
        return rows;
    }

    void placeFault()
    {
        static const QList<ReadPoint> kPoints{ReadPoint::Connecting, ReadPoint::Connected, ReadPoint::BeforeCheck,
            ReadPoint::AfterCheck, ReadPoint::StatementSent, ReadPoint::WithinRows, ReadPoint::SteppedAside,
            ReadPoint::LetGo};
        static const QStringList kKinds{QStringLiteral("busy"), QStringLiteral("failure"), QStringLiteral("hold")};
        const int choice = pick(5);
        if (choice >= 3) {
            log(QStringLiteral("faults end"));
            Faults::the().end(true);
            return;
        }
        const auto kind = Faults::Kind(choice);
        const ReadPoint point = kPoints.at(pick(int(kPoints.size())));
        const int occurrence = pick(3);
        log(QStringLiteral("fault: %1 at point %2, occurrence %3").arg(kKinds.at(choice)).arg(int(point)).arg(occurrence));
        Faults::the().place(kind, point, occurrence);
    }

    // A list of the model, chosen at random among those open; none when none is.
    List *someList()
    {
        if (m_lists.empty())
            return nullptr;
        return &m_lists.at(size_t(pick(int(m_lists.size()))));
    }
    int freeGroup() const
    {
        for (const int group : m_groups) {
            if (std::none_of(m_lists.begin(), m_lists.end(), [&](const List &list) { return list.group == group; }))
                return group;
        }
        return -1;
    }
    int indexOf(const List &list) const { return int(&list - m_lists.data()); }

    void act()
    {
        // Waits and writes need the read held to go on: a statement taking
        // long does, where the seam's hold would hold it for ever.
        enum Action { Open, Close, Sort, Search, Requery, CtrlEnd, Count, Scroll, Insert, Delete, Pass, LetGo };
        static const std::vector<std::pair<Action, int>> kWeights{{Open, 4}, {Close, 1}, {Sort, 3}, {Search, 2},
            {Requery, 1}, {CtrlEnd, 2}, {Count, 1}, {Scroll, 2}, {Insert, 1}, {Delete, 1}, {Pass, 3}, {LetGo, 1}};
        int total = 0;
        for (const auto &[action, weight] : kWeights)
            total += weight;
        int roll = pick(total);
        Action action = Pass;
        for (const auto &[candidate, weight] : kWeights) {
            if ((roll -= weight) < 0) {
                action = candidate;
                break;
            }
        }
        if (action == Open) {
            if (m_lists.size() < size_t(kLists))
                open();
            return;
        }
        List *list = someList();
        if (!list) {
            open();
            return;
        }
        if (action == LetGo) {
            log(QStringLiteral("the read held goes on"));
            Faults::the().letGo(true);
            return;
        }
        if (action == Pass) {
            const int ms = pick(4);
            log(QStringLiteral("%1 ms pass").arg(ms));
            QTest::qWait(ms);
            return;
        }
        const QString name = QStringLiteral("list %1").arg(indexOf(*list));
        PagedDataSet &set = *list->set;
        switch (action) {
        case Close:
            log(name + QStringLiteral(" closed"));
            m_lists.erase(m_lists.begin() + indexOf(*list));
            return;
        case Sort: {
            list->sortField = kSortFields.at(pick(int(kSortFields.size())));
            list->descending = chance(50);
            log(QStringLiteral("%1 sorted by %2%3").arg(name, list->sortField, list->descending ? " desc" : ""));
            set.sort(list->sortField, list->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
        case Search:
            list->lowestPrice = kLowestPrices.at(pick(int(kLowestPrices.size())));
            log(QStringLiteral("%1 searched from price %2").arg(name).arg(list->lowestPrice));
            set.setSql(query(), binds(*list));
            set.open();
            list->stale = false;
            return;
        case Scroll: {
            const int row = pick(std::max(1, set.rowsRead()));
            log(QStringLiteral("%1 scrolled to row %2").arg(name).arg(row));
            if (set.moveTo(row))
                set.value(QStringLiteral("Code"));
            return;
        }
        case Delete: {
            if (set.rowsRead() == 0)
                return;
            const int row = pick(set.rowsRead());
            log(QStringLiteral("%1 row %2 deleted").arg(name).arg(row));
            Faults::the().letGo(true);
            if (set.moveTo(row))
                set.deleteRecord();
            return;
        }
        default:
            wait(*list, name, action == Requery ? QStringLiteral("requery") : action == CtrlEnd ? QStringLiteral("Ctrl+End")
                    : action == Count                                         ? QStringLiteral("count")
                                                                              : QStringLiteral("insert"));
        }
    }

    void open()
    {
        List list;
        list.group = freeGroup();
        list.set = std::make_unique<PagedDataSet>(m_db);
        list.set->setSql(query(), binds(list));
        list.set->setUpdateTable(QStringLiteral("Bookinfo"));
        list.set->addTotalField(QStringLiteral("BookPrice"), true);
        log(QStringLiteral("list %1 opened on group %2").arg(m_lists.size()).arg(list.group));
        list.set->open();
        m_lists.push_back(std::move(list));
    }

    // What waits on the window's thread for every key of a list: it ends
    // with the keys, or with a reason.
    void wait(List &list, const QString &name, const QString &what)
    {
        log(QStringLiteral("%1: %2").arg(name, what));
        PagedDataSet &set = *list.set;
        const bool letGoMeanwhile = chance(50);
        if (!letGoMeanwhile || what == QLatin1String("insert"))
            Faults::the().letGo(true);
        std::optional<qint64> saved;
        bool ended = false;
        WaitWatch watch(letGoMeanwhile);
        try {
            if (what == QLatin1String("requery")) {
                set.requery();
                list.stale = false;
            } else if (what == QLatin1String("Ctrl+End")) {
                set.last();
            } else if (what == QLatin1String("count")) {
                set.recordCount();
            } else {
                // A record that the list's query finds: one that it does not
                // find stays in the list until it is read again.
                QList<double> prices;
                std::copy_if(kPrices.begin(), kPrices.end(), std::back_inserter(prices),
                    [&](double price) { return price >= list.lowestPrice; });
                const int group = list.group;
                saved = m_db.insert(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) VALUES (?, ?, ?)"),
                    {QStringLiteral("G%1-%2-%3").arg(group).arg(m_seed).arg(++m_saved),
                        QStringLiteral("书%1").arg(pick(13)), prices.at(pick(int(prices.size())))});
                set.refreshRecord(*saved);
            }
            ended = true;
        } catch (const db::DbError &error) {
            log(QStringLiteral("  ended with: %1").arg(error.engineText()));
            if (error.engineText().isEmpty())
                fail(QStringLiteral("%1 of %2 ended with no reason").arg(what, name));
            if (saved)
                list.stale = true;
        }
        if (watch.late())
            fail(QStringLiteral("%1 of %2 waited past the bound").arg(what, name));
        // Ended without the reason, it holds every key.
        const bool forEveryKey = what == QLatin1String("Ctrl+End") || what == QLatin1String("count");
        if (ended && forEveryKey && set.readState() != data::ReadState::Whole)
            fail(QStringLiteral("%1 of %2 ended with part of the keys").arg(what, name));
    }

    // After every step: no list shows a count or a sum as final that is not
    // the true one, and one that holds every key holds the true rows.
    void check()
    {
        for (const QString &violation : Faults::the().takeViolations())
            fail(violation);
        for (const List &list : m_lists) {
            if (list.stale)
                continue;
            const QString name = QStringLiteral("list %1").arg(indexOf(list));
            PagedDataSet &set = *list.set;
            const TrueRows truth = trueRows(list);
            const data::ShownTotals shown = set.shownTotals();
            if (shown.count == data::ShownTotals::Count::Final && set.knownCount() != int(truth.ids.size())) {
                fail(QStringLiteral("%1 shows %2 as its count, of %3 rows")
                         .arg(name)
                         .arg(set.knownCount().value_or(-1))
                         .arg(truth.ids.size()));
            }
            if (shown.sums) {
                const qint64 sum = set.sumMoney(set.requireField(QStringLiteral("BookPrice")));
                if (sum != truth.sum)
                    fail(QStringLiteral("%1 shows %2 as its sum, of %3").arg(name).arg(sum).arg(truth.sum));
            }
            if (set.readState() == data::ReadState::Whole && !holdsTheseRows(set, truth))
                fail(QStringLiteral("%1 was read whole, its rows not the true ones").arg(name));
        }
    }
    static bool holdsTheseRows(const PagedDataSet &set, const TrueRows &truth)
    {
        if (set.rowsRead() != int(truth.ids.size()))
            return false;
        for (int row = 0; row < set.rowsRead(); ++row) {
            if (set.recordIdAt(row) != truth.ids[size_t(row)])
                return false;
        }
        return true;
    }

    // Once the faults end, every list reads whole by itself, but one whose
    // read was cut short, which the next wait for its keys reads on.
    void readWholeOnceTheFaultsEnd()
    {
        log(QStringLiteral("every fault ends"));
        Faults::the().end(true);
        const auto settled = [&] {
            return std::none_of(m_lists.begin(), m_lists.end(), [](const List &list) {
                const data::ReadState state = list.set->readState();
                return state == data::ReadState::Reading || state == data::ReadState::Stalled;
            });
        };
        QDeadlineTimer deadline(std::chrono::duration_cast<std::chrono::milliseconds>(kWaitBound));
        while (!settled() && !deadline.hasExpired())
            QTest::qWait(1);
        if (!settled())
            fail(QStringLiteral("a list did not read whole once the faults ended"));
        check();
        for (List &list : m_lists) {
            const QString name = QStringLiteral("list %1").arg(indexOf(list));
            try {
                if (list.stale)
                    list.set->requery();
                list.stale = false;
                list.set->recordCount();
            } catch (const db::DbError &error) {
                fail(QStringLiteral("%1 was not read whole once the faults ended: %2").arg(name, error.engineText()));
            }
            if (list.set->readState() != data::ReadState::Whole || !holdsTheseRows(*list.set, trueRows(list)))
                fail(QStringLiteral("%1 does not hold the true rows once the faults ended").arg(name));
        }
        check();
    }

    const db::Connection &m_db;
    const db::Connection &m_truth;
    QRandomGenerator m_random;
    std::vector<List> m_lists;
    const quint32 m_seed;
    // The group of copies each list of the sequence shows.
    int m_groups[kLists] = {};
    int m_saved = 0;
    QStringList m_log;
    QString m_fault;
};

} // namespace

class TestReadModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A read that cannot start is tried again at once: a sequence
        // takes milliseconds, not the program's seconds between tries.
        db::ReadService::setRetryWaitMs(2);
        db::ReadService::setReadHook(&Faults::pass);
    }
    void cleanupTestCase()
    {
        db::ReadService::setReadHook(nullptr);
        db::ReadService::setRetryWaitMs(0);
    }

    // A copy deleted from a list after the engine added up its totals and
    // before the list took them: they are not taken as final, as they count
    // the copy deleted.
    void totalsAddedUpBeforeADeleteAreNotShown()
    {
        ProgramFixture program;
        const auto db = db::openLibraryDatabase(program.databasePath());
        FillCopies(*db, QStringLiteral("'书'"));
        ScriptedPrompter prompter;
        Faults &faults = Faults::the();
        auto endFaults = qScopeGuard([&] { faults.end(false); });
        // Held before the keys' statement, the totals read; the statement
        // then fails, and the list keeps what it holds.
        faults.place(Faults::Kind::Hold, ReadPoint::AfterCheck, 1);
        PagedDataSet set(*db);
        OpenCopyList(set);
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
        FillCopies(*db, QStringLiteral("'书' || (i % 7)"));
        ScriptedPrompter prompter;
        Faults &faults = Faults::the();
        auto endFaults = qScopeGuard([&] { faults.end(false); });
        PagedDataSet set(*db);
        OpenCopyList(set);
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
        FillCopies(*db, QStringLiteral("'书'"));
        Faults &faults = Faults::the();
        auto endFaults = qScopeGuard([&] { faults.end(false); });
        // Held before the keys' statement, the totals read.
        faults.place(Faults::Kind::Hold, ReadPoint::AfterCheck, 1);
        PagedDataSet set(*db);
        OpenCopyList(set);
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

    // Every sequence, run after the other on one library: the first that
    // finds a fault fails with its seed and its steps.
    void listsStayTrueThroughFaultsInTheirReads()
    {
        const int sequences = qEnvironmentVariableIsSet("BOOK_MODEL_SEQUENCES")
            ? qEnvironmentVariableIntValue("BOOK_MODEL_SEQUENCES")
            : 200;
        const quint32 firstSeed = qEnvironmentVariableIsSet("BOOK_MODEL_SEED")
            ? quint32(qEnvironmentVariable("BOOK_MODEL_SEED").toUInt())
            : QRandomGenerator::global()->generate();
        ProgramFixture program;
        const auto db = db::openLibraryDatabase(program.databasePath());
        const auto truth = db::Connection::open(program.databasePath(), db::Connection::Access::ReadOnly);
        // The file's safety against a power cut is not what is tested: its
        // saves need not wait for the disk.
        db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        db->exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        FillLibrary(*db);
        ScriptedPrompter prompter;
        for (int i = 0; i < sequences; ++i) {
            const quint32 seed = firstSeed + quint32(i);
            const QString fault = Model(*db, *truth, seed).run(30);
            if (!fault.isEmpty()) {
                qWarning().noquote() << fault;
                QFAIL(qPrintable(QStringLiteral("replay with BOOK_MODEL_SEED=%1 BOOK_MODEL_SEQUENCES=1").arg(seed)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestReadModel)
#include "test_readmodel.moc"
