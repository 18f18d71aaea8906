// ZIP64 archives written by the tests themselves, so that every field the reader takes from a
// ZIP64 record is one the test chose: each entry's sizes (and, where asked, its local-header
// offset) stand in its extended information field behind full 32-bit fields, and the directory
// is found through a ZIP64 end record and its locator, the classic end record's fields all full.
// The positions of the records are kept, so that a test can damage exactly one of them. An
// item's data is given as it is stored; its stated size and CRC-32 may be that of far more
// bytes than the test holds, as for a deflate stream of zeros.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

struct Zip64Item
{
    std::string name;
    // 0 stored, 8 deflated.
    uint16_t method;
    std::string data;
    uint64_t size;
    uint32_t crc;
    bool full_offset;
};

struct Zip64Archive
{
    std::string bytes;
    std::vector<size_t> locals;
    std::vector<size_t> centrals;
    size_t zip64_end = 0;
    size_t locator = 0;
    size_t end = 0;
};

inline void Zip64Put(std::string &x_bytes, uint64_t value, int count)
{
    for (int k = 0; k < count; k++)
        x_bytes += char(value >> (8 * k) & 0xff);
}

inline void Zip64Set(std::string &x_bytes, size_t at, uint64_t value, int count)
{
    for (int k = 0; k < count; k++)
        x_bytes[at + size_t(k)] = char(value >> (8 * k) & 0xff);
}

// A stored item of the bytes.
inline Zip64Item Zip64Stored(const std::string &name, const std::string &bytes,
                             bool full_offset = false)
{
    auto crc = uint32_t(crc32_z(0, reinterpret_cast<const Bytef *>(bytes.data()), bytes.size()));
    return {name, 0, bytes, bytes.size(), crc, full_offset};
}

// A deflated item of `size` zeros, however large: the raw deflate stream of a block of zeros,
// flushed so that it stands alone, repeated, then the rest and the final block.
inline Zip64Item Zip64DeflatedZeros(const std::string &name, uint64_t size)
{
    constexpr uint64_t kBlock = 16 << 20;
    auto deflate_zeros = [](uint64_t count, int flush)
    {
        z_stream stream = {};
        deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        std::string zeros(count, '\0');
        std::string out(deflateBound(&stream, uLong(count)) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef *>(zeros.data());
        stream.avail_in = uInt(count);
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        out.resize(out.size() - stream.avail_out);
        deflateEnd(&stream);
        return out;
    };
    std::string block = deflate_zeros(kBlock, Z_FULL_FLUSH);
    std::string block_crc_zeros(kBlock, '\0');
    uLong block_crc = crc32_z(0, reinterpret_cast<const Bytef *>(block_crc_zeros.data()), kBlock);
    std::string data;
    uLong crc = 0;
    uint64_t left = size;
    for (; left >= kBlock; left -= kBlock)
    {
        data += block;
        crc = crc32_combine64(crc, block_crc, z_off64_t(kBlock));
    }
    data += deflate_zeros(left, Z_FINISH);
    std::string rest(left, '\0');
    crc = crc32_combine64(crc, crc32_z(0, reinterpret_cast<const Bytef *>(rest.data()), left),
                          z_off64_t(left));
    return {name, 8, data, size, uint32_t(crc), false};
}

inline Zip64Archive WriteZip64(const std::vector<Zip64Item> &items)
{
    constexpr uint64_t kFull = 0xffffffff;
    Zip64Archive archive;
    std::string &out = archive.bytes;
    std::vector<uint64_t> offsets;
    for (const Zip64Item &item : items)
    {
        offsets.push_back(out.size());
        archive.locals.push_back(out.size());
        Zip64Put(out, 0x04034b50, 4);
        Zip64Put(out, 45, 2);
        Zip64Put(out, 0, 2);
        Zip64Put(out, item.method, 2);
        Zip64Put(out, 0, 2);
        Zip64Put(out, 0x21, 2);
        Zip64Put(out, item.crc, 4);
        Zip64Put(out, kFull, 4);
        Zip64Put(out, kFull, 4);
        Zip64Put(out, item.name.size(), 2);
        Zip64Put(out, 20, 2);
        out += item.name;
        Zip64Put(out, 1, 2);
        Zip64Put(out, 16, 2);
        Zip64Put(out, item.size, 8);
        Zip64Put(out, item.data.size(), 8);
        out += item.data;
    }
    size_t directory = out.size();
    for (size_t k = 0; k < items.size(); k++)
    {
        const Zip64Item &item = items[k];
        archive.centrals.push_back(out.size());
        Zip64Put(out, 0x02014b50, 4);
        Zip64Put(out, 3 << 8 | 45, 2);
        Zip64Put(out, 45, 2);
        Zip64Put(out, 0, 2);
        Zip64Put(out, item.method, 2);
        Zip64Put(out, 0, 2);
        Zip64Put(out, 0x21, 2);
        Zip64Put(out, item.crc, 4);
        Zip64Put(out, kFull, 4);
        Zip64Put(out, kFull, 4);
        Zip64Put(out, item.name.size(), 2);
        Zip64Put(out, item.full_offset ? 28 : 20, 2);
        Zip64Put(out, 0, 2);
        Zip64Put(out, 0, 2);
        Zip64Put(out, 0, 2);
        Zip64Put(out, uint64_t(0100644) << 16, 4);
        Zip64Put(out, item.full_offset ? kFull : offsets[k], 4);
        out += item.name;
        Zip64Put(out, 1, 2);
        Zip64Put(out, item.full_offset ? 24 : 16, 2);
        Zip64Put(out, item.size, 8);
        Zip64Put(out, item.data.size(), 8);
        if (item.full_offset) Zip64Put(out, offsets[k], 8);
    }
    size_t directory_size = out.size() - directory;
    archive.zip64_end = out.size();
    Zip64Put(out, 0x06064b50, 4);
    Zip64Put(out, 44, 8);
    Zip64Put(out, 3 << 8 | 45, 2);
    Zip64Put(out, 45, 2);
    Zip64Put(out, 0, 4);
    Zip64Put(out, 0, 4);
    Zip64Put(out, items.size(), 8);
    Zip64Put(out, items.size(), 8);
    Zip64Put(out, directory_size, 8);
    Zip64Put(out, directory, 8);
    archive.locator = out.size();
    Zip64Put(out, 0x07064b50, 4);
    Zip64Put(out, 0, 4);
    Zip64Put(out, archive.zip64_end, 8);
    Zip64Put(out, 1, 4);
    archive.end = out.size();
    Zip64Put(out, 0x06054b50, 4);
    Zip64Put(out, 0, 2);
    Zip64Put(out, 0, 2);
    Zip64Put(out, 0xffff, 2);
    Zip64Put(out, 0xffff, 2);
    Zip64Put(out, kFull, 4);
    Zip64Put(out, kFull, 4);
    Zip64Put(out, 0, 2);
    return archive;
}
