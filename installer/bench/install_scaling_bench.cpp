// How the two-phase install grows with the file count, and how soon it writes its first file,
// in one run on one file system. Payloads of 10,000, 20,000, 40,000 and 65,535 small files (1 KiB
// each, 100 to a folder) are installed in-process into an empty folder, durably, beside `unzip
// -o -q` of the same ZIP, and again with the syncs turned off by the host's test switch (the
// extraction alone, which a disk shared with other work does not slow); each row reports its
// time per file, and the end prints each count's time per file over the smallest count's (the
// goal: within 0.70 to 1.30). A 9,000-file payload gives the time from the start of the run to its
// first file written whole, against the goal of 50 ms, beside the least any install must do before
// it: the index of the archive opened over the same bytes. Then `verify` of that install against
// `md5sum -c` over the same files (the goal: at most 1.5 times), and tools/make-installer over
// the 9,000-file folder against `zip -r -q` of it (the goal: at most 1.5 times).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "installer/install_transaction.h"
#include "installer/payload_archive.h"
#include "platform/host/host_faults.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCounts[] = {10000, 20000, 40000, 65535};
constexpr int kFirstFileCount = 9000;
constexpr int kPerFolder = 100;
constexpr size_t kFileSize = 1024;

struct Payload
{
    std::string folder;
    std::string zip;
    std::string bytes;
};

struct Bench
{
    RyTemporaryFolder folder{"ry_scaling_bench"};
    std::map<int, Payload> payloads;
    // Seconds per file of each row, by row name and count.
    std::map<std::string, std::map<int, double>> per_file;
    double first_file = 0;
    double index = 0;
    double verify = 0;
    double md5sum = 0;
    double build = 0;
    double zip = 0;
};

Bench *s_bench = nullptr;

