// Whole stack files whose cards hold the controls' records (graphics, scrollbars, EPS objects
// and the rest), read with every control kind known, as the engine reads them: a stack that
// reads is written again in its file's version, and from then on a stack read and written keeps
// its bytes; a failed read leaves no stack, Mac flag or font table behind.
#include <cstddef>
#include <cstdint>

#include "controls/register_kinds.h"
#include "objects/fuzz/stack_round_trip.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return RyFuzzStackFilesStart(RyControlsRegisterKinds) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStackFilesInput(data, size);
    return 0;
}
