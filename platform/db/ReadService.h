#pragma once
#include "KeyReader.h"
#include "ServerAnswer.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct pg_cancel;

namespace db {

// Where a list's read stands with the read service. The state says where
// the ticket is too: in the queue (Queued), with a worker (Reading, Stalled,
// PutBack, SteppedAside), or with neither (Idle, Done, Cut, Dead; a worker
// that held a Cut or Dead one lets go of it at its next look).
enum class TicketState {
    // Asked nothing yet.
    Idle,
    // Waits for a worker. One put back while stalled keeps the reason of
    // its last try; one without shows the service's stall while every
    // worker is stalled.
    Queued,
    // A worker reads it.
    Reading,
    // Its last try could not start or go on (the server full or refusing,
    // the file held by another program): its worker tries again after the
    // back-off, and it stays stalled until a statement of it reads.
    Stalled,
    // A newer ticket wants its worker, which lets go of it: it goes back
    // into the queue and resumes where it was.
    PutBack,
    // Its worker let go of the database file for the program's own write
    // and reads on shortly.
    SteppedAside,
    // Every request read; another one queues it again.
    Done,
    // Ended short: failed, or the database closed under it. Another
    // request queues it again.
    Cut,
    // Stopped: nothing more is read or handed over of it.
    Dead,
};

// A list's read as the read service keeps it. Every member is guarded by
// the service's lock; state and stall change only through
// ReadService::move.
struct ReadTicket {
    TicketState state = TicketState::Idle;
    // Why its last try could not start or go on: set with Stalled, and kept
    // while it waits to try again (put back or stepped aside from Stalled,
    // then queued). Also the database's being closed, for a ticket queued
    // while it is.
    std::optional<DbError> stall;
    // Told, on the service's lock, that something waits to be taken or the
    // read stalled or went on; dropped when the ticket is stopped.
    std::function<void()> tell;
    // arrived was told of what is waiting to be taken.
    bool announced = false;
    // Newer tickets have larger numbers, and are served first.
    std::uint64_t age = 0;
    // What is still to be read; the front one is under way.
    std::deque<ReadRequest> requests;
    // How far the front request has come: its one-row statements read, its
    // key statements read whole, the keys of it handed over.
    qsizetype rowStatementsRead = 0;
    qsizetype keyStatementsRead = 0;
    std::vector<qint64> keysHanded;
    KeyReader::Arrival arrived;
    // Tries of its own that stalled: a wait ends on one made after it began.
    std::uint64_t triesStalled = 0;
    // What the window's thread asks of the read while it waits for it
    // (waitForEnd), whatever state the read is in meanwhile (queued, read,
    // put back for it, stalled): serve it before any other, and try it at
    // once rather than after the back-off between tries. They are asks,
    // not states: a wait may begin in any state and outlasts its moves.
    bool waitedOn = false;
    bool tryNow = false;
};

// The points of a worker's read where a stop may come, each passed to the
// read hook of tests (setReadHook).
enum class ReadPoint {
    // The worker is about to connect for the ticket (first, or again).
    Connecting,
    // The worker's connection is made; its session is set up next.
    Connected,
    // Before the worker looks whether its ticket is still wanted, ahead of
    // a statement.
    BeforeCheck,
    // The ticket was wanted; the statement has not been sent yet.
    AfterCheck,
    // The statement goes to the engine now.
    StatementSent,
    // Between the rows of a statement, where the worker looks whether to go on.
    WithinRows,
    // The worker let go of the file for a write and pauses before reading on.
    SteppedAside,
    // The worker lets go of the ticket: read, stopped, put back or cut short.
    LetGo,
};

// Reads lists in the background for one program connection: at most
// kWorkers threads, each with a read-only connection of its own, opened
// when a read needs them and closed after kIdleMs without one. The newest
// ticket is served first; an older one whose worker it takes is put back
// and resumes later, leaving out the keys it handed over.
//
// A read that cannot start (the server full or refusing, the file held by
// another program) stays with its worker, which tries again until the
// read is stopped; a read that fails on the way ends short with the
// reason. Stopping a read never waits: on SQLite the worker's engine gives
// up at its next step (a progress handler); on a server a cancel goes to
// the cancelling thread. Closing (close, and the connection's end) ends
// every read short and cuts a worker waiting on a server from it (in a
// statement, or for the server to answer before it connects), so that
// joining the workers is bounded.
//
// On SQLite the program's own writes come first: the program's connection,
// finding the file busy, makes the workers let go of it (stepAsideForWrite);
// they read again, from where they were, once the write is through.
class ReadService {
public:
    static constexpr int kWorkers = 2;
    static constexpr int kIdleMs = 60000;

