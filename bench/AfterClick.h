#pragma once
#include "BareReader.h"
#include "Measure.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

// What the librarian waits for after a click (a sort, a search, a list's
// opening): its first rows, and how long of that wait the program does not
// answer; then, while the list reads the rest of its keys and its footer
// fills, how long the program stops answering; when every key is read; and
// when the footer shows the count.
struct ClickTimes {
    double firstRows = 0; // ms from the click until the first rows are shown
    // ms: the longest the event loop did not run from the click until the
    // first rows; all of them where their statement runs on the window's thread
    double stopBeforeFirstRows = 0;
    double gap = 0; // ms: the longest the event loop did not run after them
    double everyKey = -1; // ms from the click until every key is read; -1: not within the cap
    double footer = -1; // ms from the click until the footer shows its count; -1: not within the cap
    int ticks = 0;
};

// A tick of the event loop is asked for this often; the longest interval
// between ticks is the longest the program did not answer.
constexpr int kTickMs = 5;
// After the read ends and the footer is full, the loop runs a little longer
// for what the read's end sets off (the footer's sums, a repaint).
constexpr int kSettleMs = 30;
// The wait ends this long after the click whatever is left; a click still
// reading then fails, by name, before the test that runs the benchmarks
// gives up on them all.
constexpr int kCapMs = 300000;
// The longest the program may stop answering after a click's first rows.
constexpr double kGapBoundMs = 50;
// Each click and each bare statement beside it is timed this many times
// and the medians compared: one run of a step is partly noise.
constexpr int kClickRuns = 5;
// The bare read of every key, which takes seconds on a long list, is run
// again only until this much time is spent on it.
constexpr double kEveryKeyBudgetMs = 3000;

// The click (its work ends with the first rows shown, as a grid paints
// them), then the event loop run as after any click until the list has
// read every key (reading() false) and the footer shows its count, plus
// kSettleMs, at most until kCapMs after the click: the gap is watched over
// the whole read, and a small list is done in little more than kSettleMs.
// The ticks already run during the click, so that an event loop the click
// runs while it waits (a dialog's, or one waiting for a reader) counts as
// answering. A click that runs a dialog first starts the given clock
// itself, when the dialog is confirmed.
inline ClickTimes TimeClick(const std::function<void()> &click, const std::function<bool()> &reading,
    const std::function<bool()> &footerShown, QElapsedTimer *confirmed = nullptr)
{
    ClickTimes times;
    QElapsedTimer started;
    QElapsedTimer &clock = confirmed ? *confirmed : started;
    if (!confirmed)
        clock.start();
    auto now = [&] { return clock.isValid() ? clock.nsecsElapsed() / 1e6 : 0.0; };
    auto lookAtFooter = [&] {
        if (times.footer < 0 && footerShown())
            times.footer = now();
        if (times.everyKey < 0 && !reading())
            times.everyKey = now();
    };
    // The time of the event loop's last tick (or of the click, or of the
    // first rows).
    double last = 0;
    bool clicking = true;
    double settled = -1;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const double at = now();
        if (clicking) {
            times.stopBeforeFirstRows = std::max(times.stopBeforeFirstRows, at - last);
            last = at;
            return;
        }
        times.gap = std::max(times.gap, at - last);
        last = at;
        ++times.ticks;
        lookAtFooter();
        if (settled < 0 && times.footer >= 0 && times.everyKey >= 0)
            settled = at;
        if ((settled >= 0 && at - settled >= kSettleMs) || at >= kCapMs)
            loop.quit();
    });
    tick.start();
    click();
    clicking = false;
    times.firstRows = now();
    times.stopBeforeFirstRows = std::max(times.stopBeforeFirstRows, times.firstRows - last);
    lookAtFooter();
    last = now();
    // The footer is looked at whenever the loop has handled what was
    // pending, not only on the ticks, so that its time is not rounded up
    // to the next tick.
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, lookAtFooter);
    loop.exec();
    return times;
}

// The pause before each click here: the event loop run kSettleMs, ticking
// every kTickMs, as at the end of the click before it. Each bare run beside
// a click follows the same pause: run again right after itself, a statement
// of a millisecond found the processor warm as no click after a pause does,
// and took half the time or less that it takes after a pause of 5 ms.
inline void PauseAsBeforeAClick()
{
    QEventLoop loop;
    QElapsedTimer since;
    since.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (since.elapsed() >= kSettleMs)
            loop.quit();
    });
    tick.start();
    loop.exec();
}

