#include "KeyReader.h"

#include "Connection.h"
#include "DbError.h"
#include "RowReader.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {
namespace {

// Keys are handed over at least this often while they are read, so that a
// list grows as it is read, and its count of keys read stays current.
constexpr qint64 kHandEveryMs = 40;
// After letting go of the file for a write, the reader waits this long
// before it reads again: the write is through by then, or holds the file
// and the reader's own wait for it takes over.
constexpr int kYieldMs = 20;

} // namespace

KeyReader::KeyReader(const Connection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(&connection)
    , m_target(connection.target())
{
    m_connection->m_readers.push_back(this);
}

KeyReader::~KeyReader()
{
    stop();
    endThread();
    detach();
}

void KeyReader::detach()
{
    if (!m_connection)
        return;
    auto &readers = m_connection->m_readers;
    readers.erase(std::remove(readers.begin(), readers.end(), this), readers.end());
    m_connection = nullptr;
}

void KeyReader::start(KeyRequest request)
{
    stop();
    add(std::move(request));
}

void KeyReader::add(KeyRequest request)
{
    std::sort(request.given.begin(), request.given.end());
    {
        const std::lock_guard lock(m_mutex);
        m_next.push_back(std::move(request));
        if (!m_thread.joinable())
            m_thread = std::thread(&KeyReader::run, this);
    }
    m_changed.notify_all();
}

void KeyReader::stop()
{
    ++m_generation;
    {
        const std::lock_guard lock(m_mutex);
        m_next.clear();
        m_arrived = {};
        m_told = false;
    }
    interruptEngine();
}

void KeyReader::waitForEnd()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy && m_next.empty(); });
}

KeyReader::Arrival KeyReader::take()
{
    const std::lock_guard lock(m_mutex);
    Arrival arrival = std::move(m_arrived);
    m_arrived = {};
    m_told = false;
    return arrival;
}

void KeyReader::interruptForWrite()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_sqlite || !m_busy)
            return;
    }
    m_yielded = true;
    interruptEngine();
}

void KeyReader::interruptEngine()
{
    const std::lock_guard lock(m_mutex);
    if (!m_engineHandle || !m_busy)
        return;
    if (m_sqlite) {
        sqlite3_interrupt(static_cast<sqlite3 *>(m_engineHandle));
    } else {
        char why[256];
        PQcancel(static_cast<PGcancel *>(m_engineHandle), why, sizeof why);
    }
}

void KeyReader::release()
{
    waitForEnd();
    endThread();
}

void KeyReader::endThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // A later request starts the thread again.
    const std::lock_guard lock(m_mutex);
    m_quit = false;
}

void KeyReader::hand(std::uint64_t generation, Arrival piece)
{
    const std::lock_guard lock(m_mutex);
    if (!current(generation))
        return;
    if (m_arrived.keys.empty())
        m_arrived.keys = std::move(piece.keys);
    else
        m_arrived.keys.insert(m_arrived.keys.end(), piece.keys.begin(), piece.keys.end());
    if (piece.totals)
        m_arrived.totals = std::move(piece.totals);
    if (piece.facts)
        m_arrived.facts = std::move(piece.facts);
    m_arrived.last = m_arrived.last || piece.last;
    if (!piece.failure.isEmpty())
        m_arrived.failure = piece.failure;
    if (!m_told) {
        m_told = true;
        QMetaObject::invokeMethod(this, [this] { Q_EMIT arrived(); }, Qt::QueuedConnection);
    }
}

void KeyReader::run()
{
    // The server's cancel object for the connection as it is now.
    auto forgetHandle = [&] {
        const std::lock_guard lock(m_mutex);
        if (m_engineHandle && !m_sqlite)
            PQfreeCancel(static_cast<PGcancel *>(m_engineHandle));
        m_engineHandle = nullptr;
    };
    for (;;) {
        KeyRequest request;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_quit || !m_next.empty(); });
            if (m_next.empty())
                break;
            request = std::move(m_next.front());
            m_next.pop_front();
            m_busy = true;
            generation = m_generation.load();
        }
        try {
            if (!m_own)
                m_own = Connection::open(m_target, Connection::Access::ReadOnly);
            // A server connection that broke is opened again here, and the
            // cancel object must be the new connection's.
            m_own->ensureConnected();
            forgetHandle();
            const std::lock_guard lock(m_mutex);
            m_sqlite = m_own->dialect().engine() == Engine::Sqlite;
            void *handle = m_own->driverHandle();
            m_engineHandle = m_sqlite ? handle : static_cast<void *>(PQgetCancel(static_cast<PGconn *>(handle)));
        } catch (const DbError &error) {
            failed(generation, error.engineText());
            continue;
        }
        serve(request, generation);
    }
    forgetHandle();
    m_own.reset();
}

void KeyReader::serve(const KeyRequest &request, std::uint64_t generation)
{
    // Re-created each time the reader let go of the file for a write: what
    // was handed over already is left out of the new read.
    std::vector<qint64> handed;
    std::vector<qint64> leftOut = request.given;
    bool totalsRead = !request.totals;
    bool factsRead = !request.facts;
    for (;;) {
        m_yielded = false;
        try {
            if (!totalsRead) {
                hand(generation, {.totals = rowOf(*request.totals)});
                totalsRead = true;
            }
            if (!factsRead) {
                hand(generation, {.facts = rowOf(*request.facts)});
                factsRead = true;
            }
            for (const Condition &statement : request.keys) {
                if (!readKeys(statement, leftOut, handed, generation))
                    return;
            }
            hand(generation, {.last = request.last});
            return;
        } catch (const DbError &error) {
            if (!current(generation))
                return;
            if (m_yielded.exchange(false)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kYieldMs));
                leftOut = request.given;
                leftOut.insert(leftOut.end(), handed.begin(), handed.end());
                std::sort(leftOut.begin(), leftOut.end());
                continue;
            }
            failed(generation, error.engineText());
            return;
        }
    }
}

void KeyReader::failed(std::uint64_t generation, const QString &why)
{
    {
        // The read ends here: what was to follow it is dropped.
        const std::lock_guard lock(m_mutex);
        if (current(generation))
            m_next.clear();
    }
    hand(generation, {.last = true, .failure = why});
}

QVariantList KeyReader::rowOf(const Condition &statement) const
{
    RowReader row(*m_own, statement.sql, statement.binds);
    QVariantList values;
    if (row.next()) {
        for (int i = 0; i < row.record().count(); ++i)
            values << row.value(i);
    }
    return values;
}

bool KeyReader::readKeys(const Condition &statement, const std::vector<qint64> &leftOut, std::vector<qint64> &handed,
    std::uint64_t generation)
{
    RowReader rows(*m_own, statement.sql, statement.binds);
    std::vector<qint64> piece;
    QElapsedTimer sinceHanded;
    sinceHanded.start();
    auto handPiece = [&] {
        handed.insert(handed.end(), piece.begin(), piece.end());
        hand(generation, {.keys = std::move(piece)});
        piece = {};
        sinceHanded.restart();
    };
    while (rows.next()) {
        const qint64 key = rows.integer(0);
        if (!std::binary_search(leftOut.begin(), leftOut.end(), key))
            piece.push_back(key);
        if ((piece.size() & 0xFFF) == 0 && !piece.empty() && sinceHanded.elapsed() >= kHandEveryMs) {
            if (!current(generation))
                return false;
            handPiece();
        }
    }
    if (!current(generation))
        return false;
    if (!piece.empty())
        handPiece();
    return true;
}

} // namespace db
