// gzip members (one deflate stream between a header and a trailer of CRC-32 and length).
// Decompression trusts nothing in the input: the output grows only as inflate produces it, and
// every member must end with the CRC and the length of what it decompressed to.
#include "foundation/io/encoding.h"

#include <cstring>
#include <zlib.h>

#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

constexpr uint8_t kHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};
constexpr size_t kTrailerSize = 8;

enum HeaderFlag : uint8_t
{
    kHeaderFlagHeaderCrc = 0x02,
    kHeaderFlagExtra = 0x04,
    kHeaderFlagName = 0x08,
    kHeaderFlagComment = 0x10,
    // Flags at or above this one are reserved.
    kHeaderFlagReserved = 0x20,
};

// Deflate cannot expand its input beyond this ratio, which bounds what a size hint may ask for.
constexpr uint64_t kMaximumExpansion = 1032;
constexpr uint64_t kOutputLimit = UINT32_MAX;
constexpr uint64_t kInitialOutput = 4096;
// A size hint presizes the output no further than this; beyond it the output grows as it fills.
constexpr uint64_t kLargestPresize = uint64_t(1) << 24;

uint32_t ReadLittleEndian32(const uint8_t *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

void WriteLittleEndian32(uint8_t *bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8_t(value >> (8 * i));
}

bool StartsMember(const uint8_t *bytes, size_t length)
{
    return length > 9 && bytes[0] == 0x1F && bytes[1] == 0x8B && bytes[2] == 0x08 &&
           bytes[3] < kHeaderFlagReserved;
}

// Skips a NUL-terminated field; false when it runs past the data.
bool SkipTerminated(const uint8_t *bytes, size_t length, size_t &x_offset)
{
    const void *nul = std::memchr(bytes + x_offset, 0, length - x_offset);
    if (nul == nullptr) return false;
    x_offset = size_t(static_cast<const uint8_t *>(nul) - bytes) + 1;
    return true;
}

// The offset just after the header of the member at the offset; false for a damaged header.
bool SkipHeader(const uint8_t *bytes, size_t length, size_t &x_offset)
{
    size_t start = x_offset;
    if (!StartsMember(bytes + start, length - start)) return false;
    uint8_t flags = bytes[start + 3];
    size_t offset = start + 10;
    if ((flags & kHeaderFlagExtra) != 0)
    {
        if (length - offset < 2) return false;
        size_t extra = size_t(bytes[offset]) | size_t(bytes[offset + 1]) << 8;
        offset += 2;
        if (length - offset < extra) return false;
        offset += extra;
    }
    if ((flags & kHeaderFlagName) != 0 && !SkipTerminated(bytes, length, offset)) return false;
    if ((flags & kHeaderFlagComment) != 0 && !SkipTerminated(bytes, length, offset)) return false;
    if ((flags & kHeaderFlagHeaderCrc) != 0)
    {
        if (length - offset < 2) return false;
        uint32_t crc = uint32_t(crc32(0, bytes + start, uInt(offset - start)));
        if ((crc & 0xFFFF) != (uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8))
            return false;
        offset += 2;
    }
    x_offset = offset;
    return true;
}

struct Output
{
    uint8_t *buffer = nullptr;
    uint64_t size = 0;
    uint64_t capacity = 0;
};

// Makes room for more output, up to the largest data value; false (with the out-of-memory
// error pending when memory ran out) when there can be no more.
bool Grow(Output &x_output, uint64_t wanted)
{
    if (x_output.capacity >= kOutputLimit) return false;
    uint64_t capacity = wanted > x_output.capacity ? wanted : x_output.capacity * 2;
    if (capacity < kInitialOutput) capacity = kInitialOutput;
    if (capacity > kOutputLimit) capacity = kOutputLimit;
    uint8_t *grown;
    if (!RyMemoryReallocateUnits(x_output.buffer, capacity, grown)) return false;
    x_output.buffer = grown;
    x_output.capacity = capacity;
    return true;
}

// Inflates the member whose deflate stream starts at the offset and checks its trailer; the
// offset moves past the trailer.
bool InflateMember(z_stream &x_stream, const uint8_t *bytes, size_t length, size_t &x_offset,
                   Output &x_output)
{
    if (inflateReset(&x_stream) != Z_OK) return false;
    x_stream.next_in = const_cast<Bytef *>(bytes + x_offset);
    x_stream.avail_in = uInt(length - x_offset);
    uint64_t start = x_output.size;
    for (;;)
    {
        if (x_output.size == x_output.capacity && !Grow(x_output, 0)) return false;
        x_stream.next_out = x_output.buffer + x_output.size;
        x_stream.avail_out = uInt(x_output.capacity - x_output.size);
        int status = inflate(&x_stream, Z_NO_FLUSH);
        x_output.size = x_output.capacity - x_stream.avail_out;
        if (status == Z_STREAM_END) break;
        if (status == Z_MEM_ERROR) return RyErrorThrowOutOfMemory();
        // Without room to write, inflate waits for more; with room, it has run out of input.
        bool wants_room = status == Z_OK || (status == Z_BUF_ERROR && x_stream.avail_out == 0);
        if (!wants_room) return false;
    }
    size_t trailer = length - x_stream.avail_in;
    if (length - trailer < kTrailerSize) return false;
    uint64_t produced = x_output.size - start;
    uint32_t crc = uint32_t(crc32(0, x_output.buffer + start, uInt(produced)));
    if (ReadLittleEndian32(bytes + trailer) != crc ||
        ReadLittleEndian32(bytes + trailer + 4) != uint32_t(produced))
        return false;
    x_offset = trailer + kTrailerSize;
    return true;
}

} // namespace

