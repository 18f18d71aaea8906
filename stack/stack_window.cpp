// A stack's window as the screen gives it. The screen names windows by handle and tells their
// ids; the window events of the platform layer find their stack by that id.
#include "platform/windows/screen_context.h"
#include "stack/card.h"
#include "stack/object_messages.h"
#include "stack/stack.h"

void RyStack::SetRect(const RyRectangle &rect)
{
    RyRectangle old = GetRect();
    if (rect.x != old.x || rect.y != old.y) SetState(true, kRyStackStateMoved);
    RyObject::SetRect(rect);
    // The window follows, so that what is read back from it is the stack's own rectangle.
    if (HasWindow()) RyScreenContextGet().SetWindowGeometry(m_window, rect);
    if (m_current_card != nullptr) NotifyResize(old.width, old.height);
}

void RyStack::NotifyResize(uint16_t old_width, uint16_t old_height)
{
    if (m_current_card == nullptr) return;
    const RyRectangle &rect = GetRect();
    int32_t height = int32_t(rect.height) + m_scroll;
    uint16_t card_height = uint16_t(height < 0 ? 0 : height > 65535 ? 65535 : height);
    const RyRectangle &card = m_current_card->GetRect();
    if (card.width == rect.width && card.height == card_height) return;
    m_current_card->SetRect({0, 0, rect.width, card_height});
    // A card that had not taken the stack's size yet, such as a new one, just takes it.
    if (rect.width == old_width && rect.height == old_height) return;
    RyObjectSendWithIntegers(*m_current_card, "resizeStack",
                             {rect.width, card_height, old_width, old_height});
}

const RyPlatformWindow *RyStack::GetWindow() const
{
    // A minimised window shows nothing: callers drawing or placing over it must skip it.
    return HasWindow() && GetOpenCount() > 0 && !IsIconic() ? &m_window : nullptr;
}

bool RyStack::EnsureWindow()
{
    if (HasWindow()) return true;
    RyPlatformWindow window = {0, nullptr};
    if (!RyScreenContextGet().NewWindow(window) || window.handle == nullptr) return false;
    m_window = window;
    RyScreenContextGet().SetWindowGeometry(m_window, GetRect());
    return true;
}

void RyStack::ReleaseWindow()
{
    if (!HasWindow()) return;
    RyScreenContextGet().DestroyWindow(m_window);
    m_window = {0, nullptr};
}

void RyStack::Reconfigure()
{
    RyRectangle rect;
    if (!HasWindow() || !RyScreenContextGet().GetWindowGeometry(m_window, rect)) return;
    RyRectangle old = GetRect();
    if (rect.x == old.x && rect.y == old.y && rect.width == old.width && rect.height == old.height)
        return;
    if (rect.x != old.x || rect.y != old.y) SetState(true, kRyStackStateMoved);
    // Not SetRect: the window already has this rectangle.
    RyObject::SetRect(rect);
    NotifyResize(old.width, old.height);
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