void Run(const std::string &command)
{
    RyBenchRequire(std::system(command.c_str()) == 0);
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Make(int count)
{
    Payload &payload = s_bench->payloads[count];
    payload.folder = s_bench->folder.PathOf("files" + std::to_string(count));
    std::string bytes(kFileSize, 'x');
    for (int k = 0; k < count; k++)
    {
        std::string folder = payload.folder + "/folder" + std::to_string(k / kPerFolder);
        if (k % kPerFolder == 0) fs::create_directories(folder);
        for (size_t b = 0; b < bytes.size(); b += 61)
            bytes[b] = char('a' + (k + b) % 26);
        std::ofstream(folder + "/file" + std::to_string(k) + ".txt", std::ios::binary) << bytes;
    }
    payload.zip = payload.folder + ".zip";
    Run("cd " + payload.folder + " && zip -q -r -X -D " + payload.zip + " .");
    std::ifstream in(payload.zip, std::ios::binary);
    payload.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Build()
{
    s_bench = new Bench;
    Make(kFirstFileCount);
    for (int count : kCounts)
        Make(count);
}

RyPayloadArchive *Open(const Payload &payload)
{
    RyPayloadArchive *archive = nullptr;
    RyBenchRequire(
        RyPayloadArchiveOpen(payload.bytes.data(), uint32_t(payload.bytes.size()), archive));
    return archive;
}

struct FirstFile
{
    Clock::time_point start;
    double seconds = -1;
};

bool NoteFirst(void *x_first, RyStringRef, uint64_t, uint64_t)
{
    auto &first = *static_cast<FirstFile *>(x_first);
    if (first.seconds < 0) first.seconds = Since(first.start);
    return true;
}

void TimeInstall(benchmark::State &state, const char *row)
{
    int count = int(state.range(0));
    RyPayloadArchive *archive = Open(s_bench->payloads[count]);
    std::string target = s_bench->folder.PathOf("target");
    double seconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(target);
        // The install's sync of the file system would otherwise put on the disk what the rows
        // before it left, the payloads' making among them.
        Run("sync");
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        RyInstallOutcome outcome = RyInstallRun(archive, target, false, nullptr, nullptr);
        seconds = Since(start);
        RyBenchRequire(outcome.code == kRyInstallDone && outcome.files == uint32_t(count));
    }
    RyPayloadArchiveClose(archive);
    fs::remove_all(target);
    s_bench->per_file[row][count] = seconds / count;
    state.counters["us/file"] = seconds / count * 1e6;
}

void BM_Install(benchmark::State &state)
{
    TimeInstall(state, "install");
}
BENCHMARK(BM_Install)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(65535)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ExtractionAlone(benchmark::State &state)
{
    HostFaultTurnSyncOff();
    TimeInstall(state, "extract");
    HostFaultLiftLimits();
}
BENCHMARK(BM_ExtractionAlone)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(65535)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Unzip(benchmark::State &state)
{
    int count = int(state.range(0));
    std::string target = s_bench->folder.PathOf("unzipped");
    double seconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        Run("unzip -o -q " + s_bench->payloads[count].zip + " -d " + target);
        seconds = Since(start);
    }
    fs::remove_all(target);
    s_bench->per_file["unzip"][count] = seconds / count;
    state.counters["us/file"] = seconds / count * 1e6;
}
BENCHMARK(BM_Unzip)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(65535)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first file of 9,000, and the index of the same archive: opened, listed and each item
// found, which the install does before it plans anything.
void BM_FirstFile(benchmark::State &state)
{
    const Payload &payload = s_bench->payloads[kFirstFileCount];
    RyPayloadArchive *archive = Open(payload);
    std::string target = s_bench->folder.PathOf("first");
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
        FirstFile first{Clock::now()};
        RyInstallOutcome outcome = RyInstallRun(archive, target, false, NoteFirst, &first);
        RyBenchRequire(outcome.code == kRyInstallDone);
        s_bench->first_file = first.seconds;
    }
    RyPayloadArchiveClose(archive);
    Clock::time_point start = Clock::now();
    RyPayloadArchiveClose(Open(payload));
    s_bench->index = Since(start);
    state.counters["first ms"] = s_bench->first_file * 1e3;
}
BENCHMARK(BM_FirstFile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Verify of the 9,000-file install the row above left, and md5sum -c over the same files from
// a list it made beforehand.
void BM_Verify(benchmark::State &state)
{
    std::string target = s_bench->folder.PathOf("first");
    std::string sums = s_bench->folder.PathOf("sums");
    Run("cd " + target + " && find . -type f ! -name '.install-*' -print0 | xargs -0 md5sum > " +
        sums);
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        RyInstallOutcome outcome = RyInstallVerify(target);
        s_bench->verify = Since(start);
        RyBenchRequire(outcome.code == kRyInstallDone &&
                       outcome.files == uint32_t(kFirstFileCount));
        start = Clock::now();
        Run("cd " + target + " && md5sum -c --quiet " + sums);
        s_bench->md5sum = Since(start);
    }
}
BENCHMARK(BM_Verify)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The builder, its folder scanned, zipped and added to a copy of the engine with the sample's
// capsule, against zip alone over the same folder.
void BM_Build(benchmark::State &state)
{
    const Payload &payload = s_bench->payloads[kFirstFileCount];
    std::string sample = std::string(RY_SOURCE_DIR) + "/installer/sample/";
    std::string installer = s_bench->folder.PathOf("installer");
    std::string zip = s_bench->folder.PathOf("again.zip");
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        Run(std::string(RY_MAKE_INSTALLER) + " --engine " + RY_VANTREL + " --capsule-tool " +
            RY_MAKE_CAPSULE + " --output " + installer + " --payload " + payload.folder +
            " --main-script " + sample + "Installer.script --aux-script " + sample +
            "InstallerUtilities.script --startup " + sample + "startup.script");
        s_bench->build = Since(start);
        start = Clock::now();
        Run("cd " + payload.folder + " && rm -f " + zip + " && zip -r -q " + zip + " .");
        s_bench->zip = Since(start);
    }
}
BENCHMARK(BM_Build)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void Release()
{
    if (s_bench == nullptr) return;
    for (const auto &[row, counts] : s_bench->per_file)
    {
        double smallest = counts.begin()->second;
        for (const auto &[count, seconds] : counts)
            std::printf("%-8s %6d files: %7.1f us a file, %.2f of %d files' (goal: 0.70 to "
                        "1.30)\n",
                        row.c_str(), count, seconds * 1e6, seconds / smallest,
                        counts.begin()->first);
    }
    std::printf("first file of %d: %.1f ms (goal: under 50); the archive's index alone: %.1f ms\n",
                kFirstFileCount, s_bench->first_file * 1e3, s_bench->index * 1e3);
    if (s_bench->md5sum > 0)
        std::printf("verify of %d files: %.0f ms, md5sum -c %.0f ms, %.2f (goal: at most 1.50)\n",
                    kFirstFileCount, s_bench->verify * 1e3, s_bench->md5sum * 1e3,
                    s_bench->verify / s_bench->md5sum);
    if (s_bench->zip > 0)
        std::printf("build over %d files: %.0f ms, zip -r -q %.0f ms, %.2f (goal: at most 1.50)\n",
                    kFirstFileCount, s_bench->build * 1e3, s_bench->zip * 1e3,
                    s_bench->build / s_bench->zip);
    delete s_bench;
    s_bench = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
