// Resident memory while an item of 1 GiB and one of 5 GiB extract: each item (a sparse file of
// zeros, so that making it costs no disk) is zipped by `zip -6` when the benchmark starts (the
// larger one, past 4 GiB, with ZIP64 records, as zip writes them), and the anonymous resident
// memory (RssAnon, which leaves out the mapped archive's pages) is sampled during the
// extraction and reported as its growth, beside the time of zlib's raw inflate of the same
// member into a 64 KiB buffer. The growth must not follow the item's size.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "installer/payload_archive.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

// Sizes in GiB.
constexpr int kSizes[] = {1, 5};

struct Large
{
    std::string bytes;
    RyPayloadArchive *archive = nullptr;
};

struct Items
{
    RyTemporaryFolder folder{"ry_payload_memory"};
    Large large[std::size(kSizes)];
};

Items *s_items = nullptr;

Large &LargeOf(benchmark::State &state)
{
    return s_items->large[state.range(0)];
}

uint64_t ResidentAnonymousKiB()
{
    FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    unsigned long kib = 0;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "RssAnon: %lu kB", &kib) == 1) break;
    if (status != nullptr) std::fclose(status);
    return kib;
}

void Build()
{
    auto *items = new Items;
    for (size_t k = 0; k < std::size(kSizes); k++)
    {
        Large &large = items->large[k];
        std::string item = items->folder.PathOf("large.bin");
        std::string command = "truncate -s " + std::to_string(kSizes[k]) + "G " + item + " && cd " +
                              items->folder.Path().string() +
                              " && zip -q -6 large.zip large.bin && rm large.bin";
        RyBenchRequire(std::system(command.c_str()) == 0);
        std::ifstream in(items->folder.PathOf("large.zip"), std::ios::binary);
        large.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(items->folder.PathOf("large.zip").c_str());
        RyBenchRequire(RyPayloadArchiveOpen(large.bytes.data(), large.bytes.size(), large.archive));
    }
    s_items = items;
}

void Release()
{
    if (s_items == nullptr) return;
    for (Large &large : s_items->large)
        RyPayloadArchiveClose(large.archive);
    delete s_items;
    s_items = nullptr;
}

struct Sampler
{
    uint64_t start;
    uint64_t highest;
    uint32_t pieces;
};

bool Sample(void *context, const void *, uint32_t, uint64_t, uint64_t)
{
    auto *sampler = static_cast<Sampler *>(context);
    if (sampler->pieces++ % 256 == 0)
    {
        uint64_t now = ResidentAnonymousKiB();
        if (now > sampler->highest) sampler->highest = now;
    }
    return true;
}

void BM_PayloadExtractLargeItem(benchmark::State &state)
{
    RyOwned<RyString> name;
    RyBenchRequire(RyStringCreateWithCString("large.bin", name.out()));
    uint64_t growth = 0;
    for (auto _ : state)
    {
        Sampler sampler = {ResidentAnonymousKiB(), 0, 0};
        sampler.highest = sampler.start;
        RyBenchRequire(RyPayloadArchiveExtract(LargeOf(state).archive, name, Sample, &sampler));
        if (sampler.highest - sampler.start > growth) growth = sampler.highest - sampler.start;
    }
    state.counters["rss_anon_growth_kib"] = double(growth);
    state.counters["gib"] = kSizes[state.range(0)];
    state.SetBytesProcessed(int64_t(state.iterations()) * kSizes[state.range(0)] << 30);
}
BENCHMARK(BM_PayloadExtractLargeItem)->Unit(benchmark::kMillisecond)->DenseRange(0, 1);

void BM_ZlibRawInflateLargeItem(benchmark::State &state)
{
    const std::string &bytes = LargeOf(state).bytes;
    size_t data = 30 + uint8_t(bytes[26]) + (uint8_t(bytes[27]) << 8) + uint8_t(bytes[28]) +
                  (uint8_t(bytes[29]) << 8);
    std::vector<uint8_t> buffer(65536);
    for (auto _ : state)
    {
        z_stream stream = {};
        RyBenchRequire(inflateInit2(&stream, -MAX_WBITS) == Z_OK);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data() + data));
        // The archive's few MiB after the member are never reached: the stream ends first.
        stream.avail_in = uInt(bytes.size() - data);
        int result;
        do
        {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            result = inflate(&stream, Z_SYNC_FLUSH);
        } while (result == Z_OK);
        RyBenchRequire(result == Z_STREAM_END);
        inflateEnd(&stream);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSizes[state.range(0)] << 30);
}
BENCHMARK(BM_ZlibRawInflateLargeItem)->Unit(benchmark::kMillisecond)->DenseRange(0, 1);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
