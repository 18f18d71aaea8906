// The engine from exec to exit: `vantrel -u` starts headless and stops at the installer's
// start-up, since a bare executable carries no application (it ends with -1, 255 as the shell
// sees it, after everything before the mode's start-up has run). Beside it, in the same run, the
// two interpreters a user would compare it with: the system python3 with neither site nor user
// paths, and tclsh 8.6 (which the benchmarks' Tcl brings) reading "exit" from its standard input.
// Each iteration is one process, started and waited for; 100 runs each, and the median is the
// figure to read; pinned to one processor (taskset) the figures vary least.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "testing/bench_main.h"

extern char **environ;

namespace
{

constexpr int kRuns = 100;

// Runs the program with the file as its standard input and its output dropped; the exit status
// must be the one given.
void Run(const std::vector<const char *> &arguments, const char *input, int exit_code = 0)
{
    posix_spawn_file_actions_t actions;
    RyBenchRequire(posix_spawn_file_actions_init(&actions) == 0);
    RyBenchRequire(posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0) == 0);
    RyBenchRequire(posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0);
    RyBenchRequire(posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0);
    std::vector<char *> argv;
    for (const char *argument : arguments)
        argv.push_back(const_cast<char *>(argument));
    argv.push_back(nullptr);
    pid_t child;
    RyBenchRequire(posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    RyBenchRequire(waitpid(child, &status, 0) == child);
    RyBenchRequire(WIFEXITED(status) && WEXITSTATUS(status) == exit_code);
}

void BM_StartupVantrelHeadless(benchmark::State &state)
{
    for (auto _ : state)
        Run({RY_VANTREL, "-u"}, "/dev/null", 255);
}
BENCHMARK(BM_StartupVantrelHeadless)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StartupPythonBare(benchmark::State &state)
{
    for (auto _ : state)
        Run({"/usr/bin/python3", "-I", "-S", "-c", "pass"}, "/dev/null");
}
BENCHMARK(BM_StartupPythonBare)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// tclsh reads its script from standard input: a file holding "exit".
void BM_StartupTclshExit(benchmark::State &state)
{
    char path[] = "/tmp/ry-startup-bench-XXXXXX";
    int descriptor = mkstemp(path);
    RyBenchRequire(descriptor >= 0);
    RyBenchRequire(write(descriptor, "exit\n", 5) == 5);
    close(descriptor);
    for (auto _ : state)
        Run({"tclsh8.6"}, path);
    unlink(path);
}
BENCHMARK(BM_StartupTclshExit)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
