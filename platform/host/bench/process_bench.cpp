// Starting and reaping children against Python's subprocess module, the baseline: 1,000 starts
// of `true` from an argument vector, and 200 through the shell. Python times itself inside one
// child python3 process, so that its own start-up is not counted; both sides report the wall
// time of the whole batch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/host_process.h"

namespace
{

using Clock = std::chrono::steady_clock;

void Require(bool succeeded)
{
    if (succeeded) return;
    std::fputs("a benchmark step failed\n", stderr);
    std::abort();
}

void StartAndReap(HostChild *child)
{
    Require(child != nullptr);
    for (;;)
    {
        bool ended = false;
        int exit_code = 0;
        Require(HostChildCheck(child, ended, exit_code));
        if (ended) break;
        bool ready = false;
        Require(HostChildWait(child, 1000, ready));
    }
    HostChildRelease(child);
}

// The seconds the Python statement took for the runs, as the child python3 measured them.
double PythonSeconds(const char *setup, const char *statement, int runs)
{
    std::string command = "python3 -c 'import time\n" + std::string(setup) +
                          "\nstart = time.perf_counter()\nfor _ in range(" + std::to_string(runs) +
                          "):\n    " + statement + "\nprint(time.perf_counter() - start)'";
    FILE *pipe = popen(command.c_str(), "r");
    Require(pipe != nullptr);
    double seconds = -1;
    Require(std::fscanf(pipe, "%lf", &seconds) == 1);
    Require(pclose(pipe) == 0);
    return seconds;
}

void HostStartTrue(benchmark::State &state)
{
    const char *const arguments[] = {"true", nullptr};
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < 1000; i++)
            StartAndReap(HostChildStart(arguments, kHostChildPipesNone));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void PythonSubprocessTrue(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(
            PythonSeconds("import subprocess", "subprocess.run([\"true\"])", 1000));
}

void HostShellTrue(benchmark::State &state)
{
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < 200; i++)
            StartAndReap(HostChildStartShell("true", kHostChildPipesOutput));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void PythonSubprocessShellTrue(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(
            PythonSeconds("import subprocess", "subprocess.run([\"sh\", \"-c\", \"true\"])", 200));
}

} // namespace

BENCHMARK(HostStartTrue)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PythonSubprocessTrue)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(HostShellTrue)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PythonSubprocessShellTrue)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
