#pragma once
#include "ServerAnswer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace db {

// Notices a database server that stopped answering while the program waits
// on it: in a statement's execution or in a fetch of its rows, which the
// driver reads from the network one at a time. TCP keepalives and the user
// timeout find a server whose machine or network went away, but not one
// whose processes are frozen: its kernel still acknowledges everything. So
// once one wait has lasted kQuietMs, a helper thread asks the server whether
// it answers a new connection at all; when it does not within kPingTimeoutS,
// the statement's socket is shut down, the wait fails at once and the
// connection counts as lost. A server that answers (a long statement, a slow
// row) is left alone. Destroying the watch cuts a question under way, so
// that it never waits on the server.
class ServerWatch {
public:
    static constexpr int kQuietMs = 8000;
    static constexpr int kPingTimeoutS = 5;

    // host and port of the server, as given to the connection.
    ServerWatch(const QByteArray &host, const QByteArray &port);
    ~ServerWatch();
    ServerWatch(const ServerWatch &) = delete;
    ServerWatch &operator=(const ServerWatch &) = delete;

    // True once a wait on the server was given up on because the server did
    // not answer; false again when the server answers a later look or the
    // connection is opened anew. Any thread may ask.
    bool foundSilent() const { return m_silent.load(std::memory_order_relaxed); }
    // The connection was opened anew: whatever was found before is past.
    void connectionOpened() { m_silent.store(false, std::memory_order_relaxed); }

    // Watches one statement on socket, from its execution to its end (its
    // result read whole, or the last of its rows fetched). Arming and
    // disarming take the watch's lock once each; within, the execution and
    // every fetch only move a counter that the helper thread looks at, so a
    // million rows cost no lock. A guard made while another is armed on the
    // same connection watches in its place and gives the outer one back.
    class Guard {
    public:
        // The execution that follows counts as a wait on the server.
        Guard(ServerWatch *watch, int socket);
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

        // The program holds what it waited for and works on it: no wait.
        void waitEnded() { step(); }
        // The program waits on the server again (a fetch of the next row).
        void waitBegins() { step(); }

    private:
        void step();

        ServerWatch *m_watch;
        bool m_outerArmed = false;
        int m_outerSocket = -1;
        bool m_outerWaiting = false;
    };

private:
    void run();
    bool waiting() const { return m_progress.load(std::memory_order_relaxed) % 2 == 1; }

    ServerAddress m_server;
    WakeUp m_cut;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_armed = false;
    // Counts the starts and ends of waits of the armed statement: odd while
    // the program waits on the server. Written by the connection's thread only.
    std::atomic<std::uint64_t> m_progress = 0;
    std::uint64_t m_call = 0;
    int m_socket = -1;
    std::atomic<bool> m_silent = false;
    std::thread m_thread;
};

} // namespace db
