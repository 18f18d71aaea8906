// matchText, matchChunk and replaceText over the regular-expression layer. A pattern that does
// not compile, or a match that fails (a limit, memory), is the function's pattern error with the
// layer's last-error text as its hint; replaceText leaves empty matches in place and steps over
// them, so that later real matches are still replaced.
#include <algorithm>
#include <cstdio>

#include "exec/text/filters.h"
#include "exec/text/regex.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

enum : uint16_t
{
    kExecErrorMatchPattern = 301,
    kExecErrorReplacePattern = 501,
};

void ThrowPattern(RyExecContext &context, uint16_t code)
{
    RyErrorReset();
    RyOwned<RyString> hint;
    if (!RyRegexGetLastError(hint.out())) RyErrorReset();
    context.Throw(code, RyValueOf(hint.get()));
}

struct StateHolder
{
    RyRegexMatchState *state = nullptr;
    ~StateHolder() { RyRegexMatchStateRelease(state); }
};

// Compiles and matches the whole text; false with the error recorded.
bool MatchWhole(RyExecContext &context, RyStringRef text, RyStringRef pattern, StateHolder &r_held,
                bool &r_matched)
{
    if (!RyRegexCompile(pattern, true, r_held.state) ||
        !RyRegexExecute(*r_held.state, text, RyRange{0, RyStringGetLength(text)}, r_matched))
    {
        ThrowPattern(context, kExecErrorMatchPattern);
        return false;
    }
    return true;
}

bool MakeEmpty(RyStringRef &r_text)
{
    return RyStringCreateWithNativeChars("", 0, r_text);
}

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
        const int32_t *range = held.state->ranges[(i + 1) % kRyRegexRangeCount];
        bool made = matched && range[0] != -1
                        ? RyStringCopySubstring(
                              text, RyRange{uint32_t(range[0]), uint32_t(range[1] - range[0])},
                              r_outputs[i])
                        : MakeEmpty(r_outputs[i]);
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
        const int32_t *range = held.state->ranges[(i / 2 + 1) % kRyRegexRangeCount];
        bool made;
        RyRange characters;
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

namespace
{

// The units of replaceText's result, gathered as UTF-16 and made into a string once, so that
// appending never narrows what has been gathered so far.
struct UnitBuffer
{
    char16_t *units = nullptr;
    size_t count = 0, capacity = 0;
    ~UnitBuffer() { RyMemoryDeallocate(units); }

    bool Append(const char16_t *more, size_t more_count)
    {
        if (more_count > capacity - count)
        {
            size_t wanted = std::max(count + more_count, capacity * 2);
            if (wanted > kRyStringMaximumLength) return false;
            char16_t *grown;
            if (!RyMemoryReallocateUnits(units, wanted, grown)) return false;
            units = grown;
            capacity = wanted;
        }
        std::copy_n(more, more_count, units + count);
        count += more_count;
        return true;
    }
};

} // namespace

void RyExecFilters::EvalReplaceText(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                                    RyStringRef replacement, RyStringRef &r_result)
{
    StateHolder held;
    if (!RyRegexCompile(pattern, true, held.state))
        return ThrowPattern(context, kExecErrorReplacePattern);
    char16_t *units, *replacement_units;
    uint32_t length, replacement_length;
    if (!RyStringConvertToUnicode(text, units, length))
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    if (!RyStringConvertToUnicode(replacement, replacement_units, replacement_length))
    {
        RyMemoryDeallocate(units);
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    UnitBuffer result;
    bool anchored = RyStringGetLength(pattern) > 0 && RyStringGetCharAtIndex(pattern, 0) == '^';
    bool well = true;
    uint32_t p = 0, copied = 0;
    while (p < length)
    {
        bool matched;
        if (!RyRegexExecuteUnits(*held.state, units + p, length - p, matched))
        {
            RyMemoryDeallocate(units);
            RyMemoryDeallocate(replacement_units);
            return ThrowPattern(context, kExecErrorReplacePattern);
        }
        if (!matched) break;
        auto start = p + uint32_t(held.state->ranges[0][0]);
        auto end = p + uint32_t(held.state->ranges[0][1]);
        if (start == end)
        {
            // An empty match stays unreplaced; the search goes on one character later, never
            // splitting a surrogate pair.
            if (anchored) break;
            p = start + (start + 1 < length && RyUtf16IsHighSurrogate(units[start]) &&
                                 RyUtf16IsLowSurrogate(units[start + 1])
                             ? 2
                             : 1);
            continue;
        }
        well = result.Append(units + copied, start - copied) &&
               result.Append(replacement_units, replacement_length);
        if (!well) break;
        p = copied = end;
        if (anchored) break;
    }
    // Nothing replaced: the text itself is the result.
    if (well && copied == 0)
    {
        RyMemoryDeallocate(units);
        RyMemoryDeallocate(replacement_units);
        if (RyStringCopy(text, r_result)) return;
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    // Only native text and replacement can give a result that narrows; trying it on any other
    // would cost a pass over the whole result for nothing.
    bool may_narrow = RyStringIsNative(text) && RyStringIsNative(replacement);
    well = well && result.Append(units + copied, length - copied) &&
           (may_narrow
                ? RyStringCreateWithChars(result.units, uint32_t(result.count), r_result)
                : RyStringCreateUnicodeWithChars(result.units, uint32_t(result.count), r_result));
    RyMemoryDeallocate(units);
    RyMemoryDeallocate(replacement_units);
    if (!well)
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
}
