// Code points, grapheme clusters and surrogate pairs of strings, and the conversions of ranges
// between them and code units. Native and trivial strings, the common case, take the constant
// time paths; only text with surrogate pairs or combining sequences is walked.
#include "foundation/strings/string_index.h"

#include "foundation/strings/string_internal.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/bidi.h"
#include "foundation/text/unicode.h"

namespace
{

// The UTF-16 units of a string whose storage is UTF-16.
struct Units
{
    // Borrowed from the string's storage, so it must not be used after the string changes or dies.
    // The storage shares this pointer's place with the native one, so a native string must be
    // ruled out before a Units is made.
    const char16_t *units;
    uint32_t length;

    explicit Units(RyStringRef string)
        : units(RyStringStorage(string)->units), length(RyStringStorageLength(string))
    {
    }

    bool PairAt(uint32_t index) const { return RyUtf16IsPairAt(units, length, index); }

    // The width of the code point that starts at the index.
    uint32_t WidthAt(uint32_t index) const { return PairAt(index) ? 2 : 1; }

    // The width of the code point that ends at the index (which is above 0).
    uint32_t WidthBefore(uint32_t index) const { return index >= 2 && PairAt(index - 2) ? 2 : 1; }

    // The index must be below the length. A surrogate without its partner comes back as its own
    // value and counts as one code point of width 1.
    uint32_t CodepointAt(uint32_t index) const
    {
        if (PairAt(index)) return RyStringSurrogatesToCodepoint(units[index], units[index + 1]);
        return units[index];
    }
};

// Counts the clusters that start inside a clamped range, its first unit starting one.
uint32_t CountGraphemes(const Units &text, RyRange range)
{
    // The sum can't wrap because the range was clamped to the string.
    uint32_t end = range.offset + range.length;
    uint32_t count = 0;
    for (uint32_t index = range.offset; index < end;)
    {
        count++;
        uint32_t previous = text.CodepointAt(index);
        index += text.WidthAt(index);
        // Only neighbouring code points are compared, so a base with several combining marks stays
        // one cluster as each mark joins the one before it.
        while (index < end)
        {
            uint32_t next = text.CodepointAt(index);
            if (RyUnicodeIsGraphemeBoundary(previous, next)) break;
            previous = next;
            index += text.WidthAt(index);
        }
    }
    return count;
}

// Guards the walks below: once this is false the storage is UTF-16 and a Units may be made.
bool IsNativeOrTrivial(RyStringRef string)
{
    return RyStringIsNative(string) || RyStringIsTrivial(string);
}

} // namespace

bool RyStringMapIndices(RyStringRef string, uint32_t unit, RyRange range, RyRange &r_range)
{
    // In these cases one text unit is one code unit, so the range is returned exactly as given,
    // without the clamping that the specific functions do.
    if (unit == kRyStringUnitCodeunit ||
        (unit == kRyStringUnitCodepoint ? RyStringIsBasic(string) : RyStringIsTrivial(string)))
    {
        r_range = range;
        return true;
    }
    if (unit == kRyStringUnitCodepoint) return RyStringMapCodepointIndices(string, range, r_range);
    return RyStringMapGraphemeIndices(string, range, r_range);
}

bool RyStringUnmapIndices(RyStringRef string, uint32_t unit, RyRange range, RyRange &r_range)
{
    if (unit == kRyStringUnitCodeunit ||
        (unit == kRyStringUnitCodepoint ? RyStringIsBasic(string) : RyStringIsTrivial(string)))
    {
        r_range = range;
        return true;
    }
    if (unit == kRyStringUnitCodepoint)
        return RyStringUnmapCodepointIndices(string, range, r_range);
    return RyStringUnmapGraphemeIndices(string, range, r_range);
}

