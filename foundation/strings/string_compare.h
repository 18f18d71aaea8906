// Comparison, hashing, search, case mapping and normalised copies of strings under the
// comparison options. Two native strings take byte loops over the native case tables; every
// other pairing reads both sides as code points through text filters, so results are the same
// whatever the storage form. Indices and lengths count code units of the subject as stored.
#pragma once

#include "foundation/strings/strings.h"

struct RyLocale;
typedef RyLocale *RyLocaleRef;

enum RyStringOptions : uint32_t
{
    kRyStringOptionExact = 0,
    kRyStringOptionNormalized = 1,
    kRyStringOptionCaseless = 2,
    kRyStringOptionFolded = 3,
};

inline bool RyStringOptionsAreCaseless(RyStringOptions options)
{
    return (options & kRyStringOptionCaseless) != 0;
}

inline bool RyStringOptionsAreNormalized(RyStringOptions options)
{
    return (options & kRyStringOptionNormalized) != 0;
}

// The native case tables, indexed by the native byte: the simple lowercase and uppercase
// mappings restricted to the native character set (a byte whose mapped character has no native
// byte stays unchanged). The lowercase table also serves as the native caseless folding. The
// cased set has bit n of word n / 32 set for each byte that either table changes.
RY_API const uint8_t kRyNativeLowercaseTable[256];
RY_API const uint8_t kRyNativeUppercaseTable[256];
RY_API const uint32_t kRyNativeCasedSet[8];

RY_API char RyNativeCharLowercase(char native);
RY_API char RyNativeCharUppercase(char native);
RY_API void RyNativeCharsLowercase(char *x_chars, uint32_t count);
RY_API void RyNativeCharsUppercase(char *x_chars, uint32_t count);

inline bool RyNativeCharIsCased(char native)
{
    uint8_t byte = uint8_t(native);
    return (kRyNativeCasedSet[byte >> 5] & (uint32_t(1) << (byte & 31))) != 0;
}

// Byte loops over native runs.
RY_API [[nodiscard]] bool RyNativeIsEqual(const char *left, uint32_t left_length, const char *right,
                                          uint32_t right_length, RyStringOptions options);
RY_API int32_t RyNativeCompare(const char *left, uint32_t left_length, const char *right,
                               uint32_t right_length, RyStringOptions options);
RY_API uint32_t RyNativeHash(const char *chars, uint32_t length, RyStringOptions options);
RY_API uint32_t RyNativeSharedPrefixLength(const char *left, uint32_t left_length,
                                           const char *right, uint32_t right_length,
                                           RyStringOptions options);
RY_API uint32_t RyNativeSharedSuffixLength(const char *left, uint32_t left_length,
                                           const char *right, uint32_t right_length,
                                           RyStringOptions options);
// Finds up to `wanted` non-overlapping occurrences (0: all of them) and answers how many were
// found; r_offset receives the offset of the last one found and is untouched when none is.
// The backward form counts its occurrences from the end.
RY_API uint32_t RyNativeFind(const char *text, uint32_t text_length, const char *pattern,
                             uint32_t pattern_length, uint32_t wanted, RyStringOptions options,
                             uint32_t &r_offset);
RY_API uint32_t RyNativeFindLast(const char *text, uint32_t text_length, const char *pattern,
                                 uint32_t pattern_length, uint32_t wanted, RyStringOptions options,
                                 uint32_t &r_offset);

// Equality and ordering.
RY_API [[nodiscard]] bool RyStringIsEqualTo(RyStringRef left, RyStringRef right,
                                            RyStringOptions options);
RY_API [[nodiscard]] bool RyStringIsEqualToNativeChars(RyStringRef string, const char *chars,
                                                       uint32_t count, RyStringOptions options);
RY_API [[nodiscard]] bool RyStringIsEqualToCString(RyStringRef string, const char *cstring,
                                                   RyStringOptions options);
RY_API [[nodiscard]] bool RyStringSubstringIsEqualTo(RyStringRef string, RyRange range,
                                                     RyStringRef other, RyStringOptions options);
RY_API [[nodiscard]] bool RyStringSubstringIsEqualToSubstring(RyStringRef string, RyRange range,
                                                              RyStringRef other,
                                                              RyRange other_range,
                                                              RyStringOptions options);
RY_API [[nodiscard]] bool RyStringSubstringIsEqualToNativeChars(RyStringRef string, RyRange range,
                                                                const char *chars, uint32_t count,
                                                                RyStringOptions options);
RY_API [[nodiscard]] bool RyStringSubstringIsEqualToCString(RyStringRef string, RyRange range,
                                                            const char *cstring,
                                                            RyStringOptions options);
// Only the sign has meaning.
RY_API int32_t RyStringCompareTo(RyStringRef left, RyStringRef right, RyStringOptions options);
// Equal strings under the options hash equal, whatever their storage forms.
RY_API uint32_t RyStringHash(RyStringRef string, RyStringOptions options);
// True when a UTF-16 string provably never equals native text under the options.
RY_API [[nodiscard]] bool RyStringCantBeEqualToNative(RyStringRef string, RyStringOptions options);

// Prefixes and suffixes. The lengths reported are subject units.
RY_API [[nodiscard]] bool RyStringBeginsWith(RyStringRef string, RyStringRef prefix,
                                             RyStringOptions options, uint32_t *r_length);
