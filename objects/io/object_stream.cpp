// The buffered object streams and their tag words.
#include "objects/io/object_stream.h"

#include <cstdlib>
#include <cstring>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/io/primitives.h"

namespace
{

// Reads and writes big-endian values through one fixed-size buffer on each side. The input stream
// takes no more than its given byte count from the handle: Ensure and ReadBytes call Refill when
// the buffer runs short, and the typed reads build on them. Pointers handed out into the buffer
// last only until the next refill. The output stream gathers bytes and writes them when the buffer
// is full or Flush is called. Tags and strings have a writer, a reader and a size function that
// must agree on the layout.
constexpr uint32_t kBufferSize = kRyObjectStreamBufferSize;

// Bytes below 0x80 are the same in UTF-8, which lets WriteString and the measuring function skip
// the conversion. An empty text passes.
bool IsAscii(const char *chars, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        if (uint8_t(chars[i]) >= 0x80) return false;
    return true;
}

} // namespace

RyObjectInputStream::RyObjectInputStream(RyIOHandle *handle, uint32_t byte_count, bool unicode)
    : m_handle(handle), m_left(byte_count), m_unicode(unicode)
{
}

RyObjectInputStream::~RyObjectInputStream()
{
    std::free(m_buffer);
}

RyIOStatus RyObjectInputStream::Refill()
{
    // The end is reported even when unread bytes are still in the buffer; it means only that no
    // more can be added.
    if (m_left == 0) return kRyIOStatusEndOfData;
    if (m_buffer == nullptr)
    {
        m_buffer = static_cast<uint8_t *>(std::malloc(kBufferSize));
        if (m_buffer == nullptr) return kRyIOStatusError;
    }
    // Unread bytes move to the front, so a value split across two reads of the handle ends up in
    // one piece.
    uint32_t kept = m_end - m_position;
    if (kept != 0 && m_position != 0) std::memmove(m_buffer, m_buffer + m_position, kept);
    // Moves with the data and may go below zero: a section begun at 40 with the position at 100
    // becomes -60 against 0, and still counts 60 bytes consumed.
    m_section_start -= m_position;
    m_position = 0;
    m_end = kept;
    // Bounded by the room after the kept bytes and by what is left to the stream, so the handle is
    // never read past the stream's end.
    uint32_t take = kBufferSize - kept < m_left ? kBufferSize - kept : m_left;
    RyIOStatus status = RyIOHandleRead(m_buffer + kept, take, m_handle);
    if (status != kRyIOStatusNormal) return kRyIOStatusError;
    m_end += take;
    m_left -= take;
    return kRyIOStatusNormal;
}

// Brings count bytes together in the buffer without consuming any. The count must not exceed the
// buffer size: a full buffer has no room, Refill would add nothing, and the loop would not end.
RyIOStatus RyObjectInputStream::Ensure(uint32_t count)
{
    // With 2 bytes kept, 1 left and 4 wanted, the first pass makes 3 and the second meets the end
    // of data, which is returned.
    while (m_end - m_position < count)
    {
        RyIOStatus status = Refill();
        if (status != kRyIOStatusNormal) return status;
    }
    return kRyIOStatusNormal;
}

// A null r_bytes skips the bytes, which is how SkipSection moves on. When a refill fails midway,
// the bytes before it are already copied and consumed.
RyIOStatus RyObjectInputStream::ReadBytes(void *r_bytes, uint32_t count)
{
    // Larger reads copy buffer by buffer, so no read needs more than one buffer at once.
    auto *out = static_cast<uint8_t *>(r_bytes);
    while (count != 0)
    {
        if (m_position == m_end)
        {
            RyIOStatus status = Refill();
            if (status != kRyIOStatusNormal) return status;
        }
        uint32_t chunk = m_end - m_position < count ? m_end - m_position : count;
        if (out != nullptr)
        {
            std::memcpy(out, m_buffer + m_position, chunk);
            out += chunk;
        }
        m_position += chunk;
        count -= chunk;
    }
    return kRyIOStatusNormal;
}

