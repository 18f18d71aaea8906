// Narrowing a span by one text level: ordinals and index ranges are resolved to a first chunk
// and a count, those to a code-unit range, and a put past the last line or item pads the
// missing delimiters first. Every range taken from a span is clamped to its value before use,
// so indices from scripts never read outside the text.
#include <algorithm>
#include <cstdio>

#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_split.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/chunk_level.h"
#include "script/chunk_text.h"
#include "script/error_numbers.h"
#include "script/random_generator.h"

namespace
{

// The most delimiter units one put may insert to reach its line or item. Far past any real
// text, and well short of what would exhaust memory when a script names line 2000000000.
constexpr uint64_t kPadLimit = uint64_t(1) << 26;

// Data is measured in bytes and strings in code units. Null and other types, such as a number,
// measure 0, so a span must be converted before its range is clamped, or the range comes out
// empty.
uint32_t ValueLength(RyValueRef value)
{
    if (value == nullptr) return 0;
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeData)
        return RyDataGetLength(RyValueAs<RyData>(value));
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeString)
        return RyStringGetLength(RyValueAs<RyString>(value));
    return 0;
}

// The span's range inside its value.
RyRange ClampedRange(const RyChunkSpan &span)
{
    return RyRangeClamp(span.GetRange(), ValueLength(span.value));
}

