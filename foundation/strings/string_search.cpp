// Containment, index and range searches, counting and wildcard matching in strings. Two native
// strings are searched byte by byte; every other pairing goes through text filters.
#include <algorithm>
#include <cstring>

#include "foundation/strings/string_compare_internal.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/text/text_filter.h"

namespace
{

// Patterns up to this length are lowercased once on the stack for a caseless search.
constexpr uint32_t kLoweredPatternLimit = 63;

// The cast to uint8_t keeps the index between 0 and 255. Where char is signed, byte 0xE9 would
// otherwise index the table at -23.
uint8_t Fold(char native)
{
    return kRyNativeLowercaseTable[uint8_t(native)];
}

// Tries the candidate positions forwards or backwards, moving past every occurrence.
template <typename MatchAt>
uint32_t Scan(uint32_t text_length, uint32_t pattern_length, uint32_t wanted, bool backwards,
              MatchAt match_at, uint32_t &r_offset)
{
    // `found` counts up to `wanted`. A `wanted` of 0 is never reached, so the loop then counts
    // every match that does not overlap one already taken. `r_offset` keeps the latest match and
    // stays unset when nothing matches, so callers must check the returned count before they read
    // it.
    uint32_t found = 0;
    // The pattern must not be longer than the text, or this unsigned subtraction wraps and
    // `match_at` reads past the end. `last` is the highest offset at which the whole pattern still
    // fits.
    uint32_t last = text_length - pattern_length;
    uint32_t step = 0;
    for (uint32_t tried = 0; tried <= last; tried += step)
    {
        // `tried` grows in both directions and is mirrored here for a backward scan. For "aa" in
        // "aaaaa", `last` is 3: forwards matches at 0 and 2, backwards at 3 and 1, so the
        // direction decides which of the overlapping places are taken.
        uint32_t offset = backwards ? last - tried : tried;
        step = 1;
        if (!match_at(offset)) continue;
        r_offset = offset;
        if (++found == wanted) break;
        step = pattern_length;
    }
    return found;
}

// Picks the comparison by pattern length, case and direction: an exact byte, a folded byte,
// memcmp, a pattern folded once, or both sides folded on the way. Returns the number of
// occurrences found, stopping at `wanted`, where 0 means no limit.
uint32_t NativeFind(const char *text, uint32_t text_length, const char *pattern,
                    uint32_t pattern_length, uint32_t wanted, RyStringOptions options,
                    bool backwards, uint32_t &r_offset)
{
    // An empty pattern counts as absent. Rejecting a pattern longer than the text is also what
    // keeps the subtraction in Scan from wrapping.
    if (pattern_length == 0 || pattern_length > text_length) return 0;
    bool caseless = RyStringOptionsAreCaseless(options);
    if (pattern_length == 1)
    {
        char byte = pattern[0];
        // A byte without case is compared exactly even in a caseless search, so looking for a
        // comma takes this path under either kind of option.
        if ((!caseless || !RyNativeCharIsCased(byte)) && !backwards)
        {
            // One exact byte forwards, as line and item chunks look for their delimiters:
            // memchr finds it several times faster than a loop over every byte.
            uint32_t found = 0;
            const char *at = text;
            const char *end = text + text_length;
            while (at < end)
            {
                const char *hit =
                    static_cast<const char *>(std::memchr(at, byte, size_t(end - at)));
                if (hit == nullptr) break;
                r_offset = uint32_t(hit - text);
                // With `wanted` at 0 this never breaks, and the loop runs until memchr finds
                // nothing or `at` reaches `end`, which gives the full count.
                if (++found == wanted) break;
                at = hit + 1;
            }
            return found;
        }
        if (!caseless || !RyNativeCharIsCased(byte))
            return Scan(
                text_length, 1, wanted, backwards, [&](uint32_t at) { return text[at] == byte; },
                r_offset);
        uint8_t lowered = Fold(byte);
        // A text byte that already equals the lowered byte matches at once; the table is read only
        // for the others.
        return Scan(
            text_length, 1, wanted, backwards,
            [&](uint32_t at) { return uint8_t(text[at]) == lowered || Fold(text[at]) == lowered; },
            r_offset);
    }
    bool cased = false;
    for (uint32_t i = 0; i < pattern_length && !cased; i++)
        cased = RyNativeCharIsCased(pattern[i]);
    // When no pattern byte has case, as in "12:30", memcmp also serves a caseless search and no
    // folding is needed.
    if (!caseless || !cased)
        return Scan(
            text_length, pattern_length, wanted, backwards,
            [&](uint32_t at) { return std::memcmp(text + at, pattern, pattern_length) == 0; },
            r_offset);
    if (pattern_length <= kLoweredPatternLimit)
    {
        // A 63-byte pattern just fills this array; one of 64 takes the loop at the end. The lambda
        // refers to the array by reference, which works because Scan has finished calling it
        // before the array goes out of scope.
        uint8_t lowered[kLoweredPatternLimit];
        for (uint32_t i = 0; i < pattern_length; i++)
            lowered[i] = Fold(pattern[i]);
        return Scan(
            text_length, pattern_length, wanted, backwards,
            [&](uint32_t at)
            {
                // No bounds test is needed here: Scan offers no offset above `text_length -
                // pattern_length`, so `at + i` stays inside the text.
                for (uint32_t i = 0; i < pattern_length; i++)
                    if (uint8_t(text[at + i]) != lowered[i] && Fold(text[at + i]) != lowered[i])
                        return false;
                return true;
            },
            r_offset);
    }
    return Scan(
        text_length, pattern_length, wanted, backwards,
        [&](uint32_t at)
        {
            for (uint32_t i = 0; i < pattern_length; i++)
                if (Fold(text[at + i]) != Fold(pattern[i])) return false;
            return true;
        },
        r_offset);
}

// A native subject never holds a pattern that provably has no native form.
bool CannotOccur(const RyStringText &subject, const RyStringText &pattern, RyStringOptions options)
{
    // A false answer promises nothing; the caller still has to search. `pattern.storage` must
    // point to a real string, so a text built from loose units must not be passed here.
    return subject.native && !pattern.native &&
           RyStringCantBeEqualToNative(const_cast<RyString *>(pattern.storage), options);
}

// Walks the subject unit by unit, counting each place where the whole pattern matches and
// moving past the subject units that match covered.
uint32_t CountMatches(const RyStringText &subject, const RyStringText &pattern,
                      RyStringOptions options)
{
    // The pattern must not be empty: `matched` would equal its length of 0 without anything having
    // been found. RyStringCount returns before this point for that reason.
    uint32_t count = 0;
    for (uint32_t position = 0; position < subject.length;)
    {
        RyStringText rest = subject.Sub({position, subject.length - position});
        uint32_t covered, matched;
        // `covered` counts subject units and `matched` counts pattern units. The two can differ,
        // since the sides are compared through filters and not unit by unit.
        RyUnicodeSharedPrefix(rest.chars, rest.length, rest.native, pattern.chars, pattern.length,
                              pattern.native, options, covered, matched);
        if (matched == pattern.length)
        {
            count++;
            // Advancing by at least one unit guarantees that the loop ends, even if a match
            // reports no covered units.
            position += covered > 0 ? covered : 1;
        }
        else
            position++;
    }
    return count;
}

// The native byte of a code point, if it has one.
bool NativeByteOf(uint32_t codepoint, char &r_byte)
{
    // The range test comes first because the cast would drop the high bits: 0x10041 would become
    // 0x0041 and pass for "A".
    return codepoint <= 0xFFFF && RyUnicodeCharMapToNative(char16_t(codepoint), r_byte);
}

bool FirstIndexOfCharInRange(RyStringRef string, uint32_t codepoint, RyRange range,
                             RyStringOptions options, uint32_t &r_index)
{
    RyStringText whole = RyStringTextOf(string);
    RyRange clamped = RyRangeClamp(range, whole.length);
    RyStringText subject = whole.Sub(clamped);
    uint32_t index;
    if (subject.native)
    {
        char byte;
        // A code point without a native byte cannot occur in native text, so the answer is false
        // without a search. The order of the two tests matters, as `byte` is set only once the
        // first succeeds.
        if (!NativeByteOf(codepoint, byte) ||
            NativeFind(subject.Native(), subject.length, &byte, 1, 1, options, false, index) == 0)
            return false;
    }
    else if (!RyUnicodeFirstIndexOfChar(subject.chars, subject.length, false, codepoint, options,
                                        index))
        return false;
    // The search counted from the start of the clamped range. A hit at 2 in a range that starts at
    // 5 is reported as 7. On failure `r_index` is left alone.
    r_index = clamped.offset + index;
    return true;
}

} // namespace

