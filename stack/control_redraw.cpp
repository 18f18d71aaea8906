// Redraw requests of a control: each area it asks for is cut to every enclosing group and grown
// by the groups' effects on its way up, then joins the pending update of its stack, which draws
// it with the next screen update. Nothing is asked while the control is closed or hidden (its
// stack showing no invisible objects); a control a stack owns directly draws nowhere.
#include "objects/geometry.h"
#include "stack/bitmap_effects.h"
#include "stack/control.h"
#include "stack/stack.h"

namespace
{

bool SameRect(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

bool RyControl::ShowsInWindow()
{
    if (IsVisible(true)) return true;
    RyStack *stack = GetControlStack();
    return stack != nullptr && stack->GetShowInvisibles();
}

void RyControl::RedrawRectInLayer(const RyRectangle &rect, bool window)
{
    RyRectangle area = rect;
    for (RyObject *owner = GetOwner(); owner != nullptr && owner->GetType() != kRyTypeCard;
         owner = owner->GetOwner())
    {
        if (owner->GetType() != kRyTypeGroup) return;
        auto *group = static_cast<RyControl *>(owner);
        area = RyRectangleIntersect(area, group->GetRect());
        if (group->m_effects != nullptr)
            area = RyBitmapEffects::InflateRect(group->m_effects, area);
    }
    RyStack *stack = GetControlStack();
    if (window && stack != nullptr) stack->DirtyRect(area);
}

void RyControl::RedrawRectChange(const RyRectangle &old, bool force, bool window)
{
    RyRectangle current =
        IsVisible(false) || ShowsInWindow() ? GetEffectiveRect() : RyRectangle{0, 0, 0, 0};
    if (SameRect(old, current))
    {
        if (force) RedrawRectInLayer(current, window);
        return;
    }
    RedrawRectInLayer(old, window);
    RedrawRectInLayer(current, window);
}

bool RyControl::WantsRedraw()
{
    return GetOpenCount() != 0 && ShowsInWindow();
}

void RyControl::RedrawAll()
{
    if (WantsRedraw()) RedrawRectInLayer(GetEffectiveRect(), true);
}

void RyControl::RedrawRect(const RyRectangle &rect)
{
    if (WantsRedraw()) RedrawRectInLayer(RyBitmapEffects::InflateRect(m_effects, rect), true);
}

void RyControl::RedrawWithOutset(uint16_t width)
{
    if (!WantsRedraw()) return;
    RyRectangle grown = RyRectangleInset(GetRect(), int16_t(-int32_t(width)));
    RedrawRectChange(RyBitmapEffects::InflateRect(m_effects, grown), true, true);
}

void RyControl::RedrawFromOldRect(const RyRectangle &old)
{
    if (WantsRedraw()) RedrawRectChange(old, true, true);
}

void RyControl::RedrawForVisibility(const RyRectangle &before)
{
    if (GetOpenCount() == 0) return;
    RyObject *owner = GetOwner();
    RyStack *stack = GetControlStack();
    bool owner_shown = owner != nullptr && owner->IsVisible(true);
    if (!owner_shown && (stack == nullptr || !stack->GetShowInvisibles())) return;
    RedrawRectChange(IsVisible(false) ? RyRectangle{0, 0, 0, 0} : before, false, true);
}

void RyControl::SetRectAndRedraw(const RyRectangle &rect, bool force)
{
    if (!WantsRedraw())
    {
        SetRect(rect);
        return;
    }
    RyRectangle old = GetEffectiveRect();
    const RyRectangle &now = GetRect();
    if (rect.width != now.width || rect.height != now.height) force = true;
    SetRect(rect);
    RedrawRectChange(old, force, true);
}
