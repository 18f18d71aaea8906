// True words and sentences of strings, counted by the locale's break iterators, and the
// conversions of ranges between them and code units.
#include "foundation/strings/string_index.h"
#include "foundation/text/locale.h"

namespace
{

// The locale's break iterator of a kind over the string's text.
bool OpenIterator(RyStringRef string, RyLocaleRef locale, uint32_t kind,
                  RyLocaleBreakIteratorRef &r_iterator)
{
    // On success the caller owns the iterator and must release it on every path.
    if (!RyLocaleBreakIteratorCreate(locale != nullptr ? locale : kRyDefaultLocale, kind,
                                     r_iterator))
        return false;
    if (RyLocaleBreakIteratorSetText(r_iterator, string)) return true;
    // Released here so that a caller who gets false has nothing to clean up.
    RyLocaleBreakIteratorRelease(r_iterator);
    return false;
}

// Tells words from the other segments a word iterator yields, such as runs of spaces or
// punctuation. One letter or digit is enough.
bool HoldsWordPart(RyStringRef string, uint32_t start, uint32_t end)
{
    for (uint32_t index = start; index < end;)
    {
        uint32_t codepoint = RyStringGetCodepointAtIndex(string, index);
        if (RyStringCodepointIsWordPart(codepoint)) return true;
        // A code point above 0xFFFF fills two units, so stepping by one would land on its second
        // half.
        index += codepoint > 0xFFFF ? 2 : 1;
    }
    return false;
}

bool ReachesPastEnd(RyStringRef string, RyRange range)
{
    // Passing this test also means that offset + length fits in 32 bits, which the callers rely on
    // when they compute the end.
    return uint64_t(range.offset) + range.length > RyStringGetLength(string);
}

} // namespace

bool RyStringMapTrueWordIndices(RyStringRef string, RyLocaleRef locale, RyRange range,
                                RyRange &r_range)
{
    RyLocaleBreakIteratorRef iterator;
    if (!OpenIterator(string, locale, kRyLocaleBreakWord, iterator)) return false;
    RyRange word = {0, 0};
    bool found = true;
    // Reaching word n takes n + 1 steps, hence the <=. The counter is 64-bit because a 32-bit one
    // could never exceed an offset of 0xFFFFFFFF.
    for (uint64_t step = 0; step <= range.offset && found; step++)
        found = RyLocaleBreakIteratorNextWord(string, iterator, word);
    if (!found)
        r_range = {RyStringGetLength(string), 0};
    else
    {
        uint32_t start = word.offset;
        // A length of 0 gives an empty range at the start of the word, not at its end.
        uint32_t end = range.length == 0 ? start : word.offset + word.length;
        // Starts at 1 because the first word is already read. The result spans whatever lies
        // between the words: in "one two, three" the range {1, 2} runs from 4 to 14 and gives {4,
        // 10}.
        for (uint32_t step = 1; step < range.length; step++)
        {
            // Running out of words shortens the range to the last word found and is not a failure.
            if (!RyLocaleBreakIteratorNextWord(string, iterator, word)) break;
            end = word.offset + word.length;
        }
        r_range = {start, end - start};
    }
    RyLocaleBreakIteratorRelease(iterator);
    return true;
}

bool RyStringUnmapTrueWordIndices(RyStringRef string, RyLocaleRef locale, RyRange range,
                                  RyRange &r_range)
{
    RyLocaleBreakIteratorRef iterator;
    // The range is tested before the iterator is opened, so this early return has nothing to
    // release.
    if (ReachesPastEnd(string, range) ||
        !OpenIterator(string, locale, kRyLocaleBreakWord, iterator))
        return false;
    uint32_t end = range.offset + range.length;
    RyRange result = {0, 0};
    for (uint32_t start = 0; start < end;)
    {
        int32_t boundary = RyLocaleBreakIteratorNext(iterator);
        if (boundary < 0) break;
        uint32_t segment_end = uint32_t(boundary);
        // Words are sorted by where they end. In "one two" the range {4, 3} puts "one" in the
        // offset and "two" in the length, giving {1, 1}. The range {4, 2} stops inside "two",
        // which is then not counted, giving {1, 0}.
        if (HoldsWordPart(string, start, segment_end))
        {
            if (segment_end <= range.offset)
                result.offset++;
            else if (segment_end <= end)
                result.length++;
        }
        start = segment_end;
    }
    RyLocaleBreakIteratorRelease(iterator);
    r_range = result;
    return true;
}

bool RyStringMapSentenceIndices(RyStringRef string, RyLocaleRef locale, RyRange range,
                                RyRange &r_range)
{
    RyLocaleBreakIteratorRef iterator;
    if (!OpenIterator(string, locale, kRyLocaleBreakSentence, iterator)) return false;
    uint32_t length = RyStringGetLength(string);
    uint32_t start = 0;
    bool found = true;
    // Sentence n starts at boundary n, and the first starts at 0 without a step. With boundaries
    // at 0, 4 and 8, the range {1, 1} moves the start to 4 and the end to 8, giving {4, 4}.
    for (uint32_t step = 0; step < range.offset && found; step++)
    {
        int32_t boundary = RyLocaleBreakIteratorNext(iterator);
        found = boundary >= 0;
        // With no boundary left the start moves to the end of the string, and the cleared flag
        // skips the second loop, so the result is empty.
        start = found ? uint32_t(boundary) : length;
    }
    uint32_t end = start;
    for (uint32_t step = 0; step < range.length && found; step++)
    {
        int32_t boundary = RyLocaleBreakIteratorNext(iterator);
        found = boundary >= 0;
        end = found ? uint32_t(boundary) : length;
    }
    RyLocaleBreakIteratorRelease(iterator);
    r_range = {start, end - start};
    return true;
}

bool RyStringUnmapSentenceIndices(RyStringRef string, RyLocaleRef locale, RyRange range,
                                  RyRange &r_range)
{
    RyLocaleBreakIteratorRef iterator;
    if (ReachesPastEnd(string, range) ||
        !OpenIterator(string, locale, kRyLocaleBreakSentence, iterator))
        return false;
    uint32_t end = range.offset + range.length;
    RyRange result = {0, 0};
    // The iterator starts at the boundary before the first unit.
    for (int32_t boundary = 0; boundary >= 0 && uint32_t(boundary) < end;
         boundary = RyLocaleBreakIteratorNext(iterator))
    {
        // Sentences are sorted by where they start, unlike words. With boundaries at 0, 4 and 8,
        // the range {5, 3} begins inside the second sentence: both starts go to the offset, giving
        // {2, 0}.
        if (uint32_t(boundary) < range.offset)
            result.offset++;
        else
            result.length++;
    }
    RyLocaleBreakIteratorRelease(iterator);
    r_range = result;
    return true;
}
