#pragma once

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

} // namespace data
