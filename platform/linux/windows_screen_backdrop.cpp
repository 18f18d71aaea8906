// The backdrop: a window of its own kept below the engine's windows, covering the first
// display's working area (2 pixels short of a working area as tall as the display, so that a
// panel hidden at the edge can still come up) with the backdrop colour. Presses and releases on
// it go to the default stack's current card as "mouseDownInBackdrop" and "mouseUpInBackdrop",
// 1 for the left button and 2 for the others.
#include <cstring>

#include "exec/interface/interface.h"
#include "objects/engine/globals.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"
#include "platform/interface/wait_state.h"
#include "platform/linux/windows_screen.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

// Requests are numbered 0 and 1, each with its own flag in m_backdrop_requests. The backdrop is
// wanted while either flag is set, and ShowBackdrop and HideBackdrop ignore larger numbers.
constexpr uint32_t kRequests = 2;

// Keeps the high byte of each channel and sets the alpha byte to opaque: red 0xFFFF, green 0x8000
// and blue 0 give 0xFFFF8000.
uint32_t Pixel(RyColor color)
{
    return 0xFF000000u | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
           uint32_t(color.blue >> 8);
}

void SendToDefaultCard(const char *message, int32_t button)
{
    // The default stack may be gone or have no current card; the press or release is then dropped.
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card != nullptr) (void)RyObjectSendWithIntegers(*card, message, {button});
}

} // namespace

RyRectangle RyWindowsScreen::BackdropRect()
{
    const std::vector<RyDisplayInfo> &displays = GetDisplays(false);
    if (displays.empty()) return {0, 0, 0, 0};
    const RyDisplayInfo &first = displays.front();
    RyRectangle area = first.working_area;
    // Worked out in logical units and scaled only on return, so at a scale of 1.5 the 2 pixels
    // become 3 on the screen: 1080 becomes 1078, then 1617. The test for more than 2 keeps the
    // unsigned height from reaching zero or wrapping.
    if (m_taskbar_hidden)
        area = first.viewport;
    else if (area.height == first.viewport.height && area.height > 2)
        area.height = uint16_t(area.height - 2);
    return LogicalToScreenRect(area);
}

void RyWindowsScreen::PaintBackdrop()
{
    if (m_backdrop_window == 0) return;
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    // The size comes from the window itself, not from BackdropRect, so the buffer matches what is
    // on the screen now.
    if (!HostX11GetWindowRect(m_backdrop_window, x, y, width, height)) return;
    auto *pixels = static_cast<uint32_t *>(HostX11PixelBuffer(width, height));
    if (pixels == nullptr) return;
    uint32_t value = Pixel(m_backdrop_color);
    for (size_t i = 0; i < size_t(width) * height; i++)
        pixels[i] = value;
    (void)HostX11PutPixels(m_backdrop_window, 0, 0, width, height);
    HostX11Flush();
}

