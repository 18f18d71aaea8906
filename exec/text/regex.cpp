// The pattern cache, compile-error mapping and the limits every match runs under.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "exec/text/regex.h"

#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

// Turns pattern texts into compiled PCRE2 code and runs that code over UTF-16 units. Compiling
// first scans the slots and, on a miss, builds an entry, stores it in slot 0 and hands back a
// match state holding its own reference to that entry. Executing sets up the shared match context
// on first use, matches, and copies the offsets into the state. Failures pass through one helper
// that stores a message and raises an error. Slots, match data and last error are process-wide and
// have no lock, so calls must not overlap.
struct RyRegexEntry
{
    pcre2_code *code;
    uint32_t group_count;
    // Retained once the entry is kept. Since lookup compares pointers, this reference also stops
    // the address being reused for another string while the entry lives.
    RyStringRef pattern;
    bool caseless;
    // The cache's reference and one per match state.
    uint32_t references;
};

namespace
{

constexpr uint32_t kSlotCount = 20;
// Enough for any sound pattern over long texts; a runaway backtrack meets one of these first.
constexpr uint32_t kMatchLimit = 10000000;
constexpr uint32_t kDepthLimit = 10000;
// PCRE2 takes this limit in KiB, so the value is 65536, or 64 MiB. The JIT stack sizes below are
// in bytes.
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMost = 1024 * 1024;

RyRegexEntry *g_slots[kSlotCount];
RyStringRef g_last_error;
uint32_t g_compile_count;
// Set last during setup, so a non-null value means the match data exists too. The JIT stack may
// still be null.
pcre2_match_context *g_match_context;
pcre2_jit_stack *g_jit_stack;
// One block of match data serves every match, each reading its ranges out before the next.
pcre2_match_data *g_match_data;

// Order matters: the message for code n sits at index n - 1, and the bare numbers returned by
// CompileErrorCode rely on these positions.
const char *const kMessages[] = {"internal error",
                                 "invalid repeat counts in {}",
                                 "pattern error",
                                 "? * + invalid",
                                 "unbalanced {}",
                                 "unbalanced []",
                                 "collation error - not relevant",
                                 "bad class",
                                 "bad escape sequence",
                                 "empty expression",
                                 "unbalanced ()",
                                 "bad range inside []",
                                 "expression too big",
                                 "failed to get memory",
                                 "bad back reference",
                                 "bad argument",
                                 "match failed"};

// The new text is made before the old one is released, so if it cannot be made, the previous text
// stays and the creation error is dropped.
void SetLastError(uint32_t code)
{
    const char *message = RyRegexErrorMessage(code);
    RyStringRef text;
    if (!RyStringCreateWithNativeChars(message, uint32_t(std::strlen(message)), text))
    {
        RyErrorReset();
        return;
    }
    RyValueRelease(g_last_error);
    g_last_error = text;
}

// Sets the last error and leaves the same text pending as the error.
bool Fail(uint32_t code)
{
    SetLastError(code);
    if (g_last_error != nullptr) return RyErrorThrowGeneric(g_last_error), false;
    return RyErrorThrowOutOfMemory(), false;
}

// Maps PCRE2 compile errors to positions in kMessages. For example, a missing closing parenthesis
// gives 11, which reads "unbalanced ()". Errors not listed become the general "pattern error".
uint32_t CompileErrorCode(int error)
{
    switch (error)
    {
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
        return 11;
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
        return 6;
    case PCRE2_ERROR_END_BACKSLASH:
    case PCRE2_ERROR_END_BACKSLASH_C:
    case PCRE2_ERROR_UNKNOWN_ESCAPE:
    case PCRE2_ERROR_ESCAPE_INVALID_IN_CLASS:
    case PCRE2_ERROR_MISSING_OCTAL_OR_HEX_DIGITS:
        return 9;
    case PCRE2_ERROR_QUANTIFIER_INVALID:
        return 4;
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
        return 2;
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
        return 15;
    case PCRE2_ERROR_PATTERN_TOO_LARGE:
    case PCRE2_ERROR_PATTERN_TOO_COMPLICATED:
        return 13;
    case PCRE2_ERROR_HEAP_FAILED:
        return kRyRegexErrorNoMemory;
    default:
        return kRyRegexErrorPattern;
    }
}

// Hitting the match, depth or heap limit has no case of its own, so it falls to the default and is
// reported as an internal error.
uint32_t MatchErrorCode(int error)
{
    switch (error)
    {
    case PCRE2_ERROR_NOMATCH:
        return kRyRegexErrorNoMatch;
    case PCRE2_ERROR_NOMEMORY:
        return kRyRegexErrorNoMemory;
    case PCRE2_ERROR_NULL:
    case PCRE2_ERROR_BADOPTION:
    case PCRE2_ERROR_BADMAGIC:
    case PCRE2_ERROR_BADMODE:
        return kRyRegexErrorBadArgument;
    default:
        return kRyRegexErrorInternal;
    }
}

// Drops one reference, whether the cache's or a state's; the last one out frees the code and the
// pattern. Null is accepted because slots may be empty.
void ReleaseEntry(RyRegexEntry *entry)
{
    if (entry == nullptr || --entry->references != 0) return;
    pcre2_code_free(entry->code);
    RyValueRelease(entry->pattern);
    delete entry;
}

// The reference is taken only after the allocation succeeds, so a failure leaves the entry's count
// untouched for the caller to deal with.
bool NewState(RyRegexEntry *entry, RyRegexMatchState *&r_state)
{
    auto *state = new (std::nothrow) RyRegexMatchState;
    if (state == nullptr) return RyErrorThrowOutOfMemory(), false;
    state->entry = entry;
    entry->references++;
    for (auto &range : state->ranges)
        range[0] = range[1] = -1;
    r_state = state;
    return true;
}

bool EnsureMatchContext()
{
    if (g_match_context != nullptr) return true;
    pcre2_match_context *context = pcre2_match_context_create(nullptr);
    if (context == nullptr) return false;
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    pcre2_set_heap_limit(context, kHeapLimitKiB);
    // Room for 50 offset pairs: the whole match and groups 1 to 49. Later groups still take part
    // in matching but their offsets are not kept.
    g_match_data = pcre2_match_data_create(kRyRegexRangeCount, nullptr);
    if (g_match_data == nullptr)
    {
        pcre2_match_context_free(context);
        return false;
    }
    g_jit_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMost, nullptr);
    // With a null callback, PCRE2 takes the last argument as the stack itself. Without a stack of
    // its own, JIT code runs on the library's small default, so failing to create one is not an
    // error.
    if (g_jit_stack != nullptr) pcre2_jit_stack_assign(context, nullptr, g_jit_stack);
    // Published only when setup is complete; an earlier failure leaves it null and the next match
    // tries again.
    g_match_context = context;
    return true;
}

} // namespace

