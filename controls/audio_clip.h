// An audio clip: sampled sound a stack keeps beside its cards, not a control. The stack's audio
// clip list owns it and gives it its id. A clip holds its samples with their encoding, channels,
// bytes per sample and rate, its loudness and its temporary mark, and its stack-file record (kind
// 20), and the import of AU, AIFF, WAV and raw sound files. One clip plays at a time, engine-wide:
// the current sound, on the sound device (controls/sound_device.h), polled by its timer message
// and by "the sound".
#pragma once

#include <cstdint>
#include <memory>

#include "objects/object/object.h"

// The clip's loudness is not 100, so the stack file keeps it.
constexpr uint32_t kRyAudioClipFlagLoudness = 0x4000;

// The play destination is "external"; kept and saved, not used for playing.
constexpr uint32_t kRyAudioClipFlagExternal = 0x8000;

// How the samples are encoded.
enum : uint16_t
{
    // Samples of two or more bytes big-endian; 8-bit samples signed.
    kRyAudioFormatLinear = 0,
    kRyAudioFormatMuLaw = 1,
    // Little-endian; 8-bit samples unsigned (offset 128).
    kRyAudioFormatWave = 2,
};

class RyAudioClip final : public RyObject
{
  public:
    // An empty clip at full loudness: linear, one channel of one-byte samples at 8000 a second.
    RyAudioClip() = default;
    // A clip that plays stops first.
    ~RyAudioClip() override;
    RyAudioClip(const RyAudioClip &) = delete;
    RyAudioClip &operator=(const RyAudioClip &) = delete;

    uint32_t GetType() const override { return kRyTypeAudioClip; }
    const char *GetTypeName() const override { return "audioclip"; }
    // Its size, play destination and loudness over the object's rows.
    const RyPropertyTable *GetPropertyTable() const override;
    bool Accept(RyObjectVisitor &visitor) override;
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    // After the kind byte, which the stack read. The byte count is checked against the bytes
    // the stream holds before the samples are allocated.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

    // Reads a whole sound file from the stream: AU, AIFF (and other IFF forms) and WAV by their
    // headers, anything else as raw 8-bit signed mono at 11000 a second. Every size and offset
    // is checked against the file's bytes; a header that points past them, a WAV without "fmt "
    // or "data", or an AIFF without "COMM" or "SSND" fails, changing nothing. A rate above
    // 65535 is brought within the stored field by averaging whole runs of frames. The clip is
    // named after the path's last part.
    [[nodiscard]] bool Import(RyStringRef path, RyIOHandle *stream);
    // A clip the play command made from a file; it goes once its playing ends.
    void MarkTemporary() { m_temporary = true; }
    bool IsTemporary() const { return m_temporary; }
    uint32_t GetByteCount() const { return m_byte_count; }
    // The samples, null while there are none.
    const uint8_t *GetSamples() const { return m_samples.get(); }
    uint16_t GetFormat() const { return m_format; }
    uint16_t GetChannels() const { return m_channels; }
    uint16_t GetWidth() const { return m_width; }
    uint16_t GetRate() const { return m_rate; }
    // Takes byte_count bytes of samples with their encoding, channel count, bytes per sample
    // (per channel) and samples per second.
    void SetSamples(std::unique_ptr<uint8_t[]> samples, uint32_t byte_count, uint16_t format,
                    uint16_t channels, uint16_t width, uint16_t rate);
    // Starts the clip on the sound device, converting its samples for it first (mu-law ones into
    // a new buffer, the imported bytes kept for saving); true at once while the device is open,
    // false when there is none.
    [[nodiscard]] bool Play();
    // One poll of the current sound: true while it plays on. It ends when the device has played
    // it; without a device "playStopped" is queued to the default stack's card for when the
    // clip would have ended.
    [[nodiscard]] bool PlayOrSchedule();
    // Stops playing and closes the device; the clip's pending messages go.
    void Stop();
    // Every message to the clip is a poll: while it plays on it polls again in 250 ms; when it
    // ends the current sound is let go, the stack that heard it start hears "playStopped" and a
    // temporary clip goes.
    void Timer(RyNameRef message, RyParameter *parameters) override;
    uint16_t GetLoudness() const { return m_loudness; }
    // Clamped to 0..100; any other loudness than 100 is flagged to be saved.
    uint16_t SetLoudness(int64_t loudness);

  private:
    // The samples as imported, while the played ones are a conversion of them.
    struct Imported
    {
        std::unique_ptr<uint8_t[]> samples;
        uint32_t byte_count;
        uint16_t format, channels, width, rate;
    };
    // Puts the imported samples back, for saving.
    void RestoreImported();
    // Converts the samples to the device's encoding.
    [[nodiscard]] bool ConvertForDevice();

    std::unique_ptr<Imported> m_imported;
    uint32_t m_byte_count = 0;
    std::unique_ptr<uint8_t[]> m_samples;
    uint16_t m_format = kRyAudioFormatLinear;
    uint16_t m_channels = 1;
    uint16_t m_width = 1;
    uint16_t m_rate = 8000;
    uint16_t m_loudness = 100;
    bool m_temporary = false;
};

// Makes stack-file kind 20 read as an audio clip, and the current sound stop through the clip.
void RyAudioClipRegisterKind();

// The engine-wide looping flag the next clip plays with.
void RyAudioClipSetLooping(bool looping);
// Makes the current sound stop through its clip, closing its device; part of the registration.
void RyAudioClipInstallCurrentSound();
// One poll of the current sound; an ended one is let go as its timer would.
void RyAudioClipUpdateCurrentSound();
