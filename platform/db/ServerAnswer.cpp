/*
 * Implements the wake-up descriptor and the probe that asks whether a database server's process
 * answers a new connection. WakeUp wraps a non-blocking eventfd: wake adds one to its count,
 * making it readable, and clear reads the count back to zero. awaitServerAnswer starts a
 * non-blocking client-library connection and polls its socket beside that descriptor. It drives
 * PQconnectPoll until the server sends a byte, the handshake ends or fails, the deadline passes or
 * the descriptor turns readable.
 */
#include "ServerAnswer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <libpq-fe.h>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace db {

// Non-blocking, so neither wake nor clear can stall its caller; close-on-exec keeps the descriptor
// out of child processes.
WakeUp::WakeUp()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

WakeUp::~WakeUp()
{
    // eventfd gives -1 on failure, and then there is nothing to close.
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeUp::wake()
{
    const eventfd_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_fd, &one, sizeof one);
}

void WakeUp::clear()
{
    eventfd_t count = 0;
    // One read returns the whole count and resets it to zero, so it undoes any number of wakes;
    // with nothing to read, the non-blocking read fails and the result is ignored.
    [[maybe_unused]] const auto read = ::read(m_fd, &count, sizeof count);
}

ServerAnswer awaitServerAnswer(const ServerAddress &server, const WakeUp &cut)
{
    using Clock = std::chrono::steady_clock;
    // The client library takes less than two seconds as two.
    const int timeoutS = server.connectTimeoutS > 0 ? std::max(server.connectTimeoutS, 2) : 0;
    // Used only when timeoutS is positive; for example, a connectTimeoutS of 1 gives a deadline
    // two seconds from now.
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutS);
    // No encryption asked for: the server's first answer is then to the
    // start-up message itself.
    const char *const keywords[] = {"host", "port", "application_name", "sslmode", "gssencmode", nullptr};
    const char *const values[]
        = {server.host.constData(), server.port.constData(), "book", "disable", "disable", nullptr};
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectStartParams(keywords, values, 0), PQfinish);
    if (!connection || PQstatus(connection.get()) == CONNECTION_BAD)
        return ServerAnswer::Silent;
    // A freshly started connection first waits for its socket to become writable.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    for (;;) {
        if (state == PGRES_POLLING_OK)
            return ServerAnswer::Answers;
        if (state == PGRES_POLLING_FAILED)
            return ServerAnswer::Silent;
        const int socket = PQsocket(connection.get());
        pollfd waits[] = {{socket, short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0}, {cut.fd(), POLLIN, 0}};
        int waitMs = -1;
        if (timeoutS > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return ServerAnswer::Silent;
            waitMs = int(left);
        }
        // ready is -1 on EINTR too; the loop then polls again with whatever time is left.
        const int ready = ::poll(waits, 2, waitMs);
        if (ready < 0 && errno != EINTR)
            return ServerAnswer::Silent;
        // Checked before the socket, so a woken cut wins even when the server is ready at the same
        // moment.
        if (waits[1].revents != 0)
            return ServerAnswer::Cut;
        // A poll that timed out or was interrupted loops back to the deadline check, which ends a
        // spent wait.
        if (ready <= 0)
            continue;
        // A byte from the server is its process answering; a network
        // connection that is refused, reset or closed brings none.
        char first = 0;
        if (state == PGRES_POLLING_READING && ::recv(socket, &first, 1, MSG_PEEK | MSG_DONTWAIT) == 1)
            return ServerAnswer::Answers;
        // Otherwise the library advances the handshake and reports whether it next reads or
        // writes.
        state = PQconnectPoll(connection.get());
    }
}

} // namespace db
