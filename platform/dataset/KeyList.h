#pragma once
#include "db/DbError.h"
#include "db/KeyReader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace data {

// How far a paged list's read of its keys has come.
enum class ReadState {
    // Every key is held: the rows held are the whole result.
    Whole,
    // The rest of the keys is being read.
    Reading,
    // The rest cannot be read for now (the server full, the file held by
    // another program); it is tried again.
    Stalled,
    // The read ended before every key (it failed, or the database was
    // closed under it); the next action that needs every key reads on.
    Cut,
};

// What a list may show of its count and sums under its grid. Only a final
// figure is shown: the engine's aggregate wherever it came, whatever became
// of the read after it; a count or sum of the rows held only once they are
// the whole result.
struct ShownTotals {
    enum class Count {
        // The engine's count, or the keys' once every key is held.
        Final,
        // Not final: the rows held, marked as not all ("50+").
        RowsHeldAndMore,
        // Nothing yet: the read goes on and its count comes by itself.
        Nothing,
    };
    Count count = Count::Nothing;
    // Sums are shown.
    bool sums = false;
    // They may be added up over the rows held; else they are the engine's.
    bool sumsOfRowsHeld = false;

    friend bool operator==(const ShownTotals &, const ShownTotals &) = default;
};

// What may be shown in a read state, with or without the engine's totals
// (its count and sums) having come.
constexpr ShownTotals shownTotals(ReadState state, bool engineTotals)
{
    using Count = ShownTotals::Count;
    if (state == ReadState::Whole)
        return {Count::Final, true, true};
    if (engineTotals)
        return {Count::Final, true, false};
    return {state == ReadState::Reading ? Count::Nothing : Count::RowsHeldAndMore, false, false};
}

// The keys of a paged list in its present order, as far as they are read,
// and the read of the rest by the connection's read service (a ticket of
// its db::KeyReader): its state, the reason it stalled or was cut, and the
// list's count. The moves between the states are made here; the list tells
// its views of them.
class KeyList {
public:
    explicit KeyList(const db::Connection &connection);

    const std::vector<qint64> &keys() const { return m_keys; }
    int size() const { return int(m_keys.size()); }
    qint64 at(int row) const { return m_keys[size_t(row)]; }
    // The row of a key from a row on; -1 when it is not among the keys read.
    int indexOf(qint64 key, size_t from = 0) const;
    // Rows written by the list itself.
    void insert(int row, qint64 key) { m_keys.insert(m_keys.begin() + row, key); }
    void erase(int row) { m_keys.erase(m_keys.begin() + row); }
    void replace(int row, qint64 key) { m_keys[size_t(row)] = key; }
    // Every key at once, of a list read whole in memory.
    void takeWhole(std::vector<qint64> keys) { m_keys = std::move(keys); }
    template<class Less>
    void sort(Less less) { std::stable_sort(m_keys.begin(), m_keys.end(), less); }
    void clearKeys() { m_keys.clear(); }

    ReadState state() const { return m_state; }
    // More keys are to come (read, or tried again).
    bool isReading() const { return m_state == ReadState::Reading || m_state == ReadState::Stalled; }
    // Why the read cannot go on for now, while it is tried again.
    const std::optional<db::DbError> &stall() const { return m_stall; }
    ShownTotals shownTotals() const { return data::shownTotals(m_state, m_count.has_value()); }
    // The list's count as it may be shown as final.
    std::optional<int> knownCount() const;
    // The list's count when known: the engine's, or the keys of a list read whole.
    std::optional<qint64> knownRowCount() const;

    // The list's count: the engine's while the keys are read, theirs once
    // every key is; followed through the list's own writes.
    bool hasCount() const { return m_count.has_value(); }
    void setCount(qint64 count) { m_count = count; }
    void countChanged(int by);
    void forgetCount() { m_count.reset(); }

    // The reader's ticket, whose arrivals the list takes.
    const db::KeyReader &reader() const { return m_reader; }
    // Asks the reader for one-row statements ahead of a read of the rest
    // (the count before the first rows); withdraw() drops them.
    void askAhead(db::ReadRequest request) { m_reader.start(std::move(request)); }
    void withdraw() { m_reader.stop(); }
    // The first rows are read: more keys are to come.
    void beginRead() { m_state = ReadState::Reading; }
    // What is to be read of the rest after the first rows, added to the
    // read asked ahead.
    void readRest(db::ReadRequest rest);
    // The first rows' keys as the list's keys.
    void takeFirst(const std::vector<qint64> &first);
    // The list's keys are these first ones; the rest, if any, is read.
    void restart(const std::vector<qint64> &first, std::optional<db::ReadRequest> rest);
    // Reads the rest again after a cut, leaving out the keys held, with the
    // totals statement again when the count never came; false when there
    // was no rest to read (the read then counts as whole).
    bool readOn(const std::function<db::OneRowStatement()> &totals);
    // Drops the read under way, if any: the keys held are the list's.
    void stop();

    // Takes the reader's stall (none: the read goes on); whether the read
    // changed between stalled and not.
    bool takeStall(std::optional<db::DbError> stall);
    // The read ended before every key, for that reason (none: the database
    // was closed under it).
    void cut(std::optional<db::DbError> failure);
    // Adds keys read at the end; the last ones end the read, and their
    // count is the list's from then on.
    void append(std::vector<qint64> more, bool last);
    // The reason of a cut not told yet, told now.
    std::optional<db::DbError> failureToTell();
    // The reason of a cut, to be raised by a wait for every key (which then
    // tells it).
    db::DbError cutReason();

    // Waits for the reader to end: every key read, the read cut short, or
    // a try made for this wait stalled (its reason).
    std::optional<db::DbError> waitForEnd() { return m_reader.waitForEnd(); }
    db::KeyReader::Arrival takeArrival() { return m_reader.take(); }
    std::optional<db::DbError> readerStall() const { return m_reader.stalled(); }

private:
    std::vector<qint64> m_keys; // the record keys in the present order, as far as read
    db::KeyReader m_reader;
    ReadState m_state = ReadState::Whole;
    std::optional<db::ReadRequest> m_rest; // what the last read of the rest asked
    std::optional<db::DbError> m_stall; // why the read cannot go on for now
    std::optional<db::DbError> m_failure; // why it was cut short
    bool m_failureTold = false;
    std::optional<qint64> m_count;
};

} // namespace data
