// Text units of strings: code points, characters (grapheme clusters), true words and
// sentences, and conversions of ranges between them and code units.
#pragma once

#include "foundation/strings/strings.h"

struct RyLocale;
typedef RyLocale *RyLocaleRef;

// Text unit selectors of RyStringMapIndices and RyStringUnmapIndices; any value other than
// these two selects characters.
constexpr uint32_t kRyStringUnitCodeunit = 0;
constexpr uint32_t kRyStringUnitCodepoint = 1;
constexpr uint32_t kRyStringUnitCharacter = 2;

// Range conversions. Mapping turns a range counted in the text unit into code units; unmapping
// turns a code-unit range into the text unit. The unmapping of code points, true words and
// sentences fails (false, nothing pending) when the range reaches past the end of the string;
// true words and sentences also fail when the locale gives no break iterator. A null locale is
// the default locale.
RY_API [[nodiscard]] bool RyStringMapIndices(RyStringRef string, uint32_t unit, RyRange range,
                                             RyRange &r_range);
RY_API [[nodiscard]] bool RyStringUnmapIndices(RyStringRef string, uint32_t unit, RyRange range,
                                               RyRange &r_range);
RY_API [[nodiscard]] bool RyStringMapCodepointIndices(RyStringRef string, RyRange range,
                                                      RyRange &r_range);
RY_API [[nodiscard]] bool RyStringUnmapCodepointIndices(RyStringRef string, RyRange range,
                                                        RyRange &r_range);
RY_API [[nodiscard]] bool RyStringMapGraphemeIndices(RyStringRef string, RyRange range,
                                                     RyRange &r_range);
RY_API [[nodiscard]] bool RyStringUnmapGraphemeIndices(RyStringRef string, RyRange range,
                                                       RyRange &r_range);
RY_API [[nodiscard]] bool RyStringMapTrueWordIndices(RyStringRef string, RyLocaleRef locale,
                                                     RyRange range, RyRange &r_range);
RY_API [[nodiscard]] bool RyStringUnmapTrueWordIndices(RyStringRef string, RyLocaleRef locale,
                                                       RyRange range, RyRange &r_range);
RY_API [[nodiscard]] bool RyStringMapSentenceIndices(RyStringRef string, RyLocaleRef locale,
                                                     RyRange range, RyRange &r_range);
RY_API [[nodiscard]] bool RyStringUnmapSentenceIndices(RyStringRef string, RyLocaleRef locale,
                                                       RyRange range, RyRange &r_range);

// Grapheme-cluster boundaries. The next boundary after an index, or -1 when it is the end of
// the string; the previous boundary before an index, or -1 when it is the start.
RY_API int32_t RyStringNextGraphemeBoundary(RyStringRef string, uint32_t index);
RY_API int32_t RyStringPreviousGraphemeBoundary(RyStringRef string, uint32_t index);
// Whether a cluster boundary lies before the unit at the index.
RY_API [[nodiscard]] bool RyStringIsGraphemeClusterBoundary(RyStringRef string, uint32_t index);

// Surrogate pairs and code points.
RY_API [[nodiscard]] bool RyStringIsValidSurrogatePair(RyStringRef string, uint32_t index);
RY_API uint32_t RyStringSurrogatesToCodepoint(char16_t high, char16_t low);
// Writes one unit below U+10000 and two above it, and answers how many it wrote.
RY_API uint32_t RyStringCodepointToSurrogates(uint32_t codepoint, char16_t *r_units);
// Reads the code point at the cursor and moves the cursor past its units; false at the end.
RY_API [[nodiscard]] bool RyStringNextCodepoint(RyStringRef string, uint32_t &x_cursor,
                                                uint32_t &r_codepoint);

// A word part is a letter (Alphabetic) or a decimal digit.
RY_API [[nodiscard]] bool RyStringCodepointIsWordPart(uint32_t codepoint);

// Whether the base direction of the string is left-to-right.
RY_API [[nodiscard]] bool RyStringResolvesLeftToRight(RyStringRef string);
