// Finding a classic stack's data fork: raw, inside MacBinary, or inside a BinHex 4.0 text. Raw
// and MacBinary forks are read block by block from the stream, so a large stack is never held
// whole; a BinHex text is decoded into memory first, and its run-length coding stops at the
// header, the two forks and their checksums, so a few bytes of text cannot ask for gigabytes.
#include <cstring>

#include "objects/io/hypercard_conversion.h"
#include "objects/io/hypercard_import.h"
#include "objects/io/hypercard_reader_internal.h"
#include "objects/io/primitives.h"

namespace
{

constexpr size_t kProbeSize = 2048, kBlockHeader = 8, kMacBinaryHeader = 128;
constexpr size_t kMacBinaryNameLength = 63;
constexpr uint32_t kShortBlockType = 0xFFFF5354, kShortBlockSize = 512;
constexpr uint8_t kRunMarker = 0x90;
const char kBinHexAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";

bool IsSkipped(uint32_t type)
{
    return type == RyHyperCardType("PRNT") || type == RyHyperCardType("PRST") ||
           type == RyHyperCardType("PRFT") || type == RyHyperCardType("MAST") ||
           type == RyHyperCardType("FREE");
}

bool IsKnown(uint32_t type)
{
    return IsSkipped(type) || type == RyHyperCardType("STAK") || type == RyHyperCardType("LIST") ||
           type == RyHyperCardType("PAGE") || type == RyHyperCardType("FTBL") ||
           type == RyHyperCardType("STBL") || type == RyHyperCardType("BKGD") ||
           type == RyHyperCardType("CARD") || type == RyHyperCardType("BMAP") ||
           type == RyHyperCardType("TAIL");
}

// Where the blocks come from: the stream (up to a limit) or bytes in memory.
class BlockSource
{
  public:
    virtual ~BlockSource() = default;
    // The next block, header included; false at a read error or a block that does not fit.
    virtual bool Next(std::vector<uint8_t> &r_block, uint32_t &r_type) = 0;
};

class StreamSource : public BlockSource
{
  public:
    StreamSource(RyIOHandle *handle, uint64_t limit) : m_handle(handle), m_left(limit) {}
    bool Next(std::vector<uint8_t> &r_block, uint32_t &r_type) override
    {
        uint32_t size = 0;
        uint8_t header[kBlockHeader];
        if (m_left < kBlockHeader || RyIOHandleRead(header, kBlockHeader, m_handle) != 0)
            return false;
        RyHyperCardBytes view(header, kBlockHeader);
        (void)(view.U32(0, size) && view.U32(4, r_type));
        if (r_type == kShortBlockType) size = kShortBlockSize;
        if (size < kBlockHeader || size > m_left || !RyIOHandleHasBytes(m_handle, size - 8))
            return false;
        r_block.assign(header, header + kBlockHeader);
        r_block.resize(size);
        if (RyIOHandleRead(r_block.data() + kBlockHeader, size - kBlockHeader, m_handle) != 0)
            return false;
        m_left -= size;
        return true;
    }

  private:
    RyIOHandle *m_handle;
    uint64_t m_left;
};

class MemorySource : public BlockSource
{
  public:
    explicit MemorySource(RyHyperCardBytes fork) : m_fork(fork) {}
    bool Next(std::vector<uint8_t> &r_block, uint32_t &r_type) override
    {
        uint32_t size = 0;
        if (!m_fork.U32(m_at, size) || !m_fork.U32(m_at + 4, r_type)) return false;
        if (r_type == kShortBlockType) size = kShortBlockSize;
        if (size < kBlockHeader || !m_fork.Has(m_at, size)) return false;
        r_block.assign(m_fork.At(m_at), m_fork.At(m_at + size));
        m_at += size;
        return true;
    }

