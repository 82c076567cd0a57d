#include "KeyList.h"

namespace data {

KeyList::KeyList(const db::Connection &connection)
    : m_reader(connection)
{
}

int KeyList::indexOf(qint64 key, size_t from) const
{
    const auto found = std::find(m_keys.begin() + qsizetype(from), m_keys.end(), key);
    return found == m_keys.end() ? -1 : int(found - m_keys.begin());
}

std::optional<int> KeyList::knownCount() const
{
    if (shownTotals().count != ShownTotals::Count::Final)
        return std::nullopt;
    return int(m_count.value_or(qint64(m_keys.size())));
}

std::optional<qint64> KeyList::knownRowCount() const
{
    if (m_count)
        return m_count;
    if (m_state == ReadState::Whole && !m_keys.empty())
        return qint64(m_keys.size());
    return std::nullopt;
}

void KeyList::countChanged(int by)
{
    if (m_count)
        *m_count += by;
}

void KeyList::takeFirst(const std::vector<qint64> &first)
{
    // Copied into the room the list's keys had: giving the room of a
    // million keys back to the system stopped the window for up to a
    // millisecond, more than a click's first rows take; and the rest of
    // the keys arrive into room already made.
    m_keys.assign(first.begin(), first.end());
}

void KeyList::readRest(db::ReadRequest rest)
{
    m_rest = rest;
    m_reader.add(std::move(rest));
}

void KeyList::restart(const std::vector<qint64> &first, std::optional<db::ReadRequest> rest)
{
    stop();
    takeFirst(first);
    if (!rest)
        return;
    m_state = ReadState::Reading;
    m_rest = rest;
    m_reader.start(std::move(*rest));
}

bool KeyList::readOn(const std::function<db::OneRowStatement()> &totals)
{
    m_state = ReadState::Whole;
    if (!m_rest)
        return false;
    // The same statements, leaving out every key held; the totals again if
    // they never came.
    db::ReadRequest rest = *m_rest;
    rest.keysHeld = m_keys;
    rest.rows.clear();
    if (!m_count)
        rest.rows = {totals()};
    m_failureTold = false;
    // A stall met before the cut stands until the reader says otherwise.
    m_state = m_stall ? ReadState::Stalled : ReadState::Reading;
    m_reader.start(std::move(rest));
    return true;
}

void KeyList::stop()
{
    if (isReading())
        m_reader.stop();
    m_state = ReadState::Whole;
    m_stall.reset();
    m_failureTold = false;
}

bool KeyList::takeStall(std::optional<db::DbError> stall)
{
    const bool changed = stall.has_value() != m_stall.has_value();
    m_stall = std::move(stall);
    if (isReading())
        m_state = m_stall ? ReadState::Stalled : ReadState::Reading;
    return changed;
}

void KeyList::cut(std::optional<db::DbError> failure)
{
    m_state = ReadState::Cut;
    m_failure = std::move(failure);
    if (!m_failure)
        m_failureTold = true; // the database was closed under it: nothing to tell
}

void KeyList::append(std::vector<qint64> more, bool last)
{
    if (last) {
        m_state = ReadState::Whole;
        m_stall.reset();
    }
    m_keys.insert(m_keys.end(), more.begin(), more.end());
    // Every key is read: the list's count is theirs from now on, also
    // through a later sort that keeps its totals.
    if (last)
        m_count = qint64(m_keys.size());
}

std::optional<db::DbError> KeyList::failureToTell()
{
    // Told once per read: a read cut short by a lost server stays so until
    // the next action reads on.
    if (m_state != ReadState::Cut || !m_failure || m_failureTold)
        return std::nullopt;
    m_failureTold = true;
    return m_failure;
}

db::DbError KeyList::cutReason()
{
    m_failureTold = true; // told by the caller, with what it was doing
    return m_failure ? *m_failure : db::DbError(db::kNotOpenText);
}

} // namespace data
