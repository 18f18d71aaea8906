// The control rows of the tool tip and the layer: the tip as text or as UTF-16, the rectangle
// the layer is cut to and the layer mode asked for, and what the effective mode comes to.
#include <iterator>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "stack/control/control.h"
#include "stack/control/properties.h"

namespace
{

// The cast is unchecked: these accessors may only be given a target whose object is a control.
RyControl &ControlOf(const RyPropertyTarget &target)
{
    return *static_cast<RyControl *>(target.object);
}

void Failed(RyExecContext &context)
{
    // Drops the pending error, so that the failure is carried by the context's status alone.
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

const RyEnumElement kLayerModes[] = {
    {"static", kRyLayerModeStatic, false},
    {"dynamic", kRyLayerModeDynamic, false},
    {"scrolling", kRyLayerModeScrolling, false},
    {"container", kRyLayerModeContainer, false},
};

} // namespace

const RyEnumTable kRyLayerModeEnum = {"Interface.LayerMode", std::size(kLayerModes), kLayerModes};

using A = RyControlPropertyAccessors;

void A::GetToolTip(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(ControlOf(target).GetTooltip());
}

void A::SetToolTip(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ControlOf(target).SetToolTip(*static_cast<const RyStringRef *>(value));
}

void A::GetUnicodeToolTip(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    if (!RyStringEncode(ControlOf(target).GetTooltip(), kRyStringEncodingUTF16, false,
                        *static_cast<RyDataRef *>(r_value)))
        Failed(context);
}

void A::SetUnicodeToolTip(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyDataRef data = *static_cast<const RyDataRef *>(value);
    RyOwned<RyString> text;
    // UTF-16 units take two bytes, so data of 5 bytes, say, would end in half a unit; it fails
    // before decoding and the old tip stays.
    if ((RyDataGetLength(data) & 1) != 0 ||
        !RyStringDecode(data, kRyStringEncodingUTF16, false, text.out()))
    {
        Failed(context);
        return;
    }
    ControlOf(target).SetTooltip(text);
}

void A::GetLayerClipRect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // The caller passes a pointer to its own rectangle: a clip is written into that rectangle, and
    // no clip is told by setting the pointer to null.
    RyRectangle *&r_slot = *static_cast<RyRectangle **>(r_value);
    if (!ControlOf(target).GetLayerClip(*r_slot)) r_slot = nullptr;
}

void A::SetLayerClipRect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ControlOf(target).SetLayerClipRect(static_cast<const RyRectangle *>(value));
}

void A::GetLayerMode(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ControlOf(target).GetRequestedLayerMode();
}

// Asks without storing, so reading the property leaves the dirty flag and the stored layer
// attributes as they were.
void A::GetEffectiveLayerMode(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ControlOf(target).ComputeLayerAttributes(false);
}

void A::SetLayerMode(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // Keeps the value within the three bits of the requested mode; 9, for example, becomes 1.
    ControlOf(target).SetLayerMode(RyLayerMode(*static_cast<const uint32_t *>(value) & 7));
}

void A::MarkLayerDirty(RyObject &object)
{
    static_cast<RyControl &>(object).MarkLayerAttributesDirty();
}

void RyControl::SetLayerMode(RyLayerMode mode)
{
    if (GetRequestedLayerMode() == mode) return;
    // Without this, ComputeLayerAttributes would go on returning the stored effective mode.
    m_layer_dirty = true;
    // The low three bits hold the requested mode and the effective one sits above them, untouched
    // here: 10 (effective 1, requested 2) with mode 3 becomes 8 | 3 = 11. A mode above 7 would
    // spill into the effective bits.
    m_layer_mode = (m_layer_mode & ~7u) | uint32_t(mode);
    RedrawAll();
}

void RyControl::SetLayerClipRect(const RyRectangle *clip)
{
    bool changed;
    if (clip == nullptr)
    {
        // Clearing counts as a change only if a clip was set; the old rectangle stays in
        // m_layer_clip.
        changed = m_has_layer_clip;
        m_has_layer_clip = false;
    }
    else
    {
        // The flag is tested first because m_layer_clip may be left from a cleared clip: setting
        // that same rectangle again still has to redraw.
        changed = !m_has_layer_clip || clip->x != m_layer_clip.x || clip->y != m_layer_clip.y ||
                  clip->width != m_layer_clip.width || clip->height != m_layer_clip.height;
        m_has_layer_clip = true;
        m_layer_clip = *clip;
    }
    if (changed) RedrawAll();
}
