// The group's side of its children's native views: they are clipped to the part of its
// viewport its enclosing groups leave visible, follow it when it scrolls, moves or resizes
// (which moves the children without telling them), and are hidden with it.
#include "objects/appearance/geometry.h"
#include "platform/interface/native_view.h"
#include "stack/group/group.h"

RyRectangle RyGroup::GetNativeViewClip()
{
    RyRectangle clip = GetViewportRect();
    RyObject *owner = GetOwner();
    if (owner != nullptr && owner->GetType() == kRyTypeGroup)
        clip = RyRectangleIntersect(clip, static_cast<RyGroup *>(owner)->GetNativeViewClip());
    return clip;
}

void RyGroup::NativeViewClipChanged()
{
    // Most stacks hold no views: their groups' every change would walk the children for none.
    if (!RyNativeViewsExist()) return;
    RyControl::NativeViewClipChanged();
    if (RyControl *child = m_controls) do
        {
            child->NativeViewClipChanged();
            child = static_cast<RyControl *>(child->Next());
        } while (child != m_controls);
}

void RyGroup::NativeViewVisibilityChanged()
{
    if (!RyNativeViewsExist()) return;
    RyControl::NativeViewVisibilityChanged();
    if (RyControl *child = m_controls) do
        {
            child->NativeViewVisibilityChanged();
            child = static_cast<RyControl *>(child->Next());
        } while (child != m_controls);
}
