// Many small files: tools/make-installer building the sample installer over folders of 10,000
// and 70,000 files (the larger one past what a classic ZIP end record counts, so zip writes
// ZIP64 records) and the installer installing each headless into an empty folder, the two
// counts taken in turn in each repetition so that both see the same machine; each must cost
// about the same per file (within 30%). Medians are printed at the end, beside their goals; the
// builder against zip over 9,000 files is the install scaling benchmark's row.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

constexpr int kRepetitions = 3;
constexpr int kLimitSeconds = 900;
constexpr int kCounts[] = {10000, 70000};

struct Bench
{
    RyTemporaryFolder folder{"ry_many_files_bench"};
    // Seconds of each repetition, per row.
    std::vector<double> build[2], install[2];
};

Bench *s_bench = nullptr;

void Run(const std::string &command)
{
    RyBenchRequire(std::system(command.c_str()) == 0);
}

std::string FolderOf(int count)
{
    return s_bench->folder.PathOf("files-" + std::to_string(count));
}

std::string InstallerOf(int count)
{
    return s_bench->folder.PathOf("installer-" + std::to_string(count));
}

// Files of 40 to 400 bytes of text, a thousand to a folder.
void WriteFiles(int count)
{
    std::string root = FolderOf(count);
    for (int k = 0; k < count; k++)
    {
        std::string folder = root + "/part" + std::to_string(k / 1000);
        if (k % 1000 == 0) std::filesystem::create_directories(folder);
        std::ofstream out(folder + "/file" + std::to_string(k) + ".txt");
        std::string line = "item " + std::to_string(k) + " of the payload\n";
        for (int lines = 0; lines < 2 + k % 16; lines++)
            out << line;
    }
}

void BuildInstaller(int count)
{
    std::string sample = std::string(RY_SOURCE_DIR) + "/installer/sample/";
    Run(std::string(RY_MAKE_INSTALLER) + " --engine " + RY_VANTREL + " --capsule-tool " +
        RY_MAKE_CAPSULE + " --output " + InstallerOf(count) + " --payload " + FolderOf(count) +
        " --main-script " + sample + "Installer.script --aux-script " + sample +
        "InstallerUtilities.script --startup " + sample + "startup.script");
}

void Install(int count, const std::string &target)
{
    Run("timeout " + std::to_string(kLimitSeconds) + " " + InstallerOf(count) +
        " -ui install --target " + target + " --progress lines >/dev/null");
}

template <typename Step> double Seconds(Step step)
{
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Build()
{
    s_bench = new Bench;
    for (int count : kCounts)
        WriteFiles(count);
    // Figures of an install that lost a file would mean nothing: each installer is checked
    // once before anything is timed.
    for (int count : kCounts)
    {
        BuildInstaller(count);
        std::string target = s_bench->folder.PathOf("checked");
        Install(count, target);
        Run("diff -r -q -x .install-manifest " + FolderOf(count) + " " + target);
        std::filesystem::remove_all(target);
    }
}

void Release()
{
    if (s_bench == nullptr) return;
    if (!s_bench->build[0].empty() && !s_bench->install[0].empty())
    {
        double build[2], install[2];
        for (int k = 0; k < 2; k++)
        {
            build[k] = Median(s_bench->build[k]) / kCounts[k] * 1e6;
            install[k] = Median(s_bench->install[k]) / kCounts[k] * 1e6;
        }
        std::printf("build per file: %.1f us at 10,000, %.1f us at 70,000: %+.0f%% (goal: "
                    "within 30%%)\n",
                    build[0], build[1], (build[1] / build[0] - 1) * 100);
        std::printf("install per file: %.1f us at 10,000, %.1f us at 70,000: %+.0f%% (goal: "
                    "within 30%%)\n",
                    install[0], install[1], (install[1] / install[0] - 1) * 100);
    }
    delete s_bench;
    s_bench = nullptr;
}

void BM_BuildAt10000And70000Files(benchmark::State &state)
{
    for (auto _ : state)
        for (int k = 0; k < 2; k++)
            s_bench->build[k].push_back(Seconds([&] { BuildInstaller(kCounts[k]); }));
}
BENCHMARK(BM_BuildAt10000And70000Files)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

void BM_InstallAt10000And70000Files(benchmark::State &state)
{
    std::string target = s_bench->folder.PathOf("installed");
    for (auto _ : state)
        for (int k = 0; k < 2; k++)
        {
            state.PauseTiming();
            std::filesystem::remove_all(target);
            // The removal's own commit belongs to the emptying, not to the next install.
            sync();
            state.ResumeTiming();
            s_bench->install[k].push_back(Seconds([&] { Install(kCounts[k], target); }));
        }
    std::filesystem::remove_all(target);
}
BENCHMARK(BM_InstallAt10000And70000Files)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
