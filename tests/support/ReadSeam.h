#pragma once
#include "db/ReadService.h"

#include <condition_variable>
#include <mutex>
#include <optional>

// Holds a background read at one point of it, counting the statements the
// read held sends: a test stops the read while it is held there. One for
// the program, as the workers of a test may pass it until they end.
struct ReadSeam {
    std::mutex mutex;
    std::condition_variable changed;
    db::ReadPoint holdAt = db::ReadPoint::BeforeCheck;
    // The occurrence of that point held, counted over every read from 1;
    // 0 for every one (with a fault).
    int holdOn = 1;
    int seen = 0;
    const db::ReadTicket *held = nullptr;
    bool released = false;
    bool stopped = false;
    // Statements sent by every read; by the one held after its stop.
    int sent = 0;
    int sentAfterStop = 0;
    bool heldLetGo = false;

    // Given, the read held is failed with it instead, there and every
    // later time it comes to the point until released: a file held by
    // another program (a busy error), a statement failing.
    std::optional<db::DbError> fault;

    // Holds the read that comes to the point on its occurrence-th time
    // from now on.
    void holdOnce(db::ReadPoint point, int occurrence) { hookAt(point, occurrence, std::nullopt); }
    // Fails the read that comes to the point on its occurrence-th time from
    // now on, as said of fault.
    void failFrom(db::ReadPoint point, int occurrence, db::DbError error) { hookAt(point, occurrence, std::move(error)); }
    // Fails every read that comes to the point with error until released:
    // the file held by another program for every reader, say.
    void failEvery(db::ReadPoint point, db::DbError error) { hookAt(point, 0, std::move(error)); }
    void hookAt(db::ReadPoint point, int occurrence, std::optional<db::DbError> failure)
    {
        {
            const std::lock_guard lock(mutex);
            holdAt = point;
            holdOn = occurrence;
            seen = 0;
            held = nullptr;
            released = stopped = heldLetGo = false;
            sent = sentAfterStop = 0;
            fault = std::move(failure);
        }
        db::ReadService::setReadHook(pass);
    }
    // Waits for a read to come to the point.
    bool waitUntilHeld()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return held != nullptr; });
    }
    int statementsSent()
    {
        const std::lock_guard lock(mutex);
        return sent;
    }
    void release()
    {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
    void unhook()
    {
        release();
        db::ReadService::setReadHook(nullptr);
    }

    static void pass(db::ReadPoint point, const db::ReadTicket *ticket);
};

// The program's one seam.
ReadSeam &Seam();
