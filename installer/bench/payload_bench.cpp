// Payload extraction on the generated payload (64 MiB, smaller than a real payload so that a
// run stays short), beside two baselines in the same run: `unzip -o -q` of the same archive to
// files, and zlib's raw inflate of the same members into a 64 KiB buffer. Extraction to files
// waits for each file's bytes to reach the disk before its rename, which unzip does not.
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "installer/bench/generated_payload.h"
#include "installer/payload_archive.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

// Build generates the archive once, opens it over bytes held in memory and lists its member names;
// the benchmarks then share that state through s_payload until Release takes it down. The rows
// that write files each use a folder of their own, while the in-memory rows only add up a number.
// Each row reports the payload's total times its iterations, so that throughputs compare directly
// between rows.
constexpr size_t kTotalBytes = size_t(64) << 20;

struct Payload
{
    RyTemporaryFolder folder{"ry_payload_bench"};
    RyGeneratedPayload generated;
    RyPayloadArchive *archive = nullptr;
    // Filled by the listing callback, which retains each name so that it outlives the call.
    std::vector<RyOwned<RyString>> names;
};

Payload *s_payload = nullptr;

void Build()
{
    auto *payload = new Payload;
    RyGeneratedPayloadWrite(payload->folder.Path().string(), kTotalBytes, payload->generated);
    const std::string &bytes = payload->generated.bytes;
    RyBenchRequire(RyPayloadArchiveOpen(bytes.data(), bytes.size(), payload->archive));
    RyBenchRequire(RyPayloadArchiveList(
        payload->archive,
        [](void *context, RyStringRef name)
        {
            static_cast<Payload *>(context)->names.emplace_back(RyValueRetain(name));
            return true;
        },
        payload));
    // Set last, once the archive is open and listed, so that the pointer never leads to a
    // half-built payload.
    s_payload = payload;
}

void Release()
{
    if (s_payload == nullptr) return;
    // The archive goes first: it was opened over generated.bytes, which the delete frees.
    RyPayloadArchiveClose(s_payload->archive);
    delete s_payload;
    s_payload = nullptr;
}

// Adds the first byte of each piece to the uint64_t behind context, so the output is used at
// almost no cost. An empty piece has no byte to read and leaves the sum alone.
bool Touch(void *context, const void *bytes, uint32_t count, uint64_t, uint64_t)
{
    if (count > 0) *static_cast<uint64_t *>(context) += static_cast<const uint8_t *>(bytes)[0];
    return true;
}

void BM_PayloadExtractToFiles(benchmark::State &state)
{
    std::string target = s_payload->folder.PathOf("ours");
    std::filesystem::create_directories(target);
    // From the second iteration on, the paths already hold the files of the one before.
    for (auto _ : state)
        for (const RyOwned<RyString> &name : s_payload->names)
        {
            char *utf8;
            RyBenchRequire(RyStringConvertToUTF8String(name, utf8));
            std::string path = target + "/" + utf8;
            // The path holds its own copy of the text by now. Conversion and release are inside
            // the timed loop here, while the batch row prepares its paths beforehand.
            RyMemoryDeallocate(utf8);
            RyBenchRequire(RyPayloadArchiveExtractToFile(s_payload->archive, name, path.c_str()));
        }
    // With a total of 64 MiB, 10 iterations would count as 640 MiB.
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->generated.total));
}
BENCHMARK(BM_PayloadExtractToFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files written by the workers of one batch extraction, as the sample installer does.
void BM_PayloadExtractToFilesAtOnce(benchmark::State &state)
{
    std::string target = s_payload->folder.PathOf("batch");
    std::filesystem::create_directories(target);
    std::vector<std::string> paths;
    for (const RyOwned<RyString> &name : s_payload->names)
    {
        char *utf8;
        RyBenchRequire(RyStringConvertToUTF8String(name, utf8));
        paths.push_back(target + "/" + utf8);
        RyMemoryDeallocate(utf8);
    }
    // Built only after paths is complete: the items keep c_str() pointers, which a growing vector
    // could invalidate by moving its strings.
    std::vector<RyPayloadFileItem> items;
    for (size_t k = 0; k < paths.size(); k++)
        items.push_back({s_payload->names[k], paths[k].c_str(), 0, kRyPayloadFileFailed, {}});
    for (auto _ : state)
    {
        RyBenchRequire(RyPayloadArchiveExtractToFiles(s_payload->archive, items.data(),
                                                      uint32_t(items.size()), nullptr, nullptr));
        for (const RyPayloadFileItem &item : items)
            RyBenchRequire(item.outcome == kRyPayloadFileWritten);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->generated.total));
}
// Wall time is needed here, since the benchmark thread's CPU time would leave out what the workers
// do.
BENCHMARK(BM_PayloadExtractToFilesAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipToFiles(benchmark::State &state)
{
    for (auto _ : state)
        RyGeneratedPayloadUnzip(s_payload->generated, s_payload->folder.PathOf("unzip"));
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->generated.total));
}
// The unzipping happens in another process, whose work only wall time shows.
BENCHMARK(BM_UnzipToFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PayloadExtractToMemory(benchmark::State &state)
{
    uint64_t sum = 0;
    for (auto _ : state)
        for (const RyOwned<RyString> &name : s_payload->names)
            RyBenchRequire(RyPayloadArchiveExtract(s_payload->archive, name, Touch, &sum));
    // Keeps the sum in use, so the compiler cannot discard the work that led to it.
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->generated.total));
}
BENCHMARK(BM_PayloadExtractToMemory)->Unit(benchmark::kMillisecond);

void BM_ZlibRawInflate(benchmark::State &state)
{
    uint64_t sum = 0;
    for (auto _ : state)
        sum += RyGeneratedPayloadInflate(s_payload->generated);
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations() * s_payload->generated.total));
}
BENCHMARK(BM_ZlibRawInflate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
