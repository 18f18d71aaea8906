// The character and code-unit modules: one set of chunk handlers over the two units, and the
// handlers of characters alone (membership, codes, reversal).
#include "modules/text/char_module.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/common/library_chunks.h"
#include "modules/text/text_chunks.h"

#define RY_TEXT_CHUNK_HANDLERS(X, characters)                                                      \
    bool Ry##X##Fetch##X##Of(int32_t index, RyStringRef target, RyStringRef &r_output)             \
    {                                                                                              \
        return RyTextFetch(characters, index, index, target, r_output);                            \
    }                                                                                              \
    bool Ry##X##Store##X##Of(RyStringRef value, int32_t index, RyStringRef &x_target)              \
    {                                                                                              \
        return RyTextStore(characters, value, index, index, x_target);                             \
    }                                                                                              \
    bool Ry##X##Fetch##X##RangeOf(int32_t first, int32_t last, RyStringRef target,                 \
                                  RyStringRef &r_output)                                           \
    {                                                                                              \
        return RyTextFetch(characters, first, last, target, r_output);                             \
    }                                                                                              \
    bool Ry##X##Store##X##RangeOf(RyStringRef value, int32_t first, int32_t last,                  \
                                  RyStringRef &x_target)                                           \
    {                                                                                              \
        return RyTextStore(characters, value, first, last, x_target);                              \
    }                                                                                              \
    bool Ry##X##EvalNumberOf##X##sIn(RyStringRef target, uint32_t &r_output)                       \
    {                                                                                              \
        return RyTextCount(characters, target, r_output);                                          \
    }                                                                                              \
    bool Ry##X##EvalOffsetOf##X##s(bool is_last, RyStringRef needle, RyStringRef target,           \
                                   uint32_t &r_output)                                             \
    {                                                                                              \
        return RyTextOffset(characters, RyTextSearch::Whole, is_last, needle, 0, target,           \
                            r_output);                                                             \
    }                                                                                              \
    bool Ry##X##EvalOffsetOf##X##sBefore(bool is_last, RyStringRef needle, int32_t before,         \
                                         RyStringRef target, uint32_t &r_output)                   \
    {                                                                                              \
        return RyTextOffset(characters, RyTextSearch::Before, is_last, needle, before, target,     \
                            r_output);                                                             \
    }                                                                                              \
    bool Ry##X##EvalOffsetOf##X##sAfter(bool is_last, RyStringRef needle, int32_t after,           \
                                        RyStringRef target, uint32_t &r_output)                    \
    {                                                                                              \
        return RyTextOffset(characters, RyTextSearch::After, is_last, needle, after, target,       \
                            r_output);                                                             \
    }                                                                                              \
    bool Ry##X##EvalContains(RyStringRef subject, RyStringRef needle, bool &r_output)              \
    {                                                                                              \
        r_output = RyStringContains(subject, needle, kRyStringOptionExact);                        \
        return true;                                                                               \
    }                                                                                              \
    bool Ry##X##EvalBeginsWith(RyStringRef subject, RyStringRef needle, bool &r_output)            \
    {                                                                                              \
        r_output = RyStringBeginsWith(subject, needle, kRyStringOptionExact, nullptr);             \
        return true;                                                                               \
    }                                                                                              \
    bool Ry##X##EvalEndsWith(RyStringRef subject, RyStringRef needle, bool &r_output)              \
    {                                                                                              \
        r_output = RyStringEndsWith(subject, needle, kRyStringOptionExact, nullptr);               \
        return true;                                                                               \
    }                                                                                              \
    bool Ry##X##RepeatForEach##X(uint32_t &x_iterator, RyStringRef &r_iterand, RyStringRef target) \
    {                                                                                              \
        return RyTextStep(characters, x_iterator, r_iterand, target);                              \
    }                                                                                              \
    bool Ry##X##FetchFirst##X##Of(RyStringRef target, RyStringRef &r_output)                       \
    {                                                                                              \
        return RyTextFetch(characters, 1, 1, target, r_output);                                    \
    }                                                                                              \
    bool Ry##X##StoreFirst##X##Of(RyStringRef value, RyStringRef &x_target)                        \
    {                                                                                              \
        return RyTextStore(characters, value, 1, 1, x_target);                                     \
    }                                                                                              \
    bool Ry##X##FetchLast##X##Of(RyStringRef target, RyStringRef &r_output)                        \
    {                                                                                              \
        return RyTextFetch(characters, -1, -1, target, r_output);                                  \
    }                                                                                              \
    bool Ry##X##StoreLast##X##Of(RyStringRef value, RyStringRef &x_target)                         \
    {                                                                                              \
        return RyTextStore(characters, value, -1, -1, x_target);                                   \
    }                                                                                              \
    bool Ry##X##ExecDelete##X##Of(int32_t index, RyStringRef &x_target)                            \
    {                                                                                              \
        return RyTextStore(characters, kRyEmptyString, index, index, x_target);                    \
    }                                                                                              \
    bool Ry##X##ExecDelete##X##RangeOf(int32_t first, int32_t last, RyStringRef &x_target)         \
    {                                                                                              \
        return RyTextStore(characters, kRyEmptyString, first, last, x_target);                     \
    }                                                                                              \
    bool Ry##X##ExecDeleteLast##X##Of(RyStringRef &x_target)                                       \
    {                                                                                              \
        return RyTextStore(characters, kRyEmptyString, -1, -1, x_target);                          \
    }                                                                                              \
    bool Ry##X##ExecDeleteFirst##X##Of(RyStringRef &x_target)                                      \
    {                                                                                              \
        return RyTextStore(characters, kRyEmptyString, 1, 1, x_target);                            \
    }