RyIOStatus RyObjectInputStream::ReadUInt8Refilling(uint8_t *r_value)
{
    RyIOStatus status = Ensure(1);
    if (status != kRyIOStatusNormal) return status;
    if (r_value != nullptr) *r_value = m_buffer[m_position];
    m_position++;
    return status;
}

RyIOStatus RyObjectInputStream::ReadInt8(int8_t &r_value)
{
    uint8_t value;
    RyIOStatus status = ReadUInt8(&value);
    // The result is stored only on success, so a failed read leaves the caller's value alone; the
    // other signed, wide and floating-point reads do the same.
    if (status == kRyIOStatusNormal) r_value = int8_t(value);
    return status;
}

RyIOStatus RyObjectInputStream::ReadUInt16(uint16_t &r_value)
{
    RyIOStatus status = Ensure(2);
    if (status != kRyIOStatusNormal) return status;
    r_value = uint16_t(m_buffer[m_position] << 8 | m_buffer[m_position + 1]);
    m_position += 2;
    return status;
}

RyIOStatus RyObjectInputStream::ReadInt16(int16_t &r_value)
{
    uint16_t value;
    RyIOStatus status = ReadUInt16(value);
    if (status == kRyIOStatusNormal) r_value = int16_t(value);
    return status;
}

RyIOStatus RyObjectInputStream::ReadUInt32Refilling(uint32_t &r_value)
{
    RyIOStatus status = Ensure(4);
    if (status != kRyIOStatusNormal) return status;
    const uint8_t *p = m_buffer + m_position;
    r_value = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    m_position += 4;
    return status;
}

RyIOStatus RyObjectInputStream::ReadInt32(int32_t &r_value)
{
    uint32_t value;
    RyIOStatus status = ReadUInt32(value);
    if (status == kRyIOStatusNormal) r_value = int32_t(value);
    return status;
}

RyIOStatus RyObjectInputStream::ReadUInt64(uint64_t &r_value)
{
    // The high word comes first. If the low one fails, the high one has been consumed all the
    // same.
    uint32_t high, low;
    RyIOStatus status = ReadUInt32(high);
    if (status == kRyIOStatusNormal) status = ReadUInt32(low);
    if (status == kRyIOStatusNormal) r_value = uint64_t(high) << 32 | low;
    return status;
}

RyIOStatus RyObjectInputStream::ReadFloat32(float &r_value)
{
    uint32_t bits;
    RyIOStatus status = ReadUInt32(bits);
    // Copying the bits keeps the exact pattern and avoids reading an integer through a float
    // pointer.
    if (status == kRyIOStatusNormal) std::memcpy(&r_value, &bits, sizeof bits);
    return status;
}

RyIOStatus RyObjectInputStream::ReadFloat64(double &r_value)
{
    uint64_t bits;
    RyIOStatus status = ReadUInt64(bits);
    if (status == kRyIOStatusNormal) std::memcpy(&r_value, &bits, sizeof bits);
    return status;
}

RyIOStatus RyObjectInputStream::ReadColor(RyColor &r_color)
{
    // Read into a local, so a stream that ends after red or green does not leave the caller a
    // half-changed colour.
    RyColor color;
    RyIOStatus status = ReadUInt16(color.red);
    if (status == kRyIOStatusNormal) status = ReadUInt16(color.green);
    if (status == kRyIOStatusNormal) status = ReadUInt16(color.blue);
    if (status == kRyIOStatusNormal) r_color = color;
    return status;
}

