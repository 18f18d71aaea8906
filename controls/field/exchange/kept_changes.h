// The few changes between two written states that a markup writer keeps, each known by the
// state it was made from and the style of the run it was made for: runs styled alike in
// paragraph after paragraph make the same few changes over and over.
#pragma once

#include <cstddef>
#include <cstdint>

// The kept change from the state x_written_id names to the key's style, which becomes the last
// change and names what is written; the change that followed the last one the time before is
// tried first. Null, changing nothing, when none is kept. Each change's following points into
// the same array (x_last does too), so that the one tried first is a single load away.
template <typename Change, size_t kCount, typename Key>
[[gnu::always_inline]] inline const Change *
RyFindKeptChange(Change (&changes)[kCount], Change *&x_last, uint32_t &x_written_id,
                 const Change *&r_written_by, const Key &key)
{
    // Runs styled alike in paragraph after paragraph mostly make the change that followed the
    // last one before: that one is tried without the search. At most one kept change is made
    // from a state for a style, so the order of the search does not matter.
    Change *at = x_last->following;
    if (at->from_id != x_written_id || !(at->key == key)) [[unlikely]]
    {
        Change *found = nullptr;
        for (Change &change : changes)
            if (&change != at && change.from_id == x_written_id && change.key == key)
            {
                found = &change;
                break;
            }
        if (found == nullptr) return nullptr;
        x_last->following = at = found;
    }
    r_written_by = at;
    x_written_id = at->to_id;
    x_last = at;
    return at;
}
