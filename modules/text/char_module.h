// The character and code-unit modules' C handlers: chunks, searches, iteration, codes and
// reversal of strings. A character is a grapheme cluster, a code unit one UTF-16 unit;
// positions follow the library modules' chunk rules and searches are exact. Offsets are
// 1-based from the start of the target in the family's unit, 0 when the needle is empty or not
// found; before position 0 is refused.
#pragma once

#include "foundation/api.h"

#define RY_TEXT_CHUNK_HANDLERS(X)                                                                  \
    RY_API [[nodiscard]] bool Ry##X##Fetch##X##Of(int32_t index, RyStringRef target,               \
                                                  RyStringRef &r_output);                          \
    RY_API [[nodiscard]] bool Ry##X##Store##X##Of(RyStringRef value, int32_t index,                \
                                                  RyStringRef &x_target);                          \
    RY_API [[nodiscard]] bool Ry##X##Fetch##X##RangeOf(int32_t first, int32_t last,                \
                                                       RyStringRef target, RyStringRef &r_output); \
    RY_API [[nodiscard]] bool Ry##X##Store##X##RangeOf(RyStringRef value, int32_t first,           \
                                                       int32_t last, RyStringRef &x_target);       \
    RY_API [[nodiscard]] bool Ry##X##EvalNumberOf##X##sIn(RyStringRef target, uint32_t &r_output); \
    RY_API [[nodiscard]] bool Ry##X##EvalOffsetOf##X##s(bool is_last, RyStringRef needle,          \
                                                        RyStringRef target, uint32_t &r_output);   \
    RY_API [[nodiscard]] bool Ry##X##EvalOffsetOf##X##sBefore(                                     \
        bool is_last, RyStringRef needle, int32_t before, RyStringRef target, uint32_t &r_output); \
    RY_API [[nodiscard]] bool Ry##X##EvalOffsetOf##X##sAfter(                                      \
        bool is_last, RyStringRef needle, int32_t after, RyStringRef target, uint32_t &r_output);  \
    RY_API [[nodiscard]] bool Ry##X##EvalContains(RyStringRef subject, RyStringRef needle,         \
                                                  bool &r_output);                                 \
    RY_API [[nodiscard]] bool Ry##X##EvalBeginsWith(RyStringRef subject, RyStringRef needle,       \
                                                    bool &r_output);                               \
    RY_API [[nodiscard]] bool Ry##X##EvalEndsWith(RyStringRef subject, RyStringRef needle,         \
                                                  bool &r_output);                                 \
    RY_API bool Ry##X##RepeatForEach##X(uint32_t &x_iterator, RyStringRef &r_iterand,              \
                                        RyStringRef target);                                       \
    RY_API [[nodiscard]] bool Ry##X##FetchFirst##X##Of(RyStringRef target, RyStringRef &r_output); \
    RY_API [[nodiscard]] bool Ry##X##StoreFirst##X##Of(RyStringRef value, RyStringRef &x_target);  \
    RY_API [[nodiscard]] bool Ry##X##FetchLast##X##Of(RyStringRef target, RyStringRef &r_output);  \
    RY_API [[nodiscard]] bool Ry##X##StoreLast##X##Of(RyStringRef value, RyStringRef &x_target);   \
    RY_API [[nodiscard]] bool Ry##X##ExecDelete##X##Of(int32_t index, RyStringRef &x_target);      \
    RY_API [[nodiscard]] bool Ry##X##ExecDelete##X##RangeOf(int32_t first, int32_t last,           \
                                                            RyStringRef &x_target);                \
    RY_API [[nodiscard]] bool Ry##X##ExecDeleteLast##X##Of(RyStringRef &x_target);                 \
    RY_API [[nodiscard]] bool Ry##X##ExecDeleteFirst##X##Of(RyStringRef &x_target);
RY_TEXT_CHUNK_HANDLERS(Char)
RY_TEXT_CHUNK_HANDLERS(Codeunit)
#undef RY_TEXT_CHUNK_HANDLERS

// The needle must be exactly one character.
RY_API [[nodiscard]] bool RyCharEvalIsAmongTheCharsOf(RyStringRef needle, RyStringRef target,
                                                      bool &r_output);
RY_API [[nodiscard]] bool RyCharEvalNewlineCharacter(RyStringRef &r_output);
// One code unit, or a surrogate pair, as its code point.
RY_API [[nodiscard]] bool RyStringEvalCodeOfChar(RyStringRef character, uint32_t &r_output);
RY_API [[nodiscard]] bool RyStringEvalCharWithCode(uint32_t code, RyStringRef &r_output);
RY_API [[nodiscard]] bool RyStringExecReverseCharsOf(RyStringRef &x_target);