bool RyEncodingIsGzip(RyDataRef data)
{
    return StartsMember(RyDataGetBytePtr(data), RyDataGetLength(data));
}

bool RyEncodingGzipCompress(RyDataRef data, RyDataRef &r_compressed)
{
    uint32_t count = RyDataGetLength(data);
    uint64_t size = uint64_t(count) + (uint64_t(count) + 30) / 999 + 30;
    if (size > kOutputLimit) return false;
    uint8_t *buffer;
    if (!RyMemoryAllocateUnits(size, buffer)) return false;
    std::memcpy(buffer, kHeader, sizeof kHeader);
    z_stream stream{};
    int status =
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (status != Z_OK)
    {
        RyMemoryDeallocate(buffer);
        return status == Z_MEM_ERROR ? RyErrorThrowOutOfMemory() : false;
    }
    const uint8_t *bytes = RyDataGetBytePtr(data);
    stream.next_in = const_cast<Bytef *>(bytes);
    stream.avail_in = count;
    stream.next_out = buffer + sizeof kHeader;
    stream.avail_out = uInt(size - sizeof kHeader - kTrailerSize);
    status = deflate(&stream, Z_FINISH);
    uint64_t deflated = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    uint8_t *trailer = buffer + sizeof kHeader + deflated;
    WriteLittleEndian32(trailer, uint32_t(crc32(0, bytes, count)));
    WriteLittleEndian32(trailer + 4, count);
    uint64_t length = sizeof kHeader + deflated + kTrailerSize;
    if (!RyMemoryReallocateUnits(buffer, length, buffer) ||
        !RyDataCreateWithBytesAndRelease(buffer, uint32_t(length), r_compressed))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

bool RyEncodingGzipDecompress(RyDataRef data, RyDataRef &r_decompressed)
{
    const uint8_t *bytes = RyDataGetBytePtr(data);
    size_t length = RyDataGetLength(data);
    Output output;
    // The size in the last trailer presizes the output for the usual single member, but only
    // as far as the input could possibly expand.
    if (length >= kTrailerSize)
    {
        uint64_t hint = ReadLittleEndian32(bytes + length - 4);
        uint64_t bound = uint64_t(length) * kMaximumExpansion;
        if (bound > kLargestPresize) bound = kLargestPresize;
        if (hint > 0 && !Grow(output, hint < bound ? hint : bound)) return false;
    }
    z_stream stream{};
    int status = inflateInit2(&stream, -15);
    if (status != Z_OK)
    {
        RyMemoryDeallocate(output.buffer);
        return status == Z_MEM_ERROR ? RyErrorThrowOutOfMemory() : false;
    }
    // Every member is read, one after another; bytes after the last that do not begin another
    // member make the input damaged.
    size_t offset = 0;
    bool ok = true;
    do
        ok = SkipHeader(bytes, length, offset) &&
             InflateMember(stream, bytes, length, offset, output);
    while (ok && offset < length);
    inflateEnd(&stream);
    if (ok && output.size > 0 && output.size < output.capacity)
        ok = RyMemoryReallocateUnits(output.buffer, output.size, output.buffer);
    if (!ok ||
        !RyDataCreateWithBytesAndRelease(output.buffer, uint32_t(output.size), r_decompressed))
    {
        RyMemoryDeallocate(output.buffer);
        return false;
    }
    return true;
}