// The top bit of the first word tells the two forms apart. Clear, the word holds an 8-bit kind
// under a 23-bit length: 0x00012C05 is kind 5, length 300. Set, a second word carries the rest of
// both. r_header_size reports the bytes the tag itself took.
RyIOStatus RyObjectInputStream::ReadTag(uint32_t &r_kind, uint32_t &r_length,
                                        uint32_t &r_header_size)
{
    uint32_t first;
    RyIOStatus status = ReadUInt32(first);
    if (status != kRyIOStatusNormal) return status;
    if ((first & 0x80000000) == 0)
    {
        r_kind = first & 0xFF;
        r_length = first >> 8;
        r_header_size = 4;
        return status;
    }
    uint32_t second;
    status = ReadUInt32(second);
    if (status != kRyIOStatusNormal) return status;
    // The first word has the low 8 bits of the kind and the low 23 of the length, the second the
    // upper 24 and 8. So 0x80000102 followed by 0x01000001 gives kind 0x102 and length 0x800001.
    r_kind = (first & 0xFF) | (second & 0xFFFFFF) << 8;
    r_length = ((first >> 8) & 0x7FFFFF) | (second >> 24) << 23;
    r_header_size = 8;
    return status;
}

RyIOStatus RyObjectInputStream::ReadString(RyStringRef &r_string, bool unicode)
{
    if (!unicode) return ReadTranslatedCString(r_string);
    uint32_t count;
    RyIOStatus status = ReadUInt32(count);
    if (status != kRyIOStatusNormal) return status;
    // Checked before allocating, so a damaged count cannot ask for more memory than the stream has
    // bytes.
    if (count > GetRemaining()) return kRyIOStatusError;
    void *bytes = nullptr;
    // An empty string still asks for one byte, so the allocation is never of size zero.
    if (!RyMemoryAllocate(count != 0 ? count : 1, bytes)) return kRyIOStatusError;
    status = ReadBytes(bytes, count);
    if (status == kRyIOStatusNormal &&
        !RyStringCreateWithBytes(bytes, count, kRyStringEncodingUTF8, false, r_string))
        status = kRyIOStatusError;
    RyMemoryDeallocate(bytes);
    return status;
}

RyIOStatus RyObjectInputStream::ReadName(RyNameRef &r_name, bool unicode)
{
    RyStringRef string;
    RyIOStatus status = ReadString(string, unicode);
    if (status != kRyIOStatusNormal) return status;
    bool made = RyNameCreateAndRelease(string, r_name);
    // The string passes to the name only on success; after a failure it is still owned here.
    if (!made) RyValueRelease(string);
    return made ? kRyIOStatusNormal : kRyIOStatusError;
}

// When r_copy comes back null, r_text points into the buffer and must be used before the next
// read. Otherwise the text is on the heap and the caller frees r_copy. Either way r_length gives
// the size, since the gathered copy gets no closing zero.
RyIOStatus RyObjectInputStream::ReadCString(const char *&r_text, uint32_t &r_length, char *&r_copy)
{
    // The text runs to the first zero byte. Found in the buffer, it is read where it lies;
    // otherwise it is gathered buffer by buffer into a copy.
    r_copy = nullptr;
    if (m_position == m_end && Refill() != kRyIOStatusNormal) return kRyIOStatusError;
    if (const void *zero = std::memchr(m_buffer + m_position, 0, m_end - m_position))
    {
        r_text = reinterpret_cast<const char *>(m_buffer + m_position);
        r_length = uint32_t(static_cast<const uint8_t *>(zero) - (m_buffer + m_position));
        // The extra one steps over the zero, which is not counted in r_length.
        m_position += r_length + 1;
        return kRyIOStatusNormal;
    }
    char *text = nullptr;
    uint32_t length = 0;
    for (;;)
    {
        // For a text of five characters whose first three end the buffer, the first pass takes 3,
        // the refill brings the rest, and the second pass takes 2 and finds the zero.
        uint32_t available = m_end - m_position;
        const void *zero = std::memchr(m_buffer + m_position, 0, available);
        uint32_t take = zero != nullptr
                            ? uint32_t(static_cast<const uint8_t *>(zero) - (m_buffer + m_position))
                            : available;
        auto *grown = static_cast<char *>(std::realloc(text, size_t(length) + take + 1));
        if (grown == nullptr)
        {
            std::free(text);
            return kRyIOStatusError;
        }
        text = grown;
        std::memcpy(text + length, m_buffer + m_position, take);
        length += take;
        m_position += take;
        if (zero != nullptr)
        {
            m_position++;
            break;
        }
        // The whole buffer has been taken by now, so the refill has all of it to fill. Running out
        // before a zero is an error here, not an end of data.
        if (Refill() != kRyIOStatusNormal)
        {
            std::free(text);
            return kRyIOStatusError;
        }
    }
    r_text = text;
    r_length = length;
    r_copy = text;
    return kRyIOStatusNormal;
}

