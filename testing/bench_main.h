// The main of every benchmark program: the benchmarks run between one start-up and one
// shut-down of the foundation. `after` releases what the benchmarks kept across runs, before
// the foundation stops.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

#include "foundation/values/value.h"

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
