// What the runtime benchmarks share: the two error lists an execution context records into,
// made before the benchmarks run and dropped after them.
#pragma once

#include "script/diagnostic_list.h"
#include "testing/bench_main.h"

inline void RyExecBenchStart()
{
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
}

inline void RyExecBenchStop()
{
    delete RyParseErrors;
    delete RyExecErrors;
    RyParseErrors = RyExecErrors = nullptr;
}

inline int RyExecBenchmarkMain(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyExecBenchStart, RyExecBenchStop);
}
