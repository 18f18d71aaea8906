// Strings: native (Windows-1252) or UTF-16 storage, creation, copies with copy-on-write
// sharing, storage conversion and the simple accessors. Lengths, indices and ranges count
// UTF-16 code units whatever the storage form.
#pragma once

#include "foundation/values/value.h"

// The longest a string may grow, in code units.
constexpr uint32_t kRyStringMaximumLength = 0x7FFFFFFE;

// Creating from null or empty input returns a new reference to this string once it is set. Test
// for emptiness by length and not by comparing with this pointer, since mutable strings can be
// empty too.
RY_API RyStringRef kRyEmptyString;
RY_API RyStringRef kRyTrueString;
RY_API RyStringRef kRyFalseString;
RY_API RyStringRef kRyMixedString;
RY_API RyStringRef kRyCommaString;
RY_API RyStringRef kRyLineEndString;
RY_API RyStringRef kRyTabString;
RY_API RyStringRef kRyNulString;

// Creation.
RY_API [[nodiscard]] bool RyStringCreateWithNativeChars(const char *chars, uint32_t length,
                                                        RyStringRef &r_string);
// Null gives the empty string. The text is copied, so the caller's characters may change or go
// afterwards.
RY_API [[nodiscard]] bool RyStringCreateWithCString(const char *cstring, RyStringRef &r_string);
// Frees cstring with RyMemoryDeallocate on success, so it must be a block from the same allocator;
// a literal must not be passed. On failure the caller still owns it.
RY_API [[nodiscard]] bool RyStringCreateWithCStringAndRelease(char *cstring, RyStringRef &r_string);
// Adopts the block and may move it to add a terminator, so the pointer must not be used after
// success.
RY_API [[nodiscard]] bool RyStringCreateWithNativeCharsAndRelease(char *chars, uint32_t length,
                                                                  RyStringRef &r_string);
// Here buffer_size is the size of the whole block in bytes and length the part that is text. If
// the size exceeds the length, the terminator fits and the block is adopted without reallocation.
RY_API [[nodiscard]] bool RyStringCreateWithNativeCharBufferAndRelease(char *buffer,
                                                                       uint32_t length,
                                                                       uint32_t buffer_size,
                                                                       RyStringRef &r_string);
