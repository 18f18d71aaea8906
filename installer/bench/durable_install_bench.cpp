// The two-phase install against the tools a user would otherwise reach for, on one file
// system in one run, over two payloads: 9,000 files of 2 to 64 KiB in 90 folders, and the
// shared payload of 400 files and 130 MiB. Rows per payload: the durable install (every byte
// on the disk before the manifest commits), the same with the syncs turned off by the host's
// test switch (the extraction alone), `unzip -o -q` of the same ZIP, `unzip` followed by
// `sync`, Debian's makeself archive (tar and gzip) of the same folder extracting itself, and
// zlib's raw inflate of the members in memory. The baselines whose tools are missing are left
// out. At the end it prints each ratio beside its goal and the decoder threads the extraction
// may use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

#include "installer/bench/generated_payload.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

// 9,000 files over 90 folders put 100 in each, since file k goes to folder k % 90.
constexpr int kManyFiles = 9000;
constexpr int kManyFolders = 90;
constexpr size_t kBigBytes = size_t(130) << 20;
constexpr int kRepetitions = 3;
// Given to `timeout`, which ends a longer install with a failing status, so that Run stops the
// program.
constexpr int kLimitSeconds = 900;
// The extraction's decoders at most (installer/payload_files.cpp).
constexpr unsigned kMostDecoders = 8;

// `generated` is filled for the big payload alone, and `makeself` stays empty when that tool is
// missing; the rows that use them depend on both.
struct Payload
{
    std::string folder;
    std::string zip;
    std::string makeself;
    RyGeneratedPayload generated;
};

// Shared by all rows, from Build to Release. A row that has not run has no entry in `seconds`,
// which is how Ratio knows to leave it out.
struct Bench
{
    RyTemporaryFolder folder{"ry_durable_bench"};
    std::string installer;
    Payload many, big;
    // Mean seconds of each row, by payload and row name.
    std::map<std::string, double> seconds;
};

Bench *s_bench = nullptr;

// The shell's `command -v` ends with status 0 only when it finds the tool.
bool Has(const char *tool)
{
    return std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) == 0;
}

void Run(const std::string &command)
{
    RyBenchRequire(std::system(command.c_str()) == 0);
}

// Text and noise mixed, as an application's files are.
void WriteManyFiles(const std::string &folder)
{
    // The fixed seed gives the same sizes and bytes in every run, so figures can be compared
    // between runs. The unsigned arithmetic wraps by definition.
    uint32_t state = 12345;
    for (int k = 0; k < kManyFiles; k++)
    {
        std::string sub = folder + "/dir" + std::to_string(k % kManyFolders);
        std::filesystem::create_directories(sub);
        state = state * 1103515245 + 12345;
        // The remainder lies between 0 and 63,487, so sizes run from 2,048 to 65,535 bytes.
        size_t size = 2048 + (state >> 8) % (62 * 1024);
        std::string bytes(size, '\0');
        for (size_t at = 0; at < size; at++)
        {
            state = state * 1103515245 + 12345;
            // Of every 192 bytes the first 64 are noise and the next 128 come from nine
            // characters: bytes 0 to 63 are noise, 64 to 191 text, and 192 starts noise again.
            bytes[at] = (at / 64) % 3 == 0 ? char(state >> 24) : "abcdefgh "[(state >> 16) % 9];
        }
        std::ofstream(sub + "/file" + std::to_string(k) + ".dat", std::ios::binary) << bytes;
    }
}

