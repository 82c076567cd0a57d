// The database server goes away under a running program: stopped and started
// again, or frozen. Each test runs a server of its own, so that stopping and
// freezing it never disturbs the tests that run beside it.
#include "ReadSeam.h"
#include "ScriptedPrompter.h"
#include "dataset/PagedDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/RowReader.h"
#include "db/ServerWatch.h"
#include "db/Transaction.h"
#include "frame/DataModule.h"
#include "frame/SharedRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <condition_variable>
#include <future>
#include <mutex>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A port on the loopback that nothing listens on now.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A throw-away PostgreSQL server of scripts/pg-test-server.sh, with the
// library template database; stopped, thawed and removed when it goes.
class PrivateServer {
public:
    PrivateServer()
        : m_dir(QDir::temp().filePath(QStringLiteral("book-outage-%1").arg(::getpid())))
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BOOK_TEST_PG_PORT"), QString::number(FreePort()));
        environment.insert(QStringLiteral("BOOK_MKDB"), QStringLiteral(MKDB_PATH));
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral(SOURCE_DIR "/scripts/pg-test-server.sh"), {QStringLiteral("start"), m_dir});
        script.waitForFinished(120000);
        const QString settings = QString::fromUtf8(script.readAllStandardOutput());
        const auto found
            = QRegularExpression(QStringLiteral("BOOK_TEST_PG='([^']*)' PGPASSFILE='([^']*)'")).match(settings);
        if (script.exitCode() != 0 || !found.hasMatch()) {
            m_error = QString::fromUtf8(script.readAllStandardError());
            return;
        }
        m_base = found.captured(1);
        qputenv("PGPASSFILE", found.captured(2).toUtf8());
    }
    ~PrivateServer()
    {
        thaw();
        run(QStringLiteral("stop"));
    }

    bool started() const { return !m_base.isEmpty(); }
    const QString &error() const { return m_error; }
    QString libraryAddress() const { return m_base + QStringLiteral("/library_template"); }

    bool stop() { return run(QStringLiteral("down")); }
    bool startAgain() { return run(QStringLiteral("up")); }

    // Stops every process of the server (SIGSTOP), as a hung machine would.
    void freeze()
    {
        QFile pidFile(m_dir + QStringLiteral("/data/postmaster.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return;
        const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toInt());
        m_frozen = {postmaster};
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toInt() == postmaster)
                m_frozen.push_back(pid_t(entry.toInt()));
        }
        for (pid_t pid : m_frozen)
            ::kill(pid, SIGSTOP);
    }
    void thaw()
    {
        for (pid_t pid : m_frozen)
            ::kill(pid, SIGCONT);
        m_frozen.clear();
    }

    // Makes the server refuse every new connection from the loopback, as a
    // server without a free one does (the connections open stay), or take
    // them again; the caller has the server reload its settings.
    bool refuseNewConnections(bool refuse)
    {
        QFile rules(m_dir + QStringLiteral("/data/pg_hba.conf"));
        if (!rules.open(QIODevice::ReadOnly))
            return false;
        const QByteArray refusal = "host all all 127.0.0.1/32 reject\n";
        QByteArray text = rules.readAll();
        rules.close();
        text.replace(refusal, "");
        if (refuse)
            text.prepend(refusal);
        return rules.open(QIODevice::WriteOnly | QIODevice::Truncate) && rules.write(text) == text.size();
    }

private:
    bool run(const QString &action)
    {
        QProcess script;
        script.start(QStringLiteral(SOURCE_DIR "/scripts/pg-test-server.sh"), {action, m_dir});
        return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString m_dir;
    QString m_base;
    QString m_error;
    std::vector<pid_t> m_frozen;
};