RyIOStatus RyObjectInputStream::ReadTranslatedCString(RyStringRef &r_string)
{
    const char *text = nullptr;
    uint32_t length = 0;
    char *copy = nullptr;
    RY_IO_TRY(ReadCString(text, length, copy));
    bool made;
    // An empty text has nothing to translate and goes straight to the string.
    if (RyIOGetMacCharacters() && length != 0)
    {
        // Translated in a copy of its own, which the string then takes.
        if (copy == nullptr && !RyMemoryAllocateCopy(text, length, reinterpret_cast<void *&>(copy)))
            return kRyIOStatusError;
        RyIOTranslateMacToNative(copy, length);
        made = RyStringCreateWithNativeChars(copy, length, r_string);
    }
    else
        made = RyStringCreateWithNativeChars(text, length, r_string);
    std::free(copy);
    return made ? kRyIOStatusNormal : kRyIOStatusError;
}

RyIOStatus RyObjectInputStream::ReadTranslatedCName(RyNameRef &r_name)
{
    if (RyIOGetMacCharacters())
    {
        RyStringRef string;
        RY_IO_TRY(ReadTranslatedCString(string));
        bool made = RyNameCreateAndRelease(string, r_name);
        if (!made) RyValueRelease(string);
        return made ? kRyIOStatusNormal : kRyIOStatusError;
    }
    const char *text = nullptr;
    uint32_t length = 0;
    char *copy = nullptr;
    RY_IO_TRY(ReadCString(text, length, copy));
    // A name that exists is found without making a string.
    bool made = RyNameCreateWithNativeChars(text, length, r_name);
    // Null when the text was read in the buffer, which free accepts.
    std::free(copy);
    return made ? kRyIOStatusNormal : kRyIOStatusError;
}

// The bytes must be used before the next read, as a refill moves or overwrites them. A count
// larger than the buffer is refused, since it could never lie there in one piece.
RyIOStatus RyObjectInputStream::ReadInPlace(uint32_t count, const uint8_t *&r_bytes)
{
    if (count > kBufferSize || count > GetRemaining()) return kRyIOStatusError;
    RY_IO_TRY(Ensure(count));
    r_bytes = m_buffer + m_position;
    m_position += count;
    return kRyIOStatusNormal;
}

RyIOStatus RyObjectInputStream::ReadNativeText(uint32_t length, RyStringRef &r_string)
{
    if (length > GetRemaining()) return kRyIOStatusError;
    if (length <= kBufferSize)
    {
        RY_IO_TRY(Ensure(length));
        bool made = RyStringCreateWithNativeChars(
            reinterpret_cast<const char *>(m_buffer + m_position), length, r_string);
        if (!made) return kRyIOStatusError;
        // Advanced only once the string exists, so a failure to make it leaves the text unread.
        m_position += length;
        return kRyIOStatusNormal;
    }
    // Too long to lie in the buffer at once, so it is collected in a temporary block that is freed
    // whether or not the string is made.
    void *bytes = nullptr;
    if (!RyMemoryAllocate(length, bytes)) return kRyIOStatusError;
    RyIOStatus status = ReadBytes(bytes, length);
    if (status == kRyIOStatusNormal &&
        !RyStringCreateWithNativeChars(static_cast<const char *>(bytes), length, r_string))
        status = kRyIOStatusError;
    RyMemoryDeallocate(bytes);
    return status;
}

void RyObjectInputStream::BeginSection()
{
    // There is one start only: beginning another section forgets the one before it.
    m_section_start = m_position;
}