RY_API [[nodiscard]] bool RyStringBeginsWithCString(RyStringRef string, const char *prefix,
                                                    RyStringOptions options);
RY_API [[nodiscard]] bool RyStringEndsWith(RyStringRef string, RyStringRef suffix,
                                           RyStringOptions options, uint32_t *r_length);
RY_API [[nodiscard]] bool RyStringEndsWithCString(RyStringRef string, const char *suffix,
                                                  RyStringOptions options);
// r_length receives the subject units at the start (end) of the range that match a beginning
// (an end) of the other string; the answer is whether all of it matched.
RY_API [[nodiscard]] bool RyStringSharedPrefix(RyStringRef string, RyRange range,
                                               RyStringRef prefix, RyStringOptions options,
                                               uint32_t &r_length);
RY_API [[nodiscard]] bool RyStringSharedSuffix(RyStringRef string, RyRange range,
                                               RyStringRef suffix, RyStringOptions options,
                                               uint32_t &r_length);

// Containment and search. An empty pattern is never found; out-parameters are untouched when
// nothing is found. Indices are relative to the whole string.
RY_API [[nodiscard]] bool RyStringContains(RyStringRef string, RyStringRef pattern,
                                           RyStringOptions options);
RY_API [[nodiscard]] bool RyStringSubstringContains(RyStringRef string, RyRange range,
                                                    RyStringRef pattern, RyStringOptions options);
RY_API [[nodiscard]] bool RyStringFirstIndexOf(RyStringRef string, RyStringRef pattern,
                                               uint32_t after, RyStringOptions options,
                                               uint32_t &r_index);
RY_API [[nodiscard]] bool RyStringFirstIndexOfStringInRange(RyStringRef string, RyStringRef pattern,
                                                            RyRange range, RyStringOptions options,
                                                            uint32_t &r_index);
// The first exact occurrence starting at or after a code-unit offset: the same answer as the
// search in the range from there to the end, with a direct path for two native strings.
RY_API [[nodiscard]] bool RyStringFirstIndexOfUnitsFrom(RyStringRef string, RyStringRef pattern,
                                                        uint32_t from, uint32_t &r_index);
RY_API [[nodiscard]] bool RyStringLastIndexOf(RyStringRef string, RyStringRef pattern,
                                              uint32_t before, RyStringOptions options,
                                              uint32_t &r_index);
RY_API [[nodiscard]] bool RyStringLastIndexOfStringInRange(RyStringRef string, RyStringRef pattern,
                                                           RyRange range, RyStringOptions options,
                                                           uint32_t &r_index);
RY_API [[nodiscard]] bool RyStringFirstIndexOfChar(RyStringRef string, uint32_t codepoint,
                                                   uint32_t after, RyStringOptions options,
                                                   uint32_t &r_index);
RY_API [[nodiscard]] bool RyStringFirstIndexOfCharInRange(RyStringRef string, uint32_t codepoint,
                                                          RyRange range, RyStringOptions options,
                                                          uint32_t &r_index);
RY_API [[nodiscard]] bool RyStringLastIndexOfChar(RyStringRef string, uint32_t codepoint,
                                                  uint32_t before, RyStringOptions options,
                                                  uint32_t &r_index);
// The first occurrence inside the range, as the range of subject units it covers.
RY_API [[nodiscard]] bool RyStringFind(RyStringRef string, RyRange range, RyStringRef pattern,
                                       RyStringOptions options, RyRange &r_found);
RY_API [[nodiscard]] bool RyStringFindInRange(RyStringRef string, RyRange range,
                                              RyStringRef pattern, RyStringOptions options,
                                              RyRange &r_found);
// Non-overlapping occurrences inside the range.
RY_API uint32_t RyStringCount(RyStringRef string, RyRange range, RyStringRef pattern,
                              RyStringOptions options);
RY_API uint32_t RyStringCountChar(RyStringRef string, RyRange range, uint32_t codepoint,
                                  RyStringOptions options);
// "*" any run, "?" one code point, "[...]" one code point of a set ("!" first negates it,
// "a-b" an inclusive range); anything else matches itself.
RY_API [[nodiscard]] bool RyStringWildcardMatch(RyStringRef string, RyRange range,
                                                RyStringRef pattern, RyStringOptions options);

// Case mapping of a mutable string in place, and normalised copies.
RY_API [[nodiscard]] bool RyStringFold(RyStringRef string, RyStringOptions options);
RY_API [[nodiscard]] bool RyStringLowercase(RyStringRef string, RyLocaleRef locale);
RY_API [[nodiscard]] bool RyStringUppercase(RyStringRef string, RyLocaleRef locale);
RY_API [[nodiscard]] bool RyStringNormalizedCopyNFC(RyStringRef string, RyStringRef &r_copy);
RY_API [[nodiscard]] bool RyStringNormalizedCopyNFD(RyStringRef string, RyStringRef &r_copy);
RY_API [[nodiscard]] bool RyStringNormalizedCopyNFKC(RyStringRef string, RyStringRef &r_copy);
RY_API [[nodiscard]] bool RyStringNormalizedCopyNFKD(RyStringRef string, RyStringRef &r_copy);