bool ServerInstalled()
{
    return !QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

int Readers(const db::Connection &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")).toInt();
}

// Rows enough to fill every buffer between the server and the program many
// times over: the program fetches most of them from the network after its
// statement has run.
const QString kManyWideRows = QStringLiteral("SELECT g, repeat('x', 1000) FROM generate_series(1, 200000) g");

// Reads rows to their end or to a failure, which it gives back.
std::optional<db::DbError> ReadToTheEnd(db::RowReader &rows)
{
    try {
        while (rows.next()) {
        }
    } catch (const db::DbError &error) {
        return error;
    }
    return std::nullopt;
}

// Copies C1001 … C1400: more than a list's first rows.
constexpr int kCopies = 400;

// The catalogue's list whose count and rest of keys come from statements
// that first sleep that many seconds on the server, as the count and sort of
// a large library work before their first row; their column is named so
// that the server shows them.
std::unique_ptr<data::PagedDataSet> SlowList(const db::Connection &db, int seconds)
{
    auto list = std::make_unique<data::PagedDataSet>(db);
    list->setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
    list->setUpdateTable(QStringLiteral("Bookinfo"));
    const QString slowRows = QStringLiteral("SELECT Id AS slow_keys FROM Bookinfo WHERE "
                                            "(SELECT COUNT(*) FROM pg_sleep(%1)) > 0 ORDER BY Code")
                                 .arg(seconds);
    list->setCountSource({slowRows, {}});
    list->setOrderedKeyParts({{slowRows, {}}});
    list->open();
    return list;
}

bool SlowReadUnderWay(const db::Connection &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' "
                                    "AND datname = current_database() "
                                    "AND query LIKE '%slow_keys%' AND pid <> pg_backend_pid()"))
               .toInt()
        > 0;
}

// This process's network connections to port (a server's on the loopback),
// by their sockets' inodes: a connection that opens as another closes is
// still a new one.
QSet<QByteArray> ConnectionsTo(int port)
{
    QSet<QByteArray> sockets;
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const QByteArray link = QStringLiteral("/proc/self/fd/%1").arg(fd).toUtf8();
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 && qstrncmp(target, "socket:[", 8) == 0)
            sockets.insert(QByteArray(target + 8).chopped(1));
    }
    QSet<QByteArray> connections;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return connections;
    table.readLine();
    // "sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ..."
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields.at(2).split(':').value(1).toInt(nullptr, 16) == port
            && sockets.contains(fields.at(9)))
            connections.insert(fields.at(9));
    }
    return connections;
}

// Whether this process holds a connection to port that it did not hold before.
bool NewConnectionTo(int port, const QSet<QByteArray> &before)
{
    return !(ConnectionsTo(port) - before).isEmpty();
}

int ThreadsOfThisProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestServerOutage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PrivateServer> m_server;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TDMData> m_data;

    // The server thaws by itself after this long, should an action wait for
    // it: a test then finds it thawed after the action.
    static constexpr int kFreezeMs = 30000;

    // A program started on the server with the copies of kCopies; the
    // address may carry parameters ("?connect_timeout=60").
    const db::Connection &startProgramWithCopies(const QString &parameters = {})
    {
        const db::Connection &db = startProgram(parameters);
        db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) "
                               "SELECT 'C' || (1000 + i), '书', 1 FROM generate_series(1, %1) i")
                    .arg(kCopies));
        return db;
    }
    // Freezes the server until thaw(), or kFreezeMs at the most.
    void freezeForAWhile()
    {
        m_server->freeze();
        m_frozen = true;
        m_thawAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFreezeMs);
        m_thawer = std::async(std::launch::async, [this] {
            std::unique_lock lock(m_thawMutex);
            while (m_frozen && std::chrono::steady_clock::now() < m_thawAt)
                m_thawAsked.wait_until(lock, m_thawAt);
            m_server->thaw();
            m_frozen = false;
        });
    }
    // The frozen server thaws by itself ms from now instead.
    void thawIn(int ms)
    {
        {
            const std::lock_guard lock(m_thawMutex);
            m_thawAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        }
        m_thawAsked.notify_all();
    }
    void thaw()
    {
        {
            const std::lock_guard lock(m_thawMutex);
            m_frozen = false;
        }
        m_thawAsked.notify_all();
        if (m_thawer.valid())
            m_thawer.wait();
    }

    std::atomic<bool> m_frozen{false};
    std::mutex m_thawMutex;
    std::condition_variable m_thawAsked;
    std::chrono::steady_clock::time_point m_thawAt;
    std::future<void> m_thawer;

    // A program started on the server: its data module, opened as at start.
    const db::Connection &startProgram(const QString &parameters = {})
    {
        m_home = std::make_unique<QTemporaryDir>();
        QFile ini(m_home->filePath(QStringLiteral("ConSQL.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Server]\r\nPath=" + (m_server->libraryAddress() + parameters).toUtf8() + "\r\n");
        ini.close();
        qputenv("BOOK_HOME", m_home->path().toUtf8());
        m_data = std::make_unique<TDMData>();
        if (!m_data->DataModuleCreate())
            qFatal("the program did not start on the private server");
        return m_data->ADOConnection1();
    }

private Q_SLOTS:
    void init()
    {
        if (!ServerInstalled())
            QSKIP("no PostgreSQL server is installed");
        m_server = std::make_unique<PrivateServer>();
        QVERIFY2(m_server->started(), qPrintable(m_server->error()));
    }
    void cleanup()
    {
        Seam().unhook();
        thaw();
        if (m_data)
            m_data->DataModuleDestroy();
        m_data.reset();
        m_server.reset();
        m_home.reset();
    }

    // The server stops mid-session: the statement that meets the closed
    // connection fails with a Chinese text; once the server is back, the
    // next statement works without a restart.
    void aStoppedServerIsReportedAndReconnected()
    {
        const db::Connection &db = startProgram();
        QCOMPARE(Readers(db), 0);
        QVERIFY(m_server->stop());
        try {
            Readers(db);
            QFAIL("the statement did not fail");
        } catch (const db::DbError &error) {
            QVERIFY2(error.isConnectionLost(), error.what());
            QVERIFY2(error.engineText().startsWith(db::kConnectionLostText), qPrintable(error.engineText()));
            // Below it the reason the driver gave, put in Chinese, and nothing else.
            const QStringList reason = error.engineText().split(u'\n').mid(1);
            QVERIFY2(!reason.isEmpty(), qPrintable(error.engineText()));
            for (const QString &line : reason) {
                QVERIFY2(line.startsWith(QStringLiteral("数据库服务器")), qPrintable(error.engineText()));
                QVERIFY2(
                    !line.contains(QRegularExpression(QStringLiteral("[a-z]{2}"))), qPrintable(error.engineText()));
            }
        }
        // While the server is away, every action says so; none hangs.
        QVERIFY_THROWS_EXCEPTION(db::DbError, Readers(db));
        QVERIFY(m_server->startAgain());
        db.exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES (?, ?)"),
            {QStringLiteral("R1"), QStringLiteral("读者")});
        QCOMPARE(Readers(db), 1);
    }

    // A save in flight when the server stops stays rolled back; the guard
    // ends quietly and the next save works.
    void aSaveInFlightStaysRolledBack()
    {
        const db::Connection &db = startProgram();
        const QString insert = QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES (?, ?)");
        try {
            db::Transaction transaction(db);
            db.exec(insert, {QStringLiteral("R1"), QStringLiteral("读者")});
            QVERIFY(m_server->stop());
            QVERIFY(m_server->startAgain());
            db.exec(insert, {QStringLiteral("R2"), QStringLiteral("读者")});
            transaction.commit();
            QFAIL("the save went through");
        } catch (const db::DbError &error) {
            QVERIFY2(error.isConnectionLost(), error.what());
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(Readers(db), 0);
        {
            db::Transaction transaction(db);
            db.exec(insert, {QStringLiteral("R3"), QStringLiteral("读者")});
            transaction.commit();
        }
        QCOMPARE(Readers(db), 1);
    }

    // A frozen server (every process stopped) does not hold a statement for
    // as long as it lasts: the call returns with the error within 20 seconds,
    // and works again once the server runs.
    void aFrozenServerIsGivenUpOnInTime()
    {
        const db::Connection &db = startProgram();
        QCOMPARE(Readers(db), 0);
        m_server->freeze();
        QElapsedTimer waited;
        waited.start();
        try {
            db.exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES (?, ?)"),
                {QStringLiteral("R1"), QStringLiteral("读者")});
            m_server->thaw();
            QFAIL("the statement went through on a frozen server");
        } catch (const db::DbError &error) {
            const qint64 seconds = waited.elapsed() / 1000;
            m_server->thaw();
            QVERIFY2(error.isConnectionLost(), error.what());
            QVERIFY2(error.engineText().startsWith(db::kConnectionLostText), qPrintable(error.engineText()));
            QVERIFY2(seconds < 20, qPrintable(QStringLiteral("%1 s").arg(seconds)));
        }
        QCOMPARE(Readers(db), 0);
    }

    // A server that freezes while the program fetches the rows of a
    // statement that ran does not hold the fetch either: it fails within 20
    // seconds with the outage text, the connection is known to have found its
    // server silent, and the next statement after the thaw works.
    void aFrozenServerDuringARowFetchIsGivenUpOnInTime()
    {
        const db::Connection &db = startProgram();
        std::optional<db::DbError> failure;
        qint64 seconds = 0;
        bool foundSilent = false;
        {
            db::RowReader rows(db, kManyWideRows, {});
            QVERIFY(rows.next());
            QVERIFY(!db.serverFoundSilent());
            m_server->freeze();
            // Should the fetch wait for the server, the thaw ends it, late.
            std::thread thaw([this] {
                std::this_thread::sleep_for(std::chrono::seconds(40));
                m_server->thaw();
            });
            QElapsedTimer waited;
            waited.start();
            failure = ReadToTheEnd(rows);
            seconds = waited.elapsed() / 1000;
            foundSilent = db.serverFoundSilent();
            thaw.join();
        }
        QVERIFY2(failure, "every row was read from a frozen server");
        QVERIFY2(failure->isConnectionLost(), failure->what());
        QVERIFY2(failure->engineText().startsWith(db::kConnectionLostText), qPrintable(failure->engineText()));
        QVERIFY2(seconds < 20, qPrintable(QStringLiteral("%1 s").arg(seconds)));
        QVERIFY(foundSilent);
        QCOMPARE(Readers(db), 0);
        QVERIFY(!db.serverFoundSilent());
    }

    // A row that is long in coming from a server that answers (here one
    // second longer than the watch waits before it asks) is no outage.
    void aSlowRowIsNoOutage()
    {
        const db::Connection &db = startProgram();
        const int slowRow = 2000;
        const QString slow = QStringLiteral(
            "SELECT g, repeat('x', 100), CASE WHEN g = %1 THEN pg_sleep(%2) END FROM generate_series(1, %1) g")
                                 .arg(slowRow)
                                 .arg(db::ServerWatch::kQuietMs / 1000 + 1);
        db::RowReader rows(db, slow, {});
        int read = 0;
        while (rows.next())
            ++read;
        QCOMPARE(read, slowRow);
        QVERIFY(!db.serverFoundSilent());
    }

    // A fetch that meets a stopped server marks the connection lost, as a
    // statement does: the first statement once the server is back opens it
    // anew and works.
    void aServerStoppedDuringARowFetchIsReconnectedAtOnce()
    {
        const db::Connection &db = startProgram();
        {
            db::RowReader rows(db, kManyWideRows, {});
            QVERIFY(rows.next());
            QVERIFY(m_server->stop());
            const std::optional<db::DbError> failure = ReadToTheEnd(rows);
            QVERIFY2(failure, "every row was read from a stopped server");
            QVERIFY2(failure->isConnectionLost(), failure->what());
        }
        QVERIFY(m_server->startAgain());
        QCOMPARE(Readers(db), 0);
    }

    // A list still reading its keys when the server freezes holds up none
    // of what the window does with it: each action returns while the server
    // is still frozen (a sort or requery, which reads its own first rows,
    // with the outage once the watch finds the server silent).
    void aFrozenServerHoldsUpNoActionOnAReadingList_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *action : {"close", "destroy", "sort", "requery", "close the connection", "exit"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void aFrozenServerHoldsUpNoActionOnAReadingList()
    {
        QFETCH(QString, action);
        const db::Connection &db = startProgramWithCopies();
        auto list = SlowList(db, 60);
        QTRY_VERIFY_WITH_TIMEOUT(SlowReadUnderWay(db), 10000);
        freezeForAWhile();
        try {
            if (action == QLatin1String("close"))
                list->close();
            else if (action == QLatin1String("destroy"))
                list.reset();
            else if (action == QLatin1String("sort"))
                list->sort(QStringLiteral("Name"));
            else if (action == QLatin1String("requery"))
                list->requery();
            else if (action == QLatin1String("close the connection"))
                m_data->Disconnect();
            else
                m_data->DataModuleDestroy();
        } catch (const db::DbError &error) {
            QVERIFY2(error.isConnectionLost(), error.what());
        }
        QVERIFY2(m_frozen, "the action waited for the server to thaw");
        list.reset();
        QVERIFY(m_frozen);
    }

    // Closing the connection and the exit, while a worker waits on a frozen
    // server for a list's read: about to connect (held just before it until
    // the server is frozen, the address waiting a minute for a connection),
    // or in a statement whose watch asks the server whether it answers (the
    // server then thaws before that question would be given up on). Each
    // returns while the server is still frozen.
    void aWorkerWaitingOnAFrozenServerHoldsUpNoClose_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("where");
        for (const char *action : {"close the connection", "exit"}) {
            QTest::addRow("connecting, %s", action) << QString::fromLatin1(action) << "connecting";
            QTest::addRow("setting up its session, %s", action) << QString::fromLatin1(action) << "setting up";
            QTest::addRow("watched, %s", action) << QString::fromLatin1(action) << "watched";
        }
    }
    void aWorkerWaitingOnAFrozenServerHoldsUpNoClose()
    {
        QFETCH(QString, action);
        QFETCH(QString, where);
        const bool connecting = where == QLatin1String("connecting");
        const db::Connection &db = startProgramWithCopies(connecting ? QStringLiteral("?connect_timeout=60") : QString());
        const int port = QUrl(db.target()).port();
        std::unique_ptr<data::PagedDataSet> list;
        if (where == QLatin1String("setting up")) {
            // Connected, before its session's settings: the server freezes
            // there, and thaws before the watch would give up on it.
            ReadSeam &seam = Seam();
            seam.holdOnce(db::ReadPoint::Connected, 1);
            list = SlowList(db, 60);
            QVERIFY(seam.waitUntilHeld());
            freezeForAWhile();
            seam.release();
            thawIn(db::ServerWatch::kQuietMs / 2);
        } else if (connecting) {
            ReadSeam &seam = Seam();
            seam.holdOnce(db::ReadPoint::Connecting, 1);
            list = SlowList(db, 60);
            QVERIFY(seam.waitUntilHeld());
            const QSet<QByteArray> before = ConnectionsTo(port);
            freezeForAWhile();
            seam.release();
            // The worker's connection is made, unanswered.
            QTRY_VERIFY_WITH_TIMEOUT(NewConnectionTo(port, before), 10000);
        } else {
            list = SlowList(db, 60);
            QTRY_VERIFY_WITH_TIMEOUT(SlowReadUnderWay(db), 10000);
            const QSet<QByteArray> before = ConnectionsTo(port);
            freezeForAWhile();
            // The watch asks on a connection of its own.
            QTRY_VERIFY_WITH_TIMEOUT(NewConnectionTo(port, before), db::ServerWatch::kQuietMs + 5000);
            thawIn(db::ServerWatch::kPingTimeoutS * 1000 / 2);
        }
        if (action == QLatin1String("close the connection"))
            m_data->Disconnect();
        else
            m_data->DataModuleDestroy();
        QVERIFY2(m_frozen, "the close waited for the server");
        list.reset();
    }

    // A wait for every key of a list (Ctrl+End, the count) while the server
    // is frozen ends with the outage once the watch finds the server silent,
    // not when it thaws, also where the reader's connection was kept from
    // an earlier read (which is not tried again on a new one, to wait for a
    // second watch); once it runs again, the list reads on.
    void aWaitForKeysEndsWithTheOutage_data()
    {
        QTest::addColumn<bool>("keptConnection");
        QTest::newRow("a new connection") << false;
        QTest::newRow("a connection kept from an earlier read") << true;
    }
    void aWaitForKeysEndsWithTheOutage()
    {
        QFETCH(bool, keptConnection);
        const db::Connection &db = startProgramWithCopies();
        if (keptConnection) {
            data::PagedDataSet earlier(db);
            earlier.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
            earlier.open();
            QCOMPARE(earlier.recordCount(), kCopies);
        }
        auto list = SlowList(db, 60);
        QTRY_VERIFY_WITH_TIMEOUT(SlowReadUnderWay(db), 10000);
        freezeForAWhile();
        try {
            list->recordCount();
            QFAIL("the list counted every key on a frozen server");
        } catch (const db::DbError &error) {
            QVERIFY2(error.isConnectionLost(), error.what());
        }
        QVERIFY2(m_frozen, "the wait lasted until the server thawed");
        QVERIFY(list->isReadStalled());
        QCOMPARE(RowCountText(*list), QStringLiteral("50+"));
        thaw();
        list->setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        list->requery();
        QCOMPARE(list->recordCount(), kCopies);
    }

    // With no connection to spare on the server (it refuses new ones), a
    // list shows its first rows as not all of it ("50+", no count) and reads
    // the rest by itself once a connection is free; nothing is told meanwhile.
    void aServerWithoutAFreeConnectionDelaysTheRestOnly()
    {
        ScriptedPrompter prompter;
        const db::Connection &db = startProgramWithCopies();
        QVERIFY(m_server->refuseNewConnections(true));
        db.scalar(QStringLiteral("SELECT pg_reload_conf()"));
        auto refused = [&] {
            try {
                db::Connection::open(db.target());
                return false;
            } catch (const db::DbError &) {
                return true;
            }
        };
        QTRY_VERIFY_WITH_TIMEOUT(refused(), 10000);
        data::PagedDataSet list(db);
        list.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        list.addTotalField(QStringLiteral("BookPrice"), true);
        list.open();
        QTRY_VERIFY_WITH_TIMEOUT(list.isReadStalled(), 15000);
        QCOMPARE(RowCountText(list), QStringLiteral("50+"));
        QVERIFY(!list.totalsKnown());
        QVERIFY(list.isReading());
        QVERIFY(m_server->refuseNewConnections(false));
        db.scalar(QStringLiteral("SELECT pg_reload_conf()"));
        QTRY_VERIFY_WITH_TIMEOUT(!list.isReading(), 15000);
        QCOMPARE(RowCountText(list), QString::number(kCopies));
        QCOMPARE(list.sumMoney(list.requireField(QStringLiteral("BookPrice"))), qint64(kCopies) * 10000);
        QVERIFY(prompter.texts().isEmpty());
    }

    // Three lists open at once while the server is at its connection limit
    // (every slot held by other clients): the oldest list, queued behind
    // the other two, shows its rows as not all, and a wait for its keys
    // (Ctrl+End, the count) ends with the reason while the limit lasts;
    // once slots are free, every list reads whole.
    void threeListsAtAFullServerWaitWithTheReason()
    {
        ScriptedPrompter prompter;
        {
            // Few slots, so that a few clients fill them; read at start.
            const auto admin = db::Connection::open(m_server->libraryAddress());
            admin->exec(QStringLiteral("ALTER SYSTEM SET max_connections = 8"));
        }
        QVERIFY(m_server->stop());
        QVERIFY(m_server->startAgain());
        const db::Connection &db = startProgramWithCopies();
        std::vector<std::unique_ptr<db::Connection>> others;
        try {
            for (int i = 0; i < 20; ++i)
                others.push_back(db::Connection::open(db.target()));
            QFAIL("the server took every connection asked for");
        } catch (const db::DbError &error) {
            QVERIFY2(error.engineText().contains(db::kServerFullText), qPrintable(error.engineText()));
        }
        // Frees the slots after a minute, should a wait not end by itself.
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return done; }))
                others.clear();
        });
        const auto stopWatchdog = [&] {
            if (!watchdog.joinable())
                return;
            {
                const std::lock_guard lock(mutex);
                done = true;
            }
            changed.notify_all();
            watchdog.join();
        };
        const auto stopWatchdogAtTheEnd = qScopeGuard(stopWatchdog);
        std::vector<std::unique_ptr<data::PagedDataSet>> lists;
        for (int i = 0; i < 3; ++i) {
            auto list = std::make_unique<data::PagedDataSet>(db);
            list->setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
            list->addTotalField(QStringLiteral("BookPrice"), true);
            list->open();
            lists.push_back(std::move(list));
        }
        for (const auto &list : lists) {
            QTRY_VERIFY_WITH_TIMEOUT(list->isReadStalled(), 20000);
            QCOMPARE(RowCountText(*list), QStringLiteral("50+"));
        }
        for (const auto &list : lists) {
            try {
                list->last();
                QFAIL("a list read its keys on a full server");
            } catch (const db::DbError &error) {
                QVERIFY2(error.engineText().contains(db::kServerFullText), qPrintable(error.engineText()));
            }
            QCOMPARE(list->rowsRead(), 50);
        }
        stopWatchdog();
        others.clear();
        for (const auto &list : lists) {
            QTRY_VERIFY_WITH_TIMEOUT(!list->isReading(), 30000);
            QCOMPARE(list->recordCount(), kCopies);
            QCOMPARE(RowCountText(*list), QString::number(kCopies));
        }
        QVERIFY(prompter.texts().isEmpty());
    }

    // The server stops while a list reads its keys: the list keeps what it
    // read, says once that the connection broke and that its count is not
    // final; once the server runs again, the next action reads the whole list.
    void aServerStoppedMidReadIsToldOnceAndReadOnAfter()
    {
        ScriptedPrompter prompter;
        const db::Connection &db = startProgramWithCopies();
        auto list = SlowList(db, 3);
        QTRY_VERIFY_WITH_TIMEOUT(SlowReadUnderWay(db), 10000);
        QVERIFY(m_server->stop());
        QTRY_VERIFY_WITH_TIMEOUT(!list->isReading(), 15000);
        QVERIFY(list->isReadStalled());
        QCOMPARE(RowCountText(*list), QStringLiteral("50+"));
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY2(prompter.lastText().startsWith(db::kConnectionLostText), qPrintable(prompter.lastText()));
        QVERIFY(m_server->startAgain());
        // The reader's finding stands for the program's connection too: its
        // first statement once the server is back opens it anew and works.
        QCOMPARE(Readers(db), 0);
        QCOMPARE(list->recordCount(), kCopies);
        QCOMPARE(RowCountText(*list), QString::number(kCopies));
        QCOMPARE(prompter.texts().size(), 1);
    }

    // Ten long lists reading at once take no more than the reading service's
    // two connections and threads (each connection with its watch) besides
    // the program's own.
    void tenListsReadingAtOnceStayWithinTheBound()
    {
        const db::Connection &db = startProgramWithCopies();
        const int threadsBefore = ThreadsOfThisProcess();
        // This process's connections, by the name each carries.
        const QString connections = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = ?");
        const QVariantList thisProcess{QStringLiteral("book-%1").arg(QCoreApplication::applicationPid())};
        QCOMPARE(db.scalar(connections, thisProcess).toInt(), 1);
        std::vector<std::unique_ptr<data::PagedDataSet>> lists;
        for (int i = 0; i < 10; ++i)
            lists.push_back(SlowList(db, 1));
        int mostConnections = 0;
        int mostThreads = 0;
        auto reading = [&] {
            mostConnections = std::max(mostConnections, db.scalar(connections, thisProcess).toInt());
            mostThreads = std::max(mostThreads, ThreadsOfThisProcess());
            return std::any_of(lists.begin(), lists.end(), [](const auto &list) { return list->isReading(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(!reading(), 60000);
        QVERIFY2(mostConnections <= 3, qPrintable(QString::number(mostConnections)));
        // Two workers, their connections' watches and the cancelling thread.
        QVERIFY2(mostThreads - threadsBefore <= 5, qPrintable(QStringLiteral("%1 -> %2").arg(threadsBefore).arg(mostThreads)));
        for (const auto &list : lists)
            QCOMPARE(list->recordCount(), kCopies);
    }
};

QTEST_GUILESS_MAIN(TestServerOutage)
#include "test_serveroutage.moc"
