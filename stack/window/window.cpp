// A stack's window as the screen gives it. The screen names windows by handle and tells their
// ids; the window events of the platform layer find their stack by that id.
#include "objects/appearance/rectangle_conversions.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/core/player_hooks.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

void RyStack::SetRect(const RyRectangle &rect)
{
    // The view decides the stack's rectangle from the one asked for, and moves the window to
    // match, so that what is read back from it is the stack's own rectangle.
    TakeViewRect(SetRequestedRect(rect));
}

void RyStack::TakeViewRect(const RyRectangle &rect)
{
    RyRectangle old = GetRect();
    if (rect.x != old.x || rect.y != old.y) SetState(true, kRyStackStateMoved);
    RyObject::SetRect(rect);
    if (m_current_card != nullptr) NotifyResize(old.width, old.height);
}

void RyStack::NotifyResize(uint16_t old_width, uint16_t old_height)
{
    if (m_current_card == nullptr) return;
    const RyRectangle &rect = GetRect();
    uint16_t card_height = GetCardRect().height;
    const RyRectangle &card = m_current_card->GetRect();
    if (card.width == rect.width && card.height == card_height) return;
    m_current_card->Resize(rect.width, card_height);
    // A card that had not taken the stack's size yet, such as a new one, just takes it.
    if (rect.width == old_width && rect.height == old_height) return;
    RyObjectSendWithIntegers(*m_current_card, "resizeStack",
                             {rect.width, card_height, old_width, old_height});
}

const RyPlatformWindow *RyStack::GetWindow() const
{
    // A minimised window shows nothing: callers drawing or placing over it must skip it.
    return HasWindow() && GetWindowOpenings() > 0 && !IsIconic() ? &m_window : nullptr;
}

bool RyStack::EnsureWindow()
{
    if (HasWindow()) return true;
    RyPlatformWindow window = {0, nullptr};
    if (!RyScreenContextGet().NewWindow(window) || window.handle == nullptr) return false;
    m_window = window;
    // A stack read from a file has its rectangle without a view yet.
    if (!m_full_screen) m_requested_rect = GetRect();
    UpdateView(false);
    SetWindowGeometry();
    return true;
}

void RyStack::ReleaseWindow()
{
    if (!HasWindow()) return;
    // Players show nothing without the window.
    if (RyStackPlayerLayer.stop_of_stack != nullptr) RyStackPlayerLayer.stop_of_stack(this);
    RyScreenContextGet().DestroyWindow(m_window);
    m_window = {0, nullptr};
    m_window_title.reset();
    // A new window shows no cursor until one is set on it.
    m_cursor_id = 0;
}

void RyStack::RecreateWindow()
{
    if (!HasWindow()) return;
    RyScreenContext &screen = RyScreenContextGet();
    bool visible = (GetFlags() & kRyObjectFlagVisible) != 0;
    if (visible) screen.HideWindow(m_window);
    ReleaseWindow();
    // A style other than top-level opens the window in its own mode: modeless 3 to modal 5.
    uint32_t style = GetFlags() & kRyStackFlagStyle;
    if (style != 0) m_mode = style + 2;
    UpdateView(false);
    if (m_fonts_stale)
    {
        m_fonts_stale = false;
        RecomputeFonts();
    }
    // The new window shows nothing until it has its geometry and the stack takes it back.
    RyRedrawLockScreen();
    if (EnsureWindow()) Reconfigure();
    (void)RyRedrawUnlockScreen();
    InvalidateTitle();
    if (visible && HasWindow()) screen.ShowWindow(m_window, m_mode);
}

void RyStack::Reconfigure()
{
    RyRectangle rect;
    if (!HasWindow() || !RyScreenContextGet().GetWindowGeometry(m_window, rect)) return;
    // A script that set the rectangle under the screen lock has the last word: the window goes
    // back where it asked at the next update.
    if (m_geometry_pending && RyRedrawIsScreenLocked()) return;
    m_geometry_pending = false;
    RyRectangle old = m_window_rect;
    if (rect.x != old.x || rect.y != old.y || rect.width != old.width || rect.height != old.height)
    {
        m_window_rect = rect;
        UpdateTileCacheViewport();
        if (m_full_screen)
            UpdateView(false);
        else
        {
            // Back through the view, the window already being where it is; a move alone keeps
            // the stack's size exactly, whatever the rounding of a scaled view.
            RyRectangle mapped = RyRectangleFromGRectangleInterior(RyGRectangleApplyAffineTransform(
                {float(rect.x), float(rect.y), float(rect.width), float(rect.height)},
                RyGAffineTransformInvert(m_view_transform)));
            if (rect.width == old.width && rect.height == old.height)
            {
                mapped.width = m_view_stack_rect.width;
                mapped.height = m_view_stack_rect.height;
            }
            m_requested_rect = m_view_stack_rect = mapped;
            m_visible_rect = {0, 0, mapped.width, mapped.height};
        }
    }
    TakeWindowGeometry(true);
}

void RyStack::TakeWindowGeometry(bool send_move)
{
    if ((GetState() & kRyStackStateChangingGeometry) != 0 || !HasWindow() ||
        GetWindowOpenings() == 0)
        return;
    if (RyRedrawIsScreenLocked())
    {
        // Taken at the first update after the last unlock, unless a script sets the
        // rectangle meanwhile.
        m_geometry_to_take = true;
        RyRedrawSetScreenDirty();
        return;
    }
    m_geometry_to_take = false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    const RyRectangle &view = m_view_stack_rect;
    RyRectangle old = GetRect();
    bool resized = view.width != 0 && view.height != 0 &&
                   (view.width != old.width || view.height != old.height);
    bool moved = !(view.x == -1 && view.y == -1) && (view.x != old.x || view.y != old.y);
    if (!resized && !moved) return;
    RyRectangle taken = old;
    if (resized)
    {
        taken.width = view.width;
        taken.height = view.height;
        RyObject::SetRect(taken);
        NotifyResize(old.width, old.height);
        if (!self.IsValid()) return;
    }
    if (moved)
    {
        taken = GetRect();
        taken.x = view.x;
        taken.y = view.y;
        RyObject::SetRect(taken);
        if (send_move)
        {
            SetState(true, kRyStackStateMoved);
            if (m_current_card != nullptr)
                (void)RyObjectSendWithIntegers(*m_current_card, "moveStack", {taken.x, taken.y});
            if (!self.IsValid()) return;
        }
    }
    (void)ForEachAttachedStack(
        [](RyStack &attached, void *)
        {
            attached.TakeWindowGeometry(true);
            return true;
        },
        nullptr);
}

bool RyStack::ForEachAttachedStack(bool (*callback)(RyStack &stack, void *context), void *context)
{
    bool result = true;
    // The next one held through its handle: a callback may run scripts that delete stacks.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    for (RyStack *sub = GetFirstSubstack(); sub != nullptr;)
    {
        RyStack *next = GetNextSubstack(sub);
        RyOwnedHandle held =
            RyOwnedHandle::Retaining(next != nullptr ? next->GetHandle() : nullptr);
        if (sub->GetOwnerStack() == this && !(result = callback(*sub, context))) break;
        if (!self.IsValid() || (next != nullptr && !held.IsValid())) break;
        sub = next;
    }
    return result;
}

RyStack *RyStack::FindStackByWindowId(uintptr_t id)
{
    if (id == 0) return nullptr;
    RyScreenContext &screen = RyScreenContextGet();
    if (HasWindow() && screen.GetWindowId(m_window) == id) return this;
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        if (substack->HasWindow() && screen.GetWindowId(substack->m_window) == id) return substack;
    return nullptr;
}
