// What the statement benchmarks run between: the statement nodes installed and the two error
// lists made; those that run scripts also start the engine's globals. A program that keeps more
// (an embedded interpreter, a compiled program) lets it go before calling the stop.
#pragma once

#include "objects/engine/globals.h"
#include "script/diagnostic_list.h"
#include "statements/statements_install.h"
#include "testing/bench_main.h"

inline void RyStatementsBenchStart()
{
    RyStatementsInstall();
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
}

inline void RyStatementsBenchStop()
{
    delete RyParseErrors;
    delete RyExecErrors;
    RyParseErrors = RyExecErrors = nullptr;
}

inline void RyStatementsEngineBenchStart()
{
    RyStatementsBenchStart();
    RyBenchRequire(RyEngineGlobalsInitialize());
}

inline void RyStatementsEngineBenchStop()
{
    RyEngineGlobalsFinalize();
    RyStatementsBenchStop();
}
