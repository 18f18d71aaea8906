// The characters of a string as the comparison functions read them.
#pragma once

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_internal.h"

struct RyStringText
{
    const RyString *storage;
    const void *chars;
    uint32_t length;
    bool native;

    const char *Native() const { return static_cast<const char *>(chars); }
    const char16_t *Units() const { return static_cast<const char16_t *>(chars); }
    bool IsWhole() const { return length == storage->owned.length; }

    // The units of a range, which the caller has clamped.
    RyStringText Sub(RyRange range) const
    {
        const void *start =
            native ? static_cast<const void *>(Native() + range.offset) : Units() + range.offset;
        return {storage, start, range.length, native};
    }
};

// Indirect strings resolve to their base, whose storage form and characters are read.
inline RyStringText RyStringTextOf(RyStringRef string)
{
    const RyString *storage = RyStringStorage(string);
    return {storage, storage->buffer, storage->owned.length,
            (storage->flags & kRyStringFlagUnicode) == 0};
}

inline RyStringText RyStringTextOf(RyStringRef string, RyRange range)
{
    RyStringText text = RyStringTextOf(string);
    return text.Sub(RyRangeClamp(range, text.length));
}