bool RyStringMapCodepointIndices(RyStringRef string, RyRange range, RyRange &r_range)
{
    uint32_t length = RyStringGetLength(string);
    // The Units walk below depends on native strings answering true here, since it reads the
    // storage as UTF-16.
    if (RyStringIsBasic(string))
    {
        r_range = RyRangeClamp(range, length);
        return true;
    }
    Units text(string);
    uint32_t index = 0;
    uint32_t skipped = 0;
    // Positions can't be computed when widths vary, so the walk starts at 0. For a, U+1F600, b
    // (four units), the range {1, 1} skips to index 1, takes the pair up to index 3 and gives {1,
    // 2}.
    for (; skipped < range.offset && index < length; skipped++)
        index += text.WidthAt(index);
    // The string has fewer code points than the offset asks for, so the result is an empty range
    // at its end.
    if (skipped < range.offset)
    {
        r_range = {length, 0};
        return true;
    }
    uint32_t start = index;
    for (uint32_t taken = 0; taken < range.length && index < length; taken++)
        index += text.WidthAt(index);
    r_range = {start, index - start};
    return true;
}

bool RyStringUnmapCodepointIndices(RyStringRef string, RyRange range, RyRange &r_range)
{
    uint32_t length = RyStringGetLength(string);
    if (RyStringCanBeNative(string) || RyStringIsBasic(string))
    {
        r_range = RyRangeClamp(range, length);
        return true;
    }
    // Added in 64 bits, because a large offset plus length could wrap in 32 bits and pass the
    // test.
    uint64_t end = uint64_t(range.offset) + range.length;
    if (end > length) return false;
    Units text(string);
    RyRange result = {0, 0};
    for (uint32_t index = 0; index < end; index += text.WidthAt(index))
    {
        // A code point belongs to the side where it starts. In a, U+1F600, b, the range {2, 2}
        // begins inside the pair: the starts 0 and 1 go to the offset and 3 to the length, giving
        // {2, 1}.
        if (index < range.offset)
            result.offset++;
        else
            result.length++;
    }
    r_range = result;
    return true;
}

bool RyStringMapGraphemeIndices(RyStringRef string, RyRange range, RyRange &r_range)
{
    uint32_t length = RyStringGetLength(string);
    if (IsNativeOrTrivial(string))
    {
        r_range = RyRangeClamp(range, length);
        return true;
    }
    uint32_t start = 0;
    for (uint32_t skipped = 0; skipped < range.offset; skipped++)
    {
        int32_t boundary = RyStringNextGraphemeBoundary(string, start);
        // No boundary left means the cluster just skipped was the last one, so nothing lies at the
        // offset.
        if (boundary < 0)
        {
            r_range = {length, 0};
            return true;
        }
        start = uint32_t(boundary);
    }
    uint32_t end = start;
    for (uint32_t taken = 0; taken < range.length && end < length; taken++)
    {
        int32_t boundary = RyStringNextGraphemeBoundary(string, end);
        // The last cluster has no boundary after it and runs to the end of the string. For e,
        // U+0301, x, the range {1, 1} starts at 2, finds no further boundary and gives {2, 1}.
        end = boundary < 0 ? length : uint32_t(boundary);
    }
    r_range = {start, end - start};
    return true;
}

bool RyStringUnmapGraphemeIndices(RyStringRef string, RyRange range, RyRange &r_range)
{
    RyRange clamped = RyRangeClamp(range, RyStringGetLength(string));
    if (RyStringCanBeNative(string) || IsNativeOrTrivial(string))
    {
        r_range = clamped;
        return true;
    }
    Units text(string);
    // The two counts are independent, so a cluster cut by the offset is counted in both. For e,
    // U+0301, x, the range {1, 2} gives one cluster before it and two inside it: {1, 2}.
    r_range = {CountGraphemes(text, {0, clamped.offset}), CountGraphemes(text, clamped)};
    return true;
}