  private:
    RyHyperCardBytes m_fork;
    size_t m_at = 0;
};

// The blocks up to TAIL; an unknown block ends a BinHex text, whose framing is its own, and is
// stepped over in the other containers.
bool ReadBlocks(RyHyperCardStack &record, BlockSource &source, bool strict)
{
    std::vector<std::vector<uint8_t>> pages;
    std::vector<uint8_t> block;
    for (;;)
    {
        uint32_t type = 0;
        if (!source.Next(block, type)) return false;
        if (type == RyHyperCardType("TAIL")) break;
        if (!IsKnown(type))
        {
            RyHyperCardLog("Error: unknown section type -> %x", type);
            if (strict) return false;
            continue;
        }
        if (!RyHyperCardParseBlock(record, type, RyHyperCardBytes(block.data(), block.size()),
                                   pages))
            return false;
    }
    return RyHyperCardParsePages(record, pages);
}

// The six-bit groups of a BinHex text from its first ":" up to the next, as bytes still
// run-length coded.
bool DecodeSixBits(const uint8_t *text, size_t size, std::vector<uint8_t> &r_bytes)
{
    int8_t values[256];
    std::memset(values, -1, sizeof values);
    for (size_t i = 0; kBinHexAlphabet[i] != 0; i++)
        values[uint8_t(kBinHexAlphabet[i])] = int8_t(i);
    uint32_t bits = 0, count = 0;
    for (size_t i = 0; i < size && text[i] != ':'; i++)
    {
        if (text[i] == '\r' || text[i] == '\n') continue;
        if (values[text[i]] < 0) return false;
        bits = bits << 6 | uint32_t(values[text[i]]);
        if (++count == 4)
        {
            r_bytes.push_back(uint8_t(bits >> 16));
            r_bytes.push_back(uint8_t(bits >> 8));
            r_bytes.push_back(uint8_t(bits));
            bits = count = 0;
        }
    }
    // A last group of two or three characters holds one or two bytes.
    if (count >= 2) r_bytes.push_back(uint8_t(bits >> (6 * count - 8)));
    if (count == 3) r_bytes.push_back(uint8_t(bits >> 2));
    return true;
}

// Undoes the run-length coding up to the end of what the header announces; short text fails.
bool ExpandRuns(const std::vector<uint8_t> &coded, std::vector<uint8_t> &r_out)
{
    size_t wanted = SIZE_MAX;
    int last = -1;
    for (size_t i = 0; i < coded.size() && r_out.size() < wanted; i++)
    {
        uint8_t byte = coded[i];
        if (byte == kRunMarker)
        {
            if (++i >= coded.size()) return false;
            uint8_t n = coded[i];
            if (n == 0)
                r_out.push_back(kRunMarker), last = kRunMarker;
            else if (last < 0)
                return false;
            else
                for (uint8_t k = 1; k < n && r_out.size() < wanted; k++)
                    r_out.push_back(uint8_t(last));
        }
        else
            r_out.push_back(byte), last = byte;
        if (wanted == SIZE_MAX && !r_out.empty() && r_out.size() >= size_t(r_out[0]) + 22)
        {
            RyHyperCardBytes header(r_out.data(), r_out.size());
            uint32_t data = 0, resources = 0;
            (void)(header.U32(size_t(r_out[0]) + 12, data) &&
                   header.U32(size_t(r_out[0]) + 16, resources));
            wanted = size_t(r_out[0]) + 22 + uint64_t(data) + 2 + uint64_t(resources) + 2;
            // Each two bytes of coded text give at most 255 bytes.
            if (wanted > r_out.size() && wanted - r_out.size() > (coded.size() - i) * 128)
                return false;
        }
    }
    if (r_out.size() > wanted) r_out.resize(wanted);
    return r_out.size() == wanted;
}

RyIOStatus ReadBinHex(RyHyperCardStack &record, RyIOHandle *handle, const uint8_t *probe,
                      size_t probed)
{
    const char *found = static_cast<const char *>(memmem(probe, probed, "BinHex", 6));
    if (found == nullptr) return kRyIOStatusError;
    size_t at = size_t(reinterpret_cast<const uint8_t *>(found) - probe);
    const void *colon = std::memchr(probe + at, ':', probed - at);
    if (colon == nullptr) return kRyIOStatusError;
    at = size_t(static_cast<const uint8_t *>(colon) - probe) + 1;
    RyDataRef text_data = nullptr;
    if (RyIOHandleSeekSet(handle, int64_t(at)) != 0 ||
        RyIOReadRemainingData(handle, text_data) != 0)
        return kRyIOStatusError;
    std::vector<uint8_t> coded, decoded;
    bool read = DecodeSixBits(RyDataGetBytePtr(text_data), RyDataGetLength(text_data), coded);
    RyValueRelease(text_data);
    if (!read || !ExpandRuns(coded, decoded)) return kRyIOStatusError;
    RyHyperCardBytes file(decoded.data(), decoded.size());
    size_t n = decoded[0];
    uint32_t type = 0, data = 0, resources = 0;
    if (!file.U32(n + 2, type) || type != RyHyperCardType("STAK") || !file.U32(n + 12, data) ||
        !file.U32(n + 16, resources))
        return kRyIOStatusError;
    record.file_name =
        RyHyperCardConvertText(std::string(reinterpret_cast<const char *>(file.At(1)), n));
    size_t data_at = n + 22, resources_at = data_at + data + 2;
    MemorySource source(RyHyperCardBytes(file.At(data_at), data));
    if (!ReadBlocks(record, source, true)) return kRyIOStatusError;
    if (resources != 0 &&
        !RyHyperCardParseResources(record, RyHyperCardBytes(file.At(resources_at), resources)))
        return kRyIOStatusError;
    return kRyIOStatusNormal;
}

RyIOStatus ReadMacBinary(RyHyperCardStack &record, RyIOHandle *handle, const uint8_t *probe)
{
    RyHyperCardBytes header(probe, kMacBinaryHeader);
    uint32_t type = 0, data = 0, resources = 0;
    (void)(header.U32(65, type) && header.U32(83, data) && header.U32(87, resources));
    if (type != RyHyperCardType("STAK")) return kRyIOStatusError;
    size_t name_length = probe[1] > kMacBinaryNameLength ? kMacBinaryNameLength : probe[1];
    record.file_name =
        RyHyperCardConvertText(std::string(reinterpret_cast<const char *>(probe + 2), name_length));
    if (RyIOHandleSeekSet(handle, kMacBinaryHeader) != 0) return kRyIOStatusError;
    StreamSource source(handle, data);
    if (!ReadBlocks(record, source, false)) return kRyIOStatusError;
    if (resources == 0) return kRyIOStatusNormal;
    uint64_t resources_at = kMacBinaryHeader + (uint64_t(data) + 127) / 128 * 128;
    if (RyIOHandleSeekSet(handle, int64_t(resources_at)) != 0 ||
        !RyIOHandleHasBytes(handle, resources))
        return kRyIOStatusError;
    std::vector<uint8_t> fork(resources);
    if (RyIOHandleRead(fork.data(), fork.size(), handle) != 0 ||
        !RyHyperCardParseResources(record, RyHyperCardBytes(fork.data(), fork.size())))
        return kRyIOStatusError;
    return kRyIOStatusNormal;
}

} // namespace

