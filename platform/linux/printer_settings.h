// The system printer's settings data, as stacks keep it: a tagged dictionary with the queue's
// name and its job options as "name=value" lines. A device block from a stack made on another
// system is kept and written back as it was, never applied. The data is outside input: the
// reader refuses anything damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RyPrinterSettings
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> options;
    // Kept from data made elsewhere; empty for none.
    std::string device;
};

// False for data that is no tagged dictionary, has no name, a name that is empty or holds a
// NUL or line break, or an options line that is not "name=value" with a name.
[[nodiscard]] bool RyPrinterSettingsRead(const uint8_t *bytes, size_t size,
                                         RyPrinterSettings &r_settings);
// False when memory ran out.
[[nodiscard]] bool RyPrinterSettingsWrite(const RyPrinterSettings &settings, std::string &r_bytes);
