#include "ServerWatch.h"

#include <chrono>
#include <sys/socket.h>

namespace db {
namespace {

// How often the helper thread looks at an armed statement's counter: a wait
// is found at most this much later than kQuietMs after it began.
constexpr auto kLookEvery = std::chrono::milliseconds(500);

} // namespace

ServerWatch::ServerWatch(const QByteArray &host, const QByteArray &port)
    : m_server{host, port, kPingTimeoutS}
{
    m_thread = std::thread(&ServerWatch::run, this);
}

ServerWatch::~ServerWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cut.wake();
    m_changed.notify_all();
    m_thread.join();
}

ServerWatch::Guard::Guard(ServerWatch *watch, int socket)
    : m_watch(watch)
{
    if (!m_watch || socket < 0) {
        m_watch = nullptr;
        return;
    }
    {
        std::lock_guard lock(m_watch->m_mutex);
        m_outerArmed = m_watch->m_armed;
        m_outerSocket = m_watch->m_socket;
        m_outerWaiting = m_watch->waiting();
        m_watch->m_armed = true;
        m_watch->m_socket = socket;
        ++m_watch->m_call;
        if (!m_watch->waiting())
            step();
    }
    m_watch->m_changed.notify_all();
}

ServerWatch::Guard::~Guard()
{
    if (!m_watch)
        return;
    {
        std::lock_guard lock(m_watch->m_mutex);
        m_watch->m_armed = m_outerArmed;
        m_watch->m_socket = m_outerSocket;
        ++m_watch->m_call;
        if (m_watch->waiting() != m_outerWaiting)
            step();
    }
    m_watch->m_changed.notify_all();
}

void ServerWatch::Guard::step()
{
    if (!m_watch)
        return;
    // Only this connection's thread writes the counter: no read-modify-write needed.
    auto &progress = m_watch->m_progress;
    progress.store(progress.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void ServerWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        // One wait of the armed statement: the counter stays where it is
        // for as long as the wait lasts.
        const std::uint64_t call = m_call;
        const std::uint64_t progress = m_progress.load(std::memory_order_relaxed);
        const auto since = std::chrono::steady_clock::now();
        bool same = true;
        while (same && std::chrono::steady_clock::now() - since < std::chrono::milliseconds(kQuietMs)) {
            m_changed.wait_for(lock, kLookEvery);
            same = !m_stop && m_armed && m_call == call && m_progress.load(std::memory_order_relaxed) == progress;
        }
        if (!same || progress % 2 == 0)
            continue;
        lock.unlock();
        const ServerAnswer answer = awaitServerAnswer(m_server, m_cut);
        lock.lock();
        if (answer == ServerAnswer::Cut)
            continue; // the watch ends
        const bool answers = answer == ServerAnswer::Answers;
        m_silent.store(!answers, std::memory_order_relaxed);
        // Still the same wait, so its socket is still open: cut it.
        if (!answers && m_armed && m_call == call && m_progress.load(std::memory_order_relaxed) == progress)
            ::shutdown(m_socket, SHUT_RDWR);
    }
}

} // namespace db