// The span's value as a string, converted in place when it is not one.
RyStringRef SpanString(RyExecContext &context, RyChunkSpan &x_span)
{
    // The string returned here stays owned by the span, so callers use it without releasing it and
    // must not keep it past a change of the span's value.
    if (x_span.value != nullptr && RyValueGetTypeCode(x_span.value) == kRyValueTypeCodeString)
        return RyValueAs<RyString>(x_span.value);
    RyStringRef string;
    if (!context.ConvertToString(x_span.value != nullptr ? x_span.value : RyValueOf(kRyEmptyString),
                                 string))
    {
        context.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    // The old value is released after the conversion has succeeded, so a failure leaves the span
    // as it was. The start and end are kept and from now on count code units of the new string.
    RyValueRelease(x_span.value);
    x_span.value = RyValueOf(string);
    return string;
}

// The span's value as data. A string is replaced by the data form of its selected part, which
// the span then covers whole, so bytes inside text levels count from where the text starts.
RyDataRef SpanData(RyExecContext &context, RyChunkSpan &x_span)
{
    if (x_span.value != nullptr && RyValueGetTypeCode(x_span.value) == kRyValueTypeCodeData)
        return RyValueAs<RyData>(x_span.value);
    RyOwned<RyString> part;
    RyChunkCopySpanText(context, x_span, part.out());
    RyDataRef data;
    // The copy above returns nothing and reports failure through the context, so the error is
    // tested before the part is used. A span with no value leaves the part null, which is
    // converted as the empty string.
    if (context.HasError() ||
        !context.ConvertToData(RyValueOf(part.get() != nullptr ? part.get() : kRyEmptyString),
                               data))
    {
        context.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    x_span.Reset(RyValueOf(data));
    return data;
}

// Holds a sum at the 32-bit maximum instead of letting it wrap: 0xFFFFFFFA plus 10 would wrap to
// 4, a position inside the text, while the saturated value is cut back to the range's end by a
// later clamp.
uint32_t Saturate(uint64_t value)
{
    return value > 0xFFFFFFFF ? 0xFFFFFFFF : uint32_t(value);
}

// The index must lie inside the text; callers compare it with the range's bounds first.
bool IsSpaceAt(RyStringRef text, uint32_t index)
{
    return RyUnicodeIsWhitespace(RyStringGetCharAtIndex(text, index));
}

// Types other than line get the item delimiter, so callers check that the type is a line or an
// item before asking.
RyStringRef DelimiterOf(RyExecContext &context, uint32_t type)
{
    return type == kRyChunkLine ? context.GetLineDelimiter() : context.GetItemDelimiter();
}

// Skips first0 delimiters to find the start, then looks for the delimiter that closes the last of
// count chunks. In "a,b,c" with first0 1 and count 1, the skip ends at 2 and the next comma is at
// 3, giving 2 to 3. The range's end closes a chunk that has no delimiter after it. The caller has
// set r_pad to 0 and passes a count of at least 1.
void FindDelimited(RyExecContext &context, RyStringRef text, RyRange range, uint32_t range_end,
                   RyStringRef delimiter, uint32_t first0, uint32_t count, uint32_t &r_start,
                   uint32_t &r_end, bool include_delimiter, bool inner_follows, uint32_t &r_pad)
{
    RyStringOptions options = context.GetCompareOptions();
    uint32_t match_length = RyStringGetLength(delimiter);
    uint32_t pos = std::min(range.offset, range_end);
    for (uint32_t left = first0; left > 0; left--)
    {
        RyRange found;
        if (!RyStringFind(text, {pos, range_end - pos}, delimiter, options, found))
        {
            // The text ran out with this many delimiters still to skip, which is how many a put
            // must insert. For item 5 of "a,b", first0 is 4, one comma is found and r_pad becomes
            // 3.
            pos = range_end;
            r_pad = left;
            break;
        }
        pos = found.offset + found.length;
        match_length = found.length;
    }
    r_start = pos;
    r_end = range_end;
    for (uint32_t index = 0; index < count; index++)
    {
        RyRange found;
        if (pos >= range_end ||
            !RyStringFind(text, {pos, range_end - pos}, delimiter, options, found))
            break;
        // The length of the actual match is kept, since under the compare options it need not
        // equal the delimiter's own length.
        match_length = found.length;
        if (index + 1 < count)
            pos = found.offset + found.length;
        else
            r_end = found.offset;
    }
    // With the delimiter included, a chunk takes the one after it, and the last chunk takes the
    // one before it. In "a,b,c", item 2 becomes 2 to 4 and item 3 becomes 3 to 5. When a further
    // level narrows inside this chunk, the delimiter stays out. A chunk that starts the range, or
    // one that does not exist because r_pad is set, has no delimiter before it to take.
    if (!include_delimiter || inner_follows) return;
    if (r_end < range_end)
        r_end = std::min(r_end + match_length, range_end);
    else if (r_start > range.offset && r_pad == 0)
        r_start = std::max(r_start - std::min(match_length, r_start), range.offset);
}

void FindParagraphs(RyExecContext &context, RyStringRef text, RyRange range, uint32_t range_end,
                    uint32_t first0, uint32_t count, uint32_t &r_start, uint32_t &r_end,
                    bool include_delimiter, bool inner_follows, uint32_t &r_pad)
{
    RyStringOptions options = context.GetCompareOptions();
    uint32_t pos = std::min(range.offset, range_end);
    for (uint32_t left = first0; left > 0; left--)
    {
        uint32_t found;
        if (!RyStringFirstIndexOfCharInRange(text, '\n', {pos, range_end - pos}, options, found))
        {
            pos = range_end;
            // RyChunkPadDelimiters ignores paragraphs, so here the value serves to stop the step
            // back over a delimiter at the end of this function.
            r_pad = left;
            break;
        }
        pos = found + 1;
    }
    r_start = pos;
    r_end = range_end;
    for (uint32_t index = 0; index < count; index++)
    {
        if (pos >= range_end) break;
        uint32_t line_feed, separator;
        bool has_line_feed =
            RyStringFirstIndexOfCharInRange(text, '\n', {pos, range_end - pos}, options, line_feed);
        bool has_separator = RyStringFirstIndexOfCharInRange(text, 0x2029, {pos, range_end - pos},
                                                             options, separator);
        if (!has_line_feed && !has_separator) break;
        // A failed search gives no usable index, so the flags are tested before either position is
        // read. A paragraph closes at whichever comes first, the line feed or the paragraph
        // separator U+2029.
        uint32_t nearer = !has_separator   ? line_feed
                          : !has_line_feed ? separator
                                           : std::min(line_feed, separator);
        if (index + 1 < count)
            pos = nearer + 1;
        else
            r_end = nearer;
    }
    if (!include_delimiter || inner_follows) return;
    // Both paragraph ends are one code unit long, so a step of one takes in the delimiter.
    if (r_end < range_end)
        r_end++;
    else if (r_start > range.offset && r_pad == 0)
        r_start--;
}

// Words have no single delimiter, so this steps over them with RyStringSkipWord and then adjusts
// the spaces at the edges. There is no pad count, since a put past the last word inserts nothing.
void FindWords(RyExecContext &context, RyStringRef text, RyRange range, uint32_t range_end,
               uint32_t first0, uint32_t count, uint32_t &r_start, uint32_t &r_end,
               bool include_delimiter, bool inner_follows)
{
    RyStringRef line_delimiter = context.GetLineDelimiter();
    RyStringOptions options = context.GetCompareOptions();
    uint32_t pos = std::min(range.offset, range_end);
    // Leading spaces are passed first, so that the first skip begins on a word and not on the gap
    // before it.
    while (pos < range_end && IsSpaceAt(text, pos))
        pos++;
    for (uint32_t left = first0; left > 0 && pos < range_end; left--)
        RyStringSkipWord(text, line_delimiter, options, true, pos);
    // RyStringSkipWord is not told where the range ends and may move past it, so both positions
    // are brought back to range_end.
    uint32_t start = std::min(pos, range_end);
    // The flag is true while another word is wanted and false for the last one, so the final skip
    // is treated differently from those between words.
    for (uint32_t index = 0; index < count && pos < range_end; index++)
        RyStringSkipWord(text, line_delimiter, options, index + 1 < count, pos);
    uint32_t end = std::min(pos, range_end);
    // With the delimiter included, the spaces after the word go with it. If they reach the range's
    // end, the spaces before it go too, so no stray gap is left. In "a b c", word 2 becomes 2 to 4
    // and word 3 becomes 3 to 5. Otherwise trailing spaces are trimmed, but not past the start.
    if (include_delimiter && !inner_follows)
    {
        while (end < range_end && IsSpaceAt(text, end))
            end++;
        if (end == range_end)
            while (start > range.offset && IsSpaceAt(text, start - 1))
                start--;
    }
    else
        while (end > start && IsSpaceAt(text, end - 1))
            end--;
    r_start = start;
    r_end = end;
}

// The tokens of the range's text, scanned with scanner errors unrecorded.
void FindTokens(RyStringRef text, uint32_t pos, uint32_t range_end, uint32_t first0, uint32_t count,
                uint32_t &r_start, uint32_t &r_end)
{
    // An empty span at the range's end is the answer when the copy fails, the scanner cannot be
    // made or there are too few tokens.
    r_start = r_end = range_end;
    RyOwned<RyString> part;
    if (!RyStringCopySubstring(text, {pos, range_end - pos}, part.out()))
    {
        RyErrorReset();
        return;
    }
    // The iterator walks the copied part from its beginning, so its offsets count from the part
    // and pos is added to them below. With pos 10, a token at offset 4 of length 3 gives 14 to 17.
    RyTokenChunkIterator *tokens = RyTokenChunkIterator::Create(part, nullptr);
    if (tokens == nullptr) return;
    bool found = tokens->Next();
    for (uint32_t left = first0; found && left > 0; left--)
        found = tokens->Next();
    if (found)
    {
        RyRange token = tokens->GetChunk();
        r_start = pos + token.offset;
        r_end = r_start + token.length;
        // Running out of tokens early is not an error: the end stays at the last token found.
        for (uint32_t index = 1; index < count && tokens->Next(); index++)
        {
            token = tokens->GetChunk();
            r_end = pos + token.offset + token.length;
        }
    }
    delete tokens;
}

// Sentences, true words, characters and code points: the index mapping over the range's text.
void FindMapped(RyStringRef text, uint32_t pos, uint32_t range_end, uint32_t type, uint32_t first0,
                uint32_t count, uint32_t &r_start, uint32_t &r_end)
{
    // As with tokens, a failure clears the foundation's error and leaves an empty span at the
    // range's end.
    r_start = r_end = range_end;
    RyOwned<RyString> part;
    // When the range covers the whole text, the text itself is retained, which avoids a copy. The
    // owner releases it in both cases.
    if (pos == 0 && range_end == RyStringGetLength(text))
        part.reset(RyValueRetain(text));
    else if (!RyStringCopySubstring(text, {pos, range_end - pos}, part.out()))
    {
        RyErrorReset();
        return;
    }
    RyRange mapped;
    bool ok;
    switch (type)
    {
    case kRyChunkSentence:
        ok = RyStringMapSentenceIndices(part, nullptr, {first0, count}, mapped);
        break;
    case kRyChunkTrueWord:
        ok = RyStringMapTrueWordIndices(part, nullptr, {first0, count}, mapped);
        break;
    case kRyChunkCodepoint:
        ok = RyStringMapIndices(part, kRyStringUnitCodepoint, {first0, count}, mapped);
        break;
    // Characters come here, being the one type that the caller sends without a case of its own.
    default:
        ok = RyStringMapIndices(part, kRyStringUnitCharacter, {first0, count}, mapped);
        break;
    }
    if (!ok)
    {
        RyErrorReset();
        return;
    }
    // The mapped range counts from the start of the part, so pos is added to bring it back to the
    // text.
    r_start = Saturate(uint64_t(pos) + mapped.offset);
    r_end = Saturate(uint64_t(r_start) + mapped.length);
}

} // namespace

// A type with no case of its own is treated as a line, as is kRyChunkLine itself.
RyTextChunkUnit RyChunkTypeToTextUnit(uint32_t type)
{
    switch (type)
    {
    case kRyChunkParagraph:
        return kRyTextChunkUnitParagraph;
    case kRyChunkSentence:
        return kRyTextChunkUnitSentence;
    case kRyChunkItem:
        return kRyTextChunkUnitItem;
    case kRyChunkWord:
        return kRyTextChunkUnitWord;
    case kRyChunkTrueWord:
        return kRyTextChunkUnitTrueWord;
    case kRyChunkToken:
        return kRyTextChunkUnitToken;
    case kRyChunkCharacter:
        return kRyTextChunkUnitCharacter;
    case kRyChunkCodepoint:
        return kRyTextChunkUnitCodepoint;
    case kRyChunkCodeunit:
        return kRyTextChunkUnitCodeunit;
    case kRyChunkByte:
        return kRyTextChunkUnitByte;
    default:
        return kRyTextChunkUnitLine;
    }
}

// The count_context must point to a RyChunkCountContext that lives as long as the resolving call.
// RyChunkNarrowByRange keeps one on its stack. A null sub_range asks for the count over the whole
// text.
uint32_t RyChunkCountCallback(void *count_context, const RyRange *sub_range)
{
    const RyChunkCountContext &counting = *static_cast<const RyChunkCountContext *>(count_context);
    RyRange range =
        sub_range != nullptr ? *sub_range : RyRange{0, RyStringGetLength(counting.text)};
    return counting.context->CountChunksInRange(counting.type, counting.text, range);
}

// Turns an ordinal into a zero-based first chunk and a count of 0 or 1. After a bad ordinal
// neither output is written, so callers test the context for an error before reading them.
void RyChunkResolveOrdinal(RyExecContext &context, uint32_t type, uint32_t ordinal,
                           RyValueRef value, const RyRange *range, uint32_t &r_first0,
                           uint32_t &r_count)
{
    // The first ten need no count of the text: code 13 less 11 gives a first0 of 2, the third
    // chunk. Whether that chunk exists is left for the range search to find out.
    if (ordinal >= kRyChunkFirst && ordinal <= kRyChunkTenth)
    {
        r_first0 = ordinal - kRyChunkFirst;
        r_count = 1;
        return;
    }
    if (ordinal != kRyChunkLast && ordinal != kRyChunkMiddle && ordinal != kRyChunkAny)
    {
        fprintf(stderr, "RyChunk: ERROR bad extents\n");
        context.Throw(kRyExecErrorBadOrdinal);
        return;
    }
    uint32_t length = ValueLength(value);
    RyRange whole = range != nullptr ? RyRangeClamp(*range, length) : RyRange{0, length};
    // Last, middle and any depend on how many chunks there are. Data is counted in bytes; a value
    // that is neither data nor a string keeps a total of 0.
    uint32_t total = 0;
    if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeData)
        total = whole.length;
    else if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeString)
        total = context.CountChunksInRange(type, RyValueAs<RyString>(value), whole);
    r_first0 = 0;
    r_count = 0;
    // With nothing to choose from, the count stays 0. This also keeps total - 1 below from
    // wrapping.
    if (total == 0) return;
    r_count = 1;
    // Middle rounds towards the end: totals of 4 and 5 both give a first0 of 2, the third chunk.
    if (ordinal == kRyChunkLast)
        r_first0 = total - 1;
    else if (ordinal == kRyChunkMiddle)
        r_first0 = total / 2;
    else
        r_first0 = RyRandomInteger(total);
}

