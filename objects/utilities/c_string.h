// Heap C strings: NUL-terminated byte strings for the places where foundation values are not
// wanted (start-up, the notification queue, printer settings, the older file formats). A null
// pointer stands for no string at all and most functions read it as empty. Strings made here
// come from the foundation allocator and go back with RyCStringFree; the older clone functions
// at the end keep the allocations their callers release.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Every function that makes a string answers false, leaving the output untouched, when memory
// is short.
[[nodiscard]] bool RyCStringDuplicate(const char *text, char *&r_copy);
[[nodiscard]] bool RyCStringCreateWithChars(const char *bytes, size_t count, char *&r_copy);
// Reallocates and appends; a null text counts as empty.
[[nodiscard]] bool RyCStringAppend(char *&x_text, const char *more);
// printf formatting into a block of exactly the size needed; the old text is freed on success.
[[nodiscard]] bool RyCStringFormat(char *&r_text, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
[[nodiscard]] bool RyCStringFormatV(char *&r_text, const char *format, va_list arguments)
    __attribute__((format(printf, 2, 0)));
[[nodiscard]] bool RyCStringAppendFormat(char *&x_text, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void RyCStringFree(char *text);

// Comparisons; a null text reads as empty. Caseless forms fold the native character set.
bool RyCStringIsEqual(const char *a, const char *b);
bool RyCStringIsEqualCaseless(const char *a, const char *b);
bool RyCStringIsEqualToN(const char *a, const char *b, size_t count);
bool RyCStringIsEqualToNCaseless(const char *a, const char *b, size_t count);
// False when the part is longer than the text.
bool RyCStringBeginsWith(const char *text, const char *part);
bool RyCStringBeginsWithCaseless(const char *text, const char *part);
bool RyCStringEndsWith(const char *text, const char *part);
bool RyCStringEndsWithCaseless(const char *text, const char *part);
size_t RyCStringLength(const char *text);
bool RyCStringIsEmpty(const char *text);
bool RyCStringContains(const char *text, const char *part);
// False when the text is null or nothing is found.
bool RyCStringFirstIndexOfChar(const char *text, char c, size_t &r_offset);
bool RyCStringLastIndexOfChar(const char *text, char c, size_t &r_offset);
bool RyCStringFirstIndexOf(const char *text, const char *part, size_t &r_offset);
bool RyCStringLastIndexOf(const char *text, const char *part, size_t &r_offset);

// Every delimiter ends a field: an empty text gives one empty field, a final delimiter a final
// empty one, and a null text no array at all (count 0).
[[nodiscard]] bool RyCStringSplit(const char *text, char delimiter, char **&r_array,
                                  uint32_t &r_count);
// Null fields count as empty.
[[nodiscard]] bool RyCStringJoin(char *const *array, uint32_t count, char delimiter, char *&r_text);
void RyCStringArrayFree(char **array, uint32_t count);
// Fields separated by spaces; a field that starts with a double quote runs to the next one,
// both quotes kept, or to the end when it is not closed.
[[nodiscard]] bool RyCStringSplitArguments(const char *command_line, char **&r_array,
                                           uint32_t &r_count);

// Native text is Windows-1252; characters it lacks become "?".
[[nodiscard]] bool RyCStringUTF8ToNative(const char *utf8, char *&r_native);
[[nodiscard]] bool RyCStringNativeToUTF8(const char *native, char *&r_utf8);
// NUL-terminated UTF-16 in a block of the foundation allocator.
[[nodiscard]] bool RyCStringUTF8ToUTF16(const char *utf8, char16_t *&r_utf16);
[[nodiscard]] bool RyCStringUTF16ToUTF8(const char16_t *units, size_t count, char *&r_utf8);
// False for a null input.
[[nodiscard]] bool RyCStringCreateUTF8FromWString(const char16_t *text, char *&r_utf8);

// The codecs over byte counts. Each answers the bytes produced, or with a capacity of 0 the
// bytes needed, and stops before a unit or sequence that would not fit the capacity. Input that
// is not well formed is skipped a lead byte at a time (UTF-8) or encoded unit by unit (lone
// surrogates in UTF-16), never read past its size.
size_t RyUTF8ToUTF16(const uint8_t *bytes, size_t size, char16_t *r_output, size_t capacity);
size_t RyUTF16ToUTF8(const char16_t *units, size_t size, uint8_t *r_output, size_t capacity);

// The older allocations. RyMemoryDuplicate's copy comes from malloc (null when memory is
// short); the clones are arrays released with delete[].
void *RyMemoryDuplicate(const void *bytes, size_t count);
char *RyCStringClone(const char *text);
char *RyCStringCreateFromBytes(const char *bytes, size_t count);
// Same pointer → true; one null → false; else exact comparison.
bool RyCStringIsEqualNullable(const char *a, const char *b);
// Both null → true; one null → false; else the first n bytes.
bool RyCStringIsEqualToNNullable(const char *a, const char *b, size_t count);
// The difference of the first unequal lower-cased pair; 0 when both end together.
int RyCStringCompareCaseless(const char *a, const char *b);
int RyCompareCharsCaseless(const char *a, const char *b, size_t count);
