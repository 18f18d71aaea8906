// Counted strings on a handle: the length prefix of 1, 2 or 4 bytes and the text forms built on
// it (native, translated from Mac text, UTF-8, UTF-16 big-endian, compact UTF-8).
#include <cstring>

#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/io/primitives.h"

namespace
{

// Reads and writes text as a length prefix followed by bytes. ReadPrefix and WritePrefix handle
// the prefix, RyIOReadCountedBytes and RyIOWriteCountedBytes add the bytes and the optional zero
// byte, and the string forms above them convert between bytes and string values. In the terminated
// forms the prefix counts the zero byte too, and an empty text is a bare zero prefix without one.
// The compact form takes another path, with its own length coding and no terminator. A prefix size
// other than 1, 2 or 4 is an error.
RyIOStatus ReadPrefix(uint32_t prefix_size, uint32_t &r_length, RyIOHandle *handle)
{
    RyIOStatus status = kRyIOStatusError;
    if (prefix_size == 1)
    {
        uint8_t length;
        status = RyIOReadUInt8(length, handle);
        if (status == kRyIOStatusNormal) r_length = length;
    }
    else if (prefix_size == 2)
    {
        uint16_t length;
        status = RyIOReadUInt16(length, handle);
        if (status == kRyIOStatusNormal) r_length = length;
    }
    else if (prefix_size == 4)
        status = RyIOReadUInt32(r_length, handle);
    return status;
}

// Narrows the length to the prefix without a check, so callers must clamp it first: 300 in a
// one-byte prefix would be stored as 44.
RyIOStatus WritePrefix(uint32_t prefix_size, uint32_t length, RyIOHandle *handle)
{
    if (prefix_size == 1) return RyIOWriteUInt8(uint8_t(length), handle);
    if (prefix_size == 2) return RyIOWriteUInt16(uint16_t(length), handle);
    if (prefix_size == 4) return RyIOWriteUInt32(length, handle);
    return kRyIOStatusError;
}

// Frees a buffer of the counted readers on every way out.
struct Buffer
{
    char *bytes = nullptr;
    ~Buffer() { RyMemoryDeallocate(bytes); }
};

// The longest UTF-8 prefix of at most limit bytes that ends at a character boundary.
uint32_t CutAtCharacter(const char *bytes, uint32_t length, uint32_t limit)
{
    if (length <= limit) return length;
    uint32_t cut = limit;
    while (cut > 0 && (uint8_t(bytes[cut]) & 0xC0) == 0x80)
        cut--;
    return cut;
}

} // namespace

// On success the caller owns r_bytes and frees it with RyMemoryDeallocate; an empty text gives
// null and length 0. On failure neither result is touched. With a terminator, a prefix of 6 gives
// 5 bytes of text.
RyIOStatus RyIOReadCountedBytes(char *&r_bytes, uint32_t &r_length, RyIOHandle *handle,
                                uint32_t prefix_size, bool includes_terminator, bool translate)
{
    uint32_t length = 0;
    RyIOStatus status = ReadPrefix(prefix_size, length, handle);
    if (status != kRyIOStatusNormal) return status;
    if (length == 0)
    {
        r_bytes = nullptr;
        r_length = 0;
        return kRyIOStatusNormal;
    }
    // Tested before allocating, so that a damaged length fails here instead of asking for a huge
    // buffer.
    if (!RyIOHandleHasBytes(handle, length)) return kRyIOStatusError;
    // The length is at least 1 here, so taking off the terminator cannot wrap. A prefix of 1 gives
    // an empty but non-null buffer.
    uint32_t text = includes_terminator ? length - 1 : length;
    Buffer buffer;
    // One byte more than the text, so that every buffer handed out ends in a zero byte.
    if (!RyMemoryAllocate(size_t(text) + 1, reinterpret_cast<void *&>(buffer.bytes)))
        return kRyIOStatusError;
    status = RyIOReadBytes(buffer.bytes, text, handle);
    if (status == kRyIOStatusNormal && includes_terminator)
    {
        // Read to move the handle past it; the value itself is not used.
        uint8_t terminator;
        status = RyIOReadUInt8(terminator, handle);
    }
    if (status != kRyIOStatusNormal) return status;
    buffer.bytes[text] = 0;
    if (translate && RyIOGetMacCharacters()) RyIOTranslateMacToNative(buffer.bytes, text);
    r_bytes = buffer.bytes;
    // The caller owns the bytes now, so the guard must let go of them or it would free them on
    // return.
    buffer.bytes = nullptr;
    r_length = text;
    return kRyIOStatusNormal;
}