// Turns a zero-based first chunk and a count into a start and an exclusive end, in code units of
// the whole text and not relative to the range. r_pad tells how many delimiters were missing
// before the first chunk, and is 0 when none were.
void RyChunkFindRange(RyExecContext &context, RyStringRef text, RyRange range, uint32_t type,
                      uint32_t first0, uint32_t count, uint32_t &r_start, uint32_t &r_end,
                      bool include_delimiter, bool inner_follows, uint32_t &r_pad)
{
    r_pad = 0;
    // Words and characters are still located with a count of 0. Other types report an empty span
    // at 0.
    if (count == 0 && type != kRyChunkWord && type != kRyChunkCharacter)
    {
        r_start = r_end = 0;
        return;
    }
    uint32_t length = RyStringGetLength(text);
    RyRange clamped = RyRangeClamp(range, length);
    uint32_t range_end = clamped.offset + clamped.length;
    // Nothing lies before the range's end, so no delimiter can be found and the whole of first0 is
    // missing: item 3 of an empty text gives a pad of 2.
    if (range_end == 0)
    {
        r_start = r_end = 0;
        r_pad = first0;
        return;
    }
    uint32_t pos = clamped.offset;
    uint32_t start = pos, end = pos;
    switch (type)
    {
    case kRyChunkLine:
    case kRyChunkItem:
        FindDelimited(context, text, clamped, range_end, DelimiterOf(context, type), first0, count,
                      start, end, include_delimiter, inner_follows, r_pad);
        break;
    case kRyChunkParagraph:
        FindParagraphs(context, text, clamped, range_end, first0, count, start, end,
                       include_delimiter, inner_follows, r_pad);
        break;
    case kRyChunkWord:
        FindWords(context, text, clamped, range_end, first0, count, start, end, include_delimiter,
                  inner_follows);
        // FindWords has already kept both ends within the range, so they are returned as they are.
        if (include_delimiter && !inner_follows)
        {
            r_start = start;
            r_end = end;
            return;
        }
        break;
    case kRyChunkToken:
        FindTokens(text, pos, range_end, first0, count, start, end);
        break;
    case kRyChunkSentence:
    case kRyChunkTrueWord:
    case kRyChunkCharacter:
    case kRyChunkCodepoint:
        FindMapped(text, pos, range_end, type, first0, count, start, end);
        break;
    // The remaining types are one code unit per chunk, so the position is plain arithmetic.
    default:
        start = Saturate(uint64_t(pos) + first0);
        end = Saturate(uint64_t(start) + count);
        break;
    }
    // Saturated sums and indices past the last chunk are cut to the range here, so a missing chunk
    // becomes an empty span at the range's end.
    r_start = std::min(start, range_end);
    r_end = std::min(end, range_end);
}

