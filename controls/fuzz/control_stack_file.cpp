// Whole stack files whose cards hold the controls' records (graphics, scrollbars, EPS objects
// and the rest), read with every control kind known, as the engine reads them: a stack that
// reads is written again in its file's version, and from then on a stack read and written keeps
// its bytes; a failed read leaves no stack, Mac flag or font table behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/register_kinds.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/stack_round_trip.h"
#include "script/diagnostic_list.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyEngineSetStackFileByteOrder();
    RyControlsRegisterKinds();
    RyDispatcher = new RyDispatch;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs stay small, so that one run stays short.
    if (size > 65536) return 0;
    RyFuzzStackRoundTrip(std::string(reinterpret_cast<const char *>(data), size));
    RyErrorReset();
    return 0;
}