// Returns the number of matches found, so for `wanted` above 1 a result below `wanted` means
// failure even though `r_offset` may have been written. Passing 0 counts all matches that do not
// overlap.
uint32_t RyNativeFind(const char *text, uint32_t text_length, const char *pattern,
                      uint32_t pattern_length, uint32_t wanted, RyStringOptions options,
                      uint32_t &r_offset)
{
    return NativeFind(text, text_length, pattern, pattern_length, wanted, options, false, r_offset);
}

// Counts from the end of the text: a `wanted` of 2 gives the offset of the second match from the
// right.
uint32_t RyNativeFindLast(const char *text, uint32_t text_length, const char *pattern,
                          uint32_t pattern_length, uint32_t wanted, RyStringOptions options,
                          uint32_t &r_offset)
{
    return NativeFind(text, text_length, pattern, pattern_length, wanted, options, true, r_offset);
}

// `r_found` gets the place of the match in the whole string, not in the range, and is written only
// on success. Its length can differ from the pattern's when the match came from RyUnicodeFind, so
// callers should step on by the length found.
bool RyStringFindInRange(RyStringRef string, RyRange range, RyStringRef pattern,
                         RyStringOptions options, RyRange &r_found)
{
    RyStringText whole = RyStringTextOf(string);
    RyRange clamped = RyRangeClamp(range, whole.length);
    RyStringText subject = whole.Sub(clamped);
    RyStringText delimiter = RyStringTextOf(pattern);
    if (delimiter.length == 0) return false;
    if (subject.native && delimiter.native)
    {
        uint32_t offset;
        if (RyNativeFind(subject.Native(), subject.length, delimiter.Native(), delimiter.length, 1,
                         options, offset) == 0)
            return false;
        r_found = {clamped.offset + offset, delimiter.length};
        return true;
    }
    if (CannotOccur(subject, delimiter, options)) return false;
    // Nothing below "A" has a case or combines with what precedes it, so such a one-unit
    // delimiter (a line end, a comma, a tab) is found by looking for that unit alone.
    if (delimiter.length == 1 &&
        (delimiter.native ? uint8_t(delimiter.Native()[0]) : delimiter.Units()[0]) < 0x41)
    {
        // The test above reads a native byte through uint8_t, because where char is signed a byte
        // of 0x80 or more would be negative and wrongly count as below 0x41.
        char16_t unit =
            delimiter.native ? char16_t(uint8_t(delimiter.Native()[0])) : delimiter.Units()[0];
        uint32_t index;
        if (subject.native)
        {
            // The unit is below 0x41 here, so it fits the single byte that memchr compares.
            const void *hit = std::memchr(subject.Native(), unit, subject.length);
            if (hit == nullptr) return false;
            index = uint32_t(static_cast<const char *>(hit) - subject.Native());
        }
        else
        {
            const char16_t *units = subject.Units();
            const char16_t *hit = std::find(units, units + subject.length, unit);
            if (hit == units + subject.length) return false;
            index = uint32_t(hit - units);
        }
        r_found = {clamped.offset + index, 1};
        return true;
    }
    uint64_t found;
    if (!RyUnicodeFind(subject.chars, subject.length, subject.native, delimiter.chars,
                       delimiter.length, delimiter.native, options, found))
        return false;
    // RyUnicodeFind packs its answer in 64 bits, the offset in the low half and the matched length
    // in the high half. With 0x0000000300000005 and a range starting at 10, the result is {15, 3}.
    r_found = {clamped.offset + uint32_t(found), uint32_t(found >> 32)};
    return true;
}

