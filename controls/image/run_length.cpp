// The run-length byte formats: packets of a header byte (low 7 bits a count, bit 7 a run)
// followed by one item repeated or by count literal items, the items being 32-bit pixels
// (alpha, red, green, blue, most significant first) or bytes. Encoders allocate their output
// once at the worst case and shrink it; decoders never write past the output they are given.
#include <algorithm>
#include <cstring>

#include "controls/image/compressed_bitmap.h"
#include "foundation/values/error.h"
#include "foundation/values/owned_block.h"

namespace
{

constexpr uint32_t kMaxPacket = 127;

bool Shrink(uint8_t *buffer, size_t size, uint8_t *&r_buffer, uint32_t &r_size)
{
    // A record counts its streams in 32 bits: a longer one is more than it can keep.
    if (size > UINT32_MAX)
    {
        RyMemoryDeallocate(buffer);
        return RyErrorThrowOutOfMemory();
    }
    // A shrink that cannot be made keeps the larger block: nothing has failed.
    uint8_t *shrunk;
    if (!RyMemoryReallocateUnits(buffer, size, shrunk))
    {
        RyErrorReset();
        shrunk = buffer;
    }
    r_buffer = shrunk;
    r_size = uint32_t(size);
    return true;
}

uint8_t *PutPixel(uint8_t *out, uint32_t pixel)
{
    out[0] = uint8_t(pixel >> 24);
    out[1] = uint8_t(pixel >> 16);
    out[2] = uint8_t(pixel >> 8);
    out[3] = uint8_t(pixel);
    return out + 4;
}

// Four bytes, most significant first; compilers make this one load and a byte swap.
uint32_t GetPixel(const uint8_t *in)
{
    return uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | in[3];
}

// Whole blocks of words while the output and the stream have room for the longest packet
// rounded up to a block: the packets are short, and a loop that ends exactly on each would
// cost more than the words. What a block writes past its packet the next packets write again,
// so only the words past the last packet are left changed; an exact decode never does that.
constexpr size_t kBlock = 8;
constexpr size_t kBlockRoom = (kMaxPacket + kBlock) & ~(kBlock - 1);

template <size_t kItemSize, bool kExact, typename Convert>
bool DecodeWords(const uint8_t *stream, size_t size, uint32_t *words, size_t room, Convert convert,
                 size_t &r_written)
{
    size_t at = 0, p = 0;
    while (p < size)
    {
        uint8_t header = stream[p++];
        size_t count = header & 0x7F;
        if (count > room - at) return false;
        uint32_t *to = words + at;
        bool blocks = !kExact && room - at >= kBlockRoom && size - p >= kItemSize * kBlockRoom;
        if (header & 0x80)
        {
            if (kItemSize > size - p) return false;
            uint32_t word = convert(stream + p);
            if (blocks)
                for (size_t i = 0; i < count; i += kBlock)
                    std::fill_n(to + i, kBlock, word);
            else
                std::fill_n(to, count, word);
            p += kItemSize;
        }
        else
        {
            if (kItemSize * count > size - p) return false;
            const uint8_t *from = stream + p;
            if (blocks)
                for (size_t i = 0; i < count; i += kBlock)
                    for (size_t k = 0; k < kBlock; k++)
                        to[i + k] = convert(from + kItemSize * (i + k));
            else
                for (size_t i = 0; i < count; i++)
                    to[i] = convert(from + kItemSize * i);
            p += kItemSize * count;
        }
        at += count;
    }
    r_written = at;
    return true;
}

} // namespace

// A literal that stops before the last word leaves that word to a packet of its own, so N
// words take at most 4N + ⌊N / 127⌋ + 2 bytes: the literals' headers and one more for it.
bool RyRunLengthEncodePixels(const void *words, size_t byte_count, uint8_t *&r_buffer,
                             uint32_t &r_size)
{
    size_t n = byte_count / 4;
    uint8_t *buffer;
    if (!RyMemoryAllocateUnits(4 * n + n / kMaxPacket + 2, buffer)) return false;
    const auto *w = static_cast<const uint32_t *>(words);
    uint8_t *out = buffer;
    size_t p = 0;
    while (p < n)
    {
        if (p + 1 < n && w[p] == w[p + 1])
        {
            size_t count = 1;
            while (p + count < n && w[p + count] == w[p] && count < kMaxPacket)
                count++;
            *out++ = uint8_t(0x80 | count);
            out = PutPixel(out, w[p]);
            p += count;
            continue;
        }
        size_t count = 1;
        while (p + count + 1 < n && w[p + count] != w[p + count + 1] && count < kMaxPacket)
            count++;
        *out++ = uint8_t(count);
        for (size_t i = 0; i < count; i++)
            out = PutPixel(out, w[p + i]);
        p += count;
    }
    return Shrink(buffer, size_t(out - buffer), r_buffer, r_size);
}

