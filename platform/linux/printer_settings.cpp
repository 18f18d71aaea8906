// Reading and writing the system printer's settings data.
#include "platform/linux/printer_settings.h"

#include <cstring>

#include "foundation/values/memory.h"
#include "objects/io/tagged_dictionary.h"

namespace
{

// The options, one "name=value" line each.
constexpr uint32_t kOptionsKey = RyFourCharCode("OPTN");

// The dictionary, cleared on every way out.
struct Dictionary
{
    RyTaggedDictionary entries{};
    ~Dictionary() { entries.Clear(); }
};

// std::string keeps embedded NULs, so the search finds one that a C string function would take for
// the end.
bool IsText(const std::string &text)
{
    return text.find('\0') == std::string::npos && text.find('\n') == std::string::npos;
}

// Splits at newlines, then at the first equals sign: "a=b=c" gives the name "a" and the value
// "b=c", and "a=" an empty value. Options read before a bad line stay in r_settings although the
// answer is false.
bool ReadOptions(const std::string &lines, RyPrinterSettings &r_settings)
{
    size_t start = 0;
    while (start < lines.size())
    {
        size_t end = lines.find('\n', start);
        // The last line needs no newline: its end is the end of the text, and start then passes
        // size(), which ends the loop.
        if (end == std::string::npos) end = lines.size();
        std::string line = lines.substr(start, end - start);
        start = end + 1;
        size_t equals = line.find('=');
        // An empty line has no equals sign, so a doubled newline is refused as well.
        if (equals == 0 || equals == std::string::npos || line.find('\0') != std::string::npos)
            return false;
        r_settings.options.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return true;
}

} // namespace

bool RyPrinterSettingsRead(const uint8_t *bytes, size_t size, RyPrinterSettings &r_settings)
{
    r_settings = {};
    Dictionary dictionary;
    // Checked before the cast, which would cut a larger size down to its low 32 bits.
    if (size > UINT32_MAX || !dictionary.entries.Unpickle(bytes, uint32_t(size))) return false;
    RyLegacyString name, options, device;
    if (!dictionary.entries.Fetch(kRyTaggedKeyPrinterName, name) || name.length == 0) return false;
    r_settings.name.assign(name.chars, name.length);
    if (!IsText(r_settings.name)) return false;
    if (dictionary.entries.Fetch(kOptionsKey, options) &&
        !ReadOptions(std::string(options.chars, options.length), r_settings))
        return false;
    if (dictionary.entries.Fetch(kRyTaggedKeyDeviceSettings, device))
        r_settings.device.assign(device.chars, device.length);
    return true;
}

bool RyPrinterSettingsWrite(const RyPrinterSettings &settings, std::string &r_bytes)
{
    std::string lines;
    for (const auto &[name, value] : settings.options)
        lines += name + "=" + value + "\n";
    // Newlines separate the lines: a=1 and b=2 are stored as "a=1\nb=2".
    if (!lines.empty()) lines.pop_back();
    Dictionary dictionary;
    auto store = [&dictionary](uint32_t key, const std::string &text) {
        return dictionary.entries.Store(key, {text.data(), uint32_t(text.size())});
    };
    // Stored last is written first: the name leads.
    if ((!settings.device.empty() && !store(kRyTaggedKeyDeviceSettings, settings.device)) ||
        (!lines.empty() && !store(kOptionsKey, lines)) ||
        !store(kRyTaggedKeyPrinterName, settings.name))
        return false;
    uint8_t *block = nullptr;
    uint32_t size = 0;
    if (!dictionary.entries.Pickle(block, size)) return false;
    r_bytes.assign(reinterpret_cast<const char *>(block), size);
    // Pickle's block is ours to free once its bytes are copied.
    RyMemoryDeallocate(block);
    return true;
}