bool RyStringFind(RyStringRef string, RyRange range, RyStringRef pattern, RyStringOptions options,
                  RyRange &r_found)
{
    return RyStringFindInRange(string, range, pattern, options, r_found);
}

namespace
{

// The first or the last occurrence of a pattern inside a range, as an index of the string.
bool IndexOfStringInRange(RyStringRef string, RyStringRef pattern, RyRange range,
                          RyStringOptions options, bool last, uint32_t &r_index)
{
    RyStringText whole = RyStringTextOf(string);
    RyRange clamped = RyRangeClamp(range, whole.length);
    RyStringText subject = whole.Sub(clamped);
    RyStringText needle = RyStringTextOf(pattern);
    uint32_t index;
    if (subject.native && needle.native)
    {
        // Asking for one match in the chosen direction gives the first or the last occurrence, and
        // a count of 0 is the failure. An empty needle therefore fails on this path.
        auto find = last ? RyNativeFindLast : RyNativeFind;
        if (find(subject.Native(), subject.length, needle.Native(), needle.length, 1, options,
                 index) == 0)
            return false;
    }
    else
    {
        auto find = last ? RyUnicodeLastIndexOf : RyUnicodeFirstIndexOf;
        if (CannotOccur(subject, needle, options) ||
            !find(subject.chars, subject.length, subject.native, needle.chars, needle.length,
                  needle.native, options, index))
            return false;
    }
    r_index = clamped.offset + index;
    return true;
}

} // namespace