void RyWindowsScreen::ShowBackdrop(uint32_t request)
{
    // Repeating a request that already stands does nothing, while a first request from the other
    // number builds the window anew.
    if (!m_display_open || request >= kRequests || m_backdrop_requests[request]) return;
    m_backdrop_requests[request] = true;
    m_backdrop_away = false;
    // The window may be left from the other request, or unmapped by HideBackdrop, which does not
    // destroy it.
    if (m_backdrop_window != 0) HostX11DestroyWindow(m_backdrop_window);
    // Over the whole display the panel comes back: the backdrop leaves its place free.
    if (m_taskbar_hidden) ShowTaskbar(0, 0);
    // Must follow ShowTaskbar, which clears m_taskbar_hidden and rereads the displays;
    // BackdropRect depends on both.
    RyRectangle rect = BackdropRect();
    m_backdrop_window = HostX11CreateWindow(rect.x, rect.y, rect.width, rect.height, "RyBackdrop");
    if (m_backdrop_window == 0) return;
    // The type and state are set before the window is mapped, because a window manager reads them
    // when it first manages the window.
    HostX11SetAtomProperty(m_backdrop_window, "_NET_WM_WINDOW_TYPE",
                           {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    HostX11SetAtomProperty(m_backdrop_window, "_NET_WM_STATE",
                           {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR"});
    HostX11MapWindow(m_backdrop_window);
    HostX11StackChildAbove(m_backdrop_window, 0);
    PaintBackdrop();
}

void RyWindowsScreen::HideBackdrop(uint32_t request)
{
    if (!m_display_open || request >= kRequests || !m_backdrop_requests[request]) return;
    m_backdrop_requests[request] = false;
    // With one request left the away flag is kept, so the next activation can still bring the
    // window back.
    if (!m_backdrop_requests[0] && !m_backdrop_requests[1]) m_backdrop_away = false;
    if (m_backdrop_requests[0] || m_backdrop_requests[1])
        PaintBackdrop();
    else if (m_backdrop_window != 0)
        HostX11UnmapWindow(m_backdrop_window);
}

void RyWindowsScreen::ShowBackdropForActivation(bool deactivating)
{
    if (m_backdrop_window == 0 || !(m_backdrop_requests[0] || m_backdrop_requests[1])) return;
    // Being away unmaps the window but leaves the requests alone. RyHideBackdrop is tested only on
    // the way out, so a backdrop already away returns even if the setting has been turned off
    // since.
    if (deactivating && RyHideBackdrop && !m_backdrop_away)
    {
        HostX11UnmapWindow(m_backdrop_window);
        m_backdrop_away = true;
    }
    else if (!deactivating && m_backdrop_away)
    {
        // Back below every engine window, as when first shown.
        HostX11MapWindow(m_backdrop_window);
        HostX11StackChildAbove(m_backdrop_window, 0);
        m_backdrop_away = false;
        PaintBackdrop();
    }
}

void RyWindowsScreen::SetBackdrop(RyColor color, void *pattern, RyImage *)
{
    // An unchanged colour and pattern cost no repaint. A change made while nobody asks for the
    // backdrop is stored, and ShowBackdrop paints with it later.
    if (memcmp(&color, &m_backdrop_color, sizeof color) == 0 && pattern == m_backdrop_pattern)
        return;
    m_backdrop_color = color;
    m_backdrop_pattern = pattern;
    if (m_backdrop_requests[0] || m_backdrop_requests[1]) PaintBackdrop();
}

void RyWindowsScreen::CloseBackdrop()
{
    // Handle, requests and away flag are reset together, so a later ShowBackdrop starts afresh.
    if (m_backdrop_window != 0) HostX11DestroyWindow(m_backdrop_window);
    m_backdrop_window = 0;
    m_backdrop_requests[0] = m_backdrop_requests[1] = false;
    m_backdrop_away = false;
}

bool RyWindowsScreen::HandleBackdropMessage(void *window, uint32_t message, int64_t)
{
    // The zero test comes first because a null window would otherwise equal the handle of a
    // backdrop that does not exist.
    if (m_backdrop_window == 0 || window != reinterpret_cast<void *>(uintptr_t(m_backdrop_window)))
        return false;
    switch (message)
    {
    case kHostMessagePaint:
        PaintBackdrop();
        break;
    // A double-click message counts as one more press.
    case kHostMessageLeftButtonDown:
    case kHostMessageLeftButtonDoubleClick:
        SendToDefaultCard("mouseDownInBackdrop", 1);
        break;
    case kHostMessageRightButtonDown:
    case kHostMessageRightButtonDoubleClick:
    case kHostMessageMiddleButtonDown:
    case kHostMessageMiddleButtonDoubleClick:
        SendToDefaultCard("mouseDownInBackdrop", 2);
        break;
    case kHostMessageLeftButtonUp:
        SendToDefaultCard("mouseUpInBackdrop", 1);
        break;
    case kHostMessageRightButtonUp:
    case kHostMessageMiddleButtonUp:
        SendToDefaultCard("mouseUpInBackdrop", 2);
        break;
    default:
        break;
    }
    // Any message for the backdrop's window counts as handled, even one the switch ignores.
    return true;
}
