// The whole installer at work: the sample installer, built by tools/make-installer over a
// generated payload of 130 MiB, installs it headless into an empty folder (and, in a row of its
// own, as the back end the install pages run, telling its progress after each piece of an
// item, beside the headless install in the same repetitions), beside `unzip -o -q`
// of the same ZIP into an empty folder, zlib's raw inflate of the same members in memory, and
// the disk alone (`dd conv=fsync` of the same bytes, in one file), in the same run. At the end
// it prints the install's time over each baseline's, beside the goal: at most a third of
// unzip's time, and no longer than raw inflate. The install waits for every file's bytes to
// reach the disk before its rename and syncs its manifest last; what the disk alone costs
// shows how much of its time no decoder can take back.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "installer/bench/generated_payload.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

constexpr size_t kTotalBytes = size_t(130) << 20;
// Each row does real work of a second or so; a few repetitions keep the run short.
constexpr int kRepetitions = 3;
// No install may hang the run: one that takes longer than this fails it.
constexpr int kLimitSeconds = 600;

struct Bench
{
    RyTemporaryFolder folder{"ry_install_bench"};
    RyGeneratedPayload payload;
    std::string installer;
    // The mean wall time of one repetition of each row, in seconds, from its last run.
    double install = 0;
    double unzip = 0;
    double inflate = 0;
    double disk = 0;
    // The medians of the back end and of the headless install, timed in turn.
    double back_end = 0;
    double beside = 0;
    // Every payload file's bytes, one after the other, for the disk's row.
    std::string all_bytes;
};

Bench *s_bench = nullptr;

void Run(const std::string &command)
{
    RyBenchRequire(std::system(command.c_str()) == 0);
}

void Install(const std::string &target)
{
    Run("timeout " + std::to_string(kLimitSeconds) + " " + s_bench->installer +
        " -ui install --target " + target + " --progress lines >/dev/null");
}

