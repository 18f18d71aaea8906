// Strings: native (Windows-1252) or UTF-16 storage, creation, copies with copy-on-write
// sharing, storage conversion and the simple accessors. Lengths, indices and ranges count
// UTF-16 code units whatever the storage form.
#pragma once

#include "foundation/values/value.h"

// The longest a string may grow, in code units.
constexpr uint32_t kRyStringMaximumLength = 0x7FFFFFFE;

RY_API RyStringRef kRyEmptyString;
RY_API RyStringRef kRyTrueString;
RY_API RyStringRef kRyFalseString;
RY_API RyStringRef kRyMixedString;
RY_API RyStringRef kRyCommaString;
RY_API RyStringRef kRyLineEndString;
RY_API RyStringRef kRyTabString;
RY_API RyStringRef kRyNulString;

// Creation.
RY_API bool RyStringCreateWithNativeChars(const char *chars, uint32_t length,
                                          RyStringRef &r_string);
RY_API bool RyStringCreateWithCString(const char *cstring, RyStringRef &r_string);
RY_API bool RyStringCreateWithCStringAndRelease(char *cstring, RyStringRef &r_string);
RY_API bool RyStringCreateWithNativeCharsAndRelease(char *chars, uint32_t length,
                                                    RyStringRef &r_string);
RY_API bool RyStringCreateWithNativeCharBufferAndRelease(char *buffer, uint32_t length,
                                                         uint32_t buffer_size,
                                                         RyStringRef &r_string);
RY_API bool RyStringCreateWithChars(const char16_t *units, uint32_t count, RyStringRef &r_string);
RY_API bool RyStringCreateWithCharsAndRelease(char16_t *units, uint32_t count,
                                              RyStringRef &r_string);
RY_API bool RyStringCreateUnicodeWithChars(const char16_t *units, uint32_t count,
                                           RyStringRef &r_string);
RY_API bool RyStringCreateWithWString(const char16_t *wstring, RyStringRef &r_string);
RY_API bool RyStringCreateWithWStringAndRelease(char16_t *wstring, RyStringRef &r_string);
RY_API bool RyStringCreateWithBSTR(const char16_t *bstr, RyStringRef &r_string);
RY_API bool RyStringCreateWithDataAsLatin1(RyDataRef data, RyStringRef &r_string);
RY_API bool RyStringCreateWithStrings(RyStringRef &r_string, RyStringRef first, RyStringRef second);
RY_API bool RyStringCreateWithStringsAndSeparator(RyStringRef &r_string, char16_t separator,
                                                  RyStringRef first, RyStringRef second);
RY_API bool RyStringCreateMutable(uint32_t initial_capacity, RyStringRef &r_string);
RY_API RyStringRef RySTR(const char *literal);

// Copies.
RY_API bool RyStringCopy(RyStringRef string, RyStringRef &r_copy);
RY_API bool RyStringCopyAndRelease(RyStringRef string, RyStringRef &r_copy);
RY_API bool RyStringMutableCopy(RyStringRef string, RyStringRef &r_copy);
RY_API bool RyStringMutableCopyAndRelease(RyStringRef string, RyStringRef &r_copy);
RY_API bool RyStringCopySubstring(RyStringRef string, RyRange range, RyStringRef &r_copy);
RY_API bool RyStringCopySubstringAndRelease(RyStringRef string, RyRange range, RyStringRef &r_copy);
RY_API bool RyStringMutableCopySubstring(RyStringRef string, RyRange range, RyStringRef &r_copy);
RY_API bool RyStringMutableCopySubstringAndRelease(RyStringRef string, RyRange range,
                                                   RyStringRef &r_copy);
RY_API bool RyStringNativeCopy(RyStringRef string, RyStringRef &r_copy);
RY_API bool RyStringUnicodeCopy(RyStringRef string, RyStringRef &r_copy);

// Accessors and queries.
RY_API uint32_t RyStringGetLength(RyStringRef string);
RY_API bool RyStringIsEmpty(RyStringRef string);
RY_API bool RyStringIsMutable(RyStringRef string);
RY_API bool RyStringIsNative(RyStringRef string);
RY_API bool RyStringCanBeNative(RyStringRef string);
RY_API bool RyStringIsBasic(RyStringRef string);
RY_API bool RyStringIsTrivial(RyStringRef string);
RY_API char16_t RyStringGetCharAtIndex(RyStringRef string, uint32_t index);
RY_API char RyStringGetNativeCharAtIndex(RyStringRef string, uint32_t index);
RY_API uint32_t RyStringGetCodepointAtIndex(RyStringRef string, uint32_t index);
RY_API uint32_t RyStringGetChars(RyStringRef string, RyRange range, char16_t *r_units);
RY_API uint32_t RyStringGetNativeChars(RyStringRef string, RyRange range, char *r_chars);
RY_API const char16_t *RyStringGetCharPtr(RyStringRef string);
RY_API const char *RyStringGetNativeCharPtr(RyStringRef string);
RY_API const char *RyStringGetNativeCharPtrAndLength(RyStringRef string, uint32_t &r_length);
RY_API bool RyStringNativize(RyStringRef string);
RY_API const char *RyStringGetCString(RyStringRef string);
RY_API bool RyStringIsInteger(RyStringRef string);
RY_API bool RyStringSetNumericValue(RyStringRef string, double value);
RY_API bool RyStringGetNumericValue(RyStringRef string, double &r_value);

// Clamps a range against a length: a length of 0xFFFFFFFF reaches the end.
RY_API RyRange RyRangeClamp(RyRange range, uint32_t length);
