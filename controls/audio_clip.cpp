// The audio clip object: its visitor hook, its samples, its loudness and its stack-file record.
#include "controls/audio_clip.h"

#include <algorithm>
#include <new>
#include <utility>

#include "objects/io/primitives.h"
#include "objects/object/custom_property_set.h"
#include "objects/object/visitor.h"
#include "stack/control/kinds.h"

// Keeps a clip's samples and loudness and moves them to and from the stack file. Save and Load
// mirror each other: the object's own record, the byte count, the samples, four 16-bit fields, the
// loudness if flagged, then the custom property sets, so a change to one order needs the same
// change in the other. Load passes what it read through SetSamples and SetLoudness, the same
// setters used outside loading.
bool RyAudioClip::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnAudioClip(this);
}

uint16_t RyAudioClip::SetLoudness(int64_t loudness)
{
    m_loudness = uint16_t(std::clamp<int64_t>(loudness, 0, 100));
    // The flag follows the clamped value: 130 is stored as 100 and clears it, -5 is stored as 0
    // and sets it.
    SetFlag(m_loudness != 100, kRyAudioClipFlagLoudness);
    return m_loudness;
}

void RyAudioClip::SetSamples(std::unique_ptr<uint8_t[]> samples, uint32_t byte_count,
                             uint16_t format, uint16_t channels, uint16_t width, uint16_t rate)
{
    // A kept import belongs to the samples being replaced; left in place, the next Save would put
    // it back over the new ones. RestoreImported moves it out before calling here, so this reset
    // does not free what it passes.
    m_imported.reset();
    m_samples = std::move(samples);
    // Without a buffer the count is 0 whatever the caller gave, so Save never writes from null.
    m_byte_count = m_samples != nullptr ? byte_count : 0;
    m_format = format;
    m_channels = channels;
    m_width = width;
    m_rate = rate;
}

RyIOStatus RyAudioClip::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                             uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindAudioClip, handle));
    RY_IO_TRY(RyObject::Save(handle, part, force_extensions, version));
    // The file keeps the clip as imported, not as last played.
    RestoreImported();
    RY_IO_TRY(RyIOWriteUInt32(m_byte_count, handle));
    if (m_byte_count != 0) RY_IO_TRY(RyIOWriteBytes(m_samples.get(), 1, m_byte_count, handle));
    for (uint16_t field : {m_format, m_channels, m_width, m_rate})
        RY_IO_TRY(RyIOWriteUInt16(field, handle));
    if ((GetFlags() & kRyAudioClipFlagLoudness) != 0)
        RY_IO_TRY(RyIOWriteUInt16(m_loudness, handle));
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyAudioClip::SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                                       uint32_t version)
{
    return SaveExtensionsAfterEmptyTag(stream, part, version);
}

RyIOStatus RyAudioClip::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyObject::Load(handle, version));
    uint32_t byte_count = 0;
    RY_IO_TRY(RyIOReadUInt32(byte_count, handle));
    std::unique_ptr<uint8_t[]> samples;
    if (byte_count != 0)
    {
        // A count beyond the stream is a damaged record, not a buffer to make.
        if (!RyIOHandleHasBytes(handle, byte_count)) return kRyIOStatusError;
        samples.reset(new (std::nothrow) uint8_t[byte_count]);
        if (samples == nullptr) return kRyIOStatusError;
        RY_IO_TRY(RyIOReadBytes(samples.get(), byte_count, handle));
    }
    uint16_t format = 0, channels = 0, width = 0, rate = 0;
    for (uint16_t *field : {&format, &channels, &width, &rate})
        RY_IO_TRY(RyIOReadUInt16(*field, handle));
    // Reached once the samples and all four fields are read, so a failure before this leaves the
    // clip's earlier samples as they were.
    SetSamples(std::move(samples), byte_count, format, channels, width, rate);
    m_loudness = 100;
    if ((GetFlags() & kRyAudioClipFlagLoudness) != 0)
    {
        uint16_t loudness = 0;
        RY_IO_TRY(RyIOReadUInt16(loudness, handle));
        // The flag says the loudness is not 100; a stored value outside 0..100 is kept within.
        SetLoudness(loudness);
        // A stored 250 is clamped to 100, for which SetLoudness clears the flag; setting it again
        // keeps the loudness field in the record at the next Save.
        SetFlag(true, kRyAudioClipFlagLoudness);
    }
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

RyIOStatus RyAudioClip::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                       uint32_t byte_count)
{
    return LoadExtensionsAfterTag(stream, version, byte_count);
}

void RyAudioClipRegisterKind()
{
    RyAudioClipInstallCurrentSound();
    RyClipKindRegister(kRyKindAudioClip,
                       []() -> RyObject * { return new (std::nothrow) RyAudioClip; });
}