bool RyStringFirstIndexOfStringInRange(RyStringRef string, RyStringRef pattern, RyRange range,
                                       RyStringOptions options, uint32_t &r_index)
{
    return IndexOfStringInRange(string, pattern, range, options, false, r_index);
}

bool RyStringFirstIndexOfUnitsFrom(RyStringRef string, RyStringRef pattern, uint32_t from,
                                   uint32_t &r_index)
{
    RyStringText whole = RyStringTextOf(string);
    RyStringText needle = RyStringTextOf(pattern);
    // The byte loop below reads the first needle byte, so an empty needle must leave here along
    // with the pairings that are not both native. The exact option keeps the comparison as strict
    // as the loop's.
    if (!whole.native || !needle.native || needle.length == 0)
        return IndexOfStringInRange(string, pattern, {from, 0xFFFFFFFF}, kRyStringOptionExact,
                                    false, r_index);
    // Byte for byte: each place where the first byte occurs is a candidate for the rest.
    if (from >= whole.length || needle.length > whole.length - from) return false;
    const char *text = whole.Native();
    const char *pattern_bytes = needle.Native();
    const char *at = text + from;
    // The last position where the needle still fits, itself included: length 10 and needle 3 give
    // 7. That is why the memchr length below adds 1.
    const char *last = text + (whole.length - needle.length);
    while (at <= last)
    {
        const char *hit =
            static_cast<const char *>(std::memchr(at, pattern_bytes[0], size_t(last - at) + 1));
        if (hit == nullptr) return false;
        if (needle.length == 1 || std::memcmp(hit + 1, pattern_bytes + 1, needle.length - 1) == 0)
        {
            r_index = uint32_t(hit - text);
            return true;
        }
        // A failed candidate moves the search by one byte, not by the needle's length. For "aab"
        // in "aaab", the try at 0 fails and the one at 1 matches.
        at = hit + 1;
    }
    return false;
}

bool RyStringLastIndexOfStringInRange(RyStringRef string, RyStringRef pattern, RyRange range,
                                      RyStringOptions options, uint32_t &r_index)
{
    return IndexOfStringInRange(string, pattern, range, options, true, r_index);
}

// The unit at `after` is itself part of the search, so "a" in "aba" with `after` 0 gives 0. The
// oversized length is left to RyRangeClamp to cut down to the string.
bool RyStringFirstIndexOf(RyStringRef string, RyStringRef pattern, uint32_t after,
                          RyStringOptions options, uint32_t &r_index)
{
    return RyStringFirstIndexOfStringInRange(string, pattern, {after, 0xFFFFFFFF}, options,
                                             r_index);
}

// The subject ends in front of `before`, so on the native path a match must lie wholly ahead of
// it: "abc" in "abcabc" with `before` 5 gives 0, not 3.
bool RyStringLastIndexOf(RyStringRef string, RyStringRef pattern, uint32_t before,
                         RyStringOptions options, uint32_t &r_index)
{
    return RyStringLastIndexOfStringInRange(string, pattern, {0, before}, options, r_index);
}

