// Splitting and delimited regions. Native text with native delimiters is cut by byte loops that
// make no intermediate strings; every other pairing searches through the general string search,
// which reads both sides as code points. Both paths share one element rule: a delimiter at the
// very end makes no empty last element, and an empty delimiter is never found.
#include "foundation/strings/string_split.h"

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

// Calls `element(range)` for each element of the string; stops early when it answers false.
template <typename Element>
bool EachElement(RyStringRef string, RyStringRef delimiter, RyStringOptions options,
                 Element element)
{
    RyStringText text = RyStringTextOf(string);
    RyStringText cut = RyStringTextOf(delimiter);
    // Both sides must be native for the byte search; one UTF-16 side sends the whole loop through
    // RyStringFindInRange.
    bool native = text.native && cut.native;
    uint32_t start = 0;
    // Stopping at `start == text.length` is what drops an empty last element. "a,,b," gives "a",
    // "" and "b", and an empty string gives no element and a true result.
    while (start < text.length)
    {
        RyRange found = {0, 0};
        bool hit;
        if (native)
        {
            uint32_t offset = 0;
            hit =
                cut.length != 0 && RyNativeFind(text.Native() + start, text.length - start,
                                                cut.Native(), cut.length, 1, options, offset) != 0;
            // RyNativeFind counts from `start`, so `start` is added back. Without a hit this range
            // means nothing, and it is read only after `hit` has been tested.
            found = {start + offset, cut.length};
        }
        else
            hit = RyStringFindInRange(string, {start, text.length - start}, delimiter, options,
                                      found);
        // With no delimiter left, the rest of the string is the last element, and its callback's
        // answer becomes the result.
        if (!hit) return element(RyRange{start, text.length - start});
        if (!element(RyRange{start, found.offset - start})) return false;
        // Uses the length of the match and not of the delimiter, as the general search may match a
        // different number of units. For "a,b", the match {1, 1} moves `start` to 2.
        start = found.offset + found.length;
    }
    return true;
}

// The key and value of one element: before and after the first key delimiter, or the whole
// element and the empty string.
bool StoreKeyedElement(RyArrayRef array, RyStringRef string, RyRange element,
                       RyStringRef key_delimiter, RyStringOptions options)
{
    RyStringText text = RyStringTextOf(string);
    RyStringText cut = RyStringTextOf(key_delimiter);
    RyRange key = element;
    // The default for an element without a key delimiter: the key is the whole element, and the
    // value is an empty range at its end.
    RyRange value = {element.offset + element.length, 0};
    RyOwned<RyName> name;
    if (text.native && cut.native)
    {
        uint32_t offset = 0;
        if (cut.length != 0 && RyNativeFind(text.Native() + element.offset, element.length,
                                            cut.Native(), cut.length, 1, options, offset) != 0)
        {
            key = {element.offset, offset};
            // Only the first delimiter cuts, so "a=b=c" gives the key "a" and the value "b=c". For
            // the element {4, 5} holding "k=abc", `offset` is 1, the key is {4, 1} and the value
            // is {6, 3}.
            value = {element.offset + offset + cut.length, element.length - offset - cut.length};
        }
        // The name is made straight from the bytes of the string, without a substring for the key.
        // The general path below has to copy one first.
        if (!RyNameCreateWithNativeChars(text.Native() + key.offset, key.length, name.out()))
            return false;
    }
    else
    {
        RyRange found;
        if (RyStringFindInRange(string, element, key_delimiter, options, found))
        {
            key = {element.offset, found.offset - element.offset};
            // Here `found` is already placed in the whole string, unlike `offset` above. The
            // element {4, 5} with a match {5, 1} again gives {6, 3}.
            value = {found.offset + found.length,
                     element.offset + element.length - found.offset - found.length};
        }
        RyOwned<RyString> key_text;
        if (!RyStringCopySubstring(string, key, key_text.out()) ||
            !RyNameCreate(key_text, name.out()))
            return false;
    }
    RyOwned<RyString> value_text;
    return RyStringCopySubstring(string, value, value_text.out()) &&
           RyArrayStoreValue(array, true, name, value_text);
}

} // namespace