RyIOStatus RyObjectInputStream::SkipSection(uint32_t length)
{
    // A section of 100 bytes with 60 consumed skips 40. Having read beyond the given length is an
    // error, as the stream cannot step back.
    int64_t consumed = int64_t(m_position) - m_section_start;
    if (consumed > int64_t(length)) return kRyIOStatusError;
    uint64_t rest = uint64_t(int64_t(length) - consumed);
    if (rest > GetRemaining()) return kRyIOStatusError;
    return ReadBytes(nullptr, uint32_t(rest));
}

// The handle already stands past the buffered bytes, so it moves only over those not yet fetched.
// Afterwards it is at the end of the stream's share, and what is in the buffer can still be read.
RyIOStatus RyObjectInputStream::Drain()
{
    if (m_left == 0) return kRyIOStatusNormal;
    RyIOStatus status = RyIOHandleSeekCurrent(m_handle, m_left);
    if (status == kRyIOStatusNormal) m_left = 0;
    return status;
}

// A failed allocation cannot be returned from here; Flush and WriteBytesAcrossBuffers report it by
// testing for the null buffer.
RyObjectOutputStream::RyObjectOutputStream(RyIOHandle *handle)
    : m_handle(handle), m_buffer(static_cast<uint8_t *>(std::malloc(kBufferSize)))
{
}

// Buffered bytes are not written here, so Flush must be called, and its status checked, before the
// stream goes away.
RyObjectOutputStream::~RyObjectOutputStream()
{
    std::free(m_buffer);
}

RyIOStatus RyObjectOutputStream::Flush()
{
    if (m_buffer == nullptr) return kRyIOStatusError;
    if (m_used == 0) return kRyIOStatusNormal;
    RyIOStatus status = RyIOWriteBytes(m_buffer, m_used, 1, m_handle);
    // The count is cleared whatever the status, so the bytes of a failed write are not sent again
    // by a later flush.
    m_used = 0;
    return status;
}

RyIOStatus RyObjectOutputStream::WriteBytesAcrossBuffers(const void *bytes, uint32_t count)
{
    if (m_buffer == nullptr) return kRyIOStatusError;
    auto *in = static_cast<const uint8_t *>(bytes);
    while (count != 0)
    {
        // A buffer is flushed only when more bytes need its room, so one filled exactly waits for
        // the next write or for Flush.
        if (m_used == kBufferSize)
        {
            RyIOStatus status = Flush();
            if (status != kRyIOStatusNormal) return status;
        }
        uint32_t chunk = kBufferSize - m_used < count ? kBufferSize - m_used : count;
        std::memcpy(m_buffer + m_used, in, chunk);
        m_used += chunk;
        in += chunk;
        count -= chunk;
    }
    return kRyIOStatusNormal;
}

RyIOStatus RyObjectOutputStream::WriteUInt16(uint16_t value)
{
    uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
    return WriteBytes(bytes, 2);
}

RyIOStatus RyObjectOutputStream::WriteFloat32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteUInt32(bits);
}

RyIOStatus RyObjectOutputStream::WriteFloat64(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // High word first, the order ReadUInt64 expects.
    RyIOStatus status = WriteUInt32(uint32_t(bits >> 32));
    if (status == kRyIOStatusNormal) status = WriteUInt32(uint32_t(bits));
    return status;
}

RyIOStatus RyObjectOutputStream::WriteColor(const RyColor &color)
{
    RyIOStatus status = WriteUInt16(color.red);
    if (status == kRyIOStatusNormal) status = WriteUInt16(color.green);
    if (status == kRyIOStatusNormal) status = WriteUInt16(color.blue);
    return status;
}

// The layout ReadTag takes apart. Kind 255 with length 0x7FFFFF is the largest tag of one word;
// going over either limit takes two. RyObjectStreamTagSize uses the same test and must change with
// this one.
RyIOStatus RyObjectOutputStream::WriteTag(uint32_t kind, uint32_t length)
{
    if (kind <= 255 && length <= 0x7FFFFF) return WriteUInt32(kind | length << 8);
    // Two words have room for 31 bits of length, 23 in the first and 8 in the second. Larger
    // lengths fail before anything is written.
    if (length > 0x7FFFFFFF) return kRyIOStatusError;
    RyIOStatus status = WriteUInt32(0x80000000 | (length & 0x7FFFFF) << 8 | (kind & 0xFF));
    if (status == kRyIOStatusNormal) status = WriteUInt32((length >> 23) << 24 | kind >> 8);
    return status;
}

