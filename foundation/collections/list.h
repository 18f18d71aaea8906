// Lists: builders of delimited text. Values are appended one after another as text with the
// delimiter between them, and the result is taken as a string.
#pragma once

#include "foundation/values/value.h"

RY_API RyListRef kRyEmptyList;

RY_API [[nodiscard]] bool RyListCreateMutable(char delimiter, RyListRef &r_list);
RY_API [[nodiscard]] bool RyListCreateMutableWithDelimiter(RyStringRef delimiter,
                                                           RyListRef &r_list);
RY_API [[nodiscard]] bool RyListAppend(RyListRef list, RyValueRef value);
RY_API [[nodiscard]] bool RyListAppendSubstring(RyListRef list, RyStringRef string, RyRange range);
RY_API [[nodiscard]] bool RyListAppendNativeChars(RyListRef list, const char *chars,
                                                  uint32_t count);
RY_API [[nodiscard]] bool RyListAppendFormat(RyListRef list, const char *format, ...);
RY_API [[nodiscard]] bool RyListCopy(RyListRef list, RyListRef &r_copy);
RY_API [[nodiscard]] bool RyListCopyAndRelease(RyListRef list, RyListRef &r_copy);
RY_API [[nodiscard]] bool RyListCopyAsString(RyListRef list, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyListCopyAsStringAndRelease(RyListRef list, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyListIsEmpty(RyListRef list);
