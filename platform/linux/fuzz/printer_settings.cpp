// The system printer's settings data from stack files: the reader refuses the bytes, or what it
// read writes back as data that reads to the same settings.
#include <cstdint>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/linux/printer_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return 0;
    RyPrinterSettings settings;
    if (!RyPrinterSettingsRead(data, size, settings)) return 0;
    std::string written;
    RY_FUZZ_CHECK(RyPrinterSettingsWrite(settings, written));
    RyPrinterSettings again;
    RY_FUZZ_CHECK(RyPrinterSettingsRead(reinterpret_cast<const uint8_t *>(written.data()),
                                        written.size(), again));
    RY_FUZZ_CHECK(again.name == settings.name && again.options == settings.options &&
                  again.device == settings.device);
    return 0;
}
