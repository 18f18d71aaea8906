// Editing a mutable string in place. The first argument is the mutable string to change.
#pragma once

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"

RY_API [[nodiscard]] bool RyStringAppend(RyStringRef string, RyStringRef suffix);
RY_API [[nodiscard]] bool RyStringAppendSubstring(RyStringRef string, RyStringRef suffix,
                                                  RyRange range);
RY_API [[nodiscard]] bool RyStringAppendChars(RyStringRef string, const char16_t *units,
                                              uint32_t count);
RY_API [[nodiscard]] bool RyStringAppendNativeChars(RyStringRef string, const char *chars,
                                                    uint32_t count);
RY_API [[nodiscard]] bool RyStringAppendChar(RyStringRef string, char16_t unit);
RY_API [[nodiscard]] bool RyStringAppendNativeChar(RyStringRef string, char native);
RY_API [[nodiscard]] bool RyStringInsert(RyStringRef string, uint32_t index, RyStringRef insertion);
RY_API [[nodiscard]] bool RyStringInsertSubstring(RyStringRef string, uint32_t index,
                                                  RyStringRef insertion, RyRange range);
RY_API [[nodiscard]] bool RyStringInsertChars(RyStringRef string, uint32_t index,
                                              const char16_t *units, uint32_t count);
RY_API [[nodiscard]] bool RyStringInsertNativeChars(RyStringRef string, uint32_t index,
                                                    const char *chars, uint32_t count);
RY_API [[nodiscard]] bool RyStringInsertChar(RyStringRef string, uint32_t index, char16_t unit);
RY_API [[nodiscard]] bool RyStringInsertNativeChar(RyStringRef string, uint32_t index, char native);
RY_API [[nodiscard]] bool RyStringInsertCodepoint(RyStringRef string, uint32_t index,
                                                  uint32_t codepoint);
RY_API [[nodiscard]] bool RyStringAppendCodepoint(RyStringRef string, uint32_t codepoint);
RY_API [[nodiscard]] bool RyStringPrepend(RyStringRef string, RyStringRef prefix);
RY_API [[nodiscard]] bool RyStringPrependSubstring(RyStringRef string, RyStringRef prefix,
                                                   RyRange range);
RY_API [[nodiscard]] bool RyStringPrependChars(RyStringRef string, const char16_t *units,
                                               uint32_t count);
RY_API [[nodiscard]] bool RyStringPrependNativeChars(RyStringRef string, const char *chars,
                                                     uint32_t count);
RY_API [[nodiscard]] bool RyStringPrependChar(RyStringRef string, char16_t unit);
RY_API [[nodiscard]] bool RyStringPrependNativeChar(RyStringRef string, char native);
RY_API [[nodiscard]] bool RyStringPrependCodepoint(RyStringRef string, uint32_t codepoint);

// Removing and replacing ranges; ranges are clamped against the string.
RY_API [[nodiscard]] bool RyStringRemove(RyStringRef string, RyRange range);
// Keeps only the range.
RY_API [[nodiscard]] bool RyStringSubstring(RyStringRef string, RyRange range);
RY_API [[nodiscard]] bool RyStringReplace(RyStringRef string, RyRange range,
                                          RyStringRef replacement);
RY_API [[nodiscard]] bool RyStringReplaceChars(RyStringRef string, RyRange range,
                                               const char16_t *units, uint32_t count);
RY_API [[nodiscard]] bool RyStringReplaceNativeChars(RyStringRef string, RyRange range,
                                                     const char *chars, uint32_t count);
// Inserts count copies of the pad string at the index; a null pad is a single space.
RY_API [[nodiscard]] bool RyStringPad(RyStringRef string, uint32_t index, uint32_t count,
                                      RyStringRef pad);

// Replaces every non-overlapping occurrence of the pattern, found under the options; an empty
// pattern is never found.
RY_API [[nodiscard]] bool RyStringFindAndReplace(RyStringRef string, RyStringRef pattern,
                                                 RyStringRef replacement, RyStringOptions options);
RY_API [[nodiscard]] bool RyStringFindAndReplaceChar(RyStringRef string, uint32_t from, uint32_t to,
                                                     RyStringOptions options);

// New immutable strings made from any string.
// The characters in reverse order; a character's own code points keep their order.
RY_API [[nodiscard]] bool RyStringCopyReversed(RyStringRef string, RyStringRef &r_reversed);

enum RyLineEndingKind : uint32_t
{
    kRyLineEndingLF = 0,
    kRyLineEndingCR = 1,
    kRyLineEndingCRLF = 2,
};

// Options of RyStringNormalizeLineEndings.
constexpr uint32_t kRyLineEndingParagraphSeparator = 1; // U+2029 becomes a line feed
constexpr uint32_t kRyLineEndingLineSeparator = 2;      // U+2028 becomes a vertical tab

// Every line ending in one kind; r_detected (when not null) receives the kind of the first line
// ending of the source, LF when it has none.
RY_API [[nodiscard]] bool RyStringNormalizeLineEndings(RyStringRef string, RyLineEndingKind kind,
                                                       uint32_t options, RyStringRef &r_normalized,
                                                       RyLineEndingKind *r_detected);
