#include "ServerCancel.h"

#include <condition_variable>
#include <deque>
#include <libpq-fe.h>
#include <mutex>
#include <thread>

namespace db {
namespace {

// The requests waiting to be sent. Made once and never destroyed: the thread
// may still be waiting on a frozen server when the program ends.
struct CancelQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<pg_cancel>> waiting;
};

CancelQueue &StartedQueue()
{
    static CancelQueue *const queue = [] {
        auto *made = new CancelQueue;
        std::thread([made] {
            std::unique_lock lock(made->mutex);
            for (;;) {
                made->changed.wait(lock, [made] { return !made->waiting.empty(); });
                const std::shared_ptr<pg_cancel> cancel = std::move(made->waiting.front());
                made->waiting.pop_front();
                lock.unlock();
                char why[256];
                PQcancel(cancel.get(), why, sizeof why);
                lock.lock();
            }
        }).detach();
        return made;
    }();
    return *queue;
}

} // namespace

void SendServerCancel(std::shared_ptr<pg_cancel> cancel)
{
    if (!cancel)
        return;
    CancelQueue &queue = StartedQueue();
    {
        const std::lock_guard lock(queue.mutex);
        queue.waiting.push_back(std::move(cancel));
    }
    queue.changed.notify_one();
}

} // namespace db
