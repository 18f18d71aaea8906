// Editing a mutable string in place. The first argument is the mutable string to change.
#pragma once

#include "foundation/strings.h"

// Each call here grows the string by an insertion at some index: the append forms insert at its
// end, and the rest take the index from the caller. A false result means the text was not added.
RY_API bool RyStringAppend(RyStringRef string, RyStringRef suffix);
RY_API bool RyStringAppendSubstring(RyStringRef string, RyStringRef suffix, RyRange range);
RY_API bool RyStringAppendChars(RyStringRef string, const char16_t *units, uint32_t count);
RY_API bool RyStringAppendNativeChars(RyStringRef string, const char *chars, uint32_t count);
RY_API bool RyStringAppendChar(RyStringRef string, char16_t unit);
RY_API bool RyStringAppendNativeChar(RyStringRef string, char native);
RY_API bool RyStringInsert(RyStringRef string, uint32_t index, RyStringRef insertion);
// The range selects part of the insertion and is clamped to its length.
RY_API bool RyStringInsertSubstring(RyStringRef string, uint32_t index, RyStringRef insertion,
                                    RyRange range);
RY_API bool RyStringInsertChars(RyStringRef string, uint32_t index, const char16_t *units,
                                uint32_t count);
RY_API bool RyStringInsertNativeChars(RyStringRef string, uint32_t index, const char *chars,
                                      uint32_t count);