RY_TEXT_CHUNK_HANDLERS(Char, true)
RY_TEXT_CHUNK_HANDLERS(Codeunit, false)
#undef RY_TEXT_CHUNK_HANDLERS

bool RyCharEvalIsAmongTheCharsOf(RyStringRef needle, RyStringRef target, bool &r_output)
{
    if (RyLibraryChunkCount(RyLibraryChunkUnit::Character, RyValueOf(needle)) != 1)
        return RyErrorThrowGeneric(RySTR("needle must be a single char"));
    uint32_t iterator = 0;
    r_output = false;
    for (;;)
    {
        RyStringRef character = nullptr;
        if (!RyTextStep(true, iterator, character, target)) return !RyErrorIsPending();
        RyOwned<RyString> held(character);
        if (RyStringIsEqualTo(held, needle, kRyStringOptionExact))
        {
            r_output = true;
            return true;
        }
    }
}

bool RyCharEvalNewlineCharacter(RyStringRef &r_output)
{
    return RyStringCreateWithCString("\n", r_output);
}

bool RyStringEvalCodeOfChar(RyStringRef character, uint32_t &r_output)
{
    uint32_t length = RyStringGetLength(character);
    char16_t first = length > 0 ? RyStringGetCharAtIndex(character, 0) : 0;
    if (length == 1)
    {
        r_output = first;
        return true;
    }
    char16_t second = length == 2 ? RyStringGetCharAtIndex(character, 1) : 0;
    if (length != 2 || first < 0xD800 || first > 0xDBFF || second < 0xDC00 || second > 0xDFFF)
        return RyErrorThrowGeneric(RySTR("not a single code character"));
    r_output = 0x10000 + ((uint32_t(first) - 0xD800) << 10) + (uint32_t(second) - 0xDC00);
    return true;
}

bool RyStringEvalCharWithCode(uint32_t code, RyStringRef &r_output)
{
    if (code > 0x10FFFF) return RyErrorThrowGeneric(RySTR("code out of range"));
    if (code < 0x10000)
    {
        char16_t unit = char16_t(code);
        return RyStringCreateWithChars(&unit, 1, r_output);
    }
    char16_t pair[2] = {char16_t(0xD7C0 + (code >> 10)), char16_t(0xDC00 + (code & 0x3FF))};
    return RyStringCreateWithChars(pair, 2, r_output);
}

bool RyStringExecReverseCharsOf(RyStringRef &x_target)
{
    RyStringRef reversed;
    if (!RyStringCopyReversed(x_target, reversed)) return false;
    RyValueRelease(x_target);
    x_target = reversed;
    return true;
}