// The unicode form is a 4-byte count and then UTF-8; the native form is the bytes and a closing
// zero. Text that is native but not all ASCII falls through to the conversion when unicode is
// asked for.
RyIOStatus RyObjectOutputStream::WriteString(RyStringRef string, bool unicode)
{
    // Native text goes as it lies: up to its first zero byte in the native form, and as its
    // own UTF-8 when it is all ASCII.
    if (const char *chars = string != nullptr ? RyStringGetNativeCharPtr(string) : nullptr)
    {
        uint32_t count = RyStringGetLength(string);
        if (!unicode)
        {
            if (const void *zero = std::memchr(chars, 0, count))
                count = uint32_t(static_cast<const char *>(zero) - chars);
            RY_IO_TRY(WriteBytes(chars, count));
            return WriteUInt8(0);
        }
        if (IsAscii(chars, count))
        {
            RY_IO_TRY(WriteUInt32(count));
            return WriteBytes(chars, count);
        }
    }
    char *bytes = nullptr;
    uint32_t count = 0;
    // A null string skips the conversion and is written with no bytes: a count of 0 in the unicode
    // form, a lone zero byte in the native one.
    bool converted = string == nullptr || (unicode ? RyStringConvertToUTF8(string, bytes, count)
                                                   : RyStringConvertToNative(string, bytes, count));
    if (!converted) return kRyIOStatusError;
    // The native form ends at its zero byte, so a text holding one is cut there, as a reader
    // would see it.
    if (!unicode && bytes != nullptr)
        if (const void *zero = std::memchr(bytes, 0, count))
            count = uint32_t(static_cast<const char *>(zero) - bytes);
    RyIOStatus status = unicode ? WriteUInt32(count) : kRyIOStatusNormal;
    if (status == kRyIOStatusNormal) status = WriteBytes(bytes, count);
    if (status == kRyIOStatusNormal && !unicode) status = WriteUInt8(0);
    RyMemoryDeallocate(bytes);
    return status;
}

RyIOStatus RyObjectOutputStream::WriteName(RyNameRef name, bool unicode)
{
    return WriteString(name != nullptr ? RyNameGetString(name) : kRyEmptyString, unicode);
}

// Gives the size WriteString will produce, so the two must follow the same cases. The text "abc"
// takes 4 bytes in the native form and 7 in the unicode form.
uint32_t RyObjectOutputStreamMeasureString(RyStringRef string, bool unicode)
{
    if (string == nullptr) return unicode ? 4 : 1;
    if (const char *chars = RyStringGetNativeCharPtr(string))
    {
        uint32_t count = RyStringGetLength(string);
        if (!unicode)
        {
            const void *zero = std::memchr(chars, 0, count);
            return (zero != nullptr ? uint32_t(static_cast<const char *>(zero) - chars) : count) +
                   1;
        }
        if (IsAscii(chars, count)) return count + 4;
    }
    if (!unicode)
    {
        uint32_t zero = 0;
        // Counts up to the first zero character, where the written text is cut, plus the closing
        // zero: a zero at index 3 gives 4.
        if (RyStringFirstIndexOfChar(string, 0, 0, kRyStringOptionExact, zero)) return zero + 1;
        return RyStringGetLength(string) + 1;
    }
    char *bytes = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToUTF8(string, bytes, count))
    {
        // There is no status to return, so the error is cleared and only the count word is
        // measured.
        RyErrorReset();
        return 4;
    }
    RyMemoryDeallocate(bytes);
    return count + 4;
}

uint32_t RyObjectStreamTagSize(uint32_t kind, uint32_t length)
{
    return kind <= 255 && length <= 0x7FFFFF ? 4 : 8;
}
