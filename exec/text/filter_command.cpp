// The filter command: the loops over the chunks of a text and the keys of an array, and the six
// forms the command's node calls, each building its matcher for the one command.
#include "exec/text/filters.h"
#include "exec/text/pattern_matcher.h"
#include "foundation/collections/list.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

enum : uint16_t
{
    kExecErrorOutOfMemory = 1,
    kExecErrorFilterPattern = 301,
};

RyStringRef ChunkDelimiter(RyExecContext &context, bool lines)
{
    return lines ? context.GetLineDelimiter() : context.GetItemDelimiter();
}

// The pattern's reason as hint; a regular expression that will not compile keeps the source.
bool CompileOrThrow(RyExecContext &context, RyPatternMatcher &matcher)
{
    // On failure the matcher hands its message over as a reference to release, which the holder
    // below does on return.
    RyStringRef error = nullptr;
    if (matcher.Compile(error)) return true;
    RyOwned<RyString> hint(error);
    context.Throw(kExecErrorFilterPattern, RyValueOf(hint.get()));
    return false;
}

// The error text comes from the regex layer and not from the matcher, so call this straight after
// the failed match, before another expression runs. If the text cannot be fetched, that second
// error is dropped and 301 is thrown all the same.
void ThrowMatchFailure(RyExecContext &context)
{
    RyOwned<RyString> hint;
    if (!RyRegexGetLastError(hint.out())) RyErrorReset();
    context.Throw(kExecErrorFilterPattern, RyValueOf(hint.get()));
}

void FilterTextWith(RyExecContext &context, RyStringRef text, bool without, bool lines,
                    RyPatternMatcher &matcher, RyStringRef &r_result)
{
    // Compiling comes before the first match; if it fails, the error is already recorded and
    // r_result stays as it was.
    if (!CompileOrThrow(context, matcher)) return;
    RyExecFilters::FilterText(context, text, without, ChunkDelimiter(context, lines), matcher,
                              r_result);
}

void FilterArrayWith(RyExecContext &context, RyArrayRef array, bool without, bool keys,
                     RyPatternMatcher &matcher, RyArrayRef &r_result)
{
    if (!CompileOrThrow(context, matcher)) return;
    // Mind the order: FilterArray takes the matcher before keys, the reverse of this helper.
    RyExecFilters::FilterArray(context, array, without, matcher, keys, r_result);
}

} // namespace

void RyExecFilters::FilterText(RyExecContext &context, RyStringRef text, bool without,
                               RyStringRef delimiter, RyPatternMatcher &matcher,
                               RyStringRef &r_result)
{
    // Collects the kept chunks and puts the delimiter between them, so keeping the outer items of
    // "a,b,c" gives "a,c".
    RyOwned<RyList> kept;
    if (!RyListCreateMutableWithDelimiter(delimiter, kept.out()))
    {
        RyErrorReset();
        context.Throw(kExecErrorOutOfMemory);
        return;
    }
    RyStringOptions options = context.GetCompareOptions();
    uint32_t length = RyStringGetLength(text), position = 0;
    // For "a,b," and a comma the chunks are (0,1), (2,1) and the empty (4,0), written as offset
    // and length. An empty text gives one empty chunk.
    for (;;)
    {
        RyRange found;
        bool more =
            RyStringFind(text, RyRange{position, length - position}, delimiter, options, found);
        // The found offset counts from the start of the text, not of the searched range, and is
        // read only when there was a match.
        uint32_t end = more ? found.offset : length;
        RyRange chunk{position, end - position};
        // Only the range is passed, so the matcher must have been built on this same text.
        bool matched = matcher.MatchRange(context, chunk);
        // Must come before matched is used: a failed match that answered false would otherwise be
        // kept under without.
        if (matcher.HasFailed())
        {
            ThrowMatchFailure(context);
            return;
        }
        // Keeps matches when without is false and non-matches when it is true.
        if (matched != without && !RyListAppendSubstring(kept, text, chunk))
        {
            RyErrorReset();
            context.Throw(kExecErrorOutOfMemory);
            return;
        }
        // Left only after the chunk was tested, so the piece behind the last delimiter is not
        // lost.
        if (!more) break;
        // Steps over the whole delimiter, so one of several characters leaves no tail in the next
        // chunk.
        position = found.offset + found.length;
    }
    if (!RyListCopyAsString(kept, r_result))
    {
        RyErrorReset();
        context.Throw(kExecErrorOutOfMemory);
    }
}

