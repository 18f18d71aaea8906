// What the script fuzz targets share: the two error lists that the engine's start-up would
// make, made once for the whole run, the start-up of the targets that run the engine, and the
// input bytes as text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exec/security/secure_mode.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "objects/engine/globals.h"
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

// The fuzzer's start-up before any input, as far as compiling and running script needs it;
// answers what the fuzzer's initialize hook answers. Whoever replays inputs otherwise (the
// corpus test) has started the same already. Every guarded category is forbidden: an input
// that spells a url, a file or a shell command must not touch the machine that runs it.
inline int RyFuzzInitializeScript()
{
    RySecureModeMask = kRySecureModeAll;
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return RyEngineGlobalsInitialize() ? 0 : 1;
}

// The input bytes as UTF-8 text; false, with no error pending, when they cannot be.
inline bool RyFuzzTextFromBytes(const uint8_t *data, size_t size, RyStringRef &r_text)
{
    if (size > UINT32_MAX) return false;
    if (RyStringCreateWithBytes(data, uint32_t(size), kRyStringEncodingUTF8, false, r_text))
        return true;
    RyErrorReset();
    return false;
}
