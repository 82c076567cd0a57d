#pragma once
#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace db {

// Notices a database server that stopped answering in the middle of a
// statement. TCP keepalives and the user timeout find a server whose machine
// or network went away, but not one whose processes are frozen: its kernel
// still acknowledges everything. So while a statement has waited for
// kQuietMs, a helper thread asks the server whether it answers a new
// connection at all; when it does not within kPingTimeoutS, the statement's
// socket is shut down, the statement fails at once and the connection counts
// as lost. A server that answers (a long statement) is left alone.
class ServerWatch {
public:
    static constexpr int kQuietMs = 8000;
    static constexpr int kPingTimeoutS = 5;

    // host and port of the server, as given to the connection.
    ServerWatch(QByteArray host, int port);
    ~ServerWatch();
    ServerWatch(const ServerWatch &) = delete;
    ServerWatch &operator=(const ServerWatch &) = delete;

    // Brackets one call that waits on the server through socket.
    class Guard {
    public:
        Guard(ServerWatch *watch, int socket);
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        ServerWatch *m_watch;
    };

private:
    void run();
    bool serverAnswers() const;

    QByteArray m_host;
    QByteArray m_port;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_waiting = false;
    std::uint64_t m_call = 0;
    int m_socket = -1;
    std::thread m_thread;
};

} // namespace db