void RyExecFilters::FilterArray(RyExecContext &context, RyArrayRef array, bool without,
                                RyPatternMatcher &matcher, bool keys, RyArrayRef &r_result)
{
    // Removals go to this copy while the loop walks the original, so the cursor never runs over an
    // array that is changing.
    RyOwned<RyArray> copy;
    if (!RyArrayMutableCopy(array, copy.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    bool case_sensitive = context.IsCaseSensitive();
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
    {
        // The fetched value is not passed on; the matcher gets the key and the flag that chooses
        // between key and element.
        bool matched = matcher.MatchArrayElement(context, key, keys);
        if (matcher.HasFailed())
        {
            ThrowMatchFailure(context);
            return;
        }
        // The opposite test to FilterText, since this drops instead of keeps: with without false,
        // an unmatched key (false == false) is removed.
        if (matched == without && !RyArrayRemoveValue(copy, case_sensitive, key))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
            return;
        }
    }
    // Hands the reference to the caller. An earlier return leaves the half-filtered copy to be
    // released by its holder.
    r_result = copy.take();
}

void RyExecFilters::ExecFilterWithWildcard(RyExecContext &context, RyStringRef text,
                                           RyStringRef pattern, bool without, bool lines,
                                           RyStringRef &r_result)
{
    // The matcher lives on the stack for this one command. The text forms pass null for the array,
    // and the text given here must be the one that is then split.
    RyWildcardMatcher matcher(pattern, text, nullptr, context.GetCompareOptions());
    FilterTextWith(context, text, without, lines, matcher, r_result);
}

void RyExecFilters::ExecFilterWithRegex(RyExecContext &context, RyStringRef text,
                                        RyStringRef pattern, bool without, bool lines,
                                        RyStringRef &r_result)
{
    RyRegexMatcher matcher(pattern, text, nullptr, context.GetCompareOptions());
    FilterTextWith(context, text, without, lines, matcher, r_result);
}

void RyExecFilters::ExecFilterWithExpression(RyExecContext &context, RyStringRef text,
                                             RyExpression *condition, bool without, bool lines,
                                             RyStringRef &r_result)
{
    // The condition is only borrowed: nothing here releases it. It goes through the same compile
    // step and loop as the patterns.
    RyExpressionMatcher matcher(condition, text, nullptr, context.GetCompareOptions());
    FilterTextWith(context, text, without, lines, matcher, r_result);
}

void RyExecFilters::ExecFilterArrayWithWildcard(RyExecContext &context, RyArrayRef array,
                                                RyStringRef pattern, bool without, bool keys,
                                                RyArrayRef &r_result)
{
    // The array forms leave the text null. The loop passes only keys, so the matcher needs the
    // same array that is being walked.
    RyWildcardMatcher matcher(pattern, nullptr, array, context.GetCompareOptions());
    FilterArrayWith(context, array, without, keys, matcher, r_result);
}

void RyExecFilters::ExecFilterArrayWithRegex(RyExecContext &context, RyArrayRef array,
                                             RyStringRef pattern, bool without, bool keys,
                                             RyArrayRef &r_result)
{
    RyRegexMatcher matcher(pattern, nullptr, array, context.GetCompareOptions());
    FilterArrayWith(context, array, without, keys, matcher, r_result);
}

void RyExecFilters::ExecFilterArrayWithExpression(RyExecContext &context, RyArrayRef array,
                                                  RyExpression *condition, bool without, bool keys,
                                                  RyArrayRef &r_result)
{
    RyExpressionMatcher matcher(condition, nullptr, array, context.GetCompareOptions());
    FilterArrayWith(context, array, without, keys, matcher, r_result);
}
