// An audio clip: sampled sound a stack keeps beside its cards, not a control. The stack's audio
// clip list owns it and gives it its id. So far a clip is a named object with its loudness and
// its temporary mark: importing sound, playing it and its stack-file record come later, and
// nothing here opens a sound device.
#pragma once

#include <cstdint>

#include "objects/object/object.h"

// The clip's loudness is not 100, so the stack file keeps it.
constexpr uint32_t kRyAudioClipFlagLoudness = 0x4000;

class RyAudioClip final : public RyObject
{
  public:
    // An empty clip at full loudness.
    RyAudioClip() = default;
    RyAudioClip(const RyAudioClip &) = delete;
    RyAudioClip &operator=(const RyAudioClip &) = delete;

    uint32_t GetType() const override { return 43; }
    const char *GetTypeName() const override { return "audioclip"; }
    bool Accept(RyObjectVisitor &visitor) override;

    // A clip the play command made from a file; it goes once its playing ends.
    void MarkTemporary() { m_temporary = true; }
    bool IsTemporary() const { return m_temporary; }
    uint32_t GetByteCount() const { return m_byte_count; }
    uint16_t GetLoudness() const { return m_loudness; }
    // Clamped to 0..100; any other loudness than 100 is flagged to be saved.
    uint16_t SetLoudness(int64_t loudness);

  private:
    uint32_t m_byte_count = 0;
    uint16_t m_loudness = 100;
    bool m_temporary = false;
};
