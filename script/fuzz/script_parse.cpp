// Fuzz entry of the script compiler: the bytes are taken as UTF-8 script text and compiled into
// a handler list, which is then destroyed. Whatever the text, the compile gives handlers or
// parse errors, and destroying the list frees everything it made.
#include <cstddef>
#include <cstdint>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "objects/engine_globals.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"

// Run once by the fuzzer before any input: the engine's start-up as far as compiling needs it.
// Whoever replays inputs otherwise (the corpus test) has started the same already.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return RyEngineGlobalsInitialize() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > UINT32_MAX) return 0;
    RyStringRef text;
    if (!RyStringCreateWithBytes(data, uint32_t(size), kRyStringEncodingUTF8, false, text))
    {
        RyErrorReset();
        return 0;
    }
    {
        RyObjectHandlerList list;
        (void)list.ParseString(nullptr, text);
    }
    RyValueRelease(text);
    RyErrorReset();
    RyParseErrors->Clear();
    return 0;
}
