// Where long text is cut before it reaches the graphics library: its width cache is keyed by
// the text, so short pieces that recur (words with their leading space) hit it far more often
// than whole lines. Cuts never split a surrogate pair or a base character from the combining
// characters that follow it, so each piece shapes as it would inside the line.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

// Segments are at most this long unless a run of combining characters leaves no cut.
constexpr uint32_t kRyFontSegmentLimit = 64;

// The length of the next segment of the units: the first one, or with from_end the last one.
// 0 only for no units.
uint32_t RyFontNextSegmentLength(const char16_t *units, uint32_t count, bool from_end);

// The spaces of the units, one bit each: bit i % 64 of word i / 64 is set when units[i] is a
// space. r_words holds RyFontSpaceWords(count) words; the bits past the units are 0.
constexpr uint32_t RyFontSpaceWords(uint32_t count)
{
    return count / 64 + (count % 64 != 0 ? 1 : 0);
}
void RyFontFindSpaces(const char16_t *units, uint32_t count, uint64_t *r_words);

// The space bits of the 64 units from offset on, which lies inside the units.
inline uint64_t RyFontSpacesAt(const uint64_t *words, uint32_t word_count, uint32_t offset)
{
    uint32_t word = offset / 64, shift = offset % 64;
    uint64_t bits = words[word] >> shift;
    if (shift != 0 && word + 1 < word_count) bits |= words[word + 1] << (64 - shift);
    return bits;
}

// Visits every segment of the units as visit(offset, length), front to back, or back to front
// with from_end, cut as RyFontNextSegmentLength cuts them; spaces are the units' space bits.
// Nearly every segment ends at a space well within the limit, so the cuts come straight from
// the bits, and only a stretch of 64 units without a space goes through the whole rule.
template <typename Visit>
void RyFontWalkSegments(const char16_t *units, uint32_t count, const uint64_t *spaces,
                        bool from_end, Visit &&visit)
{
    constexpr uint32_t kWindow = 64;
    static_assert(kWindow == kRyFontSegmentLimit);
    const uint32_t words = RyFontSpaceWords(count);
    if (!from_end)
    {
        // The segment at start ends before the first space after its first unit.
        uint32_t start = 0;
        while (start < count)
        {
            uint32_t reach = std::min(count - start, kWindow);
            uint64_t bits = RyFontSpacesAt(spaces, words, start) & ~1ull;
            if (bits == 0)
            {
                // Short of the limit, what is left is one segment.
                uint32_t length =
                    reach < kWindow ? reach
                                    : RyFontNextSegmentLength(units + start, count - start, false);
                visit(start, length);
                start += length;
                continue;
            }
            uint32_t from = start;
            do
            {
                uint32_t at = start + uint32_t(std::countr_zero(bits));
                visit(from, at - from);
                from = at;
                bits &= bits - 1;
            } while (bits != 0);
            start = from;
        }
        return;
    }
    // The segment that ends at end starts at the last space before its last unit.
    uint32_t end = count;
    while (end != 0)
    {
        uint32_t reach = std::min(end, kWindow);
        uint32_t base = end - reach;
        uint64_t bits =
            reach > 1 ? RyFontSpacesAt(spaces, words, base) & (~0ull >> (65 - reach)) : 0;
        if (bits == 0)
        {
            uint32_t length = reach < kWindow ? reach : RyFontNextSegmentLength(units, end, true);
            visit(end - length, length);
            end -= length;
            continue;
        }
        do
        {
            uint32_t at = base + uint32_t(63 - std::countl_zero(bits));
            bits &= ~(1ull << (at - base));
            // A space that is the last unit left is taken as the first character of its
            // segment, which goes on to the space before it.
            if (at + 1 == end) continue;
            visit(at, end - at);
            end = at;
        } while (bits != 0);
    }
}
