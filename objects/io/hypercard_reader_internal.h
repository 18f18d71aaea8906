// What the parts of the classic-stack reader share: a checked view over the bytes of one block
// or fork, whose every read answers false rather than look past its end, and the block and
// resource parsers the container walk calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/io/hypercard_records.h"

class RyHyperCardBytes
{
  public:
    RyHyperCardBytes(const uint8_t *bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    size_t Size() const { return m_size; }
    const uint8_t *At(size_t offset) const { return m_bytes + offset; }
    bool Has(size_t offset, size_t count) const
    {
        return offset <= m_size && count <= m_size - offset;
    }
    bool U8(size_t offset, uint8_t &r_value) const
    {
        if (!Has(offset, 1)) return false;
        r_value = m_bytes[offset];
        return true;
    }
    bool U16(size_t offset, uint16_t &r_value) const
    {
        if (!Has(offset, 2)) return false;
        r_value = uint16_t(m_bytes[offset] << 8 | m_bytes[offset + 1]);
        return true;
    }
    bool U32(size_t offset, uint32_t &r_value) const
    {
        if (!Has(offset, 4)) return false;
        r_value = uint32_t(m_bytes[offset]) << 24 | uint32_t(m_bytes[offset + 1]) << 16 |
                  uint32_t(m_bytes[offset + 2]) << 8 | m_bytes[offset + 3];
        return true;
    }
    // A zero-terminated string at offset; r_next is the offset after its zero.
    bool CString(size_t offset, std::string &r_text, size_t &r_next) const;

  private:
    const uint8_t *m_bytes;
    size_t m_size;
};

// Mac OS Roman text to native text, byte for byte.
std::string RyHyperCardNativeText(const uint8_t *bytes, size_t count);

// One block of the data fork, its header included.
bool RyHyperCardParseBlock(RyHyperCardStack &record, uint32_t type, const RyHyperCardBytes &block,
                           std::vector<std::vector<uint8_t>> &r_pages);
// The card ids of the PAGE blocks, once the page entry size is known.
bool RyHyperCardParsePages(RyHyperCardStack &record,
                           const std::vector<std::vector<uint8_t>> &pages);
// Icons, cursors and sounds of a resource fork.
bool RyHyperCardParseResources(RyHyperCardStack &record, const RyHyperCardBytes &fork);

// The block types, as the four characters read big-endian.
constexpr uint32_t RyHyperCardType(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]);
}
