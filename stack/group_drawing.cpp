// The group on the screen: its background when opaque, its children clipped to the viewport,
// its built-in scrollbars and its border; and which points and rectangles hit it. The group's
// own background is never hit through its children: only an opaque group answers for a point
// that none of its children takes.
#include "objects/geometry.h"
#include "stack/engine_view.h"
#include "stack/group.h"
#include "stack/scrollbar_control.h"

namespace
{

enum : uint32_t
{
    kSunkenBorder = 2,
};

RyControl *NextChild(RyControl *control)
{
    return static_cast<RyControl *>(control->Next());
}

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

} // namespace

void RyGroup::Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite)
{
    RyRectangle clip = dirty;
    if (!isolated)
    {
        context.Save();
        // A group drawn into its own layer has its opacity and ink applied with the layer.
        if (!sprite)
        {
            context.SetOpacity(uint8_t(uint32_t(GetOpacity()) * 255 / 100));
            context.SetInk(GetInk());
        }
    }
    if ((GetFlags() & kRyObjectFlagOpaque) != 0)
    {
        SetDrawingColor(context, kRyColorBack, false, true, false);
        context.FillRect(sprite ? dirty : GetRect());
    }
    RyRectangle children = sprite ? clip : RyRectangleIntersect(GetViewportRect(), clip);
    if (!IsEmpty(children) && m_controls != nullptr)
    {
        context.Save();
        context.ClipToRect(children);
        RyControl *child = m_controls;
        do
        {
            child->DrawIfVisible(context, children);
            child = NextChild(child);
        } while (child != m_controls);
        context.Restore();
    }
    RyRectangle bars = RyRectangleIntersect(GetRect(), clip);
    context.Save();
    context.ClipToRect(bars);
    if (m_h_scrollbar != nullptr && (GetFlags() & kRyGroupFlagHScrollbar) != 0)
        m_h_scrollbar->DrawIfVisible(context, bars);
    if (m_v_scrollbar != nullptr && (GetFlags() & kRyGroupFlagVScrollbar) != 0)
        m_v_scrollbar->DrawIfVisible(context, bars);
    context.Restore();
    context.SetOpacity(255);
    context.SetInk(kRyInkSrcCopy);
    DrawBorderAndLabel(context, clip);
    if (!isolated) context.Restore();
}

void RyGroup::DrawBorderAndLabel(RyContext &context, const RyRectangle &)
{
    bool labelled = (GetFlags() & kRyGroupFlagShowName) != 0 &&
                    (!RyStringIsEmpty(GetLabel()) || !RyNameIsEmpty(GetName()));
    // A labelled frame leaves a gap for its text, which needs the text measured in the
    // group's font.
    if (labelled || (GetFlags() & kRyObjectFlagShowBorder) == 0) return;
    if ((GetFlags() & kRyObjectFlagThreeD) != 0)
        RyObject::Draw3DBorder(context, GetRect(), kSunkenBorder, GetBorderWidth());
    else
        DrawBorder(context, GetRect(), GetBorderWidth());
}

bool RyGroup::Intersects(const RyRectangle &rect)
{
    if (!RyControl::Intersects(rect)) return false;
    if (m_h_scrollbar != nullptr && (GetFlags() & kRyGroupFlagHScrollbar) != 0 &&
        m_h_scrollbar->Intersects(rect))
        return true;
    if (m_v_scrollbar != nullptr && (GetFlags() & kRyGroupFlagVScrollbar) != 0 &&
        m_v_scrollbar->Intersects(rect))
        return true;
    // An empty group can only be picked up with the editing tools.
    if (m_controls == nullptr) return GetEffectiveTool() != kRyToolBrowse;
    RyControl *child = m_controls;
    do
    {
        if (child->Intersects(rect)) return true;
        child = NextChild(child);
    } while (child != m_controls);
    return false;
}

RyControl *RyGroup::FindAtPoint(int16_t x, int16_t y)
{
    if (!IsVisible(false) && !GetShowInvisibles()) return nullptr;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse)
        return nullptr;
    const RyRectangle &rect = GetRect();
    if (x < rect.x || y < rect.y || x >= rect.x + rect.width || y >= rect.y + rect.height)
        return nullptr;
    if (m_controls != nullptr)
    {
        RyControl *top = static_cast<RyControl *>(m_controls->Prev());
        RyControl *child = top;
        do
        {
            if (RyControl *hit = child->FindAtPoint(x, y)) return hit;
            child = static_cast<RyControl *>(child->Prev());
        } while (child != top);
    }
    return (GetFlags() & kRyObjectFlagOpaque) != 0 ? this : nullptr;
}
