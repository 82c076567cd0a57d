#pragma once
#include "BareSqlite.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A bare connection on a thread of its own that waits for work, as a
// reader of the program waits for a list's count: the least that a count
// which must not stop the window costs beyond its statement is this
// hand-over, there and back through the event loop. A list's first rows
// and its count beside them are timed with it (beside).
class BareReader {
public:
    explicit BareReader(const QString &path)
        : m_bare(path)
        , m_thread([this] { serve(); })
    {
    }
    ~BareReader()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_asked.notify_one();
        m_thread.join();
    }
    BareReader(const BareReader &) = delete;
    BareReader &operator=(const BareReader &) = delete;

    // Milliseconds until `here`, run on this thread, has ended and the end
    // of `there`, given to the reader at the start and run on its
    // connection, has reached this thread's event loop.
    double beside(const std::function<void()> &here, const std::function<void(BareSqlite &)> &there)
    {
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        QEventLoop loop;
        {
            const std::lock_guard lock(m_mutex);
            m_work = [&, there] {
                there(m_bare);
                QMetaObject::invokeMethod(
                    &m_home,
                    [&] {
                        done = true;
                        loop.quit();
                    },
                    Qt::QueuedConnection);
            };
        }
        m_asked.notify_one();
        here();
        if (!done)
            loop.exec();
        return clock.nsecsElapsed() / 1e6;
    }

private:
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_asked.wait(lock, [this] { return m_quit || m_work; });
            if (m_quit)
                return;
            const std::function<void()> work = std::exchange(m_work, nullptr);
            lock.unlock();
            work();
            lock.lock();
        }
    }

    BareSqlite m_bare;
    QObject m_home; // of the thread that times: the reader's end is handed to it
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::function<void()> m_work;
    bool m_quit = false;
    std::thread m_thread; // last: it starts once the rest is made
};
