// Payload extraction on a generated archive of about 400 files made by `zip -6` when the
// benchmark starts (64 MiB of mixed text and noise, smaller than a real payload so that a run
// stays short), beside two baselines in the same run: `unzip -o -q` of the same archive to
// files, and zlib's raw inflate of the same members into a 64 KiB buffer.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "installer/payload_archive.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

constexpr int kFileCount = 400;
constexpr size_t kTotalBytes = size_t(64) << 20;

struct Payload
{
    RyTemporaryFolder folder{"ry_payload_bench"};
    std::string bytes;
    RyPayloadArchive *archive = nullptr;
    std::vector<RyOwned<RyString>> names;
    // Where each member's deflate data lies, and its sizes, read from the central directory.
    struct Member
    {
        size_t data;
        uint32_t compressed;
        uint32_t uncompressed;
    };
    std::vector<Member> members;
    uint64_t total = 0;
};

Payload *s_payload = nullptr;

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

void Build()
{
    auto *payload = new Payload;
    std::string files = payload->folder.PathOf("files");
    std::filesystem::create_directories(files);
    for (int i = 0; i < kFileCount; i++)
    {
        // Sizes from a few hundred bytes to a few MiB, in a spread like an application's.
        size_t size = (i % 10 == 0) ? kTotalBytes / 80 : kTotalBytes / 80 / (1 + i % 37);
        std::ofstream(files + "/file" + std::to_string(i) + ".dat", std::ios::binary)
            << Content(size, uint32_t(i));
    }
    std::string zip = payload->folder.PathOf("payload.zip");
    std::string command = "cd " + files + " && zip -q -6 -r " + zip + " .";
    RyBenchRequire(std::system(command.c_str()) == 0);
    std::ifstream in(zip, std::ios::binary);
    payload->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    RyBenchRequire(RyPayloadArchiveOpen(payload->bytes.data(), uint32_t(payload->bytes.size()),
                                        payload->archive));
    RyBenchRequire(RyPayloadArchiveList(
        payload->archive,
        [](void *context, RyStringRef name)
        {
            static_cast<Payload *>(context)->names.emplace_back(RyValueRetain(name));
            return true;
        },
        payload));
    const std::string &bytes = payload->bytes;
    size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    size_t at = Get32(bytes, end + 16);
    for (uint16_t i = 0; i < Get16(bytes, end + 10); i++)
    {
        uint32_t local = Get32(bytes, at + 42);
        size_t data = local + 30 + Get16(bytes, local + 26) + Get16(bytes, local + 28);
        payload->members.push_back({data, Get32(bytes, at + 20), Get32(bytes, at + 24)});
        payload->total += Get32(bytes, at + 24);
        at += 46 + Get16(bytes, at + 28) + Get16(bytes, at + 30) + Get16(bytes, at + 32);
    }
    s_payload = payload;
}

void Release()
{
    if (s_payload == nullptr) return;
    RyPayloadArchiveClose(s_payload->archive);
    delete s_payload;
    s_payload = nullptr;
}

bool Touch(void *context, const void *bytes, uint32_t count, uint32_t, uint32_t)
{
    if (count > 0) *static_cast<uint64_t *>(context) += static_cast<const uint8_t *>(bytes)[0];
    return true;
}

void BM_PayloadExtractToFiles(benchmark::State &state)
{
    std::string target = s_payload->folder.PathOf("ours");
    std::filesystem::create_directories(target);
    for (auto _ : state)
        for (const RyOwned<RyString> &name : s_payload->names)
        {
            char *utf8;
            RyBenchRequire(RyStringConvertToUTF8String(name, utf8));
            std::string path = target + "/" + utf8;
            RyMemoryDeallocate(utf8);
            RyBenchRequire(RyPayloadArchiveExtractToFile(s_payload->archive, name, path.c_str()));
        }
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->total));
}
BENCHMARK(BM_PayloadExtractToFiles)->Unit(benchmark::kMillisecond);

void BM_UnzipToFiles(benchmark::State &state)
{
    std::string command = "unzip -o -q " + s_payload->folder.PathOf("payload.zip") + " -d " +
                          s_payload->folder.PathOf("unzip");
    for (auto _ : state)
        RyBenchRequire(std::system(command.c_str()) == 0);
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->total));
}
BENCHMARK(BM_UnzipToFiles)->Unit(benchmark::kMillisecond);

void BM_PayloadExtractToMemory(benchmark::State &state)
{
    uint64_t sum = 0;
    for (auto _ : state)
        for (const RyOwned<RyString> &name : s_payload->names)
            RyBenchRequire(RyPayloadArchiveExtract(s_payload->archive, name, Touch, &sum));
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->total));
}
BENCHMARK(BM_PayloadExtractToMemory)->Unit(benchmark::kMillisecond);

void BM_ZlibRawInflate(benchmark::State &state)
{
    std::vector<uint8_t> buffer(65536);
    uint64_t sum = 0;
    for (auto _ : state)
        for (const Payload::Member &member : s_payload->members)
        {
            z_stream stream = {};
            RyBenchRequire(inflateInit2(&stream, -MAX_WBITS) == Z_OK);
            stream.next_in = reinterpret_cast<Bytef *>(
                const_cast<char *>(s_payload->bytes.data() + member.data));
            stream.avail_in = member.compressed;
            int result;
            do
            {
                stream.next_out = buffer.data();
                stream.avail_out = uInt(buffer.size());
                result = inflate(&stream, Z_SYNC_FLUSH);
                sum += buffer[0];
            } while (result == Z_OK);
            RyBenchRequire(result == Z_STREAM_END || member.uncompressed == 0);
            inflateEnd(&stream);
        }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->total));
}
BENCHMARK(BM_ZlibRawInflate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