const char *RyRegexErrorMessage(uint32_t code)
{
    // Codes count from 1: 17 reads the last message, while 0 and 18 fall through to the unknown
    // text.
    if (code >= 1 && code <= sizeof kMessages / sizeof kMessages[0]) return kMessages[code - 1];
    return "unknown error code";
}

bool RyRegexCompile(RyStringRef pattern, bool case_sensitive, RyRegexMatchState *&r_state)
{
    bool caseless = !case_sensitive;
    int last_empty = -1;
    for (uint32_t i = 0; i < kSlotCount; i++)
    {
        // The loop never stops at an empty slot, because clearing and refilling can leave entries
        // on either side of one.
        RyRegexEntry *entry = g_slots[i];
        if (entry == nullptr)
            last_empty = int(i);
        else if (entry->pattern == pattern && entry->caseless == caseless)
            return NewState(entry, r_state);
    }
    char16_t *units;
    uint32_t count;
    if (!RyStringConvertToUnicode(pattern, units, count))
        return RyErrorReset(), Fail(kRyRegexErrorNoMemory);
    int error;
    PCRE2_SIZE offset;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(units), count,
                                     caseless ? PCRE2_CASELESS : 0, &error, &offset, nullptr);
    // The compiled code keeps no pointer into the pattern's units, so they can go whether or not
    // compiling succeeded.
    RyMemoryDeallocate(units);
    g_compile_count++;
    if (code == nullptr) return Fail(CompileErrorCode(error));
    // Matching falls back to the interpreter where the JIT cannot take the pattern.
    (void)pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    // The initial 1 is the cache's reference; NewState adds the caller's, making 2.
    auto *entry = new (std::nothrow) RyRegexEntry{code, groups, pattern, caseless, 1};
    if (entry == nullptr)
    {
        pcre2_code_free(code);
        return Fail(kRyRegexErrorNoMemory);
    }
    RyRegexMatchState *state;
    if (!NewState(entry, state))
    {
        // Freed by hand because ReleaseEntry would also release the pattern, which has not been
        // retained yet.
        pcre2_code_free(code);
        delete entry;
        return false;
    }
    RyValueRetain(pattern);
    uint32_t chosen;
    if (last_empty >= 0)
        chosen = uint32_t(last_empty);
    else
    {
        // With no free slot, the pattern's address picks the victim: address 0x5A0 shifted by 4 is
        // 90, and 90 % 20 gives slot 10. States still holding the evicted entry keep it alive.
        chosen = uint32_t((reinterpret_cast<uintptr_t>(pattern) >> 4) % kSlotCount);
        ReleaseEntry(g_slots[chosen]);
        g_slots[chosen] = nullptr;
    }
    // Slot 0's occupant moves to the chosen slot so the newest entry is found first. If slot 0 was
    // chosen, this copies it onto itself and the next line fills it.
    g_slots[chosen] = g_slots[0];
    g_slots[0] = entry;
    r_state = state;
    return true;
}

