// Buffered streams over a handle for the tagged sections of object records: small values are
// gathered in a 16 KiB buffer, so a section of many values costs one handle call per buffer
// rather than one per value. Integers are big-endian whatever the swap flag says. Every
// operation answers an I/O status; a section's tag word carries its kind and body length so
// that a reader can skip what a later format added.
#pragma once

#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "objects/io/handle.h"
#include "platform/interface/screen_types.h"

constexpr uint32_t kRyObjectStreamBufferSize = 16384;

class RyObjectInputStream
{
  public:
    // Reads at most byte_count bytes of the handle; unicode chooses the string form.
    RyObjectInputStream(RyIOHandle *handle, uint32_t byte_count, bool unicode);
    RyObjectInputStream(const RyObjectInputStream &) = delete;
    RyObjectInputStream &operator=(const RyObjectInputStream &) = delete;
    virtual ~RyObjectInputStream();

    // Takes more bytes from the handle; the end of data when none are left.
    virtual RyIOStatus Refill();

    RyIOStatus ReadTag(uint32_t &r_kind, uint32_t &r_length, uint32_t &r_header_size);
    // A null destination skips the byte.
    RyIOStatus ReadUInt8(uint8_t *r_value)
    {
        if (m_position == m_end) return ReadUInt8Refilling(r_value);
        if (r_value != nullptr) *r_value = m_buffer[m_position];
        m_position++;
        return kRyIOStatusNormal;
    }
    RyIOStatus ReadInt8(int8_t &r_value);
    RyIOStatus ReadUInt16(uint16_t &r_value);
    RyIOStatus ReadInt16(int16_t &r_value);
    RyIOStatus ReadUInt32(uint32_t &r_value)
    {
        if (m_end - m_position < 4) return ReadUInt32Refilling(r_value);
        const uint8_t *p = m_buffer + m_position;
        r_value = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        m_position += 4;
        return kRyIOStatusNormal;
    }
    RyIOStatus ReadInt32(int32_t &r_value);
    RyIOStatus ReadUInt64(uint64_t &r_value);
    RyIOStatus ReadFloat32(float &r_value);
    RyIOStatus ReadFloat64(double &r_value);
    RyIOStatus ReadColor(RyColor &r_color);
    // A null destination skips the bytes.
    RyIOStatus ReadBytes(void *r_bytes, uint32_t count);
    // Unicode: a 32-bit count and UTF-8 bytes. Native: text up to and with a zero byte.
    RyIOStatus ReadString(RyStringRef &r_string, bool unicode);
    RyIOStatus ReadName(RyNameRef &r_name, bool unicode);
    // The native form, translated from Mac text while the Mac character flag is set.
    RyIOStatus ReadTranslatedCString(RyStringRef &r_string);
    RyIOStatus ReadTranslatedCName(RyNameRef &r_name);
    // Length bytes of native text, as they are.
    RyIOStatus ReadNativeText(uint32_t length, RyStringRef &r_string);
    // The text up to the next zero byte, which is consumed, untranslated: in the buffer where
    // it lies until the next read, or in a copy that r_copy then owns (std::free).
    RyIOStatus ReadCString(const char *&r_text, uint32_t &r_length, char *&r_copy);
    // The next count bytes (at most kRyObjectStreamBufferSize), consumed; they stay where
    // they lie in the buffer until the next read.
    RyIOStatus ReadInPlace(uint32_t count, const uint8_t *&r_bytes);
    // Marks the start of the section whose tag was just read.
    void BeginSection();
    // Consumes what is left of a section of the given length; an error when more was read.
    RyIOStatus SkipSection(uint32_t length);
    // Consumes the bytes still to be taken from the handle, which then stands after the
    // stream's bytes.
    RyIOStatus Drain();
    // Bytes not yet read, buffered or still in the handle.
    uint64_t GetRemaining() const { return uint64_t(m_end - m_position) + m_left; }
    bool IsUnicode() const { return m_unicode; }

  private:
    RyIOStatus ReadUInt8Refilling(uint8_t *r_value);
    RyIOStatus ReadUInt32Refilling(uint32_t &r_value);
    // Makes count bytes readable at the position, refilling as needed.
    RyIOStatus Ensure(uint32_t count);

    RyIOHandle *m_handle;
    uint8_t *m_buffer = nullptr;
    uint32_t m_position = 0;
    uint32_t m_end = 0;
    int64_t m_section_start = 0;
    uint32_t m_left;
    bool m_unicode;
};

class RyObjectOutputStream
{
  public:
    explicit RyObjectOutputStream(RyIOHandle *handle);
    RyObjectOutputStream(const RyObjectOutputStream &) = delete;
    RyObjectOutputStream &operator=(const RyObjectOutputStream &) = delete;
    // Discards what was not flushed.
    virtual ~RyObjectOutputStream();

    // Hands the buffered bytes to the handle.
    virtual RyIOStatus Flush();

    RyIOStatus WriteTag(uint32_t kind, uint32_t length);
    RyIOStatus WriteUInt8(uint8_t value) { return WriteBytes(&value, 1); }
    RyIOStatus WriteUInt16(uint16_t value);
    RyIOStatus WriteUInt32(uint32_t value)
    {
        uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                            uint8_t(value)};
        return WriteBytes(bytes, 4);
    }
    RyIOStatus WriteFloat32(float value);
    RyIOStatus WriteFloat64(double value);
    RyIOStatus WriteColor(const RyColor &color);
    RyIOStatus WriteBytes(const void *bytes, uint32_t count)
    {
        // What fits goes straight into the buffer.
        if (m_buffer == nullptr || count > kRyObjectStreamBufferSize - m_used)
            return WriteBytesAcrossBuffers(bytes, count);
        if (count != 0) std::memcpy(m_buffer + m_used, bytes, count);
        m_used += count;
        return kRyIOStatusNormal;
    }
    RyIOStatus WriteString(RyStringRef string, bool unicode);
    RyIOStatus WriteName(RyNameRef name, bool unicode);

  private:
    RyIOStatus WriteBytesAcrossBuffers(const void *bytes, uint32_t count);

    RyIOHandle *m_handle;
    uint8_t *m_buffer;
    uint32_t m_used = 0;
};

// The bytes WriteString produces: the UTF-8 length and 4 in the Unicode form, the native
// length and 1 otherwise.
RY_API uint32_t RyObjectOutputStreamMeasureString(RyStringRef string, bool unicode);

// The size of a tag word for a kind and length: 4 or 8 bytes.
RY_API uint32_t RyObjectStreamTagSize(uint32_t kind, uint32_t length);
