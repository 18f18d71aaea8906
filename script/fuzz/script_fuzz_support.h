// What the script fuzz targets share: the two error lists that the engine's start-up would
// make, made once for the whole run.
#pragma once

#include "foundation/fuzz/fuzz_support.h"
#include "script/diagnostic_list.h"

inline void RyFuzzStartScript()
{
    RyFuzzStartFoundation();
    static const bool started = []
    {
        RyParseErrors = new RyDiagnosticList;
        RyExecErrors = new RyDiagnosticList;
        return true;
    }();
    (void)started;
}