    // lost is set when a worker finds the server lost: the program's
    // connection then opens anew before its next statement.
    ReadService(QString target, std::shared_ptr<std::atomic<bool>> lost);
    ~ReadService();
    ReadService(const ReadService &) = delete;
    ReadService &operator=(const ReadService &) = delete;

    // arrived is called, on the service's lock, when something waits to be
    // taken, or the read stalled or went on; not after the ticket is stopped.
    // It must not call the service.
    std::shared_ptr<ReadTicket> newTicket(std::function<void()> arrived);
    void add(const std::shared_ptr<ReadTicket> &ticket, ReadRequest request);
    void stop(ReadTicket &ticket);
    // Serves the ticket before any other and waits for the service's
    // verdict: every key read (none), the read cut short (none: what
    // arrives says why), or a try made for this wait stalled (its reason).
    // A stalled read is tried at once. The wait is bounded by the worker's:
    // a server that stops answering is cut by the connection's watch.
    std::optional<DbError> waitForEnd(ReadTicket &ticket);
    KeyReader::Arrival take(ReadTicket &ticket);
    std::optional<DbError> stallOf(const ReadTicket &ticket) const;

    // The program's connection closes: every read ends short, the workers
    // end. Until reopened, reads asked for wait for it.
    void close();
    void reopen();
    // The program's connection wants the database file for a write.
    void stepAsideForWrite();

    // Tests: called by the workers at each point of their reads, with the
    // ticket read; null for none.
    using ReadHook = void (*)(ReadPoint, const ReadTicket *);
    static void setReadHook(ReadHook hook);
    // Tests: the wait between two tries of a read that cannot start, in
    // place of the growing waits of the program; 0 gives those back.
    static void setRetryWaitMs(int ms);

private:
    struct Worker {
        std::thread thread;
        // Used, opened and closed on the worker's thread only.
        std::unique_ptr<Connection> connection;
        // Under the lock:
        std::shared_ptr<ReadTicket> ticket;
        // Its loop is over: it takes no more tickets, and its thread ends.
        bool leaving = false;
        bool ended = false;
        // A statement of the ticket is under way.
        bool inStatement = false;
        // The connection is to a database file (SQLite), not a server.
        bool onFile = false;
        // The server's cancel object and socket of the open connection.
        std::shared_ptr<pg_cancel> cancel;
        int socket = -1;
        // A cancel was sent for the statement under way. It may still be
        // queued or on its way to the server when the statement ends, and
        // would then end the next one: the connection is dropped after it.
        bool cancelSent = false;
        // The statement under way is to be given up (the engine looks at it
        // as it works; the worker between its rows).
        std::atomic<bool> abandon{false};
    };
    // What a worker does with its ticket after a statement failed: lets it
    // go (no longer wanted), resumes it from where it was, tries it again
    // after the back-off (stalled), or ends it short with the reason.
    enum class Failure { GiveUp, Resume, RetryLater, EndShort };
    // Whether a is served before b.
    static bool outranks(const ReadTicket &a, const ReadTicket &b);
    // The one place a ticket's state changes, under the lock; a move the
    // service does not make is a fault, and ends the program. The stall
    // given with a move to Stalled (or to Queued while the database is
    // closed) is kept on moves between the states that wait to try again
    // (Stalled, PutBack, SteppedAside, Queued) and dropped on any other
    // move, including one to the same state: a statement that reads ends
    // the stall of a ticket whatever it waits for (readOn).
    static void move(ReadTicket &ticket, TicketState to, std::optional<DbError> stall = std::nullopt);
    static bool mayMove(TicketState from, TicketState to);
    // With a worker, a ticket it still reads for.
    static bool beingRead(const ReadTicket &ticket);
    // Whether a worker holds the ticket, maybe letting go of it; under the lock.
    bool withWorker(const ReadTicket &ticket) const;
    // The stall a ticket shows: its own, or the service's while it waits in
    // the queue behind stalled workers; under the lock.
    std::optional<DbError> shownStall(const ReadTicket &ticket) const;