// Makes one payload's folder, ZIP and, where the tool exists, makeself archive. It reads
// s_bench->folder, so s_bench must be set first.
void Prepare(Payload &payload, const std::string &name, bool many)
{
    std::string base = s_bench->folder.PathOf(name);
    std::filesystem::create_directories(base);
    if (many)
    {
        payload.folder = base + "/files";
        WriteManyFiles(payload.folder);
        payload.zip = base + "/payload.zip";
        // Zipping from inside the folder keeps the member names relative to it. -D leaves out
        // folder entries and -X the extra file attributes.
        Run("cd " + payload.folder + " && zip -q -r -X -D " + payload.zip + " .");
    }
    else
    {
        RyGeneratedPayloadWrite(base, kBigBytes, payload.generated);
        payload.folder = payload.generated.files;
        payload.zip = payload.generated.zip;
    }
    if (Has("makeself"))
    {
        // The path is set only here, so an empty one tells BM_Makeself to skip its row. The
        // archive's own start command is `true`, which does nothing.
        payload.makeself = base + "/payload.run";
        Run("makeself --quiet --nox11 --gzip " + payload.folder + " " + payload.makeself +
            " payload true >/dev/null");
    }
}

void Build()
{
    s_bench = new Bench;
    s_bench->installer = s_bench->folder.PathOf("installer");
    Prepare(s_bench->many, "many", true);
    Prepare(s_bench->big, "big", false);
}

// Returns the command line of one install, and on the first call for a payload also builds its
// installer, which later calls reuse. That build is slow, so call it only while the timing is
// paused.
std::string InstallCommand(const Payload &payload, const std::string &target, bool sync)
{
    std::string sample = std::string(RY_SOURCE_DIR) + "/installer/sample/";
    // The payload is told by its address, so pass the one inside s_bench: a copy of `many` would
    // get the "-big" name.
    std::string installer = s_bench->installer + (&payload == &s_bench->many ? "-many" : "-big");
    if (!std::filesystem::exists(installer))
        Run(std::string(RY_MAKE_INSTALLER) + " --engine " + RY_VANTREL + " --capsule-tool " +
            RY_MAKE_CAPSULE + " --output " + installer + " --payload-zip " + payload.zip +
            " --main-script " + sample + "Installer.script --aux-script " + sample +
            "InstallerUtilities.script --startup " + sample + "startup.script");
    // The variable stands before `timeout`, which hands its environment on to the installer, so
    // the switch holds for this one command.
    return std::string(sync ? "" : "RY_HOST_FAULTS=sync=off ") + "timeout " +
           std::to_string(kLimitSeconds) + " " + installer + " -ui install --target " + target +
           " >/dev/null";
}

// Times the command into an empty folder, emptied (and its removal put on the disk) outside
// the timing before each repetition.
void TimeIntoEmptyFolder(benchmark::State &state, const std::string &row,
                         const std::function<std::string(const std::string &)> &command)
{
    // Rows share this one path, so each must leave it removed, as the call after the loop does.
    std::string target = s_bench->folder.PathOf("target");
    std::chrono::duration<double> total{0};
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(target);
        sync();
        // Built while paused, because InstallCommand may make the installer here.
        std::string line = command(target);
        state.ResumeTiming();
        // A second clock beside the library's own, since Release needs the mean in `seconds` for
        // its ratios.
        auto start = std::chrono::steady_clock::now();
        Run(line);
        total += std::chrono::steady_clock::now() - start;
    }
    std::filesystem::remove_all(target);
    // With three repetitions of 2, 3 and 4 seconds the row keeps 3. Release looks rows up by this
    // exact name, such as "many install".
    s_bench->seconds[row] = total.count() / double(state.iterations());
}

// Maps a row's argument to its payload, 0 to `many` and anything else to `big`; NameOf must keep
// the same mapping. It returns a reference because InstallCommand compares addresses.
Payload &PayloadOf(int64_t which)
{
    return which == 0 ? s_bench->many : s_bench->big;
}

const char *NameOf(int64_t which)
{
    return which == 0 ? "many" : "big";
}

void BM_DurableInstall(benchmark::State &state)
{
    Payload &payload = PayloadOf(state.range(0));
    TimeIntoEmptyFolder(state, std::string(NameOf(state.range(0))) + " install",
                        [&](const std::string &target)
                        { return InstallCommand(payload, target, true); });
}
// The work happens in child processes, whose processor time this process's own would not show, so
// the rows go by real time.
BENCHMARK(BM_DurableInstall)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

