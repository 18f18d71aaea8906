// The audio clip object: its visitor hook and its loudness.
#include "controls/audio_clip.h"

#include <algorithm>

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
