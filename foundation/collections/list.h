// Lists: builders of delimited text. Values are appended one after another as text with the
// delimiter between them, and the result is taken as a string.
#pragma once

#include "foundation/values/value.h"

constexpr uint32_t kRyListFlagMutable = 0x01;

struct RyList : RyValue
{
    RyStringRef delimiter;
    // Everything appended so far, a mutable string while the list is; null while nothing has been.
    RyStringRef text;
};

static_assert(sizeof(RyList) == 24);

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

// Module lifecycle and value-core hooks.
bool RyListInitialize(void);
void RyListFinalize(void);
void RyListDestroy(RyListRef list);
bool RyListIsEqualToValue(RyListRef left, RyListRef right);
uint32_t RyListHashValue(RyListRef list);
bool RyListDescribe(RyListRef list, RyStringRef &r_description);
