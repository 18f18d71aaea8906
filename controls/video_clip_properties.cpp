// The video clip's table over the object table: its refresh flag, frame rate, scale, size and
// its bytes as text.
#include "controls/video_clip.h"
#include "foundation/values/error.h"
#include "objects/properties/property_table.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"

namespace
{

// Each row pairs a property with functions that get their value through an untyped pointer and
// cast it to the C++ type its row's property type calls for, so a row's type and its casts must
// change together. ClipOf casts the target's object without a check: the table is reachable only
// through RyVideoClip's GetPropertyTable, so the object has to be a clip. Values then go straight
// to the clip's own methods, and only the two text functions can report a failure.
RyVideoClip &ClipOf(const RyPropertyTarget &target)
{
    return *static_cast<RyVideoClip *>(target.object);
}

void GetDontRefresh(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<bool *>(r_value) = (ClipOf(t).GetFlags() & kRyVideoClipFlagDontRefresh) != 0;
}

void SetDontRefresh(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    (void)ClipOf(t).ChangeFlag(*static_cast<const bool *>(value), kRyVideoClipFlagDontRefresh);
}

// Empty while no frame rate is set.
void GetFrameRate(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    // The slot holds a pointer to the caller's number. The rate is written through it, and the
    // reference lets the null below replace the caller's pointer.
    uint16_t *&slot = *static_cast<uint16_t **>(r_value);
    if (!ClipOf(t).GetFrameRate(*slot)) slot = nullptr;
}

void SetFrameRate(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    // A null value passes through as it is and clears the rate.
    ClipOf(t).SetFrameRate(static_cast<const uint16_t *>(value));
}

void GetScale(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<double *>(r_value) = ClipOf(t).GetScale();
}

void SetScale(RyExecContext &, const RyPropertyTarget &t, const void *value)
{
    ClipOf(t).SetScale(*static_cast<const double *>(value));
}

void GetSize(RyExecContext &, const RyPropertyTarget &t, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ClipOf(t).GetByteCount();
}

void GetText(RyExecContext &context, const RyPropertyTarget &t, void *r_value)
{
    if (!ClipOf(t).GetText(*static_cast<RyStringRef *>(r_value)))
    {
        // The failure goes on as the context's status, so the error state is reset first.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void SetText(RyExecContext &context, const RyPropertyTarget &t, const void *value)
{
    if (!ClipOf(t).SetText(*static_cast<const RyStringRef *>(value)))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// The size has no setter, as it follows from the data: setting the text changes both.
constexpr RyPropertyInfo kVideoClipRows[] = {
    RyPropertyRow(kRyPropertyDontRefresh, kRyPropertyTypeBool, nullptr, GetDontRefresh,
                  SetDontRefresh),
    RyPropertyRow(kRyPropertyFrameRate, kRyPropertyTypeOptionalUInt16, nullptr, GetFrameRate,
                  SetFrameRate),
    RyPropertyRow(kRyPropertyScale, kRyPropertyTypeDouble, nullptr, GetScale, SetScale),
    RyPropertyRow(kRyPropertySize, kRyPropertyTypeUInt32, nullptr, GetSize, nullptr),
    RyPropertyRow(kRyPropertyText, kRyPropertyTypeString, nullptr, GetText, SetText),
};

constexpr auto kVideoClipIndex =
    RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kVideoClipRows, kRyObjectPropertyTable);
constexpr RyPropertyTable kVideoClipTable = RyPropertyTableMake(kVideoClipRows, kVideoClipIndex);

} // namespace

const RyPropertyTable *RyVideoClip::GetPropertyTable() const
{
    // The table is a constant with static storage, so the pointer stays valid for the whole run.
    return &kVideoClipTable;
}
