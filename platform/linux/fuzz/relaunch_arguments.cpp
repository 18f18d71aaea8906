// The relaunch payload a running instance receives from any start of the same user: decoding
// either refuses the bytes or gives arguments that encode back to exactly those bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/linux/system_services_relaunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return 0;
    std::vector<std::u16string> arguments;
    if (!RyRelaunchDecodeArguments(data, size, arguments)) return 0;
    std::string payload;
    RY_FUZZ_CHECK(RyRelaunchEncodeArguments(arguments, payload));
    RY_FUZZ_CHECK(payload == std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
