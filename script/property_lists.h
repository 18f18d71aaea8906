// Property values that are lists travel to scripts as delimited text: strings, unsigned numbers,
// reals and points, one element per line or per item. Formatting builds the text; parsing cuts
// it at every delimiter character from the left. Parsing answers false when the text is not
// such a list (the caller records its own error code) and also when memory runs out, which
// then leaves the out-of-memory error pending.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"
#include "platform/interface/screen_types.h"

// The point a list writes as an empty element.
constexpr RyPoint kRyPropertySeparatorPoint = {-32768, -32768};

[[nodiscard]] bool RyPropertyFormatStringList(const RyStringRef *elements, uint32_t count,
                                              char delimiter, RyStringRef &r_string);
[[nodiscard]] bool RyPropertyFormatUIntList(const uint32_t *elements, uint32_t count,
                                            char delimiter, RyStringRef &r_string);
[[nodiscard]] bool RyPropertyFormatRealList(const double *elements, uint32_t count, char delimiter,
                                            RyStringRef &r_string);
[[nodiscard]] bool RyPropertyFormatPointList(const RyPoint *elements, uint32_t count,
                                             char delimiter, RyStringRef &r_string);

// Every piece is an element, empty ones included, so a trailing delimiter gives a last empty
// string. The elements are freed with RyPropertyFreeStringList.
[[nodiscard]] bool RyPropertyParseStringList(RyStringRef string, char delimiter, uint32_t &r_count,
                                             RyStringRef *&r_elements);
void RyPropertyFreeStringList(RyStringRef *elements, uint32_t count);
// An empty piece is 0 and a trailing delimiter gives nothing more; any other piece must be a
// number. The arrays are freed with RyMemoryDeleteArray.
[[nodiscard]] bool RyPropertyParseUIntList(RyStringRef string, char delimiter, uint32_t &r_count,
                                           uint32_t *&r_elements);
[[nodiscard]] bool RyPropertyParseRealList(RyStringRef string, char delimiter, uint32_t &r_count,
                                           double *&r_elements);
// An empty piece is the separator point; any other piece must be a point, except that a loose
// list takes a piece that is not one as the separator point too.
[[nodiscard]] bool RyPropertyParsePointList(RyStringRef string, char delimiter, bool loose,
                                            uint32_t &r_count, RyPoint *&r_elements);