// Without a key delimiter the elements are stored under the indexes 1, 2, 3 and so on; with one,
// each element is stored under its own key. `r_array` is set only at the end or for an empty
// string.
bool RyStringSplit(RyStringRef string, RyStringRef element_delimiter, RyStringRef key_delimiter,
                   RyStringOptions options, RyArrayRef &r_array)
{
    // An empty string gets the shared empty array, retained because the caller receives a
    // reference of its own.
    if (RyStringIsEmpty(string))
    {
        r_array = RyValueRetain(kRyEmptyArray);
        return true;
    }
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    int32_t index = 0;
    bool done = EachElement(string, element_delimiter, options,
                            [&](RyRange element)
                            {
                                if (key_delimiter != nullptr)
                                    return StoreKeyedElement(array, string, element, key_delimiter,
                                                             options);
                                RyOwned<RyString> value;
                                // The increment comes before the store, so the first element has
                                // index 1. A false answer from here ends EachElement and becomes
                                // the failure of the whole split.
                                return RyStringCopySubstring(string, element, value.out()) &&
                                       RyArrayStoreValueAtIndex(array, ++index, value);
                            });
    // `take` runs only if every element was stored. After a failure the partly filled array stays
    // with its owner and never reaches the caller.
    return done && RyArrayCopyAndRelease(array.take(), r_array);
}

bool RyStringSplitByDelimiter(RyStringRef string, RyStringRef delimiter, RyStringOptions options,
                              RyProperListRef &r_list)
{
    if (RyStringIsEmpty(string))
    {
        r_list = RyValueRetain(kRyEmptyProperList);
        return true;
    }
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    bool done = EachElement(string, delimiter, options,
                            [&](RyRange element)
                            {
                                RyOwned<RyString> value;
                                // Pushing onto the back keeps the elements in string order. A
                                // failed copy or push stops the walk, and the partial list is not
                                // handed out.
                                return RyStringCopySubstring(string, element, value.out()) &&
                                       RyProperListPushElementOntoBack(list, value);
                            });
    return done && RyProperListCopyAndRelease(list.take(), r_list);
}

namespace
{

// Head {0, index} and tail after the `width` units at index.
bool DivideAt(RyStringRef string, uint32_t index, uint32_t width, RyStringRef &r_head,
              RyStringRef &r_tail)
{
    uint32_t length = RyStringGetLength(string);
    // An index past the end is treated as the end, which makes the head the whole string and the
    // tail empty.
    if (index > length) index = length;
    // Comparing `length - index` with `width` avoids the sum `index + width`, which could wrap.
    // With length 5, index 2 and width 1, `after` is 3 and the tail is {3, 2}; with index 4 the
    // tail is empty.
    uint32_t after = length - index > width ? index + width : length;
    RyOwned<RyString> head, tail;
    if (!RyStringCopySubstring(string, {0, index}, head.out()) ||
        !RyStringCopySubstring(string, {after, length - after}, tail.out()))
        return false;
    // The outputs are assigned only once both copies exist, so a failure never leaves the caller
    // with a head and no tail.
    r_head = head.take();
    r_tail = tail.take();
    return true;
}

// UTF-16 stores a code point above 0xFFFF as a surrogate pair, so two units must be passed over to
// get beyond it.
uint32_t UnitsOf(uint32_t codepoint)
{
    return codepoint > 0xFFFF ? 2 : 1;
}

} // namespace

// The unit at `index` belongs to neither part: dividing "abc" at 1 gives "a" and "c".
bool RyStringDivideAtIndex(RyStringRef string, uint32_t index, RyStringRef &r_head,
                           RyStringRef &r_tail)
{
    return DivideAt(string, index, 1, r_head, r_tail);
}