// Chooses native storage when the units can be mapped to it, so the result need not be UTF-16. Use
// RyStringCreateUnicodeWithChars where the storage form matters.
RY_API [[nodiscard]] bool RyStringCreateWithChars(const char16_t *units, uint32_t count,
                                                  RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringCreateWithCharsAndRelease(char16_t *units, uint32_t count,
                                                            RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringCreateUnicodeWithChars(const char16_t *units, uint32_t count,
                                                         RyStringRef &r_string);
// Reads up to the first zero unit, so text with embedded zeros needs the form that takes a count.
RY_API [[nodiscard]] bool RyStringCreateWithWString(const char16_t *wstring, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringCreateWithWStringAndRelease(char16_t *wstring,
                                                              RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringCreateWithBSTR(const char16_t *bstr, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringCreateWithDataAsLatin1(RyDataRef data, RyStringRef &r_string);
// The result comes first in the argument list here, unlike in the other creation functions. Fails
// with an out-of-memory error if the joined length passes kRyStringMaximumLength.
RY_API [[nodiscard]] bool RyStringCreateWithStrings(RyStringRef &r_string, RyStringRef first,
                                                    RyStringRef second);
RY_API [[nodiscard]] bool RyStringCreateWithStringsAndSeparator(RyStringRef &r_string,
                                                                char16_t separator,
                                                                RyStringRef first,
                                                                RyStringRef second);
// The capacity is a starting size and not a limit: the string begins empty and in native storage,
// and its buffer grows when text is inserted.
RY_API [[nodiscard]] bool RyStringCreateMutable(uint32_t initial_capacity, RyStringRef &r_string);
RY_API RyStringRef RySTR(const char *literal);

// Copies.
RY_API [[nodiscard]] bool RyStringCopy(RyStringRef string, RyStringRef &r_copy);
// The caller's reference is spent on success and kept on failure. With a single holder the result
// may be the same record, now immutable, so the old pointer must not be used for editing.
RY_API [[nodiscard]] bool RyStringCopyAndRelease(RyStringRef string, RyStringRef &r_copy);
// The result shares the text until one side is about to change, so making a copy that is never
// edited costs only a record.
RY_API [[nodiscard]] bool RyStringMutableCopy(RyStringRef string, RyStringRef &r_copy);
// Reuses the record when the caller holds its only reference and it is not uniqued; otherwise it
// makes a sharing copy and releases the argument.
RY_API [[nodiscard]] bool RyStringMutableCopyAndRelease(RyStringRef string, RyStringRef &r_copy);
RY_API [[nodiscard]] bool RyStringCopySubstring(RyStringRef string, RyRange range,
                                                RyStringRef &r_copy);
// The range is clamped to the text, so one that starts past the end gives an empty string and no
// error.
RY_API [[nodiscard]] bool RyStringCopySubstringAndRelease(RyStringRef string, RyRange range,
                                                          RyStringRef &r_copy);
// Unlike RyStringMutableCopy, this copies the selected units straight away and leaves room to
// grow.
RY_API [[nodiscard]] bool RyStringMutableCopySubstring(RyStringRef string, RyRange range,
                                                       RyStringRef &r_copy);
RY_API [[nodiscard]] bool RyStringMutableCopySubstringAndRelease(RyStringRef string, RyRange range,
                                                                 RyStringRef &r_copy);
// Converts a private copy, so the argument keeps its text even where the conversion to native
// storage loses characters. A string already native is shared instead.
RY_API [[nodiscard]] bool RyStringNativeCopy(RyStringRef string, RyStringRef &r_copy);
// Gives a string in UTF-16 storage; one already held that way is shared without conversion.
RY_API [[nodiscard]] bool RyStringUnicodeCopy(RyStringRef string, RyStringRef &r_copy);

// Accessors and queries.
RY_API uint32_t RyStringGetLength(RyStringRef string);
RY_API [[nodiscard]] bool RyStringIsEmpty(RyStringRef string);
RY_API [[nodiscard]] bool RyStringIsMutable(RyStringRef string);
RY_API [[nodiscard]] bool RyStringIsNative(RyStringRef string);
RY_API [[nodiscard]] bool RyStringCanBeNative(RyStringRef string);
RY_API [[nodiscard]] bool RyStringIsBasic(RyStringRef string);
RY_API [[nodiscard]] bool RyStringIsTrivial(RyStringRef string);
RY_API char16_t RyStringGetCharAtIndex(RyStringRef string, uint32_t index);
RY_API char RyStringGetNativeCharAtIndex(RyStringRef string, uint32_t index);
RY_API uint32_t RyStringGetCodepointAtIndex(RyStringRef string, uint32_t index);
RY_API uint32_t RyStringGetChars(RyStringRef string, RyRange range, char16_t *r_units);
RY_API uint32_t RyStringGetNativeChars(RyStringRef string, RyRange range, char *r_chars);
RY_API const char16_t *RyStringGetCharPtr(RyStringRef string);
// The units of a string already held as UTF-16 (a string sharing another's storage reads the
// other's), where they lie; null for native storage. Unlike RyStringGetCharPtr it changes
// nothing, so readers of text that others hold can use it; the pointer lasts until the string
// changes.
RY_API const char16_t *RyStringGetUnicodeCharPtr(RyStringRef string);
RY_API const char *RyStringGetNativeCharPtr(RyStringRef string);
RY_API const char *RyStringGetNativeCharPtrAndLength(RyStringRef string, uint32_t &r_length);
RY_API [[nodiscard]] bool RyStringNativize(RyStringRef string);
RY_API const char *RyStringGetCString(RyStringRef string);
RY_API [[nodiscard]] bool RyStringIsInteger(RyStringRef string);
RY_API [[nodiscard]] bool RyStringSetNumericValue(RyStringRef string, double value);
RY_API [[nodiscard]] bool RyStringGetNumericValue(RyStringRef string, double &r_value);

// Clamps a range against a length: a length of 0xFFFFFFFF reaches the end.
RY_API RyRange RyRangeClamp(RyRange range, uint32_t length);
