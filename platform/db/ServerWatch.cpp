#include "ServerWatch.h"

#include <chrono>
#include <libpq-fe.h>
#include <sys/socket.h>

namespace db {

ServerWatch::ServerWatch(QByteArray host, int port)
    : m_host(std::move(host))
    , m_port(QByteArray::number(port))
{
    m_thread = std::thread(&ServerWatch::run, this);
}

ServerWatch::~ServerWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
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
        m_watch->m_waiting = true;
        m_watch->m_socket = socket;
        ++m_watch->m_call;
    }
    m_watch->m_changed.notify_all();
}

ServerWatch::Guard::~Guard()
{
    if (!m_watch)
        return;
    {
        std::lock_guard lock(m_watch->m_mutex);
        m_watch->m_waiting = false;
        m_watch->m_socket = -1;
    }
    m_watch->m_changed.notify_all();
}

void ServerWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_waiting) {
            m_changed.wait(lock);
            continue;
        }
        const std::uint64_t call = m_call;
        const bool moved = m_changed.wait_for(
            lock, std::chrono::milliseconds(kQuietMs), [&] { return m_stop || !m_waiting || m_call != call; });
        if (moved)
            continue;
        lock.unlock();
        const bool answers = serverAnswers();
        lock.lock();
        // Still the same call, so its socket is still open: cut it.
        if (!answers && m_waiting && m_call == call)
            ::shutdown(m_socket, SHUT_RDWR);
    }
}

bool ServerWatch::serverAnswers() const
{
    const QByteArray timeout = QByteArray::number(kPingTimeoutS);
    const char *const keywords[] = {"host", "port", "connect_timeout", "application_name", nullptr};
    const char *const values[] = {m_host.constData(), m_port.constData(), timeout.constData(), "book", nullptr};
    // Any answer, even a refusal of the login, shows that the server is alive.
    return PQpingParams(keywords, values, 0) != PQPING_NO_RESPONSE;
}

} // namespace db
