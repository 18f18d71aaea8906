// The launch stream an elevated launcher reads from its input pipe. Whatever the bytes, the
// parse either refuses them or gives words and environment entries that are UTF-8 without NUL,
// each entry a name (not empty) and "=" and a value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/host_elevation.h"

namespace
{

bool IsUtf8WithoutNul(const std::string &text)
{
    for (size_t i = 0; i < text.size();)
    {
        auto lead = uint8_t(text[i]);
        size_t extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 9;
        if (lead == 0 || extra == 9 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        for (size_t k = 1; k <= extra; k++)
            if ((uint8_t(text[i + k]) & 0xc0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> arguments, environment;
    if (!HostElevationParseStream(data, size, arguments, environment)) return 0;
    for (const std::string &word : arguments)
        if (!IsUtf8WithoutNul(word)) std::abort();
    for (const std::string &entry : environment)
        if (!IsUtf8WithoutNul(entry) || entry.empty() || entry[0] == '=' ||
            entry.find('=') == std::string::npos)
            std::abort();
    return 0;
}
