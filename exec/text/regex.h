// Regular expressions over the 16-bit PCRE2 library, matched against a text's UTF-16 code units
// one unit to a character. Compiled patterns are kept in a cache of 20 entries keyed by the very
// pattern value, so that a literal matched in a loop compiles once; each match state shares its
// entry, which therefore outlives its eviction until the last state is released. Every match runs
// under match, depth and heap limits, so a pattern that backtracks without end fails instead of
// hanging.
#pragma once

#include "foundation/api.h"
#include "foundation/strings/strings.h"

struct RyRegexEntry;

constexpr uint32_t kRyRegexRangeCount = 50;

struct RyRegexMatchState
{
    RyRegexEntry *entry;
    // Code-unit offsets from the start of the searched range: 0 the whole match, then the
    // groups; -1, -1 for a group that took no part.
    int32_t ranges[kRyRegexRangeCount][2];
};

// The layer's error codes and their messages (1 to 17; anything else is "unknown error code").
enum RyRegexError : uint32_t
{
    kRyRegexErrorInternal = 1,
    kRyRegexErrorPattern = 3,
    kRyRegexErrorNoMemory = 14,
    kRyRegexErrorBadArgument = 16,
    kRyRegexErrorNoMatch = 17,
};
RY_API const char *RyRegexErrorMessage(uint32_t code);

// Finds or compiles the pattern. False, with the last-error text set and the error pending, when
// it does not compile.
RY_API [[nodiscard]] bool RyRegexCompile(RyStringRef pattern, bool case_sensitive,
                                         RyRegexMatchState *&r_state);
RY_API void RyRegexMatchStateRelease(RyRegexMatchState *state);
// The capturing groups the state's pattern has.
RY_API uint32_t RyRegexGroupCount(const RyRegexMatchState &state);
// Runs the pattern over the range. True with r_matched telling whether it matched; false, with
// the last-error text set and the error pending, when matching itself failed (a limit, memory).
RY_API [[nodiscard]] bool RyRegexExecute(RyRegexMatchState &x_state, RyStringRef text,
                                         RyRange range, bool &r_matched);
// The same over code units the caller already holds.
RY_API [[nodiscard]] bool RyRegexExecuteUnits(RyRegexMatchState &x_state, const char16_t *units,
                                              uint32_t count, bool &r_matched);
// The text of the last failure other than "no match", or the empty text.
RY_API [[nodiscard]] bool RyRegexGetLastError(RyStringRef &r_text);
// Frees every cached entry no match state still shares and empties the slots.
RY_API void RyRegexClearCache(void);
// How many times a pattern has been compiled since start-up, for the cache's own checks.
RY_API uint32_t RyRegexCompileCount(void);
