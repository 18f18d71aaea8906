// matchText, matchChunk and replaceText over the regular-expression layer. A pattern that does
// not compile, or a match that fails (a limit, memory), is the function's pattern error with the
// layer's last-error text as its hint; replaceText leaves empty matches in place and steps over
// them, so that later real matches are still replaced.
#include <cstdio>

#include "exec/exec_filters.h"
#include "exec/regex.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

// MatchWhole raises 301 for both match functions, whether compiling or matching failed;
// EvalReplaceText raises 501 for the same two failures.
enum : uint16_t
{
    kExecErrorMatchPattern = 301,
    kExecErrorReplacePattern = 501,
};

// The pending error is cleared first because fetching the hint is a fallible call of its own. If
// that fetch fails, its error is cleared too, so the pattern error is thrown either way and no
// foundation error stays pending behind it.
void ThrowPattern(RyExecContext &context, uint16_t code)
{
    RyErrorReset();
    RyOwned<RyString> hint;
    if (!RyRegexGetLastError(hint.out())) RyErrorReset();
    context.Throw(code, RyValueOf(hint.get()));
}

// Releases the match state on every return path, also when compiling failed and the pointer is
// still null. Pass it by reference, as MatchWhole does: a copy would release the same state a
// second time.
struct StateHolder
{
    RyRegexMatchState *state = nullptr;
    ~StateHolder() { RyRegexMatchStateRelease(state); }
};

// Compiles and matches the whole text; false with the error recorded.
bool MatchWhole(RyExecContext &context, RyStringRef text, RyStringRef pattern, StateHolder &r_held,
                bool &r_matched)
{
    // The order matters: the state is dereferenced only once compiling has succeeded and filled it
    // in.
    if (!RyRegexCompile(pattern, true, r_held.state) ||
        !RyRegexExecute(*r_held.state, text, RyRange{0, RyStringGetLength(text)}, r_matched))
    {
        ThrowPattern(context, kExecErrorMatchPattern);
        return false;
    }
    return true;
}

// Even an output with nothing to hold gets a string of its own, so ReleaseOutputs can treat all
// the outputs alike.
bool MakeEmpty(RyStringRef &r_text)
{
    return RyStringCreateWithNativeChars("", 0, r_text);
}

// Only the first "made" entries have been filled, so the rest are not touched. Nulling the
// released ones keeps the caller from holding dangling references.
void ReleaseOutputs(RyStringRef *x_outputs, uint32_t made)
{
    for (uint32_t i = 0; i < made; i++)
    {
        RyValueRelease(x_outputs[i]);
        x_outputs[i] = nullptr;
    }
}

} // namespace

void RyExecFilters::EvalMatchText(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                                  RyStringRef *r_outputs, uint32_t count, bool &r_matched)
{
    StateHolder held;
    bool matched;
    if (!MatchWhole(context, text, pattern, held, matched)) return;
    for (uint32_t i = 0; i < count; i++)
    {
        // Range 0 is the whole match, so output 0 takes range 1, the first group. The remainder
        // keeps the index inside the table: output kRyRegexRangeCount - 1 wraps round to range 0.
        // A start of -1 marks a group that took no part in the match.
        const int32_t *range = held.state->ranges[(i + 1) % kRyRegexRangeCount];
        bool made = matched && range[0] != -1
                        ? RyStringCopySubstring(
                              text, RyRange{uint32_t(range[0]), uint32_t(range[1] - range[0])},
                              r_outputs[i])
                        : MakeEmpty(r_outputs[i]);
        // A failure at i = 2 releases outputs 0 and 1 and leaves r_matched unwritten.
        if (!made)
        {
            RyErrorReset();
            ReleaseOutputs(r_outputs, i);
            return context.SetStatus(kRyExecStatusError);
        }
    }
    r_matched = matched;
}

