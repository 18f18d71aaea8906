// The audio clip object: its visitor hook, its samples and its loudness.
#include "controls/audio_clip.h"

#include <algorithm>
#include <utility>

#include "objects/object/visitor.h"

bool RyAudioClip::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnAudioClip(this);
}

uint16_t RyAudioClip::SetLoudness(int64_t loudness)
{
    m_loudness = uint16_t(std::clamp<int64_t>(loudness, 0, 100));
    SetFlag(m_loudness != 100, kRyAudioClipFlagLoudness);
    return m_loudness;
}

void RyAudioClip::SetSamples(std::unique_ptr<uint8_t[]> samples, uint32_t byte_count,
                             uint16_t format, uint16_t channels, uint16_t width, uint16_t rate)
{
    m_samples = std::move(samples);
    m_byte_count = m_samples != nullptr ? byte_count : 0;
    m_format = format;
    m_channels = channels;
    m_width = width;
    m_rate = rate;
}
