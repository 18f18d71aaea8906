// The installed device factory.
#include "controls/sound_device.h"

namespace
{

// Keeps a single factory for the whole program, which setting replaces and playing calls; with
// none installed, playing returns null.
RySoundDeviceFactory s_factory = nullptr;

} // namespace

void RySoundSetDeviceFactory(RySoundDeviceFactory factory)
{
    s_factory = factory;
}

RySoundDevice *RySoundPlay(const RySoundFormat &format, const uint8_t *samples, uint32_t count,
                           double volume)
{
    return s_factory != nullptr ? s_factory(format, samples, count, volume) : nullptr;
}
