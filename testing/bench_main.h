// The main of every benchmark program: the benchmarks run between one start-up and one
// shut-down of the foundation. `after` releases what the benchmarks kept across runs, before
// the foundation stops.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/values/value.h"

// A step of a benchmark that must succeed: figures measured after a failed step would mean
// nothing, so the program stops there.
inline void RyBenchRequire(bool succeeded)
{
    if (succeeded) return;
    std::fputs("a benchmark step failed\n", stderr);
    std::abort();
}

inline int RyBenchmarkMain(int argc, char **argv, void (*before)() = nullptr,
                           void (*after)() = nullptr)
{
    if (!RyFoundationStartup())
    {
        std::fputs("foundation start-up failed\n", stderr);
        return 1;
    }
    if (before != nullptr) before();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after != nullptr) after();
    RyFoundationShutdown();
    return 0;
}
