// The byte-stream primitives: one value read or written straight on a handle, one handle call
// per value. Integers are big-endian on the stream while the process-wide swap flag is set (the
// hosts are little-endian); readers of other formats that want the other order switch it and
// must switch it back on every exit, since later stack files read through the same flag.
#pragma once

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/name.h"
#include "objects/io/handle.h"
#include "platform/interface/screen_types.h"

RY_API bool RyIOByteOrderGetSwap();
// Sets the swap flag and answers what it was.
RY_API bool RyIOByteOrderSwitch(bool swap);

RY_API RyIOStatus RyIOReadBytes(void *buffer, size_t size, RyIOHandle *handle);
// Writing to no handle succeeds.
RY_API RyIOStatus RyIOWriteBytes(const void *buffer, size_t size, size_t count, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadUInt8(uint8_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadUInt16(uint16_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadUInt32(uint32_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteUInt8(uint8_t value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteUInt16(uint16_t value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteUInt32(uint32_t value, RyIOHandle *handle);

// Reads up to size bytes into buffer (size at least 1), ends the text with a zero byte at the
// first line feed that follows some other character, and seeks back so the next read starts
// after that line feed. Reaching the end of data is not an error.
RY_API RyIOStatus RyIOReadLine(char *buffer, size_t size, RyIOHandle *handle);

// Counts and lengths read from the stream are checked against the bytes the handle still holds
// before anything is allocated, so a damaged file cannot make a reader ask for more memory
// than it has bytes.

RY_API RyIOStatus RyIOReadInt8(int8_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadInt16(int16_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadInt32(int32_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteInt8(int8_t value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteInt16(int16_t value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteInt32(int32_t value, RyIOHandle *handle);
// Reals are the IEEE 754 bytes in little-endian order; the swap flag does not apply.
RY_API RyIOStatus RyIOReadFloat64(double &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadFloat32(float &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteFloat64(double value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteFloat32(float value, RyIOHandle *handle);
// Red, green and blue as three 16-bit values.
RY_API RyIOStatus RyIOReadColor(RyColor &r_color, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteColor(const RyColor &color, RyIOHandle *handle);
// A length below 0x4000 is one word; anything up to 2^31 - 1 two words, the first with its top
// bit set. The reader takes either form.
RY_API RyIOStatus RyIOReadCompactLength(uint32_t &r_length, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteCompactLength(uint32_t length, RyIOHandle *handle);

// Whether some bytes are still to be read from the handle: false when the handle knows its
// size and holds fewer than count bytes after its position.
RY_API bool RyIOHandleHasBytes(RyIOHandle *handle, uint64_t count);
// From the position to the end, as a data value of the bytes actually read.
RY_API RyIOStatus RyIOReadRemainingData(RyIOHandle *handle, RyDataRef &r_data);

// The Mac character flag: set from the first byte of each stack body or pickled object; while
// it is set, strings read in the translated forms go through the Mac-to-native table.
RY_API bool RyIOGetMacCharacters();
RY_API void RyIOSetMacCharacters(bool mac);
// Translate a buffer in place, Mac OS Roman to Windows-1252 and back.
RY_API void RyIOTranslateMacToNative(char *bytes, uint32_t count);
RY_API void RyIOTranslateNativeToMac(char *bytes, uint32_t count);
RY_API uint8_t RyIOMacToNativeByte(uint8_t mac);

// Counted byte strings: a 1, 2 or 4-byte length, the bytes and, in the terminated form, a zero
// byte the length counts. The reader allocates the buffer (RyMemoryDeallocate frees it; none
// for a zero length) and reports the length without the terminator; it translates from Mac
// text when asked and the Mac character flag is set. The writer clamps the length to what a
// 1- or 2-byte prefix holds, keeping the terminator.
RY_API RyIOStatus RyIOReadCountedBytes(char *&r_bytes, uint32_t &r_length, RyIOHandle *handle,
                                       uint32_t prefix_size, bool includes_terminator,
                                       bool translate);
RY_API RyIOStatus RyIOWriteCountedBytes(const char *bytes, uint32_t length, RyIOHandle *handle,
                                        uint32_t prefix_size, bool add_terminator);
// Terminated counted strings with a 2-byte prefix, translated on read (the raw form is not).
RY_API RyIOStatus RyIOReadCString(char *&r_string, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadRawCString(char *&r_string, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteCString(const char *string, RyIOHandle *handle);
RY_API RyIOStatus RyIOSkipCString(RyIOHandle *handle);
// A terminated counted string of UTF-8 bytes; the reader keeps the text up to the first zero
// byte, the writer cuts a text too long for the prefix at a character boundary.
RY_API RyIOStatus RyIOReadUTF8CString(RyStringRef &r_string, RyIOHandle *handle,
                                      uint32_t prefix_size);
RY_API RyIOStatus RyIOWriteUTF8CString(RyStringRef string, RyIOHandle *handle,
                                       uint32_t prefix_size);
// A terminated counted string holding the text as UTF-16 big-endian (Unicode) or native text
// (translated on read).
RY_API RyIOStatus RyIOReadEncodedString(RyStringRef &r_string, RyIOHandle *handle, bool unicode,
                                        uint32_t prefix_size);
RY_API RyIOStatus RyIOWriteEncodedString(RyStringRef string, RyIOHandle *handle, bool unicode,
                                         uint32_t prefix_size);
// Unicode: a compact length and that many UTF-8 bytes. Native: a terminated counted string,
// translated on read.
RY_API RyIOStatus RyIOReadStringRef(RyStringRef &r_string, RyIOHandle *handle, bool unicode,
                                    uint32_t prefix_size);
RY_API RyIOStatus RyIOWriteStringRef(RyStringRef string, RyIOHandle *handle, bool unicode,
                                     uint32_t prefix_size);
RY_API RyIOStatus RyIOReadNameRef(RyNameRef &r_name, RyIOHandle *handle, bool unicode,
                                  uint32_t prefix_size);
RY_API RyIOStatus RyIOWriteNameRef(RyNameRef name, RyIOHandle *handle, bool unicode,
                                   uint32_t prefix_size);

// Tagged values: a tag byte (null, booleans, integers, reals, names, strings, data, arrays,
// proper lists) and its payload. Arrays and lists nest at most this deep, in the writer as in
// the reader, so that every value written reads back and no input recurses without bound.
constexpr uint32_t kRyIOValueDepthLimit = 64;
RY_API RyIOStatus RyIOReadValue(RyValueRef &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteValue(RyValueRef value, RyIOHandle *handle);

// The encodings the byte-order-mark detection answers (1 native to 8 UTF-32BE) as string
// encodings.
RY_API RyStringEncoding RyIOTextEncodingToStringEncoding(uint32_t text_encoding);
