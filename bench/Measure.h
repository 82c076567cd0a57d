#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <cstring>
#include <functional>

// Milliseconds the work takes.
inline double Timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// A memory figure of this process in KiB from /proc/self/status: "VmRSS:"
// (resident now) or "VmHWM:" (peak resident); 0 when it cannot be read.
inline qint64 MemoryKiB(const char *line)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &row : status.readAll().split('\n')) {
        if (row.startsWith(line))
            return row.mid(qsizetype(std::strlen(line))).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}