bool RyStringDivideAtChar(RyStringRef string, uint32_t codepoint, RyStringOptions options,
                          RyStringRef &r_head, RyStringRef &r_tail)
{
    uint32_t index;
    if (RyStringFirstIndexOfCharInRange(string, codepoint, {0, RyStringGetLength(string)}, options,
                                        index))
        return DivideAt(string, index, UnitsOf(codepoint), r_head, r_tail);
    // Without the character the whole string becomes the head and the tail is empty. The copy that
    // can fail comes first, so neither output is touched on failure.
    RyOwned<RyString> head;
    if (!RyStringCopy(string, head.out())) return false;
    r_head = head.take();
    r_tail = RyValueRetain(kRyEmptyString);
    return true;
}

// The ranges refer to `string` and copy no text. On success the caller receives the array
// allocated here. An empty string gives one empty chunk {0, 0}, whereas EachElement gives none.
bool RyStringBreakIntoChunks(RyStringRef string, uint32_t delimiter, RyStringOptions options,
                             RyRange *&r_ranges, uint32_t &r_count)
{
    uint32_t length = RyStringGetLength(string);
    uint32_t width = UnitsOf(delimiter);
    uint32_t count = RyStringCountChar(string, {0, length}, delimiter, options) + 1;
    uint32_t last;
    // A delimiter at the very end starts no chunk of its own. "a,b," has 2 delimiters and so a
    // first count of 3; the last one is at 3, and 3 + 1 equals the length 4, which leaves 2
    // chunks.
    if (count > 1 && RyStringLastIndexOfChar(string, delimiter, length, options, last) &&
        last + width == length)
        count--;
    RyRange *ranges;
    if (!RyMemoryNewArray(count, ranges)) return false;
    uint32_t start = 0;
    uint32_t filled = 0;
    // `count` is the size of the array, so this bound keeps the writes inside it whatever the
    // searches return.
    while (filled < count)
    {
        uint32_t found;
        if (!RyStringFirstIndexOfCharInRange(string, delimiter, {start, length - start}, options,
                                             found))
        {
            ranges[filled++] = {start, length - start};
            break;
        }
        ranges[filled++] = {start, found - start};
        start = found + width;
        // Leaves after a trailing delimiter, before an empty range could be added. For "a,b," the
        // ranges are {0, 1} and {2, 1}, and `start` is then 4.
        if (start >= length) break;
    }
    r_ranges = ranges;
    // Reports the ranges actually written, since both breaks can leave the loop before `count` is
    // reached.
    r_count = filled;
    return true;
}

bool RyStringFindNth(RyStringRef string, RyRange range, RyStringRef pattern, uint32_t n,
                     RyStringOptions options, RyRange &r_found)
{
    RyStringText whole = RyStringTextOf(string);
    RyRange clamped = RyRangeClamp(range, whole.length);
    RyStringText cut = RyStringTextOf(pattern);
    // `n` counts from 1. The empty pattern must be refused before its first unit is read further
    // down.
    if (n == 0 || cut.length == 0) return false;
    if (whole.native && cut.native)
    {
        uint32_t offset = 0;
        // RyNativeFind returns a smaller count when there are fewer than `n` matches, and `offset`
        // then belongs to an earlier one. Only an exact `n` makes it usable.
        if (RyNativeFind(whole.Native() + clamped.offset, clamped.length, cut.Native(), cut.length,
                         n, options, offset) != n)
            return false;
        r_found = {clamped.offset + offset, cut.length};
        return true;
    }
    uint32_t start = clamped.offset;
    uint32_t end = clamped.offset + clamped.length;
    // A one-unit delimiter below "A" (a line end, a comma, a tab) has no case and combines with
    // nothing, so in UTF-16 text it is found by comparing units alone, in one pass.
    char16_t unit = cut.native ? char16_t(uint8_t(cut.Native()[0])) : cut.Units()[0];
    if (!whole.native && cut.length == 1 && unit < 0x41)
    {
        const char16_t *units = whole.Units();
        // `at` runs over indexes of the whole string, so no offset is added to the result. `seen`
        // grows only on equal units because the comparison stands before the increment.
        uint32_t seen = 0;
        for (uint32_t at = start; at < end; at++)
            if (units[at] == unit && ++seen == n)
            {
                r_found = {at, 1};
                return true;
            }
        return false;
    }
    RyRange found = {start, 0};
    for (uint32_t i = 0; i < n; i++)
    {
        if (!RyStringFindInRange(string, {start, end - start}, pattern, options, found))
            return false;
        // Each search starts behind the previous match, so matches never overlap. `r_found` is
        // written only after all `n` have been found.
        start = found.offset + found.length;
    }
    r_found = found;
    return true;
}

