#include "ReadService.h"

#include "Connection.h"
#include "RowReader.h"
#include "ServerCancel.h"

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/socket.h>

namespace db {
namespace {

// Keys are handed over at least this often while they are read, so that a
// list grows as it is read, and its count of keys read stays current.
constexpr qint64 kHandEveryMs = 40;
// Rows read between two looks at whether the read is still wanted.
constexpr int kRowsBetweenLooks = 256;
// Steps of SQLite's engine between two looks at the same (sorting or
// counting before the first row takes many).
constexpr int kStepsBetweenLooks = 1000;
// After letting go of the file for a write, a worker waits this long
// before it reads again: the write is through by then, or holds the file
// and the worker's own wait for it takes over.
constexpr int kStepAsideMs = 20;
// The waits before a read that could not start is tried again: each try
// waits the next, the last one from then on.
constexpr int kRetryMs[] = {500, 1000, 2000, 5000};

std::atomic<ReadService::ReadHook> g_readHook{nullptr};
std::atomic<int> g_retryWaitMs{0};

// SQLite's progress handler of a worker: gives up the statement once the
// read is no longer wanted.
int GiveUpWhenAbandoned(void *abandon)
{
    return static_cast<const std::atomic<bool> *>(abandon)->load(std::memory_order_relaxed) ? 1 : 0;
}

// SQLite's busy handler of a worker: another program's hold on the file is
// waited out as long as the program's own statements wait, unless the
// read is given up meanwhile.
int WaitUnlessAbandoned(void *abandon, int attempt)
{
    constexpr int kSleepMs = 10;
    if (GiveUpWhenAbandoned(abandon) || attempt * kSleepMs >= kBusyTimeoutMs)
        return 0;
    sqlite3_sleep(kSleepMs);
    return 1;
}

QVariantList ReadOneRow(const Connection &connection, const Condition &statement)
{
    RowReader row(connection, statement.sql, statement.binds);
    QVariantList values;
    if (row.next()) {
        for (int i = 0; i < row.record().count(); ++i)
            values << row.value(i);
    }
    return values;
}

} // namespace

ReadService::ReadService(QString target, std::shared_ptr<std::atomic<bool>> lost)
    : m_target(std::move(target))
    , m_programLost(std::move(lost))
{
}

ReadService::~ReadService()
{
    close();
}

void ReadService::setReadHook(ReadHook hook)
{
    g_readHook = hook;
}

void ReadService::setRetryWaitMs(int ms)
{
    g_retryWaitMs = ms;
}

void ReadService::callReadHook(ReadPoint point, const ReadTicket &ticket)
{
    if (const ReadHook hook = g_readHook.load())
        hook(point, &ticket);
}

std::shared_ptr<ReadTicket> ReadService::newTicket(std::function<void()> arrived)
{
    auto ticket = std::make_shared<ReadTicket>();
    ticket->tell = std::move(arrived);
    return ticket;
}

bool ReadService::mayMove(TicketState from, TicketState to)
{
    using S = TicketState;
    switch (from) {
    case S::Idle:
    case S::Done:
    case S::Cut:
        // Asked to read (again), or stopped.
        return to == S::Queued || to == S::Dead;
    case S::Queued:
        // Taken by a worker, cut by closing, stopped; to itself when the
        // database opens again after it was queued while closed.
        return to == S::Reading || to == S::Stalled || to == S::Queued || to == S::Cut || to == S::Dead;
    case S::Reading:
    case S::Stalled:
        // Stalled to itself: a try again stalled, with that try's reason.
        // Queued: let go with a request that came after it was read whole.
        return to == S::Reading || to == S::Stalled || to == S::PutBack || to == S::SteppedAside || to == S::Queued
            || to == S::Done || to == S::Cut || to == S::Dead;
    case S::PutBack:
        return to == S::PutBack || to == S::Queued || to == S::Done || to == S::Cut || to == S::Dead;
    case S::SteppedAside:
        return to == S::SteppedAside || to == S::Reading || to == S::Stalled || to == S::PutBack || to == S::Queued
            || to == S::Done || to == S::Cut || to == S::Dead;
    case S::Dead:
        return false;
    }
    return false;
}

void ReadService::move(ReadTicket &ticket, TicketState to, std::optional<DbError> stall)
{
    if (!mayMove(ticket.state, to))
        qFatal("A read ticket cannot move from state %d to %d", int(ticket.state), int(to));
    const auto waitsToTry = [](TicketState state) {
        return state == TicketState::Stalled || state == TicketState::PutBack || state == TicketState::SteppedAside
            || state == TicketState::Queued;
    };
    if (stall) {
        if (to != TicketState::Stalled && to != TicketState::Queued)
            qFatal("A read ticket is given a stall on a move to state %d", int(to));
        ticket.stall = std::move(stall);
    } else if (to == ticket.state || !waitsToTry(ticket.state) || !waitsToTry(to)) {
        ticket.stall.reset();
    }
    if (to == TicketState::Stalled && !ticket.stall)
        qFatal("A read ticket is stalled without a reason");
    ticket.state = to;
    if (to == TicketState::Dead)
        ticket.tell = nullptr;
}

bool ReadService::withWorker(const ReadTicket &ticket) const
{
    return std::any_of(
        m_workers.begin(), m_workers.end(), [&](const Worker &worker) { return worker.ticket.get() == &ticket; });
}

bool ReadService::beingRead(const ReadTicket &ticket)
{
    return ticket.state == TicketState::Reading || ticket.state == TicketState::Stalled
        || ticket.state == TicketState::SteppedAside;
}

void ReadService::add(const std::shared_ptr<ReadTicket> &ticket, ReadRequest request)
{
    std::sort(request.keysHeld.begin(), request.keysHeld.end());
    {
        const std::lock_guard lock(m_mutex);
        const TicketState state = ticket->state;
        if (state == TicketState::Dead)
            return;
        ticket->requests.push_back(std::move(request));
        // Otherwise it is queued or with a worker, which reads on into it
        // or, cut, queues it again as it lets go of it.
        if (state == TicketState::Idle || state == TicketState::Done
            || (state == TicketState::Cut && !withWorker(*ticket))) {
            ticket->age = ++m_nextAge;
            if (m_closed) {
                move(*ticket, TicketState::Queued, DbError(kNotOpenText));
                enqueue(ticket);
                announce(*ticket);
            } else {
                move(*ticket, TicketState::Queued);
                enqueue(ticket);
                startWorkerIfNeeded(*ticket);
            }
        }
    }
    m_changed.notify_all();
}

void ReadService::enqueue(const std::shared_ptr<ReadTicket> &ticket)
{
    m_queue.push_back(ticket);
    shareStall(ticket.get());
}

bool ReadService::outranks(const ReadTicket &a, const ReadTicket &b)
{
    return a.waitedOn != b.waitedOn ? a.waitedOn : a.age > b.age;
}

std::shared_ptr<ReadTicket> ReadService::nextQueued()
{
    if (m_queue.empty())
        return nullptr;
    const auto next = std::max_element(
        m_queue.begin(), m_queue.end(), [](const auto &a, const auto &b) { return outranks(*b, *a); });
    std::shared_ptr<ReadTicket> ticket = *next;
    m_queue.erase(next);
    return ticket;
}

void ReadService::shareStall(ReadTicket *queued)
{
    // A worker's ticket holds a stall only of its own tries: the service's
    // is never given to a ticket.
    std::optional<DbError> shared;
    bool everyWorkerStalled = false;
    for (const Worker &worker : m_workers) {
        if (worker.leaving)
            continue;
        if (!worker.ticket || !worker.ticket->stall) {
            everyWorkerStalled = false;
            break;
        }
        everyWorkerStalled = true;
        if (!shared)
            shared = worker.ticket->stall;
    }
    if (!everyWorkerStalled)
        shared.reset();
    const bool changed = m_sharedStall.has_value() != shared.has_value()
        || (shared && m_sharedStall->engineText() != shared->engineText());
    m_sharedStall = std::move(shared);
    for (const std::shared_ptr<ReadTicket> &ticket : m_queue) {
        // One with a stall of its own, from a try before it was put back,
        // shows that one.
        if (!ticket->stall && (changed || (ticket.get() == queued && m_sharedStall)))
            announce(*ticket);
    }
}

void ReadService::startWorkerIfNeeded(const ReadTicket &ticket)
{
    // Workers that ended after a minute idle have left their thread: it
    // returns at once.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->ended) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    // A worker leaving after a minute idle takes no more tickets.
    const auto staying = std::count_if(m_workers.begin(), m_workers.end(), [](const Worker &w) { return !w.leaving; });
    const auto idle = std::count_if(
        m_workers.begin(), m_workers.end(), [](const Worker &w) { return !w.leaving && !w.ticket; });
    if (size_t(idle) >= m_queue.size())
        return;
    if (staying < kWorkers) {
        Worker &worker = m_workers.emplace_back();
        worker.thread = std::thread(&ReadService::run, this, std::ref(worker));
        return;
    }
    // Every worker is busy: the one serving the ticket served last (the
    // oldest one not waited on) takes this one. A ticket its worker lets go
    // of already (stopped, cut, put back) is not put back.
    Worker *last = nullptr;
    for (Worker &worker : m_workers) {
        if (worker.ticket && beingRead(*worker.ticket) && (!last || outranks(*last->ticket, *worker.ticket)))
            last = &worker;
    }
    if (last && outranks(ticket, *last->ticket)) {
        move(*last->ticket, TicketState::PutBack);
        abandon(*last);
    }
}

void ReadService::abandon(Worker &worker)
{
    worker.abandon = true;
    if (worker.inStatement && worker.cancel && !worker.cancelSent) {
        worker.cancelSent = true;
        SendServerCancel(worker.cancel);
    }
}

void ReadService::stop(ReadTicket &ticket)
{
    {
        const std::lock_guard lock(m_mutex);
        if (ticket.state == TicketState::Dead)
            return;
        if (ticket.state == TicketState::Queued) {
            m_queue.erase(std::find_if(
                m_queue.begin(), m_queue.end(), [&](const auto &queued) { return queued.get() == &ticket; }));
        }
        move(ticket, TicketState::Dead);
        ticket.requests.clear();
        for (Worker &worker : m_workers) {
            if (worker.ticket.get() == &ticket)
                abandon(worker);
        }
    }
    m_changed.notify_all();
}

std::optional<DbError> ReadService::waitForEnd(ReadTicket &ticket)
{
    std::unique_lock lock(m_mutex);
    const auto over = [&] { return ticket.state == TicketState::Dead || ticket.requests.empty(); };
    if (over())
        return std::nullopt;
    // Nothing is tried while the database is closed.
    if (m_closed)
        return shownStall(ticket);
    const std::uint64_t stallsBefore = ticket.triesStalled;
    ticket.waitedOn = true;
    ticket.tryNow = true;
    if (ticket.state == TicketState::Queued)
        startWorkerIfNeeded(ticket);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return over() || ticket.triesStalled != stallsBefore; });
    ticket.waitedOn = false;
    ticket.tryNow = false;
    if (over())
        return std::nullopt;
    return ticket.stall;
}

