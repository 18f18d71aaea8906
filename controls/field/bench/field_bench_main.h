// The main of the field benchmarks that need no undo list: the engine's names and a dispatch
// root, made before the benchmarks run and let go after.
#pragma once

#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "testing/bench_main.h"

inline int RyFieldBenchmarkMain(int argc, char **argv)
{
    auto before = []
    {
        RyBenchRequire(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
    };
    auto after = []
    {
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
    };
    return RyBenchmarkMain(argc, argv, before, after);
}
