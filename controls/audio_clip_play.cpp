// Playing audio clips: the conversion to the device's encoding, the one open device of the
// current sound, its polls, its end, and the engine's output volume.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "controls/audio_clip.h"
#include "controls/audio_mulaw.h"
#include "controls/sound_device.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/current_sound.h"
#include "stack/core/stack.h"

namespace
{

// The device of the current sound, while it plays.
std::unique_ptr<RySoundDevice> s_device;
bool s_looping = false;
uint16_t s_loudness = 100;

constexpr double kPollDelayMs = 250;

// The engine's volume times the clip's, exactly: a device with a fixed-point volume stage then
// halves samples at 50, where a 16-bit step below a half would round them down further.
double VolumeFor(uint16_t clip_loudness)
{
    return double(s_loudness) * clip_loudness / 10000.0;
}

RyStack *DefaultStack()
{
    RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

bool IsCurrentSound(const RyObject *clip)
{
    return RyObjectHandle::Get(RyCurrentSound) == clip;
}

// The current sound ended or stopped: it is let go, its stack hears it, a temporary clip goes.
void Finish(RyAudioClip &clip)
{
    bool temporary = clip.IsTemporary();
    RyCurrentSoundRelease();
    if (!temporary) return;
    clip.RemoveReferences();
    clip.ScheduleDeletion(false);
}

void StopCurrentSound(RyObject *object)
{
    auto *clip = dynamic_cast<RyAudioClip *>(object);
    if (clip == nullptr) return RyCurrentSoundRelease();
    clip->Stop();
    Finish(*clip);
}

// Samples wider than two bytes play as their two high bytes, little-endian.
std::unique_ptr<uint8_t[]> Narrowed(const uint8_t *samples, uint32_t count, uint16_t width,
                                    bool big_endian, uint32_t &r_count)
{
    uint32_t frames = count / width;
    std::unique_ptr<uint8_t[]> narrow(new (std::nothrow) uint8_t[size_t(frames) * 2 + 1]);
    if (narrow == nullptr) return nullptr;
    for (uint32_t index = 0; index < frames; index++)
    {
        const uint8_t *sample = samples + size_t(index) * width;
        narrow[2 * index] = big_endian ? sample[1] : sample[width - 2];
        narrow[2 * index + 1] = big_endian ? sample[0] : sample[width - 1];
    }
    r_count = frames * 2;
    return narrow;
}

} // namespace

RyAudioClip::~RyAudioClip()
{
    if (!IsCurrentSound(this)) return;
    s_device.reset();
    RyCurrentSoundRelease();
}

void RyAudioClip::RestoreImported()
{
    if (m_imported == nullptr) return;
    std::unique_ptr<Imported> imported = std::move(m_imported);
    SetSamples(std::move(imported->samples), imported->byte_count, imported->format,
               imported->channels, imported->width, imported->rate);
}

bool RyAudioClip::ConvertForDevice()
{
    if (m_format == kRyAudioFormatWave) return true;
    if (m_format == kRyAudioFormatMuLaw)
    {
        // The imported bytes stay for saving; the device gets their expansion.
        std::unique_ptr<uint8_t[]> expanded(new (std::nothrow) uint8_t[m_byte_count + 1]);
        auto imported = std::unique_ptr<Imported>(new (std::nothrow) Imported);
        if (expanded == nullptr || imported == nullptr) return false;
        RyAudioExpandMuLaw(m_samples.get(), m_byte_count, expanded.get());
        *imported = {std::move(m_samples), m_byte_count, m_format, m_channels, m_width, m_rate};
        m_imported = std::move(imported);
        m_samples = std::move(expanded);
        m_format = kRyAudioFormatWave;
        m_width = 1;
        return true;
    }
    if (m_format != kRyAudioFormatLinear) return false;
    // Wider samples are narrowed for each play and keep their bytes.
    if (m_width > 2) return true;
    uint8_t *bytes = m_samples.get();
    if (m_width == 1)
        for (uint32_t index = 0; index < m_byte_count; index++)
            bytes[index] ^= 0x80;
    else
        for (uint32_t index = 0; index + 1 < m_byte_count; index += 2)
            std::swap(bytes[index], bytes[index + 1]);
    m_format = kRyAudioFormatWave;
    return true;
}

bool RyAudioClip::Play()
{
    if (s_device != nullptr && IsCurrentSound(this)) return true;
    s_device.reset();
    if (m_width == 0 || m_channels == 0 || m_rate == 0 || !ConvertForDevice()) return false;
    const uint8_t *bytes = m_samples.get();
    uint32_t count = m_byte_count;
    std::unique_ptr<uint8_t[]> narrow;
    if (m_width > 2)
    {
        narrow = Narrowed(bytes, count, m_width, m_format == kRyAudioFormatLinear, count);
        if (narrow == nullptr) return false;
        bytes = narrow.get();
    }
    RySoundFormat format = {m_channels, uint16_t(std::min<uint16_t>(m_width, 2)), m_rate};
    s_device.reset(RySoundPlay(format, bytes, count, VolumeFor(m_loudness)));
    return s_device != nullptr;
}

bool RyAudioClip::PlayOrSchedule()
{
    if (Play())
    {
        RyCurrentSoundNotifyIfUnset(DefaultStack());
        if (!s_device->IsDone(s_looping)) return true;
        Stop();
        return false;
    }
    // No device: the card hears the end when the clip would have ended.
    RyStack *stack = DefaultStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card == nullptr) return false;
    double bytes_a_second = double(m_rate) * m_width * m_channels;
    double seconds = bytes_a_second > 0 ? m_byte_count / bytes_a_second : 0;
    RyOwned<RyName> name(RyValueRetain(GetName()));
    if (!RyScreenContextGet().AddPendingMessage(card->GetHandle(), kRyPlayStoppedName,
                                                RyScreenGetCurrentTime() + seconds, 0,
                                                RyValueOf(RyNameGetString(name.get()))))
        RyErrorReset();
    return false;
}

void RyAudioClip::Stop()
{
    RyScreenContextGet().CancelMessages(GetHandle(), nullptr);
    if (IsCurrentSound(this)) s_device.reset();
}

void RyAudioClip::Timer(RyNameRef, RyParameter *)
{
    if (!IsCurrentSound(this)) return;
    if (PlayOrSchedule())
    {
        if (!RyScreenContextGet().DelayMessage(GetHandle(), kRyInternalName, kPollDelayMs))
            RyErrorReset();
        return;
    }
    Finish(*this);
}

void RyAudioClipSetLooping(bool looping)
{
    s_looping = looping;
}

void RyAudioClipUpdateCurrentSound()
{
    auto *clip = dynamic_cast<RyAudioClip *>(RyObjectHandle::Get(RyCurrentSound));
    if (clip != nullptr && !clip->PlayOrSchedule()) Finish(*clip);
}

void RyAudioClipInstallCurrentSound()
{
    RyCurrentSoundStopHook = StopCurrentSound;
}

uint16_t RyAudioGetDeviceLoudness()
{
    return s_loudness;
}

void RyAudioSetDeviceLoudness(int64_t loudness)
{
    s_loudness = uint16_t(std::clamp<int64_t>(loudness, 0, 100));
    auto *clip = dynamic_cast<RyAudioClip *>(RyObjectHandle::Get(RyCurrentSound));
    if (s_device != nullptr && clip != nullptr) s_device->SetVolume(VolumeFor(clip->GetLoudness()));
}
