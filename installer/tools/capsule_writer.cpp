// The capsule writer. Headers are big-endian: the first word holds the low type bits and the
// low length bits, an extended second word the rest of both.
#include "installer/tools/capsule_writer.h"

#include <algorithm>
#include <new>
#include <zlib.h>

#include "exec/security/md5.h"

namespace
{

// Sections gather in one byte buffer, in the order of the calls, so a checksum covers only what
// was added before it. Compress deflates that buffer without changing it, and MakeSection puts a
// length in front of the result. Capsule header words go through this helper, highest byte first.
void PutBigEndian(std::vector<uint8_t> &x_bytes, uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        x_bytes.push_back(uint8_t(word >> shift));
}

} // namespace

void RyCapsuleWriter::AddSection(uint32_t type, const std::string &data, bool extended)
{
    auto length = uint32_t(data.size());
    size_t start = m_bytes.size();
    extended = extended || type >= 0x80 || length >= 0x1000000;
    // Bit 31 marks a second word, bits 24 to 30 hold the type's low seven bits: type 2 with 16
    // bytes gives 0x02000010. The length leaves out the padding.
    PutBigEndian(m_bytes, (extended ? 0x80000000u : 0) | (type & 0x7f) << 24 | (length & 0xffffff));
    if (extended) PutBigEndian(m_bytes, (type >> 7) << 8 | length >> 24);
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    // Counted from this section's start, since raw bytes before it may have left the buffer
    // unaligned.
    while ((m_bytes.size() - start) % 4 != 0)
        m_bytes.push_back(0);
}

void RyCapsuleWriter::AddChecksum(bool wrong)
{
    uint8_t digest[16];
    // Must run before AddSection, which appends to the same buffer.
    RyMD5Digest(m_bytes.data(), int32_t(m_bytes.size()), digest);
    if (wrong) digest[0] ^= 0xff;
    AddSection(kRyCapsuleSectionChecksum, std::string(reinterpret_cast<char *>(digest), 16));
}

void RyCapsuleWriter::AddRaw(const std::string &bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> RyCapsuleWriter::Compress(int level, uint32_t tail) const
{
    z_stream stream = {};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::vector<uint8_t> compressed(deflateBound(&stream, uLong(m_bytes.size())));
    stream.next_in = const_cast<Bytef *>(m_bytes.data());
    stream.avail_in = uInt(m_bytes.size());
    stream.next_out = compressed.data();
    stream.avail_out = uInt(compressed.size());
    int result = deflate(&stream, Z_FINISH);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::bad_alloc();
    // With a tail of 5, 10 deflated bytes become 15, then 16.
    compressed.resize(compressed.size() + tail, 0);
    while (compressed.size() % 4 != 0)
        compressed.push_back(0);
    return compressed;
}

std::vector<uint8_t> RyCapsuleWriter::MakeSection(const std::vector<uint8_t> &compressed)
{
    auto length = uint32_t(compressed.size() + 4);
    std::vector<uint8_t> section(length);
    // Lowest byte first, unlike the capsule's headers: 16 compressed bytes give 20, stored as 14
    // 00 00 00.
    for (int byte = 0; byte < 4; byte++)
        section[byte] = uint8_t(length >> (8 * byte));
    std::copy(compressed.begin(), compressed.end(), section.begin() + 4);
    return section;
}
