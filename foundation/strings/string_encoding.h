// The native character set (Windows-1252) and every conversion between strings and bytes.
#pragma once

#include "foundation/strings/strings.h"

// Declares the encoding selectors and the functions that carry text between strings and bytes or
// units. The converters at the top work on runs in buffers the caller supplies, so the caller
// sizes them. The string functions hand their result back through a reference parameter and return
// a bool for success, which nodiscard keeps callers from dropping by accident. Some take an
// encoding selector and work on raw bytes, while the others have one target form and return it as
// typed characters or units.
enum RyStringEncoding : uint32_t
{
    kRyStringEncodingASCII = 0,
    kRyStringEncodingNative = 1,
    kRyStringEncodingMacRoman = 2,
    kRyStringEncodingISO8859_1 = 3,
    kRyStringEncodingUTF8 = 4,
    // The byte order decides how each unit is laid out: U+0041 is the bytes 41 00 in little-endian
    // UTF-16 and 00 41 in big-endian.
    kRyStringEncodingUTF16LE = 5,
    kRyStringEncodingUTF16BE = 6,
    kRyStringEncodingUTF32LE = 7,
    kRyStringEncodingUTF32BE = 8,
    kRyStringEncodingUTF16 = 9,
    kRyStringEncodingUTF32 = 10,
};

// Unit and run converters over caller buffers.
RY_API char16_t RyNativeCharMapToUnicode(char native);
// Windows-1252 has at most 256 characters, so most units have no native byte and the result must
// be tested: U+20AC maps to 0x80, U+4E00 to nothing. Where char is signed, bytes from 0x80 up come
// back negative; cast to uint8_t before using one as an index.
RY_API [[nodiscard]] bool RyUnicodeCharMapToNative(char16_t unit, char &r_native);
// The plain char result has no room for a failure signal. A caller who must tell an unmappable
// unit from a real character needs RyUnicodeCharMapToNative.
RY_API char RyUnicodeCharToNativeOrQuestion(char16_t unit);
// There is no capacity parameter: r_units must have room for count units, as each Windows-1252
// character is a single UTF-16 unit.
RY_API void RyNativeCharsToUnicode(const char *chars, uint32_t count, char16_t *r_units);
// Take the length of the result from r_count, not from the count passed in.
RY_API [[nodiscard]] bool RyUnicodeCharsToNative(const char16_t *units, uint32_t count,
                                                 char *r_chars, uint32_t &r_count,
                                                 char replacement);
// For well-formed input a capacity of byte_count units is enough: sequences of one to three bytes
// give one unit, and four bytes give two.
RY_API uint32_t RyUTF8ToUnicodeChars(const char *bytes, uint32_t byte_count, char16_t *r_units,
                                     uint32_t unit_capacity);
// Three bytes for each unit is the worst case: U+20AC is one unit and three bytes, while a
// surrogate pair is two units and four bytes.
RY_API uint32_t RyUnicodeCharsToUTF8(const char16_t *units, uint32_t unit_count, char *r_bytes,
                                     uint32_t byte_capacity);

// Decoding into strings.
RY_API [[nodiscard]] bool RyStringCreateWithBytes(const void *bytes, uint32_t byte_count,
                                                  RyStringEncoding encoding, bool is_external,
                                                  RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringCreateWithBytesAndRelease(void *bytes, uint32_t byte_count,
                                                            RyStringEncoding encoding,
                                                            bool is_external,
                                                            RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringDecode(RyDataRef data, RyStringEncoding encoding,
                                         bool is_external, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyStringDecodeAndRelease(RyDataRef data, RyStringEncoding encoding,
                                                   bool is_external, RyStringRef &r_string);
// A Pascal string starts with its length byte, so no count is passed and the text can't exceed 255
// characters.
RY_API [[nodiscard]] bool RyStringCreateWithPascalString(const uint8_t *pascal_string,
                                                         RyStringRef &r_string);

// Encoding out of strings: every buffer is new, zero-filled and owned by the caller, who frees
// it with RyMemoryDeallocate.
RY_API [[nodiscard]] bool RyStringConvertToBytes(RyStringRef string, RyStringEncoding encoding,
                                                 bool is_external, void *&r_bytes,
                                                 uint32_t &r_byte_count);
RY_API [[nodiscard]] bool RyStringEncode(RyStringRef string, RyStringEncoding encoding,
                                         bool is_external, RyDataRef &r_data);
RY_API [[nodiscard]] bool RyStringEncodeAndRelease(RyStringRef string, RyStringEncoding encoding,
                                                   bool is_external, RyDataRef &r_data);
RY_API [[nodiscard]] bool RyStringConvertToAscii(RyStringRef string, char *&r_chars,
                                                 uint32_t &r_count);
RY_API [[nodiscard]] bool RyStringConvertToNative(RyStringRef string, char *&r_chars,
                                                  uint32_t &r_count);
RY_API [[nodiscard]] bool RyStringConvertToUnicode(RyStringRef string, char16_t *&r_units,
                                                   uint32_t &r_count);
RY_API [[nodiscard]] bool RyStringConvertToUTF8(RyStringRef string, char *&r_bytes,
                                                uint32_t &r_byte_count);
// A surrogate pair becomes one entry, so r_count can be smaller than the string's length: U+1F600
// is two units but one code point.
RY_API [[nodiscard]] bool RyStringConvertToUTF32(RyStringRef string, uint32_t *&r_codepoints,
                                                 uint32_t &r_count);
// No count comes back, so a reader finds the end by the terminator, and a zero character inside
// the text looks like the end. RyStringConvertToNative reports the count as well.
RY_API [[nodiscard]] bool RyStringConvertToCString(RyStringRef string, char *&r_cstring);
RY_API [[nodiscard]] bool RyStringConvertToWString(RyStringRef string, char16_t *&r_wstring);
RY_API [[nodiscard]] bool RyStringConvertToUTF8String(RyStringRef string, char *&r_cstring);
RY_API [[nodiscard]] bool RyStringConvertToBSTR(RyStringRef string, char16_t *&r_bstr);
RY_API [[nodiscard]] bool RyStringConvertToSysString(RyStringRef string, char *&r_bytes,
                                                     uint32_t &r_byte_count);
// Normalization can decide whether a character has a native byte: e followed by U+0301 has none
// for the accent, while the composed U+00E9 is the byte 0xE9.
RY_API [[nodiscard]] bool RyStringNormalizeAndConvertToNative(RyStringRef string, char *&r_chars,
                                                              uint32_t &r_count);
RY_API [[nodiscard]] bool RyStringNormalizeAndConvertToCString(RyStringRef string,
                                                               char *&r_cstring);
