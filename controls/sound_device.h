// The sound device audio clips play through, one sound at a time, and the engine's own output
// volume. The desktop installs the device's factory at start-up; without one every clip takes
// the path of a machine with no sound: nothing is heard and the end comes after the clip's time.
#pragma once

#include <cstdint>

// How the samples handed to the device are laid out: interleaved, little-endian, 1-byte samples
// unsigned (offset 128) and 2-byte ones signed.
struct RySoundFormat
{
    uint16_t channels;
    uint16_t width;
    uint32_t rate;
};

class RySoundDevice
{
  public:
    virtual ~RySoundDevice() = default;
    // 0 is silent, 1 full.
    virtual void SetVolume(double volume) = 0;
    // Whether the samples have played to their end; looping, they start again instead.
    virtual bool IsDone(bool looping) = 0;
};

// Starts the samples playing on a device of its own at the volume; the device keeps a copy, so
// the bytes may go at once. Null when no device takes the format.
using RySoundDeviceFactory = RySoundDevice *(*)(const RySoundFormat &format, const uint8_t *samples,
                                                uint32_t count, double volume);
void RySoundSetDeviceFactory(RySoundDeviceFactory factory);
RySoundDevice *RySoundPlay(const RySoundFormat &format, const uint8_t *samples, uint32_t count,
                           double volume);

// The engine's own output volume, 0 to 100 (100 at start-up): every sound plays at it times its
// clip's loudness. Setting clamps, and a sound that plays takes the new volume at once; the
// system's mixer is never touched.
uint16_t RyAudioGetDeviceLoudness();
void RyAudioSetDeviceLoudness(int64_t loudness);