// The order matters: the value is made a string, its range is clamped, the script's indices are
// resolved to a first chunk and a count, and those to positions. Padding comes last, because it
// replaces the value and shifts the positions just stored.
void RyChunkNarrowByRange(RyExecContext &context, uint32_t type, int32_t first, int32_t last,
                          bool pad_for_put, bool include_delimiter, bool inner_follows,
                          RyChunkSpan &x_span)
{
    RyStringRef text = SpanString(context, x_span);
    if (text == nullptr) return;
    RyRange range = ClampedRange(x_span);
    uint32_t first0, count;
    bool resolved;
    // Code units are resolved from the text and range directly. Other types supply a callback,
    // through which the resolver can ask how many chunks there are.
    if (type == kRyChunkCodeunit)
        resolved = RyExtentsResolveCodeunitRange(text, &range, first, last, false, false, false,
                                                 first0, count);
    else
    {
        RyChunkCountContext counting{text, type, &context};
        resolved = RyExtentsResolveRange(false, false, false, first, last, RyChunkCountCallback,
                                         &counting, &range, first0, count);
    }
    // Lenient resolution never fails.
    (void)resolved;
    uint32_t start, end, pad;
    RyChunkFindRange(context, text, range, type, first0, count, start, end, include_delimiter,
                     inner_follows, pad);
    x_span.start = start;
    x_span.end = end;
    if (pad_for_put) RyChunkPadDelimiters(context, type, pad, x_span);
}

