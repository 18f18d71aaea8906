// A control's side of its native view: what the view is told on open and close, on a change of
// rectangle or visibility, and where its window lies. Card rectangles reach the window through
// the stack's device transform, so the view follows the stack's scroll, view and pixel scale.
#include <cmath>

#include "graphics/context.h"
#include "graphics/geometry.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/group/group.h"

void RyControl::SyncNativeView(RyNativeView &view)
{
    view.SetContentRect(GetNativeViewContentRect());
    view.SetRect(GetRect());
    view.SetTool(GetEffectiveTool());
    view.SetVisible(IsVisible(true));
}

RyRectangle RyControl::GetNativeViewContentRect()
{
    RyObject *owner = GetOwner();
    return owner != nullptr && owner->GetType() == kRyTypeGroup
               ? static_cast<RyGroup *>(owner)->GetNativeViewClip()
               : kRyNativeViewNoClip;
}

void RyControl::PaintNativeView(RyContext &context)
{
    RyNativeView *view = GetNativeView();
    if (view == nullptr || context.GetType() == kRyContextTypeScreen) return;
    RyGContext *graphics = nullptr;
    if (!context.LockGraphicsContext(graphics)) return;
    RyGContextSave(graphics);
    RyGContextTranslateCTM(graphics, float(GetRect().x), float(GetRect().y));
    (void)view->Paint(graphics);
    RyGContextRestore(graphics);
    context.UnlockGraphicsContext(graphics);
}

void RyControl::NativeViewClipChanged()
{
    RyNativeView *view = GetNativeView();
    if (view == nullptr) return;
    view->SetContentRect(GetNativeViewContentRect());
    view->SetRect(GetRect());
}

uint64_t RyControl::GetNativeViewWindow()
{
    RyStack *stack = GetControlStack();
    const RyPlatformWindow *window = stack != nullptr ? stack->GetWindow() : nullptr;
    if (window == nullptr || window->kind != 0) return 0;
    return uint64_t(reinterpret_cast<uintptr_t>(window->handle));
}

RyRectangle RyControl::MapNativeViewRect(const RyRectangle &rect)
{
    RyStack *stack = GetControlStack();
    if (stack == nullptr) return rect;
    RyGRectangle mapped = RyGRectangleApplyAffineTransform(
        {float(rect.x), float(rect.y), float(rect.width), float(rect.height)},
        stack->GetDeviceTransform());
    auto clamp = [](float v, float low, float high) { return v < low ? low : v > high ? high : v; };
    float left = std::floor(mapped.x), top = std::floor(mapped.y);
    float right = std::ceil(mapped.x + mapped.width), bottom = std::ceil(mapped.y + mapped.height);
    return {int16_t(clamp(left, -32768, 32767)), int16_t(clamp(top, -32768, 32767)),
            uint16_t(clamp(right - left, 0, 65535)), uint16_t(clamp(bottom - top, 0, 65535))};
}
