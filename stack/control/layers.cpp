// The layer a control is composited in. The requested mode is what the script asked for; the
// effective one is what the control can be: only an undecorated group can scroll as one sprite
// or hand its children to the card as layers, and a static control whose ink is not a plain
// copy has to be a sprite so that its ink meets what lies below.
#include "stack/control/control.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/group/group.h"

namespace
{

constexpr uint32_t kShowBorder = kRyObjectFlagShowBorder;
constexpr uint32_t kShadow = 0x80;
constexpr uint32_t kShowName = 0x40000;
constexpr uint32_t kHScrollbar = 0x400000;
constexpr uint32_t kVScrollbar = 0x800000;
constexpr uint32_t kUnboundedHScroll = 0x10000000;
constexpr uint32_t kUnboundedVScroll = 0x20000000;

bool Any(uint32_t flags, uint32_t bits)
{
    return (flags & bits) != 0;
}

} // namespace

RyLayerMode RyControl::ComputeLayerAttributes(bool store)
{
    if (!m_layer_dirty) return GetEffectiveLayerMode();
    if (m_layer_id == 0)
    {
        m_layer_mode &= 7;
        m_layer_opaque = m_layer_sprite = false;
    }
    uint32_t flags = GetFlags();
    uint32_t type = GetType();
    bool focus_border = (GetExtraFlags() & kRyObjectExtraHideFocusBorder) == 0;
    bool is_group = type == kRyTypeGroup;
    bool group_decorated = Any(flags, kShowBorder | kShowName | kHScrollbar | kVScrollbar);
    bool field_decorated =
        Any(flags, kShowBorder | kShadow | kHScrollbar | kVScrollbar) || focus_border;

    bool opaque = false;
    if (RyBitmapEffects::IsContained(m_effects))
    {
        if (is_group)
            opaque = Any(flags, kRyObjectFlagOpaque) && !group_decorated;
        else if (type == kRyTypeField)
            opaque = Any(flags, kRyObjectFlagOpaque) && !field_decorated;
    }
    // Only a group's plainness enters the choice below: the other kinds never scroll or
    // contain.
    bool unadorned = false;
    if (is_group && m_effects == nullptr && !group_decorated)
    {
        uint32_t back = 0;
        unadorned = !Any(flags, kRyObjectFlagOpaque) ||
                    (GetColorIndex(kRyColorBack, back) &&
                     !Any(flags, kUnboundedHScroll | kUnboundedVScroll));
    }

    // The requested mode is a signed 3-bit value; a negative one chooses nothing.
    uint32_t requested = m_layer_mode & 7;
    if ((requested & 4) != 0) return GetEffectiveLayerMode();
    RyLayerMode effective;
    switch (requested)
    {
    case kRyLayerModeStatic:
        effective = GetInk() == kRyInkSrcCopy || GetInk() == kRyInkBlendSrcOver
                        ? kRyLayerModeStatic
                        : kRyLayerModeDynamic;
        break;
    case kRyLayerModeDynamic:
        effective = kRyLayerModeDynamic;
        break;
    case kRyLayerModeScrolling:
        effective = is_group && unadorned ? kRyLayerModeScrolling : kRyLayerModeDynamic;
        break;
    default:
        effective = is_group && !opaque && unadorned ? kRyLayerModeContainer : kRyLayerModeStatic;
        break;
    }
    if (store)
    {
        m_layer_mode = (m_layer_mode & 7) | uint32_t(effective) << 3;
        m_layer_opaque = opaque;
        m_layer_sprite = effective == kRyLayerModeDynamic || effective == kRyLayerModeScrolling;
        m_layer_dirty = false;
    }
    return effective;
}
