#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

// Milliseconds the work takes.
inline double Timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The middle of the values (the upper of the two middle ones of an even count).
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of several runs of the work, in milliseconds: one run of a
// quick step is mostly noise. With a budget the runs end once they took
// that long in all: a read of many seconds varies little against its own
// length, and five of them would add minutes to a benchmark. What is given
// as before runs ahead of each run, untimed.
inline double MedianTimed(int runs, const std::function<void()> &work, double budgetMs = -1,
    const std::function<void()> &before = {})
{
    std::vector<double> times;
    double spent = 0;
    for (int i = 0; i < runs && (budgetMs < 0 || spent < budgetMs); ++i) {
        if (before)
            before();
        times.push_back(Timed(work));
        spent += times.back();
    }
    return Median(std::move(times));
}

// Sweeps a buffer larger than the processor's caches, so that the step
// timed next finds none of its code or data there, as after other work:
// timed right after a step that read the same pages, a step would find
// them in the cache and look quicker than it is.
inline void EvictProcessorCaches()
{
    static std::vector<char> sweep(std::size_t(256) << 20, 1);
    unsigned char touched = 0;
    for (std::size_t i = 0; i < sweep.size(); i += 64)
        touched += static_cast<unsigned char>(++sweep[i]);
    // Read back and stored, so that the sweep cannot be left out.
    static volatile unsigned char kept = 0;
    kept = static_cast<unsigned char>(kept + touched);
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

// Set (to anything) where the bounds a benchmark prints are not to fail it:
// the benchmark test runs every benchmark at a few thousand rows on a
// machine busy with other work, where a time says little.
constexpr const char *kBoundsNotJudged = "BOOK_BENCH_BOUNDS_NOT_JUDGED";

// The figures of a benchmark, one line each: what the program does ("ours"),
// the bare work giving the user the same result ("floor"), their ratio and
// the rows handled. A figure whose work handled no rows, a step the program
// refused, or a time past the bound printed beside it fails the run: the
// benchmark then exits non-zero, so that a benchmark measuring nothing, or
// missing its bound, is noticed (the benchmark test runs them all).
class Figures {
public:
    explicit Figures(const char *title)
        : m_judgesBounds(qEnvironmentVariableIsEmpty(kBoundsNotJudged))
    {
        std::printf("%s\n%-52s %12s %12s %7s %9s\n", title, "figure", "ours", "floor", "ratio", "rows");
        std::fflush(stdout);
    }

    // A time in milliseconds.
    void time(const char *what, double ours, double floor, qint64 rows) { line(what, ours, floor, rows, "ms"); }
    // A time in milliseconds with nothing beside it: no bare work gives the
    // same result (a sort's footer, which shows the count it had).
    void figure(const char *what, double ours, qint64 rows)
    {
        std::printf("%-52s %9.1f %-3s %13s %6s %9lld\n", what, ours, "ms", "-", "-", static_cast<long long>(rows));
        std::fflush(stdout);
        if (rows <= 0)
            fail(QStringLiteral("%1: no rows handled").arg(QString::fromUtf8(what)));
    }
    // A time in milliseconds beside the bound it is to keep within, which
    // fails the run when exceeded (unless bounds are not judged); the
    // failure names the step it is of, where one is given.
    void bounded(const char *what, double ours, double bound, qint64 rows, const QString &step = {})
    {
        line(what, ours, bound, rows, "ms");
        if (ours <= bound)
            return;
        const QString figure = QString::fromUtf8(what).trimmed();
        const QString why = QStringLiteral("%1: %2 ms, past its bound of %3 ms")
                                .arg(step.isEmpty() ? figure : step + QStringLiteral(", ") + figure)
                                .arg(ours, 0, 'f', 1)
                                .arg(bound, 0, 'f', 1);
        if (m_judgesBounds) {
            fail(why);
        } else {
            std::printf("not judged: %s\n", why.toUtf8().constData());
            std::fflush(stdout);
        }
    }
    // A memory figure in KiB.
    void memory(const char *what, qint64 oursKiB, qint64 floorKiB, qint64 rows)
    {
        line(what, double(oursKiB), double(floorKiB), rows, "KiB");
    }
    // A step that must have happened for the figures to mean anything.
    void require(bool happened, const QString &what)
    {
        if (!happened)
            fail(what);
    }
    void fail(const QString &why)
    {
        std::printf("FAILED: %s\n", why.toUtf8().constData());
        std::fflush(stdout);
        m_failed = true;
    }
    int exitCode() const { return m_failed ? 1 : 0; }

private:
    void line(const char *what, double ours, double floor, qint64 rows, const char *unit)
    {
        std::printf("%-52s %9.1f %-3s %9.1f %-3s %6.2f %9lld\n", what, ours, unit, floor, unit,
            floor > 0 ? ours / floor : 0.0, static_cast<long long>(rows));
        std::fflush(stdout);
        if (rows <= 0)
            fail(QStringLiteral("%1: no rows handled").arg(QString::fromUtf8(what)));
    }

    const bool m_judgesBounds;
    bool m_failed = false;
};

// Runs this benchmark program again in a fresh process with the arguments
// and answers the numbers it prints on its last line: memory is measured
// there, where nothing of the generator's heap or page cache is left.
// Empty when the process failed.
inline QList<double> FreshProcessFigures(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    QList<double> numbers;
    for (const QByteArray &word : lines.last().simplified().split(' '))
        numbers << word.toDouble();
    return numbers;
}
