// The few changes between two written states that a markup writer keeps, each known by the
// state it was made from and the style of the run it was made for: runs styled alike in
// paragraph after paragraph make the same few changes over and over.
#pragma once

#include <cstddef>
#include <cstdint>

// The kept change from the state written_id names to the key's style, which becomes the last
// change and names what is written; the change that followed the last one the time before is
// tried first. Null, changing nothing, when none is kept.
template <typename Change, size_t kCount, typename Key>
[[gnu::always_inline]] inline const Change *
RyFindKeptChange(Change (&changes)[kCount], size_t &x_last, uint32_t &x_written_id,
                 const Change *&r_written_by, const Key &key)
{
    size_t at = changes[x_last].following;
    for (size_t i = 0; i < kCount; i++, at = (at + 1) % kCount)
    {
        const Change &change = changes[at];
        if (change.from_id != x_written_id || !(change.key == key)) continue;
        r_written_by = &change;
        x_written_id = change.to_id;
        changes[x_last].following = at;
        x_last = at;
        return &change;
    }
    return nullptr;
}
