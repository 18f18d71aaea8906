// A stack's window as the screen gives it. The screen names windows by handle and tells their
// ids; the window events of the platform layer find their stack by that id.
#include "platform/windows/screen_context.h"
#include "stack/stack.h"

const RyPlatformWindow *RyStack::GetWindow() const
{
    return HasWindow() && GetOpenCount() > 0 ? &m_window : nullptr;
}

bool RyStack::EnsureWindow()
{
    if (HasWindow()) return true;
    RyPlatformWindow window = {0, nullptr};
    if (!RyScreenContextGet().NewWindow(window) || window.handle == nullptr) return false;
    m_window = window;
    return true;
}

void RyStack::ReleaseWindow()
{
    if (!HasWindow()) return;
    RyScreenContextGet().DestroyWindow(m_window);
    m_window = {0, nullptr};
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