// Text too long for the prefix is cut, not refused. The cut goes by bytes, so callers that must
// keep characters whole shorten the text beforehand.
RyIOStatus RyIOWriteCountedBytes(const char *bytes, uint32_t length, RyIOHandle *handle,
                                 uint32_t prefix_size, bool add_terminator)
{
    if (bytes == nullptr || length == 0) return WritePrefix(prefix_size, 0, handle);
    // Widened to 64 bits so that adding the terminator cannot wrap. For 300 bytes with a one-byte
    // prefix and a terminator, 301 is cut to 255, of which 254 are text.
    uint64_t stored = uint64_t(length) + (add_terminator ? 1 : 0);
    uint64_t limit = prefix_size == 1 ? 255 : prefix_size == 2 ? 65535 : UINT32_MAX;
    if (stored > limit) stored = limit;
    uint32_t text = uint32_t(add_terminator ? stored - 1 : stored);
    RyIOStatus status = WritePrefix(prefix_size, uint32_t(stored), handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteBytes(bytes, text, 1, handle);
    if (status == kRyIOStatusNormal && add_terminator) status = RyIOWriteUInt8(0, handle);
    return status;
}

// The caller frees the result, which is null for an empty text. The length is dropped, so text
// holding a zero byte will look shorter to code that goes by the terminator.
RyIOStatus RyIOReadCString(char *&r_string, RyIOHandle *handle)
{
    uint32_t length;
    return RyIOReadCountedBytes(r_string, length, handle, 2, true, true);
}

RyIOStatus RyIOReadRawCString(char *&r_string, RyIOHandle *handle)
{
    uint32_t length;
    return RyIOReadCountedBytes(r_string, length, handle, 2, true, false);
}

RyIOStatus RyIOWriteCString(const char *string, RyIOHandle *handle)
{
    return RyIOWriteCountedBytes(string, string != nullptr ? uint32_t(std::strlen(string)) : 0,
                                 handle, 2, true);
}

// Reads the string in full and frees it. The raw form serves here, since translating text about to
// be dropped would be wasted work.
RyIOStatus RyIOSkipCString(RyIOHandle *handle)
{
    char *string = nullptr;
    RyIOStatus status = RyIOReadRawCString(string, handle);
    RyMemoryDeallocate(string);
    return status;
}

RyIOStatus RyIOReadUTF8CString(RyStringRef &r_string, RyIOHandle *handle, uint32_t prefix_size)
{
    Buffer buffer;
    uint32_t length = 0;
    RyIOStatus status =
        RyIOReadCountedBytes(buffer.bytes, length, handle, prefix_size, true, false);
    if (status != kRyIOStatusNormal) return status;
    // The scan cannot run past the buffer, because the counted reader ends it with a zero byte.
    // Text after an earlier zero byte is left out.
    uint32_t text = buffer.bytes != nullptr ? uint32_t(std::strlen(buffer.bytes)) : 0;
    if (!RyStringCreateWithBytes(buffer.bytes, text, kRyStringEncodingUTF8, false, r_string))
        return kRyIOStatusError;
    return kRyIOStatusNormal;
}

RyIOStatus RyIOWriteUTF8CString(RyStringRef string, RyIOHandle *handle, uint32_t prefix_size)
{
    Buffer buffer;
    uint32_t length = 0;
    if (string != nullptr && !RyStringConvertToUTF8(string, buffer.bytes, length))
        return kRyIOStatusError;
    // The reader keeps the text up to its first zero byte; so does the writer.
    if (buffer.bytes != nullptr)
        if (const void *zero = std::memchr(buffer.bytes, 0, length))
            length = uint32_t(static_cast<const char *>(zero) - buffer.bytes);
    // One below what the prefix can hold, which leaves room for the terminator: 254 + 1 = 255.
    // Cutting at a character here keeps the byte-wise clamp in RyIOWriteCountedBytes from
    // splitting one.
    uint32_t limit = prefix_size == 1 ? 254 : prefix_size == 2 ? 65534 : UINT32_MAX - 1;
    return RyIOWriteCountedBytes(buffer.bytes, CutAtCharacter(buffer.bytes, length, limit), handle,
                                 prefix_size, true);
}

// Reads native text, translated from Mac characters where needed, or big-endian UTF-16, which must
// not go through that byte-wise translation.
RyIOStatus RyIOReadEncodedString(RyStringRef &r_string, RyIOHandle *handle, bool unicode,
                                 uint32_t prefix_size)
{
    Buffer buffer;
    uint32_t length = 0;
    RyIOStatus status =
        RyIOReadCountedBytes(buffer.bytes, length, handle, prefix_size, true, !unicode);
    if (status != kRyIOStatusNormal) return status;
    // An odd last byte cannot form a UTF-16 code unit, so it is dropped: 7 bytes are read as 3
    // units.
    bool made = unicode ? RyStringCreateWithBytes(buffer.bytes, length & ~1u,
                                                  kRyStringEncodingUTF16BE, false, r_string)
                        : RyStringCreateWithNativeChars(buffer.bytes, length, r_string);
    return made ? kRyIOStatusNormal : kRyIOStatusError;
}

// The terminator is a single byte even for UTF-16, so three code units are stored with a prefix of
// 7. A null or empty string becomes a bare zero prefix.
RyIOStatus RyIOWriteEncodedString(RyStringRef string, RyIOHandle *handle, bool unicode,
                                  uint32_t prefix_size)
{
    Buffer buffer;
    uint32_t length = 0;
    if (string != nullptr && !RyStringIsEmpty(string))
    {
        void *bytes = nullptr;
        bool made =
            unicode ? RyStringConvertToBytes(string, kRyStringEncodingUTF16BE, false, bytes, length)
                    : RyStringConvertToNative(string, buffer.bytes, length);
        if (!made) return kRyIOStatusError;
        // Hands the converted bytes to the guard, so that they are freed on return like the native
        // ones.
        if (unicode) buffer.bytes = static_cast<char *>(bytes);
    }
    // A clamped UTF-16 text keeps whole code units.
    uint32_t limit = prefix_size == 1 ? 254 : prefix_size == 2 ? 65534 : UINT32_MAX - 1;
    if (unicode && length > limit) length = limit & ~1u;
    return RyIOWriteCountedBytes(buffer.bytes, length, handle, prefix_size, true);
}

// For Unicode the prefix size is ignored: the text is a compact length and then UTF-8 without a
// terminator. Otherwise it is the native terminated form.
RyIOStatus RyIOReadStringRef(RyStringRef &r_string, RyIOHandle *handle, bool unicode,
                             uint32_t prefix_size)
{
    if (!unicode) return RyIOReadEncodedString(r_string, handle, false, prefix_size);
    uint32_t length;
    RyIOStatus status = RyIOReadCompactLength(length, handle);
    if (status != kRyIOStatusNormal) return status;
    if (length == 0)
    {
        // Retained so that the caller gets a reference of its own to release, as with a newly
        // created string.
        r_string = RyValueRetain(kRyEmptyString);
        return kRyIOStatusNormal;
    }
    if (!RyIOHandleHasBytes(handle, length)) return kRyIOStatusError;
    Buffer buffer;
    // No extra byte for a terminator, since the string is created from an explicit length.
    if (!RyMemoryAllocate(length, reinterpret_cast<void *&>(buffer.bytes))) return kRyIOStatusError;
    status = RyIOReadBytes(buffer.bytes, length, handle);
    if (status != kRyIOStatusNormal) return status;
    if (!RyStringCreateWithBytes(buffer.bytes, length, kRyStringEncodingUTF8, false, r_string))
        return kRyIOStatusError;
    return kRyIOStatusNormal;
}

// Mirrors RyIOReadStringRef. The compact form neither shortens the text nor stops at a zero byte,
// unlike RyIOWriteUTF8CString; a null string is written as length 0.
RyIOStatus RyIOWriteStringRef(RyStringRef string, RyIOHandle *handle, bool unicode,
                              uint32_t prefix_size)
{
    if (!unicode) return RyIOWriteEncodedString(string, handle, false, prefix_size);
    Buffer buffer;
    uint32_t length = 0;
    if (string != nullptr && !RyStringConvertToUTF8(string, buffer.bytes, length))
        return kRyIOStatusError;
    RyIOStatus status = RyIOWriteCompactLength(length, handle);
    if (status == kRyIOStatusNormal && length != 0)
        status = RyIOWriteBytes(buffer.bytes, length, 1, handle);
    return status;
}

// Names share the string layout. The temporary string is released on return, and the caller gets
// the name made from it.
RyIOStatus RyIOReadNameRef(RyNameRef &r_name, RyIOHandle *handle, bool unicode,
                           uint32_t prefix_size)
{
    RyOwned<RyString> string;
    RyIOStatus status = RyIOReadStringRef(string.out(), handle, unicode, prefix_size);
    if (status != kRyIOStatusNormal) return status;
    return RyNameCreate(string, r_name) ? kRyIOStatusNormal : kRyIOStatusError;
}

RyIOStatus RyIOWriteNameRef(RyNameRef name, RyIOHandle *handle, bool unicode, uint32_t prefix_size)
{
    // A null name is stored as the empty string, so on reading it comes back as an empty name, not
    // as null.
    return RyIOWriteStringRef(name != nullptr ? RyNameGetString(name) : kRyEmptyString, handle,
                              unicode, prefix_size);
}
