// The segment rule. A scan takes characters from one end, remembering the best cut seen so far:
// before a slash once one is seen (paths and URLs break there), else before the latest base
// character. A space ends the segment at once, so that every word after the first begins with
// its space. Going backwards, the cut before a base character is taken together with the base,
// so that the base stays with the marks that follow it in text order.
#include "objects/appearance/font_segments.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/strings/utf16.h"
#include "foundation/text/unicode.h"

namespace
{

enum Candidate
{
    kCandidateNone,
    kCandidateCharacter,
    kCandidateSlash,
};

// The basic plane's combining characters, one bit each: the scan asks about nearly every
// character of non-Latin text, so the 8 KiB are made once, on first use.
using MarkBits = std::array<uint64_t, 0x10000 / 64>;

const MarkBits &Marks()
{
    static const MarkBits kMarks = []
    {
        MarkBits bits{};
        for (uint32_t c = 0x300; c < 0x10000; c++)
            if (RyUnicodeIsCombiningMark(c)) bits[c / 64] |= uint64_t(1) << (c % 64);
        return bits;
    }();
    return kMarks;
}

// Supplementary characters never count as combining: only the basic plane's ranges do.
inline bool IsCombining(const MarkBits &marks, uint32_t codepoint)
{
    return codepoint >= 0x300 && codepoint < 0x10000 &&
           (marks[codepoint / 64] >> (codepoint % 64) & 1) != 0;
}

// The character that is `scanned` units into the text from the chosen end, and its length.
uint32_t CharacterAt(const char16_t *units, uint32_t count, uint32_t scanned, bool from_end,
                     uint32_t &r_length)
{
    if (!from_end)
    {
        char16_t unit = units[scanned];
        if (RyUtf16IsHighSurrogate(unit) && scanned + 1 < count &&
            RyUtf16IsLowSurrogate(units[scanned + 1]))
        {
            r_length = 2;
            return RyUtf16PairToCodepoint(unit, units[scanned + 1]);
        }
        r_length = 1;
        return unit;
    }
    uint32_t last = count - 1 - scanned;
    char16_t unit = units[last];
    if (RyUtf16IsLowSurrogate(unit) && last > 0 && RyUtf16IsHighSurrogate(units[last - 1]))
    {
        r_length = 2;
        return RyUtf16PairToCodepoint(units[last - 1], unit);
    }
    r_length = 1;
    return unit;
}

} // namespace

void RyFontFindSpaces(const char16_t *units, uint32_t count, uint64_t *r_words)
{
    for (uint32_t word = 0, words = RyFontSpaceWords(count); word < words; word++)
    {
        const char16_t *block = units + 64 * word;
        uint32_t length = std::min(count - 64 * word, uint32_t(64));
        uint64_t bits = 0;
        uint32_t i = 0;
#if defined(__SSE2__)
        const __m128i space = _mm_set1_epi16(u' ');
        for (; i + 16 <= length; i += 16)
        {
            __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i));
            __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i + 8));
            __m128i equal =
                _mm_packs_epi16(_mm_cmpeq_epi16(low, space), _mm_cmpeq_epi16(high, space));
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(equal))) << i;
        }
        for (; i + 8 <= length; i += 8)
        {
            __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i));
            __m128i equal = _mm_packs_epi16(_mm_cmpeq_epi16(eight, space), _mm_setzero_si128());
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(equal))) << i;
        }
#endif
        for (; i < length; i++)
            bits |= uint64_t(block[i] == u' ') << i;
        r_words[word] = bits;
    }
}

uint32_t RyFontNextSegmentLength(const char16_t *units, uint32_t count, bool from_end)
{
    if (count == 0) return 0;
    // Most segments end at a space well within the limit, and then nothing else matters: the
    // scan reaches every unit below the limit, and a space is never part of a pair.
    uint32_t reach = std::min(count, kRyFontSegmentLimit);
    if (!from_end)
    {
        for (uint32_t scanned = 1; scanned < reach; scanned++)
            if (units[scanned] == u' ') return scanned;
    }
    else
    {
        const char16_t *last = units + count - 1;
        for (uint32_t scanned = 1; scanned < reach; scanned++)
            if (last[-int32_t(scanned)] == u' ') return scanned + 1;
    }
    if (count < kRyFontSegmentLimit) return count;
    const MarkBits &marks = Marks();
    uint32_t length = 0;
    uint32_t scanned = 0;
    Candidate candidate = kCandidateNone;
    uint32_t cut = 0;
    uint32_t codepoint = CharacterAt(units, count, 0, from_end, length);
    scanned = length;
    // Backwards the first character read is the last of the text; a cut before it is a real cut.
    if (from_end && !IsCombining(marks, codepoint))
    {
        candidate = codepoint == u'/' ? kCandidateSlash : kCandidateCharacter;
        cut = scanned;
    }
    while (scanned < count && (scanned < kRyFontSegmentLimit || candidate == kCandidateNone))
    {
        codepoint = CharacterAt(units, count, scanned, from_end, length);
        if (codepoint == u' ') return from_end ? scanned + length : scanned;
        // Forwards the cut lies before the character, backwards after it (before it in text
        // order); either way no segment goes past the limit while there is a cut within it.
        uint32_t at = from_end ? scanned + length : scanned;
        bool fits = candidate == kCandidateNone || at < kRyFontSegmentLimit;
        if (codepoint == u'/')
        {
            if (fits)
            {
                candidate = kCandidateSlash;
                cut = at;
            }
        }
        else if (candidate != kCandidateSlash && !IsCombining(marks, codepoint) && fits)
        {
            candidate = kCandidateCharacter;
            cut = at;
        }
        scanned += length;
    }
    return candidate == kCandidateNone || count < kRyFontSegmentLimit ? count : cut;
}