void RyChunkNarrowByOrdinal(RyExecContext &context, uint32_t type, uint32_t ordinal,
                            bool pad_for_put, bool include_delimiter, bool inner_follows,
                            RyChunkSpan &x_span)
{
    RyStringRef text = SpanString(context, x_span);
    if (text == nullptr) return;
    RyRange range = ClampedRange(x_span);
    uint32_t first0, count;
    RyChunkResolveOrdinal(context, type, ordinal, x_span.value, &range, first0, count);
    // After a bad ordinal first0 and count are unset, so the search must not run.
    if (context.HasError()) return;
    uint32_t start, end, pad;
    RyChunkFindRange(context, text, range, type, first0, count, start, end, include_delimiter,
                     inner_follows, pad);
    x_span.start = start;
    x_span.end = end;
    if (pad_for_put) RyChunkPadDelimiters(context, type, pad, x_span);
}

// Returns false on failure, and NarrowChunkLevel turns that into error status.
bool RyChunkNarrowBytesByRange(RyExecContext &context, int32_t first, int32_t last,
                               RyChunkSpan &x_span)
{
    RyDataRef data = SpanData(context, x_span);
    if (data == nullptr) return false;
    RyRange range = ClampedRange(x_span);
    uint32_t first0, count;
    if (!RyExtentsResolveByteRange(data, &range, first, last, false, false, false, first0, count))
        return false;
    // The resolved index counts from the range's start: with an offset of 4, a first0 of 2 and a
    // count of 3 give 6 to 9. An end past the data is clamped when the span is next read.
    x_span.start = Saturate(uint64_t(range.offset) + first0);
    x_span.end = Saturate(uint64_t(x_span.start) + count);
    return true;
}

