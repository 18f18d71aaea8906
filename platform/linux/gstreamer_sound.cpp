// The GStreamer sound device: one host sound a device, polled for its end.
#include "platform/linux/gstreamer_sound.h"

#include <algorithm>
#include <new>

#include "platform/host/host_gstreamer.h"
#include "platform/interface/screen_context.h"

namespace
{

class GStreamerSound;

// The sounds alive, newest last, and what the closed ones captured.
std::vector<GStreamerSound *> s_sounds;
// Bytes from sounds already closed, held until RyGStreamerSoundTakeCaptured hands them out ahead
// of what the live sounds still hold.
std::vector<uint8_t> s_captured;

class GStreamerSound final : public RySoundDevice
{
  public:
    explicit GStreamerSound(HostSound *sound) : m_sound(sound) { s_sounds.push_back(this); }
    // The captured bytes are taken before HostSoundClose, since the host sound they are read from
    // is gone afterwards. The erase relies on the constructor having listed this object, and
    // copying is disabled so that one object closes one host sound.
    ~GStreamerSound() override
    {
        TakeCaptured(s_captured);
        s_sounds.erase(std::find(s_sounds.begin(), s_sounds.end(), this));
        HostSoundClose(m_sound);
    }
    GStreamerSound(const GStreamerSound &) = delete;
    GStreamerSound &operator=(const GStreamerSound &) = delete;

    void SetVolume(double volume) override { HostSoundSetVolume(m_sound, volume); }
    bool IsDone(bool looping) override { return HostSoundPoll(m_sound, looping); }
    void TakeCaptured(std::vector<uint8_t> &x_bytes) { HostSoundTakeCaptured(m_sound, x_bytes); }

  private:
    HostSound *m_sound;
};

void WakeEngine()
{
    RyScreenContextGet().Wake();
}

} // namespace

// Once the device is constructed it owns the host sound and closes it in its destructor. If its
// allocation fails, no owner exists, so the host sound is closed here and null is returned.
RySoundDevice *RyGStreamerSoundPlay(const RySoundFormat &format, const uint8_t *samples,
                                    uint32_t count, double volume)
{
    HostMediaSetWakeCallback(WakeEngine);
    HostSound *sound =
        HostSoundOpen({format.channels, format.width, format.rate}, samples, count, volume);
    if (sound == nullptr) return nullptr;
    auto *device = new (std::nothrow) GStreamerSound(sound);
    if (device == nullptr) HostSoundClose(sound);
    return device;
}

void RyGStreamerSoundSetCapture(bool capture)
{
    HostSoundSetCapture(capture);
}

void RyGStreamerSoundTakeCaptured(std::vector<uint8_t> &x_bytes)
{
    // Clearing the store after appending keeps the next call from returning the same bytes again.
    x_bytes.insert(x_bytes.end(), s_captured.begin(), s_captured.end());
    s_captured.clear();
    for (GStreamerSound *sound : s_sounds)
        sound->TakeCaptured(x_bytes);
}
