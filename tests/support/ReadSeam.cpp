/*
 * Each background read reports its points here under the seam's one mutex; the read reaching the
 * chosen occurrence of holdAt is recorded as held, waiters are woken, and it is then failed with
 * fault or blocked until released.
 */
#include "ReadSeam.h"

ReadSeam &Seam()
{
    static ReadSeam seam;
    return seam;
}

void ReadSeam::pass(db::ReadPoint point, const db::ReadTicket *ticket)
{
    ReadSeam &seam = Seam();
    std::unique_lock lock(seam.mutex);
    if (point == db::ReadPoint::StatementSent)
        ++seam.sent;
    if (ticket == seam.held) {
        if (point == db::ReadPoint::StatementSent && seam.stopped)
            ++seam.sentAfterStop;
        if (point == db::ReadPoint::LetGo)
            seam.heldLetGo = true;
        seam.changed.notify_all();
    }
    // With holdOn 0 every read at the point fails; otherwise only the held one fails, on each
    // later pass, until release.
    if (seam.fault && !seam.released && (ticket == seam.held || seam.holdOn == 0) && point == seam.holdAt)
        throw *seam.fault;
    if (point != seam.holdAt || seam.held || ++seam.seen != seam.holdOn)
        return;
    seam.held = ticket;
    seam.changed.notify_all();
    if (seam.fault)
        throw *seam.fault;
    seam.changed.wait(lock, [&] { return seam.released; });
}