// The same command as the durable row but for the sync switch, so the difference between the two
// is what the syncs cost.
void BM_ExtractionAlone(benchmark::State &state)
{
    Payload &payload = PayloadOf(state.range(0));
    TimeIntoEmptyFolder(state, std::string(NameOf(state.range(0))) + " extraction",
                        [&](const std::string &target)
                        { return InstallCommand(payload, target, false); });
}
BENCHMARK(BM_ExtractionAlone)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

void BM_Unzip(benchmark::State &state)
{
    Payload &payload = PayloadOf(state.range(0));
    TimeIntoEmptyFolder(state, std::string(NameOf(state.range(0))) + " unzip",
                        [&](const std::string &target)
                        { return "unzip -o -q " + payload.zip + " -d " + target; });
}
BENCHMARK(BM_Unzip)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

void BM_UnzipAndSync(benchmark::State &state)
{
    Payload &payload = PayloadOf(state.range(0));
    // `sync` runs inside the timing and only after unzip succeeds; it flushes all file systems,
    // not just the target's.
    TimeIntoEmptyFolder(state, std::string(NameOf(state.range(0))) + " unzip+sync",
                        [&](const std::string &target)
                        { return "unzip -o -q " + payload.zip + " -d " + target + " && sync"; });
}
BENCHMARK(BM_UnzipAndSync)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

void BM_Makeself(benchmark::State &state)
{
    Payload &payload = PayloadOf(state.range(0));
    // Returning before any timing leaves no entry in `seconds`, so the comparison with makeself is
    // not printed.
    if (payload.makeself.empty()) return state.SkipWithError("makeself is not installed");
    TimeIntoEmptyFolder(
        state, std::string(NameOf(state.range(0))) + " makeself",
        [&](const std::string &target)
        { return payload.makeself + " --quiet --noexec --target " + target + " >/dev/null"; });
}
BENCHMARK(BM_Makeself)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

// Runs in this process and touches no files. It takes no argument, as only the big payload has its
// members listed.
void BM_RawInflateBigPayload(benchmark::State &state)
{
    uint64_t sum = 0;
    std::chrono::duration<double> total{0};
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        sum += RyGeneratedPayloadInflate(s_bench->big.generated);
        total += std::chrono::steady_clock::now() - start;
    }
    // Uses the sum so that the compiler cannot drop the inflating.
    benchmark::DoNotOptimize(sum);
    s_bench->seconds["big inflate"] = total.count() / double(state.iterations());
}
BENCHMARK(BM_RawInflateBigPayload)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

// Prints one row's mean over another's: 3 s over 4 s gives 0.75. It prints nothing when either row
// did not run, as under a filter, or when the divisor is not positive.
void Ratio(const std::string &over, const std::string &under, const char *goal)
{
    auto a = s_bench->seconds.find(over), b = s_bench->seconds.find(under);
    if (a == s_bench->seconds.end() || b == s_bench->seconds.end() || b->second <= 0) return;
    std::printf("%-22s / %-18s %.2f (goal: %s)\n", over.c_str(), under.c_str(),
                a->second / b->second, goal);
}

void Release()
{
    // Nothing to report or free when Build has not run.
    if (s_bench == nullptr) return;
    for (const auto &[row, seconds] : s_bench->seconds)
        std::printf("%-22s %8.0f ms\n", row.c_str(), seconds * 1e3);
    for (const char *payload : {"many", "big"})
    {
        std::string p = payload;
        Ratio(p + " install", p + " unzip+sync", "at most 1.00");
        Ratio(p + " extraction", p + " unzip", p == "many" ? "at most 1.00" : "at most 0.50");
        Ratio(p + " install", p + " makeself", "none, for comparison");
    }
    Ratio("big extraction", "big inflate", "none, for comparison");
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 threads
    // become 8.
    std::printf("decoder threads: %u\n",
                std::min(kMostDecoders, std::max(1u, std::thread::hardware_concurrency())));
    // Destroys the temporary folder object too, so it comes after the last use of the figures.
    delete s_bench;
    s_bench = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
