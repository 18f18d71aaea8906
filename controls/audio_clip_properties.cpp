// The audio clip's table over the object table: its size, where it plays and how loud.
#include <iterator>

#include "controls/audio_clip.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "stack/control/properties.h"

namespace
{

// Lets scripts read a clip's size and read and set its play destination and loudness, through one
// table laid over the object's. Each row's functions receive an untyped value pointer, which they
// cast to the type the row declares, so the row and its functions must change together. The cast
// to a clip here is unchecked: the rows suit only targets whose object is a clip.
RyAudioClip &ClipOf(const RyPropertyTarget &target)
{
    return *static_cast<RyAudioClip *>(target.object);
}

// These are the enum's values, not the flag's: external is 0 here, yet it is the set flag on the
// clip, so the getter and setter translate between them.
constexpr uint32_t kDestinationExternal = 0;
constexpr uint32_t kDestinationInternal = 1;
const RyEnumElement kDestinations[] = {{"external", kDestinationExternal, false},
                                       {"internal", kDestinationInternal, false}};
const RyEnumTable kDestinationEnum = {"Interface.PlayDestination", std::size(kDestinations),
                                      kDestinations};

void GetSize(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ClipOf(t).GetByteCount();
}

void GetPlayDestination(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    bool external = (ClipOf(t).GetFlags() & kRyAudioClipFlagExternal) != 0;
    *static_cast<uint32_t *>(r_value) = external ? kDestinationExternal : kDestinationInternal;
}

// Any value but external clears the flag, which makes internal the state of an unflagged clip.
void SetPlayDestination(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    bool external = *static_cast<const uint32_t *>(value) == kDestinationExternal;
    ClipOf(t).SetFlag(external, kRyAudioClipFlagExternal);
}

void GetPlayLoudness(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<int32_t *>(r_value) = ClipOf(t).GetLoudness();
}

// The value is signed so that out-of-range numbers reach the clamp intact: -5 becomes 0 and 250
// becomes 100.
void SetPlayLoudness(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    (void)ClipOf(t).SetLoudness(*static_cast<const int32_t *>(value));
}

// Size has null for its setter, as the byte count changes only along with the samples.
constexpr RyPropertyInfo kAudioClipRows[] = {
    RyPropertyRow(kRyPropertySize, kRyPropertyTypeUInt32, nullptr, GetSize, nullptr),
    RyPropertyRow(kRyPropertyPlayDestination, kRyPropertyTypeEnum, &kDestinationEnum,
                  GetPlayDestination, SetPlayDestination),
    RyPropertyRow(kRyPropertyPlayLoudness, kRyPropertyTypeInt32, nullptr, GetPlayLoudness,
                  SetPlayLoudness),
};

constexpr auto kAudioClipIndex =
    RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kAudioClipRows, kRyObjectPropertyTable);
constexpr RyPropertyTable kAudioClipTable = RyPropertyTableMake(kAudioClipRows, kAudioClipIndex);

} // namespace

const RyPropertyTable *RyAudioClip::GetPropertyTable() const
{
    return &kAudioClipTable;
}