void RyRegexMatchStateRelease(RyRegexMatchState *state)
{
    if (state == nullptr) return;
    ReleaseEntry(state->entry);
    delete state;
}

uint32_t RyRegexGroupCount(const RyRegexMatchState &state)
{
    return state.entry->group_count;
}

bool RyRegexExecuteUnits(RyRegexMatchState &x_state, const char16_t *units, uint32_t count,
                         bool &r_matched)
{
    if (!EnsureMatchContext()) return Fail(kRyRegexErrorNoMemory);
    pcre2_match_data *data = g_match_data;
    // A null pointer with no units is an empty subject to us, but not to the library.
    static const char16_t kEmpty[1] = {0};
    int result = pcre2_match(x_state.entry->code,
                             reinterpret_cast<PCRE2_SPTR>(units != nullptr ? units : kEmpty), count,
                             0, 0, data, g_match_context);
    // No match is an ordinary outcome here: the call returns true with r_matched false and every
    // range at -1.
    if (result < 0 && result != PCRE2_ERROR_NOMATCH) return Fail(MatchErrorCode(result));
    // PCRE2 returns one more than the highest group set, or 0 when the pairs did not all fit. So 3
    // means pairs 0 to 2 are filled, and 0 means all 50 are.
    uint32_t filled = result == 0 ? kRyRegexRangeCount : result < 0 ? 0 : uint32_t(result);
    const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(data);
    for (uint32_t i = 0; i < kRyRegexRangeCount; i++)
    {
        // A group below the highest one set may itself be unset: (a)|(b) on "b" returns 3, with
        // group 1 unset and group 2 at 0, 1.
        bool set = i < filled && vector[2 * i] != PCRE2_UNSET;
        x_state.ranges[i][0] = set ? int32_t(vector[2 * i]) : -1;
        x_state.ranges[i][1] = set ? int32_t(vector[2 * i + 1]) : -1;
    }
    r_matched = result >= 0;
    return true;
}

bool RyRegexExecute(RyRegexMatchState &x_state, RyStringRef text, RyRange range, bool &r_matched)
{
    // A text stored as UTF-16 is matched where it lies; only native text is widened first.
    if (!RyStringIsNative(text))
        if (const char16_t *stored = RyStringGetCharPtr(text))
        {
            uint32_t count = RyStringGetLength(text);
            // Clamping keeps the range inside the text: with 10 units, offset 8 and length 5
            // search 2 units, and offset 12 searches none. The subtraction cannot wrap because
            // start is at most count.
            uint32_t start = std::min(range.offset, count);
            return RyRegexExecuteUnits(x_state, stored + start,
                                       std::min(range.length, count - start), r_matched);
        }
    char16_t *units;
    uint32_t count;
    if (!RyStringConvertToUnicode(text, units, count))
        return RyErrorReset(), Fail(kRyRegexErrorNoMemory);
    uint32_t start = std::min(range.offset, count);
    uint32_t length = std::min(range.length, count - start);
    bool ran = RyRegexExecuteUnits(x_state, units + start, length, r_matched);
    // The state holds offsets rather than pointers, so the widened copy is no longer needed after
    // the match.
    RyMemoryDeallocate(units);
    return ran;
}

bool RyRegexGetLastError(RyStringRef &r_text)
{
    if (g_last_error != nullptr)
    {
        // The caller gets a reference of its own, so a later failure that replaces the stored text
        // does not take this one away.
        r_text = RyValueRetain(g_last_error);
        return true;
    }
    return RyStringCreateWithNativeChars("", 0, r_text);
}

void RyRegexClearCache(void)
{
    for (RyRegexEntry *&entry : g_slots)
    {
        // Gives up only the cache's reference. Entries in use by match states lose their slot but
        // live on, and compiling the same pattern again makes a new entry.
        ReleaseEntry(entry);
        entry = nullptr;
    }
}

uint32_t RyRegexCompileCount(void)
{
    return g_compile_count;
}