bool RyStringContains(RyStringRef string, RyStringRef pattern, RyStringOptions options)
{
    return RyStringSubstringContains(string, {0, 0xFFFFFFFF}, pattern, options);
}

bool RyStringSubstringContains(RyStringRef string, RyRange range, RyStringRef pattern,
                               RyStringOptions options)
{
    RyStringText subject = RyStringTextOf(string, range);
    RyStringText needle = RyStringTextOf(pattern);
    if (subject.native && needle.native)
    {
        uint32_t offset;
        return RyNativeFind(subject.Native(), subject.length, needle.Native(), needle.length, 1,
                            options, offset) != 0;
    }
    return !CannotOccur(subject, needle, options) &&
           RyUnicodeContains(subject.chars, subject.length, subject.native, needle.chars,
                             needle.length, needle.native, options);
}

bool RyStringFirstIndexOfChar(RyStringRef string, uint32_t codepoint, uint32_t after,
                              RyStringOptions options, uint32_t &r_index)
{
    return FirstIndexOfCharInRange(string, codepoint, {after, 0xFFFFFFFF}, options, r_index);
}

bool RyStringFirstIndexOfCharInRange(RyStringRef string, uint32_t codepoint, RyRange range,
                                     RyStringOptions options, uint32_t &r_index)
{
    return FirstIndexOfCharInRange(string, codepoint, range, options, r_index);
}

bool RyStringLastIndexOfChar(RyStringRef string, uint32_t codepoint, uint32_t before,
                             RyStringOptions options, uint32_t &r_index)
{
    // The range starts at 0, so the index found is already an index of the string and needs no
    // offset added. The unit at `before` is not examined.
    RyStringText subject = RyStringTextOf(string, {0, before});
    if (subject.native)
    {
        char byte;
        return NativeByteOf(codepoint, byte) && NativeFind(subject.Native(), subject.length, &byte,
                                                           1, 1, options, true, r_index) != 0;
    }
    return RyUnicodeLastIndexOfChar(subject.chars, subject.length, false, codepoint, options,
                                    r_index);
}

uint32_t RyStringCount(RyStringRef string, RyRange range, RyStringRef pattern,
                       RyStringOptions options)
{
    RyStringText subject = RyStringTextOf(string, range);
    RyStringText needle = RyStringTextOf(pattern);
    if (needle.length == 0) return 0;
    if (subject.native && needle.native)
    {
        uint32_t offset;
        // Passing 0 as `wanted` turns the find into a count, and the offset is discarded. Matches
        // do not overlap: "aa" in "aaaa" counts 2.
        return RyNativeFind(subject.Native(), subject.length, needle.Native(), needle.length, 0,
                            options, offset);
    }
    if (CannotOccur(subject, needle, options)) return 0;
    return CountMatches(subject, needle, options);
}

uint32_t RyStringCountChar(RyStringRef string, RyRange range, uint32_t codepoint,
                           RyStringOptions options)
{
    RyStringText subject = RyStringTextOf(string, range);
    if (subject.native)
    {
        char byte;
        uint32_t offset;
        return NativeByteOf(codepoint, byte) ? NativeFind(subject.Native(), subject.length, &byte,
                                                          1, 0, options, false, offset)
                                             : 0;
    }
    // A code point above 0xFFFF takes two units, so the character is counted as a short UTF-16
    // pattern held on the stack.
    char16_t units[2];
    uint32_t count = RyStringCodepointToSurrogates(codepoint, units);
    // The pattern has no string behind it, hence the null storage. CountMatches never reads that
    // field, while CannotOccur would.
    return CountMatches(subject, {nullptr, units, count, false}, options);
}

bool RyStringWildcardMatch(RyStringRef string, RyRange range, RyStringRef pattern,
                           RyStringOptions options)
{
    RyStringText subject = RyStringTextOf(string, range);
    RyStringText glob = RyStringTextOf(pattern);
    // Native and UTF-16 text take the same route here: each side's `native` flag tells the matcher
    // how to read its characters.
    return RyUnicodeWildcardMatch(subject.chars, subject.length, subject.native, glob.chars,
                                  glob.length, glob.native, options);
}
