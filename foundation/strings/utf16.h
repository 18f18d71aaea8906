// The surrogate arithmetic of UTF-16 in one place: which units are surrogates, how a high unit
// followed by a low one makes a code point beyond the first plane, and how such a code point
// splits into a pair. Text, codecs, the scanner and the tests all count on the same answers.
#pragma once

#include <cstdint>

constexpr bool RyUtf16IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool RyUtf16IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool RyUtf16IsSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point of a pair; only the low ten bits of each unit count, so any pair of units
// gives a code point of the supplementary planes.
constexpr uint32_t RyUtf16PairToCodepoint(uint32_t high, uint32_t low)
{
    return 0x10000 + ((high & 0x3FF) << 10) + (low & 0x3FF);
}

// Whether a code point takes a pair of units rather than one.
constexpr bool RyUtf16NeedsPair(uint32_t codepoint)
{
    return codepoint >= 0x10000;
}

// The units of the pair of a code point at or above 0x10000.
constexpr char16_t RyUtf16HighSurrogateOf(uint32_t codepoint)
{
    return char16_t(0xD7C0 + (codepoint >> 10));
}

constexpr char16_t RyUtf16LowSurrogateOf(uint32_t codepoint)
{
    return char16_t(0xDC00 | (codepoint & 0x3FF));
}

// Writes a code point as one unit or a pair into r_units (room for two), and answers how many.
constexpr uint32_t RyUtf16Encode(uint32_t codepoint, char16_t *r_units)
{
    if (!RyUtf16NeedsPair(codepoint))
    {
        r_units[0] = char16_t(codepoint);
        return 1;
    }
    r_units[0] = RyUtf16HighSurrogateOf(codepoint);
    r_units[1] = RyUtf16LowSurrogateOf(codepoint);
    return 2;
}

// Whether the units at `index` of a run of `count` are a high surrogate followed by a low one.
constexpr bool RyUtf16IsPairAt(const char16_t *units, uint32_t count, uint32_t index)
{
    return index + 1 < count && RyUtf16IsHighSurrogate(units[index]) &&
           RyUtf16IsLowSurrogate(units[index + 1]);
}

// The code point that starts at x_index of a run of `count` units, and the index after it: a
// pair is one code point, any other unit, a lone surrogate too, stands for itself.
constexpr uint32_t RyUtf16Decode(const char16_t *units, uint32_t count, uint32_t &x_index)
{
    uint32_t index = x_index;
    if (RyUtf16IsPairAt(units, count, index))
    {
        x_index = index + 2;
        return RyUtf16PairToCodepoint(units[index], units[index + 1]);
    }
    x_index = index + 1;
    return units[index];
}