    void startWorkerIfNeeded(const ReadTicket &ticket);
    // Makes the worker give up its statement; under the lock.
    void abandon(Worker &worker);
    // The queued ticket served next: one waited on, else the newest.
    std::shared_ptr<ReadTicket> nextQueued();
    // Gives the queued tickets the workers' stall while every worker is
    // stalled, and takes it back once one is not; under the lock. Given a
    // ticket just queued, tells it of a stall already shared.
    void shareStall(ReadTicket *queued = nullptr);
    void enqueue(const std::shared_ptr<ReadTicket> &ticket);
    void announce(ReadTicket &ticket);
    // Forgets the keys handed over of the front request; under the lock.
    static void releaseKeysHanded(ReadTicket &ticket);
    void endShort(ReadTicket &ticket, std::optional<DbError> failure);

    void run(Worker &worker);
    void serve(Worker &worker, const std::shared_ptr<ReadTicket> &ticket);
    // Opens the worker's connection, or opens it again after it broke.
    void openConnection(Worker &worker, const ReadTicket &ticket);
    // Makes the connection's socket and cancel known, as soon as the driver
    // connected: closing cuts the socket from then on.
    void publish(Worker &worker, void *handle);
    void closeConnection(Worker &worker);
    // Whether the worker is to read on for the ticket; under the lock.
    bool wanted(const ReadTicket &ticket) const;
    // Before each statement: false when the ticket is no longer wanted.
    bool beginStatement(Worker &worker, const ReadTicket &ticket);
    // After each statement: true when a cancel was sent for it, and then
    // the connection is closed.
    bool endStatement(Worker &worker);
    // Reads the rest of the front request from where it was; false when
    // the ticket is no longer wanted or steps aside. A statement read
    // clears mayReconnect.
    bool readRequest(Worker &worker, const std::shared_ptr<ReadTicket> &ticket, const ReadRequest &request,
        qsizetype rowsDone, qsizetype keysDone, const std::vector<qint64> &leftOut, bool &mayReconnect);
    void finishRequest(ReadTicket &ticket);
    // A statement of the ticket read: it is no longer stalled.
    void readOn(ReadTicket &ticket);
    // The error as the connection lost when the worker's server connection broke.
    static DbError lostIfBroken(const Worker &worker, const DbError &error);
    // ours: a cancel this worker sent ended the statement. silent: the
    // connection's watch found the server not answering.
    Failure classify(Worker &worker, ReadTicket &ticket, const DbError &error, bool opening, bool mayReconnect,
        bool ours, bool silent);
    void readKeys(Worker &worker, const std::shared_ptr<ReadTicket> &ticket, const Condition &statement,
        const std::vector<qint64> &leftOut);
    void handKeys(ReadTicket &ticket, std::vector<qint64> &piece);
    static void callReadHook(ReadPoint point, const ReadTicket &ticket);

    const QString m_target;
    const std::shared_ptr<std::atomic<bool>> m_programLost;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    // Under m_mutex:
    std::list<Worker> m_workers;
    std::deque<std::shared_ptr<ReadTicket>> m_queue;
    std::uint64_t m_nextAge = 0;
    // Every worker's ticket is stalled: the queued tickets wait behind this.
    std::optional<DbError> m_sharedStall;
    bool m_closing = false;
    bool m_closed = false;
    // Woken while closing: cuts the workers' waits for a server to answer.
    WakeUp m_closeWakeUp;
};

} // namespace db