// `chunks.offset` is the number of delimiters to pass and `chunks.length` the number of chunks to
// take, inner delimiters included. For "a,b,c,d" and {1, 2}, the region starts at 2 and ends
// before the delimiter at 5, giving {2, 3}, or "b,c".
bool RyStringForwardDelimitedRegion(RyStringRef string, RyRange range, RyStringRef delimiter,
                                    RyRange chunks, RyStringOptions options, RyRange &r_region)
{
    RyRange clamped = RyRangeClamp(range, RyStringGetLength(string));
    uint32_t end = clamped.offset + clamped.length;
    uint32_t start = clamped.offset;
    RyRange found;
    if (chunks.offset != 0)
    {
        if (!RyStringFindNth(string, clamped, delimiter, chunks.offset, options, found))
        {
            // Too few delimiters is not an error: the answer is an empty region at the end of the
            // range.
            r_region = {end, 0};
            return true;
        }
        start = found.offset + found.length;
    }
    // Asking for no chunks gives {0, 0} and not an empty region at `start`, so the offset must not
    // be used as a position in that case.
    if (chunks.length == 0)
        r_region = {0, 0};
    else if (RyStringFindNth(string, {start, end - start}, delimiter, chunks.length, options,
                             found))
        r_region = {start, found.offset - start};
    else
        r_region = {start, end - start};
    return true;
}

namespace
{

// Counts the delimiters inside a range and finds the last of them.
uint32_t CountAndFindLast(RyStringRef string, RyRange range, RyStringRef delimiter,
                          RyStringOptions options, RyRange &r_last)
{
    // `r_last` is written only when a delimiter is found. RyStringDelimitedOffset relies on this
    // to keep the value it set beforehand.
    uint32_t count = 0;
    uint32_t end = range.offset + range.length;
    uint32_t start = range.offset;
    RyRange found;
    while (start < end &&
           RyStringFindInRange(string, {start, end - start}, delimiter, options, found))
    {
        count++;
        r_last = found;
        start = found.offset + found.length;
    }
    return count;
}

// Handles native text, a native needle and a one-byte delimiter with plain loops. The range must
// already be clamped, as the loops read the bytes without further checks.
bool NativeDelimitedOffset(const RyStringText &text, RyRange range, const RyStringText &needle,
                           char delimiter, uint32_t skip, RyStringOptions options,
                           uint32_t &r_chunk_index, RyRange *r_found, RyRange *r_before,
                           RyRange *r_after)
{
    const char *chars = text.Native();
    // Folding is used only if the delimiter itself has case, so a comma is compared exactly even
    // under caseless options.
    bool caseless = RyStringOptionsAreCaseless(options) && RyNativeCharIsCased(delimiter);
    uint8_t wanted = caseless ? kRyNativeLowercaseTable[uint8_t(delimiter)] : uint8_t(delimiter);
    auto is_delimiter = [&](uint32_t i)
    {
        uint8_t byte = uint8_t(chars[i]);
        return (caseless ? kRyNativeLowercaseTable[byte] : byte) == wanted;
    };
    uint32_t end = range.offset + range.length;
    uint32_t start = range.offset;
    uint32_t skipped = 0;
    // As on the general path, the last skipped delimiter is the one before a match that no
    // delimiter precedes.
    RyRange before = {range.offset, 0};
    // `start++` steps over the delimiter as it is tested, so the needle search begins right behind
    // it and the delimiter itself lies at `start - 1`.
    while (skipped < skip && start < end)
        if (is_delimiter(start++))
        {
            skipped++;
            before = {start - 1, 1};
        }
    if (skipped < skip) return false;
    uint32_t offset;
    if (RyNativeFind(chars + start, end - start, needle.Native(), needle.length, 1, options,
                     offset) == 0)
        return false;
    uint32_t match = start + offset;
    uint32_t count = 0;
    // Counts only up to the match, so a delimiter inside the needle's own text adds nothing. The
    // last one seen overwrites `before` and is thus the nearest.
    for (uint32_t i = start; i < match; i++)
        if (is_delimiter(i))
        {
            count++;
            before = {i, 1};
        }
    RyRange after = {end, 0};
    // The search for the next delimiter begins behind the match. If there is none, `after` stays
    // an empty range at the end.
    for (uint32_t i = match + needle.length; i < end; i++)
        if (is_delimiter(i))
        {
            after = {i, 1};
            break;
        }
    // The chunk index counts from 0 and includes the skipped delimiters. For "c" in "a,b,c" with
    // `skip` 1, the match is at 4, one more delimiter lies at 3, and the index is 2.
    r_chunk_index = skipped + count;
    if (r_found != nullptr) *r_found = {match, needle.length};
    if (r_before != nullptr) *r_before = before;
    if (r_after != nullptr) *r_after = after;
    return true;
}

} // namespace

