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
    // Runs styled alike in paragraph after paragraph mostly make the change that followed the
    // last one before: that one is tried without the search.
    size_t at = changes[x_last].following;
    if (changes[at].from_id != x_written_id || !(changes[at].key == key))
    {
        size_t i = 1;
        for (at = (at + 1) % kCount; i < kCount; i++, at = (at + 1) % kCount)
            if (changes[at].from_id == x_written_id && changes[at].key == key) break;
        if (i == kCount) return nullptr;
        changes[x_last].following = at;
    }
    const Change &change = changes[at];
    r_written_by = &change;
    x_written_id = change.to_id;
    x_last = at;
    return &change;
}
