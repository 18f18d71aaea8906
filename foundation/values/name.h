// Names: interned strings. Exactly equal names are one value, and caselessly equal names share
// one search key, so both comparisons are pointer comparisons.
#pragma once

#include "foundation/strings/string_compare.h"

RY_API RyNameRef kRyEmptyName;
RY_API RyNameRef kRyTrueName;
RY_API RyNameRef kRyFalseName;

RY_API [[nodiscard]] bool RyNameCreate(RyStringRef string, RyNameRef &r_name);
RY_API [[nodiscard]] bool RyNameCreateAndRelease(RyStringRef string, RyNameRef &r_name);
RY_API [[nodiscard]] bool RyNameCreateWithChars(const char16_t *units, uint32_t count,
                                                RyNameRef &r_name);
RY_API [[nodiscard]] bool RyNameCreateWithNativeChars(const char *chars, uint32_t count,
                                                      RyNameRef &r_name);
RY_API [[nodiscard]] bool RyNameCreateWithIndex(int32_t index, RyNameRef &r_name);
RY_API RyNameRef RyNAME(const char *cstring);
RY_API RyNameRef RyNameLookupCaseless(RyStringRef string);
RY_API RyNameRef RyNameLookupIndex(int32_t index);
// The decimal text of an integer, the text its name has, made without the name: a walk over a
// table of indices hands out keys that are mostly read once.
// It remembers the integer, so that RyNameTextIsIndex answers without reading the digits.
RY_API [[nodiscard]] bool RyNameCreateIndexText(int32_t index, RyStringRef &r_text);
// Writes the text of another integer over a text RyNameCreateIndexText made, when only its one
// holder holds it: the walk's next key, without a text made for it and the last destroyed.
// False, changing nothing, for any other text or one held elsewhere too.
RY_API [[nodiscard]] bool RyNameRewriteIndexText(RyStringRef text, int32_t index);
// Whether the text is exactly the decimal text of an integer (no sign but a leading "-", no
// leading zero, no "-0"), and which: such a key finds the same element as the integer.
RY_API [[nodiscard]] bool RyNameTextIsIndex(RyStringRef text, int32_t &r_index);
RY_API RyStringRef RyNameGetString(RyNameRef name);
RY_API const void *RyNameGetCaselessSearchKey(RyNameRef name);
RY_API [[nodiscard]] bool RyNameIsEmpty(RyNameRef name);
RY_API [[nodiscard]] bool RyNameIsEqualTo(RyNameRef left, RyNameRef right, RyStringOptions options);
RY_API [[nodiscard]] bool RyNameIsEqualToCaseless(RyNameRef left, RyNameRef right);