// SpanData must run before the range is taken, since converting a string resets the span to cover
// the new data.
void RyChunkNarrowBytesByOrdinal(RyExecContext &context, uint32_t ordinal, RyChunkSpan &x_span)
{
    RyDataRef data = SpanData(context, x_span);
    if (data == nullptr) return;
    RyRange range = ClampedRange(x_span);
    uint32_t first0 = 0, count = 0;
    RyChunkResolveOrdinal(context, kRyChunkByte, ordinal, RyValueOf(data), &range, first0, count);
    if (context.HasError()) return;
    x_span.start = Saturate(uint64_t(range.offset) + first0);
    x_span.end = Saturate(uint64_t(x_span.start) + count);
}

// Inserts count delimiters at the span's end and moves the empty span behind them. For item 5 of
// "a,b", three commas go in at 3, the text becomes "a,b,,,", and start and end both become 6. A
// type other than line or item, or a count of 0, changes nothing.
void RyChunkPadDelimiters(RyExecContext &context, uint32_t type, uint32_t count,
                          RyChunkSpan &x_span)
{
    if ((type != kRyChunkLine && type != kRyChunkItem) || count == 0) return;
    RyStringRef delimiter = DelimiterOf(context, type);
    RyStringRef text = SpanString(context, x_span);
    if (text == nullptr) return;
    // The product and the grown text are checked before anything is inserted, so an index far
    // past the end fails as out of memory instead of wrapping the offsets.
    uint64_t growth = uint64_t(count) * RyStringGetLength(delimiter);
    uint64_t length = RyStringGetLength(text);
    if (growth > kPadLimit || length + growth > kRyStringMaximumLength ||
        uint64_t(x_span.end) + growth > 0xFFFFFFFF ||
        uint64_t(x_span.inserted) + growth > 0xFFFFFFFF)
    {
        (void)RyErrorThrowOutOfMemory();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    uint32_t at = std::min<uint32_t>(x_span.end, uint32_t(length));
    RyOwned<RyString> padded;
    // The padding is done on a mutable copy, so a failure at one of these steps leaves the span's
    // value and positions alone.
    if (!RyStringMutableCopy(text, padded.out()) || !RyStringPad(padded, at, count, delimiter) ||
        !RyStringCopyAndRelease(padded, text))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // RyStringCopyAndRelease has already given up the mutable copy, so the owner must forget it or
    // it would be released twice.
    padded.forget();
    RyValueRelease(x_span.value);
    x_span.value = RyValueOf(text);
    x_span.start = uint32_t(x_span.start + growth);
    x_span.end = uint32_t(at + growth);
    // The total is added to and not replaced, so padding from several levels on the same span is
    // summed.
    x_span.inserted = uint32_t(x_span.inserted + growth);
}

// The span itself is not changed: a converted value lives in a local owner. With no value,
// r_string is left as it came, so callers start it as null.
void RyChunkCopySpanText(RyExecContext &context, const RyChunkSpan &span, RyStringRef &r_string)
{
    if (span.value == nullptr) return;
    RyOwned<RyString> text;
    if (RyValueGetTypeCode(span.value) == kRyValueTypeCodeString)
        text.reset(RyValueRetain(RyValueAs<RyString>(span.value)));
    else if (!context.ConvertToString(span.value, text.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The range is clamped to the length of the text form, which can differ from the length of the
    // value it was made from.
    RyRange range = RyRangeClamp(span.GetRange(), RyStringGetLength(text));
    if (!RyStringCopySubstring(text, range, r_string)) context.SetStatus(kRyExecStatusError);
}

// Works like RyChunkCopySpanText, but the result is data and the range is clamped to a byte
// length. With no value, r_data is left untouched.
void RyChunkCopySpanData(RyExecContext &context, const RyChunkSpan &span, RyDataRef &r_data)
{
    if (span.value == nullptr) return;
    RyOwned<RyData> data;
    if (RyValueGetTypeCode(span.value) == kRyValueTypeCodeData)
        data.reset(RyValueRetain(RyValueAs<RyData>(span.value)));
    else if (!context.ConvertToData(span.value, data.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyRange range = RyRangeClamp(span.GetRange(), RyDataGetLength(data));
    if (!RyDataCopyRange(data, range, r_data)) context.SetStatus(kRyExecStatusError);
}

// Reduces a level to a pair of one-based indices, where negative ones count from the end, and
// hands them to the routine for its type. The flags passed on are false, so nothing is padded and
// no delimiter is taken in.
bool RyExecContext::NarrowChunkLevel(const RyChunkLevel &level, RyChunkSpan &x_span)
{
    int32_t first, last;
    if (RyChunkLevelKindClass(level.kind) == kRyChunkKindOrdinal)
    {
        // First to tenth become 1 to 10: code 13 less 11 plus 1 gives 3.
        if (level.kind >= kRyChunkFirst && level.kind <= kRyChunkTenth)
            first = last = int32_t(level.kind - kRyChunkFirst + 1);
        else if (level.kind == kRyChunkLast)
            first = last = -1;
        else if (level.kind == kRyChunkMiddle || level.kind == kRyChunkAny)
        {
            // Middle and any cannot be written as fixed indices, since they depend on the number
            // of chunks, so they go to the ordinal routines and return from here.
            if (level.type == kRyChunkByte)
                RyChunkNarrowBytesByOrdinal(*this, level.kind, x_span);
            else
                RyChunkNarrowByOrdinal(*this, level.type, level.kind, false, false, false, x_span);
            return Succeeded();
        }
        else
        {
            // Ordinals such as next, previous, this and recent choose no piece of a text.
            Throw(kRyExecErrorBadOrdinal);
            return false;
        }
    }
    else
    {
        if (!EvalExprAsInt(level.start, kRyExecErrorRangeStart, first)) return false;
        // A single index is a range of one chunk; the end expression is evaluated for the range
        // kind alone, after the start.
        last = first;
        if (level.kind == kRyChunkKindRange &&
            !EvalExprAsInt(level.end, kRyExecErrorRangeEnd, last))
            return false;
    }
    if (level.type == kRyChunkLine || level.type == kRyChunkItem)
        NarrowDelimitedRange(level.type, DelimiterOf(*this, level.type), first, last, x_span);
    else if (level.type == kRyChunkByte)
    {
        if (!RyChunkNarrowBytesByRange(*this, first, last, x_span)) SetStatus(kRyExecStatusError);
    }
    else
        RyChunkNarrowByRange(*this, level.type, first, last, false, false, false, x_span);
    return Succeeded();
}

// Finds lines or items in one forward search, without counting them first. The indices are
// one-based.
void RyExecContext::NarrowDelimitedRange(uint32_t type, RyStringRef delimiter, int32_t first,
                                         int32_t last, RyChunkSpan &x_span)
{
    // A negative index counts from the end and needs the total, so it takes the counting route.
    // That route gets its delimiter from the context by type, which is the one NarrowChunkLevel
    // passes in.
    if (first < 0 || last < 0)
    {
        RyChunkNarrowByRange(*this, type, first, last, false, false, false, x_span);
        return;
    }
    // A reversed range becomes empty at its first index: 5 to 2 turns into 5 to 4, which is chunk
    // 4 counted from zero with a length of 0. A start of 0 is moved to 1, so 0 to 3 covers the
    // first three. After this first is at least 1, and the subtraction below cannot wrap.
    if (first > last)
        last = first - 1;
    else if (first == 0)
        first = 1;
    RyStringRef text = SpanString(*this, x_span);
    if (text == nullptr) return;
    RyRange region;
    if (!RyStringForwardDelimitedRegion(text, ClampedRange(x_span), delimiter,
                                        {uint32_t(first - 1), uint32_t(last - first + 1)},
                                        GetCompareOptions(), region))
    {
        RyErrorReset();
        SetStatus(kRyExecStatusError);
        return;
    }
    // The region is already in positions of the whole text, so the range's offset is not added
    // again.
    x_span.start = region.offset;
    x_span.end = region.offset + region.length;
}