KeyReader::Arrival ReadService::take(ReadTicket &ticket)
{
    const std::lock_guard lock(m_mutex);
    KeyReader::Arrival arrival = std::move(ticket.arrived);
    ticket.arrived = {};
    ticket.announced = false;
    return arrival;
}

std::optional<DbError> ReadService::stallOf(const ReadTicket &ticket) const
{
    const std::lock_guard lock(m_mutex);
    return shownStall(ticket);
}

std::optional<DbError> ReadService::shownStall(const ReadTicket &ticket) const
{
    if (ticket.stall || ticket.state != TicketState::Queued)
        return ticket.stall;
    return m_sharedStall;
}

void ReadService::announce(ReadTicket &ticket)
{
    if (!ticket.announced && ticket.tell) {
        ticket.announced = true;
        // Told under the lock: the client stops the ticket under it before
        // it goes, which drops the callback.
        ticket.tell();
    }
    m_changed.notify_all();
}

void ReadService::releaseKeysHanded(ReadTicket &ticket)
{
    // Its memory too, not only its keys: a ticket lives as long as its list,
    // and the keys of a whole catalogue take megabytes.
    ticket.keysHanded = std::vector<qint64>();
}

void ReadService::endShort(ReadTicket &ticket, std::optional<DbError> failure)
{
    move(ticket, TicketState::Cut);
    ticket.requests.clear();
    releaseKeysHanded(ticket);
    ticket.rowStatementsRead = ticket.keyStatementsRead = 0;
    ticket.arrived.cutShort = true;
    ticket.arrived.failure = std::move(failure);
    announce(ticket);
}

