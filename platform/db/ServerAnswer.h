#pragma once
#include <QByteArray>

namespace db {

// Lets one thread cut another's waits on a server at once. Once woken, every
// wait given it ends at once until it is cleared.
class WakeUp {
public:
    WakeUp();
    ~WakeUp();
    WakeUp(const WakeUp &) = delete;
    WakeUp &operator=(const WakeUp &) = delete;

    void wake();
    void clear();
    // Readable while woken: waited on beside a server's socket.
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Where a server listens, and how long a new connection to it waits for an
// answer: the client library's connect_timeout (0 waits without end).
struct ServerAddress {
    QByteArray host;
    QByteArray port;
    int connectTimeoutS = 0;
};

enum class ServerAnswer { Answers, Silent, Cut };

// Opens a new connection to the server and waits until the server's process
// sends anything back (a request to log in, a refusal): then it answers. A
// server that refuses the network connection, closes it unanswered or sends
// nothing within the time-out is silent. The wait ends at once, cut, when
// cut is woken; the connection is closed in every case. Host names are
// looked up before the wait, as the client library does.
ServerAnswer awaitServerAnswer(const ServerAddress &server, const WakeUp &cut);

} // namespace db
