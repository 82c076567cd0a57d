// The wait for a server to answer a new connection, against stand-ins on
// the loopback: a listener whose process never answers is a frozen server
// (its kernel takes the connection all the same).
#include "db/ServerAnswer.h"

#include <QTest>
#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on a free loopback port; without listen(), the port
// refuses connections.
class StandIn {
public:
    explicit StandIn(bool listening)
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        if (listening)
            ::listen(m_fd, 4);
    }
    ~StandIn()
    {
        if (m_client >= 0)
            ::close(m_client);
        ::close(m_fd);
    }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    db::ServerAddress address(int timeoutS) const { return {"127.0.0.1", QByteArray::number(m_port), timeoutS}; }
    // Takes the connection that came (blocking until one does).
    void accept() { m_client = ::accept(m_fd, nullptr, nullptr); }
    void send(char byte) { [[maybe_unused]] const auto sent = ::send(m_client, &byte, 1, MSG_NOSIGNAL); }
    void hangUp()
    {
        ::close(m_client);
        m_client = -1;
    }

private:
    int m_fd;
    int m_client = -1;
    int m_port = 0;
};

} // namespace

class TestServerAnswer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the stand-in does once the connection comes, and what the wait
    // (a minute long at most) makes of it.
    void theFirstByteBackIsTheAnswer_data()
    {
        QTest::addColumn<QString>("standIn");
        QTest::addColumn<int>("answer");
        QTest::newRow("sends a byte") << QStringLiteral("byte") << int(db::ServerAnswer::Answers);
        QTest::newRow("hangs up unanswered") << QStringLiteral("hang up") << int(db::ServerAnswer::Silent);
        QTest::newRow("nobody listens") << QStringLiteral("refuse") << int(db::ServerAnswer::Silent);
        QTest::newRow("never answers, cut") << QStringLiteral("cut") << int(db::ServerAnswer::Cut);
    }
    void theFirstByteBackIsTheAnswer()
    {
        QFETCH(QString, standIn);
        QFETCH(int, answer);
        StandIn server(standIn != QLatin1String("refuse"));
        db::WakeUp cut;
        auto waited = std::async(std::launch::async, [&] { return awaitServerAnswer(server.address(60), cut); });
        if (standIn != QLatin1String("refuse")) {
            // The connection is made: the wait is on the stand-in's answer.
            server.accept();
            if (standIn == QLatin1String("byte"))
                server.send('R');
            else if (standIn == QLatin1String("hang up"))
                server.hangUp();
            else
                cut.wake();
        }
        QCOMPARE(int(waited.get()), answer);
    }

    // A cut made before the wait ends it before anything is sent; once
    // cleared, the next wait is on the server again, and gives up on a
    // silent one at its time-out.
    void aCutStaysUntilCleared()
    {
        StandIn server(true);
        db::WakeUp cut;
        cut.wake();
        QCOMPARE(awaitServerAnswer(server.address(60), cut), db::ServerAnswer::Cut);
        QCOMPARE(awaitServerAnswer(server.address(60), cut), db::ServerAnswer::Cut);
        cut.clear();
        QCOMPARE(awaitServerAnswer(server.address(2), cut), db::ServerAnswer::Silent);
    }
};

QTEST_GUILESS_MAIN(TestServerAnswer)
#include "test_serveranswer.moc"
