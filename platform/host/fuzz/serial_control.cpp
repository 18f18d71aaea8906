// The serial control string, which scripts set. Whatever the bytes, the parse either refuses
// them and leaves the settings as they were, or gives settings in range that, written back as a
// control string, parse to the same settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/host_serial.h"

namespace
{

bool Same(const HostSerialSettings &a, const HostSerialSettings &b)
{
    return a.baud == b.baud && a.parity == b.parity && a.data_bits == b.data_bits &&
           a.stop_halves == b.stop_halves && a.software_flow == b.software_flow &&
           a.hardware_flow == b.hardware_flow;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    if (text.find('\0') != std::string::npos) return 0;
    HostSerialSettings settings, before;
    if (!HostSerialParseControl(text.c_str(), settings))
    {
        if (!Same(settings, before)) std::abort();
        return 0;
    }
    if (settings.data_bits < 5 || settings.data_bits > 8 || settings.stop_halves < 2 ||
        settings.stop_halves > 4)
        std::abort();
    const char *stops[] = {"1", "1.5", "2"};
    char written[160];
    snprintf(written, sizeof written, "baud=%u parity=%c data=%u stop=%s xon=%s octs=%s",
             settings.baud, settings.parity, settings.data_bits, stops[settings.stop_halves - 2],
             settings.software_flow ? "on" : "off", settings.hardware_flow ? "on" : "off");
    HostSerialSettings again;
    if (!HostSerialParseControl(written, again) || !Same(again, settings)) std::abort();
    return 0;
}
