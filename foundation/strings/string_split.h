// Cutting strings at delimiters: splitting into arrays and proper lists, dividing in two,
// breaking into chunk ranges and finding delimited regions and the delimiter count before a
// match. These are what the script language's items, lines and key/value pairs stand on, so
// every search honours the comparison options and every range counts code units of the subject.
#pragma once

#include "foundation/strings/string_compare.h"

// Each element under 1, 2, 3 ... or, with a key delimiter, each element's key (case-sensitive,
// a later key replacing an earlier one) mapped to its value. The array is immutable.
RY_API [[nodiscard]] bool RyStringSplit(RyStringRef string, RyStringRef element_delimiter,
                                        RyStringRef key_delimiter, RyStringOptions options,
                                        RyArrayRef &r_array);
// The elements as strings in an immutable proper list.
RY_API [[nodiscard]] bool RyStringSplitByDelimiter(RyStringRef string, RyStringRef delimiter,
                                                   RyStringOptions options,
                                                   RyProperListRef &r_list);
// The units before index and those after it; the unit at index belongs to neither.
RY_API [[nodiscard]] bool RyStringDivideAtIndex(RyStringRef string, uint32_t index,
                                                RyStringRef &r_head, RyStringRef &r_tail);
// Divides at the first occurrence of the code point, dropping all of its units; without one the
// head is the whole string and the tail empty.
RY_API [[nodiscard]] bool RyStringDivideAtChar(RyStringRef string, uint32_t codepoint,
                                               RyStringOptions options, RyStringRef &r_head,
                                               RyStringRef &r_tail);
// One range per chunk, in a block the caller frees with RyMemoryDeleteArray. A delimiter at the
// very end makes no empty last chunk; the empty string has one chunk.
RY_API [[nodiscard]] bool RyStringBreakIntoChunks(RyStringRef string, uint32_t delimiter,
                                                  RyStringOptions options, RyRange *&r_ranges,
                                                  uint32_t &r_count);
// The n-th occurrence (n from 1) of the pattern inside the range, each search starting after the
// previous occurrence.
RY_API [[nodiscard]] bool RyStringFindNth(RyStringRef string, RyRange range, RyStringRef pattern,
                                          uint32_t n, RyStringOptions options, RyRange &r_found);
// The units covering the delimited regions chunks.offset to chunks.offset + chunks.length - 1
// (counted from 0) of the range; missing delimiters give the end of the range.
RY_API [[nodiscard]] bool RyStringForwardDelimitedRegion(RyStringRef string, RyRange range,
                                                         RyStringRef delimiter, RyRange chunks,
                                                         RyStringOptions options,
                                                         RyRange &r_region);
// Finds the needle in the range after skipping `skip` delimiters and answers how many delimiters
// precede it, with the ranges of the match and of the delimiters on either side. Answers false,
// with no error, when the needle is empty or absent or fewer than `skip` delimiters exist.
RY_API [[nodiscard]] bool RyStringDelimitedOffset(RyStringRef string, RyRange range,
                                                  RyStringRef needle, RyStringRef delimiter,
                                                  uint32_t skip, RyStringOptions options,
                                                  uint32_t &r_chunk_index, RyRange *r_found,
                                                  RyRange *r_before, RyRange *r_after);