RyIOStatus RyHyperCardReadStack(RyHyperCardStack &record, RyIOHandle *handle)
{
    // A BinHex text of a small stack, its runs coded, may be shorter than the probe.
    uint8_t probe[kProbeSize] = {};
    size_t probed = 0;
    if (RyIOHandleReadUpTo(probe, kProbeSize, handle, probed) == kRyIOStatusError)
        return kRyIOStatusError;
    RyHyperCardBytes start(probe, probed);
    uint32_t type = 0;
    (void)start.U32(4, type);
    RyIOStatus status = kRyIOStatusError;
    if (type == RyHyperCardType("STAK"))
    {
        if (RyIOHandleSeekSet(handle, 0) != 0) return kRyIOStatusError;
        StreamSource source(handle, UINT64_MAX);
        status = ReadBlocks(record, source, false) ? kRyIOStatusNormal : kRyIOStatusError;
    }
    else if (probed >= kMacBinaryHeader && probe[0] == 0 && probe[74] == 0 && probe[82] == 0)
        status = ReadMacBinary(record, handle, probe);
    else
        status = ReadBinHex(record, handle, probe, probed);
    // The ids the conversion gives out (parts, the two resource groups, the sounds' clips) must
    // stay above every id of the file.
    if (status == kRyIOStatusNormal &&
        record.max_id > UINT32_MAX - record.new_ids - 2 - record.sounds.size())
        status = kRyIOStatusError;
    return status;
}