void RyExecFilters::EvalMatchChunk(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                                   RyStringRef *r_outputs, uint32_t count, bool &r_matched)
{
    StateHolder held;
    bool matched;
    if (!MatchWhole(context, text, pattern, held, matched)) return;
    for (uint32_t i = 0; i < count; i++)
    {
        // Outputs go in pairs, one group to a pair: i = 0 and 1 read range 1, i = 2 and 3 read
        // range 2.
        const int32_t *range = held.state->ranges[(i / 2 + 1) % kRyRegexRangeCount];
        bool made;
        RyRange characters;
        // With an odd count the last output has no partner for its pair, so it stays empty even
        // when the group matched.
        if (i + 1 == count && count % 2 == 1)
            made = MakeEmpty(r_outputs[i]);
        else if (!matched || range[0] == -1)
            made = MakeEmpty(r_outputs[i]);
        else if (!RyStringUnmapIndices(text, kRyStringUnitCharacter,
                                       RyRange{uint32_t(range[0]), uint32_t(range[1] - range[0])},
                                       characters))
            made = false;
        else
        {
            // The first character counted from 1, and the last.
            char number[16];
            // A group at character offset 4 with length 3 gives "5" and "7"; an empty group there
            // gives "5" and "4", the last before the first. Sixteen bytes hold any 32-bit number
            // with its sign and terminator.
            int length = std::snprintf(
                number, sizeof number, "%d",
                int(i % 2 == 0 ? characters.offset + 1 : characters.offset + characters.length));
            made = RyStringCreateWithNativeChars(number, uint32_t(length), r_outputs[i]);
        }
        if (!made)
        {
            RyErrorReset();
            ReleaseOutputs(r_outputs, i);
            return context.SetStatus(kRyExecStatusError);
        }
    }
    r_matched = matched;
}

void RyExecFilters::EvalReplaceText(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                                    RyStringRef replacement, RyStringRef &r_result)
{
    StateHolder held;
    if (!RyRegexCompile(pattern, true, held.state))
        return ThrowPattern(context, kExecErrorReplacePattern);
    char16_t *units;
    uint32_t length;
    RyOwned<RyString> result;
    if (!RyStringCreateMutable(0, result.out()) || !RyStringConvertToUnicode(text, units, length))
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    // Each round hands the matcher the remaining units as a text of their own, so "^" would match
    // again at the start of every remainder. An anchored pattern therefore gets one round only.
    // The length test comes first so that an empty pattern is never indexed.
    bool anchored = RyStringGetLength(pattern) > 0 && RyStringGetCharAtIndex(pattern, 0) == '^';
    bool well = true;
    // p is where the next search starts; copied is the first unit not yet written to the result.
    // Replacing X by "-" in "aXbX" appends "a-" and moves both to 2, then appends "b-" and moves
    // both to 4, which ends the loop.
    uint32_t p = 0, copied = 0;
    while (p < length)
    {
        bool matched;
        if (!RyRegexExecuteUnits(*held.state, units + p, length - p, matched))
        {
            // The units are a plain allocation and must be freed by hand on each way out; the
            // result and the match state free themselves.
            RyMemoryDeallocate(units);
            return ThrowPattern(context, kExecErrorReplacePattern);
        }
        if (!matched) break;
        // The ranges count from units + p, so p is added to get positions in the whole text.
        auto start = p + uint32_t(held.state->ranges[0][0]);
        auto end = p + uint32_t(held.state->ranges[0][1]);
        if (start == end)
        {
            // An empty match stays unreplaced; the search goes on one character later, never
            // splitting a surrogate pair.
            if (anchored) break;
            // Only p moves here, not copied, so the character stepped over is still written with
            // the next gap or with the tail.
            p = start + (start + 1 < length && RyUtf16IsHighSurrogate(units[start]) &&
                                 RyUtf16IsLowSurrogate(units[start + 1])
                             ? 2
                             : 1);
            continue;
        }
        well = RyStringAppendChars(result, units + copied, start - copied) &&
               RyStringAppend(result, replacement);
        if (!well) break;
        p = copied = end;
        if (anchored) break;
    }
    // The tail after the last replacement, or the whole text when nothing was replaced. It is
    // skipped if an earlier append failed.
    well = well && RyStringAppendChars(result, units + copied, length - copied);
    RyMemoryDeallocate(units);
    if (!well)
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    r_result = result.take();
}
