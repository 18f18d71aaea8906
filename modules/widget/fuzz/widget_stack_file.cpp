// Whole stack files holding widget controls, read with every control kind known but no widget
// module loaded, as a stack made by another build reads: each widget keeps its kind and its
// state, of any value kind, and a stack that reads is written again in its file's version, then
// keeps its bytes through every further read and write; a failed read leaves nothing behind.
#include <cstddef>
#include <cstdint>

#include "controls/register_kinds.h"
#include "modules/widget/host_control.h"
#include "objects/fuzz/stack_round_trip.h"

namespace
{

void RegisterKinds()
{
    RyControlsRegisterKinds();
    RyWidgetRegisterKind();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return RyFuzzStackFilesStart(RegisterKinds) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStackFilesInput(data, size);
    return 0;
}
