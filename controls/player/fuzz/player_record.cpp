// Player records from any bytes: the first byte picks the format, the rest is read as a player
// record past its kind byte, which must write, read back and write the same bytes.
#include "controls/fuzz/record_round_trip.h"
#include "controls/player/player.h"
#include "controls/register_kinds.h"

namespace
{

const uint32_t kVersions[] = {2400, 5500, 7000, 8100};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyControlsRegisterKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return RyFuzzRecordRoundTrip<RyPlayer>(data, size, 8192, kVersions);
}