void ReadService::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_closed = true;
        for (const std::shared_ptr<ReadTicket> &ticket : m_queue)
            endShort(*ticket, std::nullopt);
        m_queue.clear();
        m_sharedStall.reset();
        for (Worker &worker : m_workers) {
            if (worker.ticket && worker.ticket->state != TicketState::Dead && worker.ticket->state != TicketState::Cut)
                endShort(*worker.ticket, std::nullopt);
            // The server is asked to give up the statement, and a worker
            // waiting on it (frozen, say) is cut from it at once, as the
            // cancel may wait as long.
            abandon(worker);
            if (worker.socket >= 0)
                ::shutdown(worker.socket, SHUT_RDWR);
        }
        // So is one waiting for the server to answer before it connects.
        m_closeWakeUp.wake();
    }
    m_changed.notify_all();
    // Only this thread adds or removes workers.
    for (Worker &worker : m_workers)
        worker.thread.join();
    const std::lock_guard lock(m_mutex);
    m_workers.clear();
    m_closeWakeUp.clear();
    m_closing = false;
}

void ReadService::reopen()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_closed)
            return;
        m_closed = false;
        // Their stall was the database's being closed.
        for (const std::shared_ptr<ReadTicket> &ticket : m_queue) {
            move(*ticket, TicketState::Queued);
            startWorkerIfNeeded(*ticket);
        }
    }
    m_changed.notify_all();
}

