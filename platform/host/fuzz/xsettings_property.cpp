// The settings manager's property over any bytes. What the reader takes must write back, in
// the same byte order, to as many bytes as it read, and read again to the very same settings;
// every shorter start of it must be refused, since a property is read whole or not at all.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/host_xsettings.h"
#include "platform/host/tests/xsettings_writer.h"

// Set by the seeds' replay, which holds each seed to its name.
extern "C" [[gnu::weak]] void RyFuzzReplayNoteOutcome(bool accepted);

namespace
{

void Check(bool condition)
{
    if (!condition) std::abort();
}

bool Same(const HostXSettings &a, const HostXSettings &b)
{
    if (a.big_endian != b.big_endian || a.serial != b.serial ||
        a.settings.size() != b.settings.size())
        return false;
    for (size_t i = 0; i < a.settings.size(); i++)
    {
        const HostXSetting &x = a.settings[i], &y = b.settings[i];
        if (x.name != y.name || x.type != y.type || x.last_change != y.last_change ||
            x.integer != y.integer || x.text != y.text ||
            std::memcmp(x.color, y.color, sizeof x.color) != 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return 0;
    HostXSettings settings;
    settings.serial = 0xDEADBEEF;
    bool accepted = HostXSettingsRead(data, size, settings);
    if (RyFuzzReplayNoteOutcome != nullptr) RyFuzzReplayNoteOutcome(accepted);
    if (!accepted)
    {
        Check(settings.serial == 0xDEADBEEF && settings.settings.empty());
        return 0;
    }
    for (const HostXSetting &setting : settings.settings)
        Check(!setting.name.empty() && setting.name.find('\0') == std::string::npos &&
              setting.type <= kHostXSettingColor);
    std::string written = XSettingsWriter::Write(settings);
    Check(written.size() == size);
    HostXSettings again;
    Check(HostXSettingsRead(reinterpret_cast<const uint8_t *>(written.data()), written.size(),
                            again));
    Check(Same(settings, again));
    Check(HostXSettingsSameValues(settings, again));
    for (size_t cut = 0; cut < size; cut += 1 + cut / 8)
    {
        HostXSettings shorter;
        Check(!HostXSettingsRead(data, cut, shorter));
    }
    return 0;
}