bool RyStringDelimitedOffset(RyStringRef string, RyRange range, RyStringRef needle,
                             RyStringRef delimiter, uint32_t skip, RyStringOptions options,
                             uint32_t &r_chunk_index, RyRange *r_found, RyRange *r_before,
                             RyRange *r_after)
{
    // The null test must come first, as it keeps RyStringIsEmpty from being called on a null
    // needle. Either case counts as not found.
    if (needle == nullptr || RyStringIsEmpty(needle)) return false;
    RyStringText text = RyStringTextOf(string);
    RyRange clamped = RyRangeClamp(range, text.length);
    RyStringText pattern = RyStringTextOf(needle);
    RyStringText cut = RyStringTextOf(delimiter);
    if (text.native && pattern.native && cut.native && cut.length == 1)
        return NativeDelimitedOffset(text, clamped, pattern, cut.Native()[0], skip, options,
                                     r_chunk_index, r_found, r_before, r_after);
    uint32_t end = clamped.offset + clamped.length;
    uint32_t start = clamped.offset;
    RyRange before = {clamped.offset, 0};
    if (skip != 0)
    {
        // The last skipped delimiter goes straight into `before`, where it remains if no other
        // lies between it and the match.
        if (!RyStringFindNth(string, clamped, delimiter, skip, options, before)) return false;
        start = before.offset + before.length;
    }
    RyRange found;
    if (!RyStringFindInRange(string, {start, end - start}, needle, options, found)) return false;
    // The range stops at the start of the match, so only delimiters ahead of it count, and
    // `before` is replaced only if there is one.
    uint32_t count =
        CountAndFindLast(string, {start, found.offset - start}, delimiter, options, before);
    RyRange after = {end, 0};
    uint32_t rest = found.offset + found.length;
    RyRange next;
    // `next` is kept apart from `after`, so a failed search leaves the empty range at `end` in
    // place.
    if (RyStringFindInRange(string, {rest, end - rest}, delimiter, options, next)) after = next;
    r_chunk_index = count + skip;
    // The three ranges are optional and skipped when null; `r_chunk_index` is always written on
    // success.
    if (r_found != nullptr) *r_found = found;
    if (r_before != nullptr) *r_before = before;
    if (r_after != nullptr) *r_after = after;
    return true;
}