// The back end as the pages run it: its input a pipe held open until it has ended, since the
// input's end would cancel the run, and its lines read to their end.
void InstallBackEnd(const std::string &target)
{
    int input[2];
    RyBenchRequire(pipe(input) == 0);
    pid_t child = fork();
    RyBenchRequire(child >= 0);
    if (child == 0)
    {
        int null = open("/dev/null", O_WRONLY);
        if (dup2(input[0], 0) < 0 || dup2(null, 1) < 0) _exit(127);
        close(input[1]);
        alarm(kLimitSeconds);
        execl(s_bench->installer.c_str(), s_bench->installer.c_str(), "-ui", "doinstall",
              "--target", target.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(input[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        RyBenchRequire(errno == EINTR);
    close(input[1]);
    RyBenchRequire(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void Build()
{
    s_bench = new Bench;
    RyGeneratedPayloadWrite(s_bench->folder.Path().string(), kTotalBytes, s_bench->payload);
    s_bench->installer = s_bench->folder.PathOf("installer");
    std::string sample = std::string(RY_SOURCE_DIR) + "/installer/sample/";
    Run(std::string(RY_MAKE_INSTALLER) + " --engine " + RY_VANTREL + " --capsule-tool " +
        RY_MAKE_CAPSULE + " --output " + s_bench->installer + " --payload-zip " +
        s_bench->payload.zip + " --main-script " + sample + "Installer.script --aux-script " +
        sample + "InstallerUtilities.script --startup " + sample + "startup.script");
    // Figures of an install that lost or changed a file would mean nothing: one install is
    // compared with the payload before anything is timed.
    std::string target = s_bench->folder.PathOf("checked");
    Install(target);
    Run("diff -r -q -x .install-manifest " + s_bench->payload.files + " " + target);
    std::filesystem::remove_all(target);
    s_bench->all_bytes = s_bench->folder.PathOf("all-bytes");
    Run("cat " + s_bench->payload.files + "/* > " + s_bench->all_bytes);
}

void Release()
{
    if (s_bench == nullptr) return;
    if (s_bench->back_end > 0 && s_bench->beside > 0)
        std::printf("back end %.0f ms, headless beside it %.0f ms: back end / headless %.2f\n",
                    s_bench->back_end * 1e3, s_bench->beside * 1e3,
                    s_bench->back_end / s_bench->beside);
    if (s_bench->unzip > 0 && s_bench->inflate > 0)
    {
        std::printf("install %.0f ms, unzip %.0f ms, raw inflate %.0f ms\n", s_bench->install * 1e3,
                    s_bench->unzip * 1e3, s_bench->inflate * 1e3);
        std::printf("install / unzip       %.2f (goal: at most 0.33)\n",
                    s_bench->install / s_bench->unzip);
        std::printf("install / raw inflate %.2f (goal: at most 1.00)\n",
                    s_bench->install / s_bench->inflate);
        if (s_bench->disk > 0)
            std::printf("disk alone %.0f ms: install / disk alone %.2f, disk alone / unzip %.2f\n",
                        s_bench->disk * 1e3, s_bench->install / s_bench->disk,
                        s_bench->disk / s_bench->unzip);
    }
    delete s_bench;
    s_bench = nullptr;
}

// Times `step` into an empty folder `name`, emptied outside the timing before each repetition,
// and keeps the mean in `mean`.
template <typename Step>
void TimeIntoEmptyFolder(benchmark::State &state, const char *name, double &mean, Step step)
{
    std::string target = s_bench->folder.PathOf(name);
    std::chrono::duration<double> total{0};
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(target);
        // The removal's own commit (and the discard of its blocks) belongs to the emptying,
        // not to whichever row asks the disk for something next.
        sync();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        step(target);
        total += std::chrono::steady_clock::now() - start;
    }
    std::filesystem::remove_all(target);
    mean = total.count() / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * s_bench->payload.total));
}

void BM_InstallHeadless(benchmark::State &state)
{
    TimeIntoEmptyFolder(state, "installed", s_bench->install, Install);
}
BENCHMARK(BM_InstallHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The back end and the headless install in turn, each into an emptied folder, so that the
// machine's noise falls on both alike.
void BM_InstallBackEndBesideHeadless(benchmark::State &state)
{
    std::string target = s_bench->folder.PathOf("back-end");
    std::vector<double> back_end, headless;
    for (auto _ : state)
    {
        for (bool as_back_end : {true, false})
        {
            state.PauseTiming();
            std::filesystem::remove_all(target);
            sync();
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            (as_back_end ? InstallBackEnd : Install)(target);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            (as_back_end ? back_end : headless).push_back(took.count());
        }
    }
    std::filesystem::remove_all(target);
    s_bench->back_end = Median(back_end);
    s_bench->beside = Median(headless);
    state.SetBytesProcessed(int64_t(state.iterations() * 2 * s_bench->payload.total));
}
BENCHMARK(BM_InstallBackEndBesideHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(9);

void BM_UnzipToEmptyFolder(benchmark::State &state)
{
    TimeIntoEmptyFolder(state, "unzipped", s_bench->unzip,
                        [](const std::string &target)
                        { RyGeneratedPayloadUnzip(s_bench->payload, target); });
}
BENCHMARK(BM_UnzipToEmptyFolder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

void BM_ZlibRawInflate(benchmark::State &state)
{
    uint64_t sum = 0;
    std::chrono::duration<double> total{0};
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        sum += RyGeneratedPayloadInflate(s_bench->payload);
        total += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(sum);
    s_bench->inflate = total.count() / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * s_bench->payload.total));
}
BENCHMARK(BM_ZlibRawInflate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

// Writing the same bytes durably, nothing else: the file is made anew in each repetition.
void BM_DiskWriteDurably(benchmark::State &state)
{
    TimeIntoEmptyFolder(state, "disk", s_bench->disk,
                        [](const std::string &target)
                        {
                            Run("mkdir " + target + " && dd if=" + s_bench->all_bytes +
                                " of=" + target + "/bytes bs=1M conv=fsync status=none");
                        });
}
BENCHMARK(BM_DiskWriteDurably)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRepetitions);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
