// Whole stack files holding widget controls, read with every control kind known but no widget
// module loaded, as a stack made by another build reads: each widget keeps its kind and its
// state, of any value kind, and a stack that reads is written again in its file's version, then
// keeps its bytes through every further read and write; a failed read leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/register_kinds.h"
#include "modules/widget/host_control.h"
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
    RyWidgetRegisterKind();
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