// The median of one figure over several runs.
template <class Runs> double MedianOf(const std::vector<Runs> &runs, double Runs::*figure)
{
    std::vector<double> values;
    for (const Runs &run : runs)
        values.push_back(run.*figure);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of each figure over the runs of a repeated click; the keys
// count as not all read, the footer as not shown, and the loop as never
// run, when that happened in any run.
inline ClickTimes MedianClick(const std::vector<ClickTimes> &runs)
{
    ClickTimes times{MedianOf(runs, &ClickTimes::firstRows), MedianOf(runs, &ClickTimes::stopBeforeFirstRows),
        MedianOf(runs, &ClickTimes::gap), MedianOf(runs, &ClickTimes::everyKey), MedianOf(runs, &ClickTimes::footer),
        runs.front().ticks};
    for (const ClickTimes &run : runs) {
        times.ticks = std::min(times.ticks, run.ticks);
        if (run.everyKey < 0)
            times.everyKey = -1;
        if (run.footer < 0)
            times.footer = -1;
    }
    return times;
}

// The bare work beside each figure of a click, in milliseconds: the
// statement's first 50 rows; the statement reading every key of the sorted
// result (what the list reads after them); the footer's count (and sum)
// over the same condition for a click that runs them, beside its first
// rows (MedianBareFooter; -1: a sort, which keeps the count it had).
struct ClickFloors {
    double firstRows = 0;
    double everyKey = 0;
    double count = -1;
};

inline ClickFloors MedianFloors(const std::vector<ClickFloors> &runs)
{
    return {MedianOf(runs, &ClickFloors::firstRows), MedianOf(runs, &ClickFloors::everyKey),
        MedianOf(runs, &ClickFloors::count)};
}

// The bare floor of a click's footer. Its count shows beside the click's
// first rows, once they are shown: the least bare work to that is the
// lesser median of the two ways there, the runs of each alternating after
// the pause a click follows: the COUNT (and SUM) on the reader's
// connection beside the first rows on this thread (a count of any length
// then leaves the window answering), and the first rows followed by the
// count on this thread. Each run prepares its statements again.
inline double MedianBareFooter(BareReader &reader, BareSqlite &bare, const std::function<void()> &firstRows,
    const std::function<void(BareSqlite &)> &count)
{
    std::vector<double> beside;
    std::vector<double> after;
    for (int run = 0; run < kClickRuns; ++run) {
        PauseAsBeforeAClick();
        beside.push_back(reader.beside(firstRows, count));
        PauseAsBeforeAClick();
        after.push_back(Timed([&] {
            firstRows();
            count(bare);
        }));
    }
    return std::min(Median(std::move(beside)), Median(std::move(after)));
}

// The bare count (and sums) of a footer: the statement prepared again per
// run, as the program prepares it per click.
inline std::function<void(BareSqlite &)> BareCount(const QString &sql, const QVariantList &binds)
{
    return [sql, binds](BareSqlite &bare) {
        bare.forgetStatements();
        bare.run(sql, binds);
    };
}

// The medians of the bare statements beside a click, each run kClickRuns
// times (the read of every key within kEveryKeyBudgetMs), each run after
// the pause a click follows. Each run prepares its statement again, as the
// program does per click. Without a footer's floor (a sort) the count's
// floor is -1.
inline ClickFloors MedianBareFloors(const std::function<void()> &firstRows, const std::function<void()> &everyKey,
    const std::function<double()> &footer)
{
    return {MedianTimed(kClickRuns, firstRows, -1, PauseAsBeforeAClick),
        MedianTimed(kClickRuns, everyKey, kEveryKeyBudgetMs, PauseAsBeforeAClick), footer ? footer() : -1};
}

// The click's lines: "<what>: first rows" beside the bare first rows; the
// longest the event loop stopped until them, alone (it is the first rows'
// time where their statement runs on the window's thread); the longest
// event-loop gap after them, over the whole read, against its bound, which
// fails the run when exceeded; the time until every key is read beside the
// bare read of every key; the time until the footer's count beside the
// bare first rows and COUNT/SUM (MedianBareFooter) where the click runs
// them (beside the first rows alone where those are every row), else as a
// figure alone. A click that did not read every key or
// show its count within the cap, or during which the event loop never
// ran, fails.
inline void PrintClick(
    Figures &figures, const QString &what, const ClickTimes &ours, const ClickFloors &floors, qint64 rows, qint64 count)
{
    figures.time((what + QStringLiteral(": first rows")).toUtf8().constData(), ours.firstRows, floors.firstRows, rows);
    figures.figure("  window not answering until first rows", ours.stopBeforeFirstRows, rows);
    figures.require(ours.ticks > 0, what + QStringLiteral(": the event loop never ran after the first rows"));
    figures.bounded("  longest event-loop gap until every key (vs bound)", ours.gap, kGapBoundMs, count, what);
    if (ours.everyKey < 0)
        figures.fail(what + QStringLiteral(": the list was still reading %1 ms after the click").arg(kCapMs));
    else
        figures.time("  click → every key read (vs every key)", ours.everyKey, floors.everyKey, count);
    if (ours.footer < 0)
        figures.fail(what + QStringLiteral(": the footer showed no count within %1 ms of the click").arg(kCapMs));
    else if (floors.count < 0)
        figures.figure("  click → footer shows count (kept, no statement)", ours.footer, count);
    else if (count == rows)
        // First rows that are every row are counted and added up as they
        // are: the footer needs no statement of its own.
        figures.time("  click → footer shows count (vs first rows)", ours.footer, floors.firstRows, count);
    else
        figures.time("  click → footer shows count (vs rows, COUNT/SUM)", ours.footer, floors.count, count);
}
