// The buffered object streams and their tag words.
#include "objects/object_stream.h"

#include <cstdlib>
#include <cstring>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/io_primitives.h"

namespace
{

constexpr uint32_t kBufferSize = 16384;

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
    if (m_left == 0) return kRyIOStatusEndOfData;
    if (m_buffer == nullptr)
    {
        m_buffer = static_cast<uint8_t *>(std::malloc(kBufferSize));
        if (m_buffer == nullptr) return kRyIOStatusError;
    }
    uint32_t kept = m_end - m_position;
    if (kept != 0 && m_position != 0) std::memmove(m_buffer, m_buffer + m_position, kept);
    m_section_start -= m_position;
    m_position = 0;
    m_end = kept;
    uint32_t take = kBufferSize - kept < m_left ? kBufferSize - kept : m_left;
    RyIOStatus status = RyIOHandleRead(m_buffer + kept, take, m_handle);
    if (status != kRyIOStatusNormal) return kRyIOStatusError;
    m_end += take;
    m_left -= take;
    return kRyIOStatusNormal;
}

RyIOStatus RyObjectInputStream::Ensure(uint32_t count)
{
    while (m_end - m_position < count)
    {
        RyIOStatus status = Refill();
        if (status != kRyIOStatusNormal) return status;
    }
    return kRyIOStatusNormal;
}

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

RyIOStatus RyObjectInputStream::ReadUInt8(uint8_t *r_value)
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

RyIOStatus RyObjectInputStream::ReadUInt32(uint32_t &r_value)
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
    RyColor color;
    RyIOStatus status = ReadUInt16(color.red);
    if (status == kRyIOStatusNormal) status = ReadUInt16(color.green);
    if (status == kRyIOStatusNormal) status = ReadUInt16(color.blue);
    if (status == kRyIOStatusNormal) r_color = color;
    return status;
}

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
    if (count > GetRemaining()) return kRyIOStatusError;
    void *bytes = nullptr;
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
    if (!made) RyValueRelease(string);
    return made ? kRyIOStatusNormal : kRyIOStatusError;
}

RyIOStatus RyObjectInputStream::ReadTranslatedCString(RyStringRef &r_string)
{
    // The text runs to the first zero byte, which may lie any number of buffers ahead.
    char *text = nullptr;
    uint32_t length = 0, capacity = 0;
    RyIOStatus status = kRyIOStatusNormal;
    for (;;)
    {
        uint8_t byte;
        status = ReadUInt8(&byte);
        if (status != kRyIOStatusNormal)
        {
            status = kRyIOStatusError;
            break;
        }
        if (byte == 0) break;
        if (length == capacity)
        {
            capacity = capacity == 0 ? 64 : capacity * 2;
            auto *grown = static_cast<char *>(std::realloc(text, capacity));
            if (grown == nullptr)
            {
                status = kRyIOStatusError;
                break;
            }
            text = grown;
        }
        text[length++] = char(byte);
    }
    if (status == kRyIOStatusNormal)
    {
        if (RyIOGetMacCharacters()) RyIOTranslateMacToNative(text, length);
        if (!RyStringCreateWithNativeChars(text, length, r_string)) status = kRyIOStatusError;
    }
    std::free(text);
    return status;
}

void RyObjectInputStream::BeginSection()
{
    m_section_start = m_position;
}

RyIOStatus RyObjectInputStream::SkipSection(uint32_t length)
{
    int64_t consumed = int64_t(m_position) - m_section_start;
    if (consumed > int64_t(length)) return kRyIOStatusError;
    uint64_t rest = uint64_t(int64_t(length) - consumed);
    if (rest > GetRemaining()) return kRyIOStatusError;
    return ReadBytes(nullptr, uint32_t(rest));
}

RyIOStatus RyObjectInputStream::Drain()
{
    if (m_left == 0) return kRyIOStatusNormal;
    RyIOStatus status = RyIOHandleSeekCurrent(m_handle, m_left);
    if (status == kRyIOStatusNormal) m_left = 0;
    return status;
}

RyObjectOutputStream::RyObjectOutputStream(RyIOHandle *handle)
    : m_handle(handle), m_buffer(static_cast<uint8_t *>(std::malloc(kBufferSize)))
{
}

RyObjectOutputStream::~RyObjectOutputStream()
{
    std::free(m_buffer);
}

RyIOStatus RyObjectOutputStream::Flush()
{
    if (m_buffer == nullptr) return kRyIOStatusError;
    if (m_used == 0) return kRyIOStatusNormal;
    RyIOStatus status = RyIOWriteBytes(m_buffer, m_used, 1, m_handle);
    m_used = 0;
    return status;
}

RyIOStatus RyObjectOutputStream::WriteBytes(const void *bytes, uint32_t count)
{
    if (m_buffer == nullptr) return kRyIOStatusError;
    auto *in = static_cast<const uint8_t *>(bytes);
    while (count != 0)
    {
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

RyIOStatus RyObjectOutputStream::WriteUInt8(uint8_t value)
{
    return WriteBytes(&value, 1);
}

RyIOStatus RyObjectOutputStream::WriteUInt16(uint16_t value)
{
    uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
    return WriteBytes(bytes, 2);
}

RyIOStatus RyObjectOutputStream::WriteUInt32(uint32_t value)
{
    uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                        uint8_t(value)};
    return WriteBytes(bytes, 4);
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

RyIOStatus RyObjectOutputStream::WriteTag(uint32_t kind, uint32_t length)
{
    if (kind <= 255 && length <= 0x7FFFFF) return WriteUInt32(kind | length << 8);
    if (length > 0x7FFFFFFF) return kRyIOStatusError;
    RyIOStatus status = WriteUInt32(0x80000000 | (length & 0x7FFFFF) << 8 | (kind & 0xFF));
    if (status == kRyIOStatusNormal) status = WriteUInt32((length >> 23) << 24 | kind >> 8);
    return status;
}

RyIOStatus RyObjectOutputStream::WriteString(RyStringRef string, bool unicode)
{
    char *bytes = nullptr;
    uint32_t count = 0;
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

uint32_t RyObjectOutputStreamMeasureString(RyStringRef string, bool unicode)
{
    if (string == nullptr) return unicode ? 4 : 1;
    if (!unicode)
    {
        uint32_t zero = 0;
        if (RyStringFirstIndexOfChar(string, 0, 0, kRyStringOptionExact, zero)) return zero + 1;
        return RyStringGetLength(string) + 1;
    }
    char *bytes = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToUTF8(string, bytes, count))
    {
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