int32_t RyStringNextGraphemeBoundary(RyStringRef string, uint32_t index)
{
    uint32_t length = RyStringGetLength(string);
    if (IsNativeOrTrivial(string)) return index + 1 < length ? int32_t(index + 1) : -1;
    // Must come before the first CodepointAt, which reads the unit at the index.
    if (index >= length) return -1;
    Units text(string);
    uint32_t previous = text.CodepointAt(index);
    index += text.WidthAt(index);
    while (index < length)
    {
        uint32_t next = text.CodepointAt(index);
        if (RyUnicodeIsGraphemeBoundary(previous, next)) return int32_t(index);
        previous = next;
        index += text.WidthAt(index);
    }
    return -1;
}

int32_t RyStringPreviousGraphemeBoundary(RyStringRef string, uint32_t index)
{
    if (IsNativeOrTrivial(string)) return index == 0 ? -1 : int32_t(index - 1);
    Units text(string);
    if (index == 0 || index > text.length) return -1;
    // Stepping back one code point first means a boundary at the index itself is not reported. For
    // x, e, U+0301 and index 3, the position goes to 2, where the accent joins the e, then to 1,
    // which is returned.
    uint32_t position = index - text.WidthBefore(index);
    while (position > 0)
    {
        uint32_t before = position - text.WidthBefore(position);
        if (RyUnicodeIsGraphemeBoundary(text.CodepointAt(before), text.CodepointAt(position)))
            return int32_t(position);
        position = before;
    }
    return -1;
}

bool RyStringIsGraphemeClusterBoundary(RyStringRef string, uint32_t index)
{
    // Both ends of the string count as boundaries, and so does an index past the end. Ruling out 0
    // here also keeps the index - 1 below from wrapping.
    if (IsNativeOrTrivial(string) || index == 0 || index >= RyStringGetLength(string)) return true;
    Units text(string);
    // An index between the two halves of a surrogate pair would split a code point, so it is never
    // a cluster boundary.
    if (text.PairAt(index - 1)) return false;
    uint32_t before = text.CodepointAt(index - text.WidthBefore(index));
    return RyUnicodeIsGraphemeBoundary(before, text.CodepointAt(index));
}

bool RyStringIsValidSurrogatePair(RyStringRef string, uint32_t index)
{
    // The native test must come first, because a Units over native bytes would misread them. The
    // answer is true only at the first half of a pair, not at the second.
    return !RyStringIsNative(string) && Units(string).PairAt(index);
}

// The arguments are taken as a matching pair and not checked here. D83D and DE00 give 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600.
uint32_t RyStringSurrogatesToCodepoint(char16_t high, char16_t low)
{
    return RyUtf16PairToCodepoint(high, low);
}

// The caller's buffer needs room for two units unless the code point is known to be below U+10000.
uint32_t RyStringCodepointToSurrogates(uint32_t codepoint, char16_t *r_units)
{
    return RyUtf16Encode(codepoint, r_units);
}

bool RyStringNextCodepoint(RyStringRef string, uint32_t &x_cursor, uint32_t &r_codepoint)
{
    uint32_t length = RyStringGetLength(string);
    // Start the cursor at 0 and call until this returns false, which leaves both the cursor and
    // the code point untouched.
    if (x_cursor >= length) return false;
    if (RyStringIsBasic(string))
    {
        r_codepoint = RyStringGetCharAtIndex(string, x_cursor++);
        return true;
    }
    Units text(string);
    r_codepoint = text.CodepointAt(x_cursor);
    x_cursor += text.WidthAt(x_cursor);
    return true;
}

bool RyStringCodepointIsWordPart(uint32_t codepoint)
{
    return RyUnicodeIsAlphabetic(codepoint) || RyUnicodeIsDigit(codepoint);
}

bool RyStringResolvesLeftToRight(RyStringRef string)
{
    // Windows-1252 has no right-to-left letters, so text that fits in it needs no scan for
    // direction.
    return RyStringCanBeNative(string) || !RyBidiFirstStrongIsRightToLeft(string, 0);
}