void ReadService::stepAsideForWrite()
{
    const std::lock_guard lock(m_mutex);
    for (Worker &worker : m_workers) {
        if (worker.ticket && worker.inStatement && worker.onFile) {
            // One let go of anyway (stopped, cut, put back) is only given up.
            if (worker.ticket->state == TicketState::Reading || worker.ticket->state == TicketState::Stalled)
                move(*worker.ticket, TicketState::SteppedAside);
            worker.abandon = true;
        }
    }
}

void ReadService::run(Worker &worker)
{
    std::unique_lock lock(m_mutex);
    while (!m_closing) {
        std::shared_ptr<ReadTicket> ticket = m_closed ? nullptr : nextQueued();
        if (!ticket) {
            const bool asked = m_changed.wait_for(lock, std::chrono::milliseconds(kIdleMs),
                [this] { return m_closing || (!m_closed && !m_queue.empty()); });
            if (!asked)
                break; // idle for a minute: the connection is closed
            continue;
        }
        move(*ticket, ticket->stall ? TicketState::Stalled : TicketState::Reading);
        worker.ticket = ticket;
        // A stop of the ticket served before is not this one's: its
        // connection's set-up already looks at the flag.
        worker.abandon = false;
        shareStall();
        lock.unlock();
        serve(worker, ticket);
        callReadHook(ReadPoint::LetGo, *ticket);
        lock.lock();
        worker.ticket.reset();
        shareStall();
        // A ticket with requests left waits for the next worker, which may
        // be this one: put back, given a request after the worker found it
        // had none left, or cut and asked to read again meanwhile. Without
        // any it is done, unless it was cut (by a failure, or by closing,
        // which also keeps it out of the queue).
        if (ticket->state != TicketState::Dead) {
            if (!ticket->requests.empty() && !m_closing) {
                move(*ticket, TicketState::Queued);
                enqueue(ticket);
            } else if (ticket->state != TicketState::Cut) {
                move(*ticket, TicketState::Done);
            }
        }
    }
    worker.leaving = true;
    lock.unlock();
    closeConnection(worker);
    lock.lock();
    worker.ended = true;
}