bool RyRunLengthEncodeBytes(const uint8_t *bytes, size_t length, uint8_t *&r_buffer,
                            uint32_t &r_size)
{
    uint8_t *buffer;
    if (!RyMemoryAllocateUnits(length + (length + 1) / 2 + 1, buffer)) return false;
    uint8_t *out = buffer;
    size_t p = 0;
    while (p < length)
    {
        if (p + 1 < length && bytes[p + 1] == bytes[p])
        {
            size_t count = 1;
            while (p + count < length && bytes[p + count] == bytes[p] && count < kMaxPacket)
                count++;
            *out++ = uint8_t(0x80 | count);
            *out++ = bytes[p];
            p += count;
            continue;
        }
        // The last byte joins a literal.
        size_t count = 1;
        while (p + count < length && count < kMaxPacket &&
               (p + count + 1 == length || bytes[p + count] != bytes[p + count + 1]))
            count++;
        *out++ = uint8_t(count);
        std::memcpy(out, bytes + p, count);
        out += count;
        p += count;
    }
    return Shrink(buffer, size_t(out - buffer), r_buffer, r_size);
}

bool RyRunLengthEncodeRows(const uint8_t *rows, uint32_t row_bytes, uint32_t row_count,
                           uint8_t *&r_buffer, uint32_t &r_size)
{
    size_t padded = (size_t{row_bytes} + 3) & ~size_t{3};
    if (padded == row_bytes)
        return RyRunLengthEncodeBytes(rows, padded * row_count, r_buffer, r_size);
    RyOwnedBuffer<uint8_t> copy;
    if (!RyMemoryNewArray(padded * row_count + 1, copy.out())) return false;
    for (uint32_t y = 0; y < row_count; y++)
        std::memcpy(copy + y * padded, rows + size_t{y} * row_bytes, row_bytes);
    return RyRunLengthEncodeBytes(copy, padded * row_count, r_buffer, r_size);
}

bool RyRunLengthDecodePixelWords(const uint8_t *stream, size_t size, uint32_t *words, size_t room,
                                 uint32_t or_bits, size_t &r_written)
{
    // Photographs' literals are long enough that blocks past them cost more than they save.
    return DecodeWords<4, true>(
        stream, size, words, room, [or_bits](const uint8_t *in) { return GetPixel(in) | or_bits; },
        r_written);
}

bool RyRunLengthDecodeIndexedPixels(const uint8_t *stream, size_t size, const uint32_t *table,
                                    uint32_t *words, size_t room, size_t &r_written)
{
    return DecodeWords<1, false>(
        stream, size, words, room, [table](const uint8_t *in) { return table[*in]; }, r_written);
}

bool RyRunLengthDecodePixels(const uint8_t *stream, size_t size, void *words, size_t output_bytes)
{
    size_t written;
    return DecodeWords<4, true>(stream, size, static_cast<uint32_t *>(words), output_bytes / 4,
                                GetPixel, written);
}

bool RyRunLengthDecodeBytes(const uint8_t *stream, size_t size, uint8_t *bytes, size_t output_bytes)
{
    size_t at = 0, p = 0;
    while (p < size)
    {
        uint8_t header = stream[p++];
        size_t count = header & 0x7F;
        if (count > output_bytes - at) return false;
        // A run of none still carries its byte.
        if (header & 0x80)
        {
            if (p == size) return false;
            if (count != 0) std::memset(bytes + at, stream[p], count);
            p++;
        }
        else
        {
            if (count > size - p) return false;
            if (count != 0) std::memcpy(bytes + at, stream + p, count);
            p += count;
        }
        at += count;
    }
    return true;
}

bool RyRunLengthDecodeRows(const uint8_t *stream, size_t size, uint32_t row_bytes,
                           uint32_t row_count, uint8_t *output, size_t output_bytes)
{
    if (output_bytes / (row_count == 0 ? 1 : row_count) < row_bytes) return false;
    size_t padded = (size_t{row_bytes} + 3) & ~size_t{3};
    if (padded == row_bytes)
        return RyRunLengthDecodeBytes(stream, size, output, padded * row_count);
    RyOwnedBuffer<uint8_t> work;
    if (!RyMemoryNewArray(padded * row_count + 1, work.out())) return false;
    if (!RyRunLengthDecodeBytes(stream, size, work, padded * row_count)) return false;
    for (uint32_t y = 0; y < row_count; y++)
        std::memcpy(output + size_t{y} * row_bytes, work + y * padded, row_bytes);
    return true;
}

uint32_t RyMaskRowStride(uint32_t width)
{
    return (((width + 7) >> 3) + 3) & ~3u;
}
