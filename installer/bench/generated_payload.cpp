/*
 * Makes a repeatable set of files, zips them with the `zip` tool and reads the archive back into
 * memory. The ZIP's central directory is then walked to note where each member's deflate data
 * starts and how long it is. The inflate baseline works from those notes and the bytes in memory
 * alone, while the unzip baseline runs the tool on the ZIP's path, so writing must come before
 * either.
 */
#include "installer/bench/generated_payload.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <zlib.h>

#include "testing/bench_main.h"

namespace
{

constexpr int kFileCount = 400;

// ZIP fields are little-endian and often unaligned: memcpy allows any offset, and the value is
// right on a little-endian host.
uint32_t Get32(const std::string &bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Get16(const std::string &bytes, size_t at)
{
    uint16_t value;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// The same size and seed give the same bytes. Each step adds 64 bytes of noise when the top four
// bits are 0, 1 or 2, three cases in 16, and otherwise a word; both stop at `size`.
std::string Content(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    const char *words[] = {"payload ", "installer ", "stack ", "card ", "field ", "button "};
    size_t at = 0;
    while (at < size)
    {
        state = state * 1103515245 + 12345;
        if ((state >> 28) < 3)
            for (int k = 0; k < 64 && at < size; k++, at++)
            {
                state = state * 1103515245 + 12345;
                bytes[at] = char(state >> 24);
            }
        else
            for (const char *p = words[(state >> 16) % 6]; *p != '\0' && at < size; p++, at++)
                bytes[at] = *p;
    }
    return bytes;
}

} // namespace

void RyGeneratedPayloadWrite(const std::string &folder, size_t total_bytes,
                             RyGeneratedPayload &payload)
{
    payload.files = folder + "/files";
    payload.zip = folder + "/payload.zip";
    std::filesystem::create_directories(payload.files);
    // With 130 MiB, file 0 gets 1,703,936 bytes, file 1 half of that and file 36 a 37th, 46,052.
    for (int i = 0; i < kFileCount; i++)
    {
        // Sizes from a few hundred bytes to a few MiB, in a spread like an application's.
        size_t size = (i % 10 == 0) ? total_bytes / 80 : total_bytes / 80 / (1 + i % 37);
        std::ofstream(payload.files + "/file" + std::to_string(i) + ".dat", std::ios::binary)
            << Content(size, uint32_t(i));
    }
    std::string command = "cd " + payload.files + " && zip -q -6 -r " + payload.zip + " .";
    RyBenchRequire(std::system(command.c_str()) == 0);
    std::ifstream in(payload.zip, std::ios::binary);
    payload.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string &bytes = payload.bytes;
    // The end record lies at the back of the archive, so the search runs backwards.
    size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    RyBenchRequire(end != std::string::npos);
    size_t at = Get32(bytes, end + 16);
    for (uint16_t i = 0; i < Get16(bytes, end + 10); i++)
    {
        uint32_t local = Get32(bytes, at + 42);
        // The data follows the local header's 30 fixed bytes, name and extra field. Both lengths
        // are read there because the central directory's extra field can differ: a 9-byte name
        // without extra gives local + 39.
        size_t data = local + 30 + Get16(bytes, local + 26) + Get16(bytes, local + 28);
        payload.members.push_back({data, Get32(bytes, at + 20), Get32(bytes, at + 24)});
        payload.total += Get32(bytes, at + 24);
        at += 46 + Get16(bytes, at + 28) + Get16(bytes, at + 30) + Get16(bytes, at + 32);
    }
}

void RyGeneratedPayloadUnzip(const RyGeneratedPayload &payload, const std::string &target)
{
    std::string command = "unzip -o -q " + payload.zip + " -d " + target;
    RyBenchRequire(std::system(command.c_str()) == 0);
}

uint64_t RyGeneratedPayloadInflate(const RyGeneratedPayload &payload)
{
    std::vector<uint8_t> buffer(65536);
    uint64_t sum = 0;
    for (const RyGeneratedPayload::Member &member : payload.members)
    {
        z_stream stream = {};
        // Negative window bits mean raw deflate, as ZIP members carry no zlib header.
        RyBenchRequire(inflateInit2(&stream, -MAX_WBITS) == Z_OK);
        stream.next_in =
            reinterpret_cast<Bytef *>(const_cast<char *>(payload.bytes.data() + member.data));
        stream.avail_in = member.compressed;
        int result;
        do
        {
            // Each round overwrites the same buffer, so only the decoding is measured.
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            result = inflate(&stream, Z_SYNC_FLUSH);
            sum += buffer[0];
        } while (result == Z_OK);
        // Input that ends early gives Z_BUF_ERROR, which leaves the loop and fails here unless the
        // member is empty.
        RyBenchRequire(result == Z_STREAM_END || member.uncompressed == 0);
        inflateEnd(&stream);
    }
    return sum;
}