bool ReadService::wanted(const ReadTicket &ticket) const
{
    return beingRead(ticket) && !m_closing;
}

void ReadService::openConnection(Worker &worker, const ReadTicket &ticket)
{
    const auto opened = [&](void *handle) {
        publish(worker, handle);
        callReadHook(ReadPoint::Connected, ticket);
    };
    if (!worker.connection) {
        worker.connection = Connection::open(m_target, Connection::Access::ReadOnly, &m_closeWakeUp, opened);
        return;
    }
    worker.connection->ensureConnected();
    publish(worker, worker.connection->driverHandle());
}

void ReadService::publish(Worker &worker, void *handle)
{
    const bool onFile = worker.connection ? worker.connection->isLocalFile() : !isServerUri(m_target);
    std::shared_ptr<pg_cancel> cancel;
    int socket = -1;
    if (onFile) {
        sqlite3_progress_handler(static_cast<sqlite3 *>(handle), kStepsBetweenLooks, GiveUpWhenAbandoned, &worker.abandon);
        sqlite3_busy_handler(static_cast<sqlite3 *>(handle), WaitUnlessAbandoned, &worker.abandon);
    } else {
        cancel.reset(PQgetCancel(static_cast<PGconn *>(handle)), PQfreeCancel);
        socket = PQsocket(static_cast<PGconn *>(handle));
    }
    const std::lock_guard lock(m_mutex);
    worker.onFile = onFile;
    worker.cancel = std::move(cancel);
    worker.socket = socket;
    // Closing began before the socket was known: it is cut now.
    if (m_closing && socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

void ReadService::closeConnection(Worker &worker)
{
    {
        const std::lock_guard lock(m_mutex);
        worker.cancel.reset();
        worker.socket = -1;
        worker.onFile = false;
    }
    worker.connection.reset();
}

bool ReadService::beginStatement(Worker &worker, const ReadTicket &ticket)
{
    callReadHook(ReadPoint::BeforeCheck, ticket);
    {
        const std::lock_guard lock(m_mutex);
        if (!wanted(ticket) || ticket.state == TicketState::SteppedAside)
            return false;
        worker.inStatement = true;
        worker.abandon = false;
    }
    callReadHook(ReadPoint::AfterCheck, ticket);
    // A stop that came after the check has set this; one that comes later
    // still reaches the engine (progress handler, cancel).
    if (worker.abandon.load())
        return false;
    callReadHook(ReadPoint::StatementSent, ticket);
    return true;
}

bool ReadService::endStatement(Worker &worker)
{
    bool cancelled = false;
    {
        const std::lock_guard lock(m_mutex);
        worker.inStatement = false;
        cancelled = std::exchange(worker.cancelSent, false);
    }
    if (cancelled)
        closeConnection(worker);
    return cancelled;
}

void ReadService::handKeys(ReadTicket &ticket, std::vector<qint64> &piece)
{
    const std::lock_guard lock(m_mutex);
    // Keys read before the worker found its ticket put back are right: the
    // read that resumes leaves them out.
    const bool stopped = ticket.state == TicketState::Dead || ticket.state == TicketState::Cut;
    if (!stopped && !m_closing && !ticket.requests.empty()) {
        ticket.keysHanded.insert(ticket.keysHanded.end(), piece.begin(), piece.end());
        if (ticket.arrived.keys.empty())
            ticket.arrived.keys = std::move(piece);
        else
            ticket.arrived.keys.insert(ticket.arrived.keys.end(), piece.begin(), piece.end());
        announce(ticket);
    }
    piece.clear();
}

void ReadService::readKeys(Worker &worker, const std::shared_ptr<ReadTicket> &ticket, const Condition &statement,
    const std::vector<qint64> &leftOut)
{
    RowReader rows(*worker.connection, statement.sql, statement.binds);
    std::vector<qint64> piece;
    QElapsedTimer sinceHanded;
    sinceHanded.start();
    int sinceLook = 0;
    while (rows.next()) {
        const qint64 key = rows.integer(0);
        if (!std::binary_search(leftOut.begin(), leftOut.end(), key))
            piece.push_back(key);
        if (++sinceLook < kRowsBetweenLooks)
            continue;
        sinceLook = 0;
        callReadHook(ReadPoint::WithinRows, *ticket);
        if (worker.abandon.load(std::memory_order_relaxed)) {
            // What was read is right: a read that resumes leaves it out.
            handKeys(*ticket, piece);
            throw DbError(QStringLiteral("The read was given up"));
        }
        if (!piece.empty() && sinceHanded.elapsed() >= kHandEveryMs) {
            handKeys(*ticket, piece);
            sinceHanded.restart();
        }
    }
    if (!piece.empty())
        handKeys(*ticket, piece);
}

DbError ReadService::lostIfBroken(const Worker &worker, const DbError &error)
{
    // A row fetched from a server connection that broke may fail as any
    // statement does: the connection's state tells.
    if (error.isConnectionLost() || !worker.connection || worker.connection->isLocalFile())
        return error;
    const auto *server = static_cast<const PGconn *>(worker.connection->driverHandle());
    if (server && PQstatus(server) != CONNECTION_BAD)
        return error;
    return DbError(DbError::Fault::ConnectionLost, error.engineText(), error.statement());
}

ReadService::Failure ReadService::classify(
    Worker &, ReadTicket &ticket, const DbError &error, bool opening, bool mayReconnect, bool ours, bool silent)
{
    const std::lock_guard lock(m_mutex);
    // Closing cuts the connections itself: no loss of the server.
    if (!beingRead(ticket) || m_closing)
        return Failure::GiveUp;
    // The program's connection went with the server too.
    if (error.isConnectionLost() && m_programLost)
        m_programLost->store(true);
    if (ticket.state == TicketState::SteppedAside)
        return Failure::Resume;
    // A cancel of ours ended the statement of a read still wanted: read on,
    // on a new connection. A server's own statement timeout raises the same
    // code, and is a busy database.
    if (ours && !silent)
        return Failure::Resume;
    if (opening || error.isBusy()) {
        move(ticket, TicketState::Stalled, error);
        ++ticket.triesStalled;
        announce(ticket);
        shareStall();
        return Failure::RetryLater;
    }
    // A server connection kept idle may have gone meanwhile: one new one.
    // Not after the watch found the server silent: the statement would
    // wait a second watch out.
    if (error.isConnectionLost() && mayReconnect && !silent)
        return Failure::Resume;
    endShort(ticket, error);
    return Failure::EndShort;
}

void ReadService::serve(Worker &worker, const std::shared_ptr<ReadTicket> &ticket)
{
    int retries = 0;
    // A connection kept from an earlier read that fails before this one
    // read anything is opened anew once.
    bool mayReconnect = worker.connection != nullptr;
    for (;;) {
        ReadRequest request;
        qsizetype rowsDone = 0;
        qsizetype keysDone = 0;
        std::vector<qint64> leftOut;
        bool pause = false;
        {
            const std::lock_guard lock(m_mutex);
            if (!wanted(*ticket) || ticket->requests.empty())
                return;
            ticket->tryNow = false;
            pause = ticket->state == TicketState::SteppedAside;
            if (pause)
                move(*ticket, ticket->stall ? TicketState::Stalled : TicketState::Reading);
            request = ticket->requests.front();
            rowsDone = ticket->rowStatementsRead;
            keysDone = ticket->keyStatementsRead;
            leftOut = ticket->keysHanded;
        }
        if (pause) {
            callReadHook(ReadPoint::SteppedAside, *ticket);
            std::this_thread::sleep_for(std::chrono::milliseconds(kStepAsideMs));
            continue;
        }
        if (!leftOut.empty()) {
            leftOut.insert(leftOut.end(), request.keysHeld.begin(), request.keysHeld.end());
            std::sort(leftOut.begin(), leftOut.end());
        } else {
            leftOut = std::move(request.keysHeld);
        }
        bool opening = true;
        try {
            if (!worker.connection)
                callReadHook(ReadPoint::Connecting, *ticket);
            openConnection(worker, *ticket);
            opening = false;
            const bool whole = readRequest(worker, ticket, request, rowsDone, keysDone, leftOut, mayReconnect);
            if (!whole)
                continue; // no longer wanted, or stepping aside: seen above
            finishRequest(*ticket);
            retries = 0;
        } catch (const DbError &raised) {
            const DbError error = lostIfBroken(worker, raised);
            const bool silent = worker.connection && worker.connection->serverFoundSilent();
            const bool ours = endStatement(worker);
            if (error.isConnectionLost())
                closeConnection(worker);
            const Failure failure = classify(worker, *ticket, error, opening, mayReconnect, ours, silent);
            mayReconnect = false;
            switch (failure) {
            case Failure::GiveUp:
            case Failure::EndShort:
                return;
            case Failure::Resume:
                continue;
            case Failure::RetryLater: {
                std::unique_lock lock(m_mutex);
                const int wait = g_retryWaitMs > 0 ? g_retryWaitMs.load()
                                                   : kRetryMs[std::min(retries++, int(std::size(kRetryMs)) - 1)];
                m_changed.wait_for(
                    lock, std::chrono::milliseconds(wait), [&] { return !wanted(*ticket) || ticket->tryNow; });
                continue;
            }
            }
        }
    }
}

bool ReadService::readRequest(Worker &worker, const std::shared_ptr<ReadTicket> &ticket, const ReadRequest &request,
    qsizetype rowsDone, qsizetype keysDone, const std::vector<qint64> &leftOut, bool &mayReconnect)
{
    auto read = [&](auto &&work) {
        if (!beginStatement(worker, *ticket)) {
            endStatement(worker);
            return false;
        }
        work();
        // A cancel sent meanwhile is for a read no longer wanted.
        if (endStatement(worker))
            return false;
        mayReconnect = false;
        readOn(*ticket);
        return true;
    };
    for (qsizetype i = rowsDone; i < request.rows.size(); ++i) {
        const OneRowStatement &one = request.rows.at(i);
        QVariantList values;
        if (!read([&] { values = ReadOneRow(*worker.connection, one.statement); }))
            return false;
        const std::lock_guard lock(m_mutex);
        if (!wanted(*ticket))
            return false;
        ticket->arrived.rows.append({one.tag, values});
        ticket->rowStatementsRead = i + 1;
        announce(*ticket);
    }
    for (qsizetype i = keysDone; i < request.keys.size(); ++i) {
        if (!read([&] { readKeys(worker, ticket, request.keys.at(i), leftOut); }))
            return false;
        const std::lock_guard lock(m_mutex);
        if (!wanted(*ticket))
            return false;
        ticket->keyStatementsRead = i + 1;
    }
    return true;
}

void ReadService::readOn(ReadTicket &ticket)
{
    const std::lock_guard lock(m_mutex);
    if (!ticket.stall)
        return;
    switch (ticket.state) {
    case TicketState::Stalled:
        move(ticket, TicketState::Reading);
        break;
    case TicketState::PutBack:
    case TicketState::SteppedAside:
        move(ticket, ticket.state);
        break;
    default:
        return;
    }
    announce(ticket);
    shareStall();
}

void ReadService::finishRequest(ReadTicket &ticket)
{
    const std::lock_guard lock(m_mutex);
    if (!wanted(ticket) || ticket.requests.empty())
        return;
    const bool ends = ticket.requests.front().endsRead;
    ticket.requests.pop_front();
    ticket.rowStatementsRead = ticket.keyStatementsRead = 0;
    releaseKeysHanded(ticket);
    if (ends)
        ticket.arrived.whole = true;
    announce(ticket);
}

} // namespace db
