// Lists: builders of delimited text. Values are appended one after another as text with the
// delimiter between them, and the result is taken as a string.
#pragma once

#include "foundation/values/value.h"

RY_API RyListRef kRyEmptyList;

RY_API bool RyListCreateMutable(char delimiter, RyListRef &r_list);
RY_API bool RyListCreateMutableWithDelimiter(RyStringRef delimiter, RyListRef &r_list);
RY_API bool RyListAppend(RyListRef list, RyValueRef value);
RY_API bool RyListAppendSubstring(RyListRef list, RyStringRef string, RyRange range);
RY_API bool RyListAppendNativeChars(RyListRef list, const char *chars, uint32_t count);
RY_API bool RyListAppendFormat(RyListRef list, const char *format, ...);
RY_API bool RyListCopy(RyListRef list, RyListRef &r_copy);
RY_API bool RyListCopyAndRelease(RyListRef list, RyListRef &r_copy);
RY_API bool RyListCopyAsString(RyListRef list, RyStringRef &r_string);
RY_API bool RyListCopyAsStringAndRelease(RyListRef list, RyStringRef &r_string);
RY_API bool RyListIsEmpty(RyListRef list);
