// The screen's windows on an X server: stack windows are top-level X windows named by their ids,
// placed in device pixels through the pixel scale; the hidden window is an input-only window
// that is never mapped. Without a server each operation is the base's.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/text/bidi.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "platform/host/host_x11.h"
#include "platform/interface/native_view.h"
#include "platform/linux/windows_screen.h"
#include "platform/linux/x11_window_hints.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/window_styles.h"

namespace
{

// Turns the engine's window, screen, pointer and bell requests into calls on the X host layer. A
// window's X id is kept in its RyPlatformWindow handle, and the dispatcher leads back from that id
// to the stack. Rectangles and points are logical on the engine's side and device pixels on the
// server's, so they are converted, and where needed cut to 16 bits, as they cross. Showing a stack
// writes its window manager hints before mapping it, hiding a dialog hands the keyboard on, and
// focus changes drive the palettes, the backdrop and the suspend and resume messages.
constexpr const char *kWindowClass = "Vantrel";
// The beep properties' codes and what −1 sets them to.
constexpr uint32_t kBeepLoudness = 37, kBeepPitch = 38, kBeepDuration = 39;
constexpr int32_t kDefaultPitch = 1440, kDefaultDuration = 1000;

// The handle holds the X id itself and is not a pointer to follow. A window of another kind, like
// a null handle, gives 0, which callers take as no window.
uint64_t IdOf(const RyPlatformWindow &window)
{
    return window.kind == 0 ? uint64_t(reinterpret_cast<uintptr_t>(window.handle)) : 0;
}

// Saturates instead of wrapping: 70000 gives 65535, where a bare cast would give 4464.
uint16_t Clamp16(uint32_t value)
{
    return uint16_t(value > 65535 ? 65535 : value);
}

} // namespace

RyNameRef RyWindowsScreen::GetDisplayName()
{
    if (!m_display_open) return RyScreenContext::GetDisplayName();
    // The name is made on the first call and kept by the screen. A failure keeps nothing, so the
    // next call tries again.
    if (m_display_name == nullptr)
    {
        std::string name = HostX11DisplayName();
        if (!RyNameCreateWithNativeChars(name.data(), uint32_t(name.size()), m_display_name.out()))
        {
            RyErrorReset();
            return kRyEmptyName;
        }
    }
    return m_display_name;
}

RyNameRef RyWindowsScreen::GetWindowingSystemName()
{
    if (!m_display_open) return RyScreenContext::GetWindowingSystemName();
    if (m_system_name == nullptr && !RyNameCreateWithNativeChars("X11", 3, m_system_name.out()))
    {
        RyErrorReset();
        return kRyEmptyName;
    }
    return m_system_name;
}

uint16_t RyWindowsScreen::GetVisualClass()
{
    return m_display_open ? uint16_t(HostX11VisualClass()) : RyScreenContext::GetVisualClass();
}

uint16_t RyWindowsScreen::GetDepth()
{
    return m_display_open ? uint16_t(HostX11Depth()) : RyScreenContext::GetDepth();
}

uint16_t RyWindowsScreen::GetWidth()
{
    if (!m_display_open) return RyScreenContext::GetWidth();
    uint32_t width = 0, height = 0, width_mm = 0, height_mm = 0;
    HostX11ScreenSize(width, height, width_mm, height_mm);
    // Logical width with the fraction dropped: 1366 pixels at a scale of 1.5 give 910.
    return Clamp16(uint32_t(width / GetPixelScale()));
}

uint16_t RyWindowsScreen::GetHeight()
{
    if (!m_display_open) return RyScreenContext::GetHeight();
    uint32_t width = 0, height = 0, width_mm = 0, height_mm = 0;
    HostX11ScreenSize(width, height, width_mm, height_mm);
    return Clamp16(uint32_t(height / GetPixelScale()));
}

uint16_t RyWindowsScreen::GetWidthMM()
{
    if (!m_display_open) return RyScreenContext::GetWidthMM();
    uint32_t width = 0, height = 0, width_mm = 0, height_mm = 0;
    HostX11ScreenSize(width, height, width_mm, height_mm);
    // Millimetres are a physical measure, so the pixel scale plays no part here.
    return Clamp16(width_mm);
}

uint16_t RyWindowsScreen::GetHeightMM()
{
    if (!m_display_open) return RyScreenContext::GetHeightMM();
    uint32_t width = 0, height = 0, width_mm = 0, height_mm = 0;
    HostX11ScreenSize(width, height, width_mm, height_mm);
    return Clamp16(height_mm);
}

void RyWindowsScreen::Beep()
{
    if (!m_display_open)
    {
        RyScreenContext::Beep();
        return;
    }
    RyStringRef sound = nullptr;
    // If no beep sound can be had, the server's bell rings. The sound is compared before the
    // release below, which runs whichever way the comparison went.
    bool internal =
        GetBeepSound(sound) && RyStringIsEqualToCString(sound, "internal", kRyStringOptionCaseless);
    if (sound != nullptr) RyValueRelease(sound);
    // The internal sound is the engine's pitch and length; the system one the server's bell.
    if (internal)
        HostX11Bell(m_beep_pitch, m_beep_duration);
    else
        HostX11Bell(0, 0);
}

void RyWindowsScreen::GetBeepProperty(uint32_t code, int32_t &r_value)
{
    // Loudness always reads 100 and SetBeepProperty ignores it. An unknown code leaves r_value as
    // the caller had it.
    if (code == kBeepLoudness)
        r_value = 100;
    else if (code == kBeepPitch)
        r_value = m_beep_pitch;
    else if (code == kBeepDuration)
        r_value = m_beep_duration;
}

void RyWindowsScreen::SetBeepProperty(uint32_t code, int32_t value)
{
    // The test for -1 comes before this clamp, so -1 restores the default while other negatives
    // become 0: a pitch of -1 gives 1440, -5 gives 0 and 70000 gives 65535.
    auto word = [](int32_t v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); };
    if (code == kBeepPitch)
        m_beep_pitch = word(value == -1 ? kDefaultPitch : value);
    else if (code == kBeepDuration)
        m_beep_duration = word(value == -1 ? kDefaultDuration : value);
}

bool RyWindowsScreen::NewWindow(RyPlatformWindow &r_window)
{
    if (!m_display_open) return RyScreenContext::NewWindow(r_window);
    // A window starts with no size of its own; its stack places it before showing it.
    uint64_t window = HostX11CreateWindow(0, 0, 1, 1, kWindowClass);
    // The host gives no reason for a failure, so each one is thrown as out of memory.
    if (window == 0) return RyErrorThrowOutOfMemory();
    // Kind 0 marks a window whose handle is an X id; IdOf accepts no other kind.
    r_window = {0, reinterpret_cast<void *>(uintptr_t(window))};
    return true;
}

void RyWindowsScreen::DestroyWindow(RyPlatformWindow &window)
{
    if (!m_display_open)
    {
        RyScreenContext::DestroyWindow(window);
        return;
    }
    // The soft mask is kept by window id, and a server may hand an id out again, so a mask left
    // here could end up on a later window. Mask and native views both go while the id still names
    // this window.
    m_soft_shapes.erase(IdOf(window));
    RyNativeViewsDetachFrom(IdOf(window));
    HostX11DestroyWindow(IdOf(window));
    // From here IdOf gives 0 for this record, so later calls that check the id do nothing.
    window.handle = nullptr;
}

bool RyWindowsScreen::GetWindowGeometry(const RyPlatformWindow &window, RyRectangle &r_rect)
{
    if (!m_display_open) return RyScreenContext::GetWindowGeometry(window, r_rect);
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    if (!HostX11GetWindowRect(IdOf(window), x, y, width, height)) return false;
    // Cut to the 16-bit range in device pixels first, because the conversion takes a 16-bit
    // rectangle.
    r_rect = ScreenToLogicalRect({int16_t(x < -32768  ? -32768
                                          : x > 32767 ? 32767
                                                      : x),
                                  int16_t(y < -32768  ? -32768
                                          : y > 32767 ? 32767
                                                      : y),
                                  Clamp16(width), Clamp16(height)});
    return true;
}

// The client rectangle grown by the frame the window manager reports. When the property is missing
// or malformed the sides stay 0 and the result is the client rectangle alone.
bool RyWindowsScreen::GetWindowFrameRect(const RyPlatformWindow &window, RyRectangle &r_rect)
{
    if (!m_display_open) return RyScreenContext::GetWindowGeometry(window, r_rect);
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    if (!HostX11GetWindowRect(IdOf(window), x, y, width, height)) return false;
    HostX11Property extents;
    // Left, right, top and bottom, as the window manager wrote them.
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    // Xlib hands out format 32 items as longs, 8 bytes each on a 64-bit system, so the size is
    // checked in longs and not in 4-byte words.
    if (HostX11GetProperty(IdOf(window), "_NET_FRAME_EXTENTS", 4, extents) &&
        extents.format == 32 && extents.count == 4 && extents.data.size() == 4 * sizeof(long))
    {
        long items[4];
        // Copied out because the byte buffer need not be aligned for a long.
        std::memcpy(items, extents.data.data(), sizeof items);
        // The property is whatever the window manager wrote, so each side is held to 0 to 4096
        // before it enters the sums.
        auto side = [](long value) { return int64_t(value < 0 ? 0 : value > 4096 ? 4096 : value); };
        left = side(items[0]), right = side(items[1]), top = side(items[2]),
        bottom = side(items[3]);
    }
    auto position = [](int64_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    auto size = [](int64_t v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); };
    // A 400 by 300 client at (100, 80) with sides left 5, right 5, top 30 and bottom 5 gives (95,
    // 50), 410 by 335.
    r_rect = ScreenToLogicalRect({position(x - left), position(y - top), size(width + left + right),
                                  size(height + top + bottom)});
    return true;
}

void RyWindowsScreen::SetWindowGeometry(const RyPlatformWindow &window, const RyRectangle &rect)
{
    if (!m_display_open)
    {
        RyScreenContext::SetWindowGeometry(window, rect);
        return;
    }
    RyRectangle device = LogicalToScreenRect(rect);
    HostX11MoveResizeWindow(IdOf(window), device.x, device.y, device.width, device.height);
}

RyWindowLimitsPlace RyWindowsScreen::GetWindowLimitsPlace(const RyRectangle &rect)
{
    // The starting values stand when no display is known: empty rectangles and the screen's own
    // pixel scale.
    RyWindowLimitsPlace place = {0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, GetPixelScale()};
    const std::vector<RyDisplayInfo> &displays = GetDisplays(false);
    // The first display listed is taken as the primary one.
    if (!displays.empty()) place.primary_work = LogicalToScreenRect(displays.front().working_area);
    if (const RyDisplayInfo *display = GetNearestDisplay(rect))
    {
        // These come from the display nearest the rectangle, so its scale may differ from the
        // screen-wide one set above.
        place.work = LogicalToScreenRect(display->working_area);
        place.viewport = LogicalToScreenRect(display->viewport);
        place.scale = display->pixel_scale;
    }
    return place;
}

// Writes the whole set of hints afresh, and clears a transient owner that no longer applies, so
// that nothing from an earlier mode lingers. ShowWindow calls it before mapping; RecreateWindow
// calls it for the new window before that one is shown.
void RyWindowsScreen::ApplyWindowHints(RyStack &stack, uint64_t id)
{
    uint32_t style = 0, ex_style = 0;
    stack.ComputeWindowStyles(style, ex_style);
    bool decorated = (stack.GetFlags() & kRyStackFlagDecorationsSet) != 0;
    // A stack whose decorations were never set can be closed; once they are set, the close
    // decoration decides.
    bool can_close = !decorated || (stack.GetDecorations() & kRyDecorationClose) != 0;
    RyX11WindowHints hints = RyX11ComputeWindowHints(stack.GetMode(), style, ex_style, can_close);
    HostX11SetAtomProperty(id, "_NET_WM_WINDOW_TYPE", {hints.type});
    std::vector<const char *> states;
    if (hints.modal) states.push_back("_NET_WM_STATE_MODAL");
    if (hints.above) states.push_back("_NET_WM_STATE_ABOVE");
    if (hints.skip_taskbar) states.push_back("_NET_WM_STATE_SKIP_TASKBAR");
    // Written even when the list is empty, which replaces earlier states. Window managers read
    // this property as a window is mapped, hence the need to come before the map.
    HostX11SetAtomProperty(id, "_NET_WM_STATE", states);
    // The Motif hints are five words: flags, functions, decorations, input mode and status. The
    // last two stay 0.
    HostX11SetCardinalProperty(
        id, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS",
        {hints.motif_flags, hints.motif_functions, hints.motif_decorations, 0, 0});
    // A modal stack, a sheet or a palette stays over the stack it belongs to: the default stack,
    // else the first other open stack with a window.
    uint64_t owner = 0;
    if (hints.transient)
    {
        // The default stack is passed over when it is this very stack, since a window cannot be
        // transient for itself, or when it has no window yet.
        auto *home = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
        if (home != nullptr && home != &stack && home->GetWindow() != nullptr)
            owner = IdOf(*home->GetWindow());
        // At gives null past the last open stack, which ends the search, as does the first owner
        // found.
        for (uint32_t i = 0;
             owner == 0 && RyOpenStacks != nullptr && RyOpenStacks->At(i) != nullptr; i++)
        {
            RyStack *other = RyOpenStacks->At(i);
            if (other != &stack && other->GetWindow() != nullptr) owner = IdOf(*other->GetWindow());
        }
    }
    if (owner != 0)
        HostX11SetCardinalProperty(id, "WM_TRANSIENT_FOR", "WINDOW", {owner});
    else
        HostX11DeleteProperty(id, "WM_TRANSIENT_FOR");
    // The frame is the window manager's: the limits are the content's, in device pixels. A
    // window manager has one largest size for maximising and resizing alike, and places a
    // maximised window itself.
    if ((stack.GetFlags() & kRyStackFlagResizable) != 0)
    {
        // The limits depend on the display the stack is nearest to, so they are worked out again
        // each time the hints are applied.
        RyMinMaxInfo info = {};
        stack.GetMinMaxInfo(GetWindowLimitsPlace(stack.GetRect()), info);
        // Modes below modal can be maximised, so their largest size is the maximised one; the
        // others use the largest size for dragging.
        bool maximisable = stack.GetMode() < kRyStackModeModal;
        auto device = [](int32_t size) { return uint32_t(std::clamp<int32_t>(size, 0, 32767)); };
        HostX11SetSizeHints(id, device(info.min_track_width), device(info.min_track_height),
                            device(maximisable ? info.max_width : info.max_track_width),
                            device(maximisable ? info.max_height : info.max_track_height));
    }
    else
    {
        // Equal smallest and largest sizes tell the window manager that the window cannot be
        // resized. The size fixed is the one the window has at this moment, so it must have been
        // placed before the hints are applied.
        int32_t x = 0, y = 0;
        uint32_t width = 0, height = 0;
        if (HostX11GetWindowRect(id, x, y, width, height))
            HostX11SetSizeHints(id, width, height, width, height);
    }
}

void RyWindowsScreen::SetWindowOpacity(const RyPlatformWindow &window, uint8_t alpha)
{
    uint64_t id = IdOf(window);
    if (!m_display_open || id == 0) return;
    uint32_t opacity = RyX11OpacityOf(alpha);
    // For an opacity of 0 the property is removed instead of written: compositors draw a window
    // without it as opaque, whereas a stored 0 would mean fully transparent.
    if (opacity == 0)
        HostX11DeleteProperty(id, "_NET_WM_WINDOW_OPACITY");
    else
        HostX11SetCardinalProperty(id, "_NET_WM_WINDOW_OPACITY", "CARDINAL", {opacity});
    HostX11Flush();
}

void RyWindowsScreen::ShowWindow(const RyPlatformWindow &window, uint32_t)
{
    if (!m_display_open) return;
    uint64_t id = IdOf(window);
    RyStack *stack = RyDispatcher != nullptr ? RyDispatcher->FindStackByWindowId(window) : nullptr;
    // Hints go first so that the window manager finds type, states and limits in place when the
    // map request reaches it. A window no stack claims is mapped without them.
    if (stack != nullptr) ApplyWindowHints(*stack, id);
    // A stack set to open minimised is shown as an icon; an iconic window is mapped again,
    // which restores it.
    if (stack != nullptr && stack->IsIconic())
    {
        // Mapped before it is iconified, because under the ICCCM the request to turn iconic is
        // made for a window that is already in its normal state.
        HostX11MapWindow(id);
        HostX11IconifyWindow(id);
        return;
    }
    HostX11MapWindow(id);
}

void RyWindowsScreen::HideWindow(const RyPlatformWindow &window)
{
    if (!m_display_open) return;
    uint64_t id = IdOf(window);
    RyStack *stack = RyDispatcher != nullptr ? RyDispatcher->FindStackByWindowId(window) : nullptr;
    // Read before the unmap: the server moves the focus away from a window that stops being
    // viewable, so asking afterwards would not tell whether this one had it.
    bool had_focus = id != 0 && HostX11GetFocus() == id;
    HostX11UnmapWindow(id);
    // Only a modal stack or a sheet that held the keys passes them on; for other windows the focus
    // is left to the server and the window manager.
    if (stack == nullptr || !had_focus ||
        (stack->GetMode() != kRyStackModeModal && stack->GetMode() != kRyStackModeSheet))
        return;
    // The keys go back to the stack the dialog stood over: the default stack while it shows,
    // else the first other open stack that shows.
    auto shown = [stack](RyStack *other)
    {
        // Showing means having a window as well as the visible flag, because the window is used
        // below as the focus target. The stack being hidden is ruled out by name, whatever its
        // flag says.
        return other != nullptr && other != stack && other->GetWindow() != nullptr &&
               (other->GetFlags() & kRyObjectFlagVisible) != 0;
    };
    RyStack *next = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    // A default stack that does not show is dropped here, which lets the loop below look for
    // another.
    if (!shown(next)) next = nullptr;
    for (uint32_t i = 0;
         next == nullptr && RyOpenStacks != nullptr && RyOpenStacks->At(i) != nullptr; i++)
        if (shown(RyOpenStacks->At(i))) next = RyOpenStacks->At(i);
    if (next != nullptr) HostX11SetFocus(IdOf(*next->GetWindow()));
}

void RyWindowsScreen::RaiseWindow(const RyPlatformWindow &window)
{
    if (m_display_open) HostX11RaiseWindow(IdOf(window));
}

void RyWindowsScreen::IconifyWindow(const RyPlatformWindow &window)
{
    if (m_display_open) HostX11IconifyWindow(IdOf(window));
}

void RyWindowsScreen::UniconifyWindow(const RyPlatformWindow &window)
{
    if (m_display_open) HostX11MapWindow(IdOf(window));
}

void RyWindowsScreen::SetWindowTitle(const RyPlatformWindow &window, RyStringRef title)
{
    uint64_t id = IdOf(window);
    if (!m_display_open || id == 0 || title == nullptr) return;
    char *bytes = nullptr;
    if (!RyStringConvertToUTF8String(title, bytes))
    {
        // A title that cannot be converted leaves the window's present name alone, and the error
        // is cleared because the caller gets no result to check.
        RyErrorReset();
        return;
    }
    // The string keeps its own copy, so the converted buffer can be freed straight away.
    std::string text = bytes;
    RyMemoryDeleteArray(bytes);
    // A right-to-left title is embedded as such, so that a window manager laying it out
    // left-to-right still shows it in its own direction.
    if (RyBidiFirstStrongIsRightToLeft(title, 0)) text.insert(0, "\xE2\x80\xAB");
    // The name is written twice because window managers that follow EWMH prefer _NET_WM_NAME and
    // others read only WM_NAME.
    HostX11SetStringProperty(id, "_NET_WM_NAME", "UTF8_STRING", text);
    HostX11SetStringProperty(id, "WM_NAME", "UTF8_STRING", text);
    HostX11Flush();
}

void RyWindowsScreen::SetInputFocus(const RyPlatformWindow &window)
{
    if (m_display_open) HostX11SetFocus(IdOf(window));
}

void RyWindowsScreen::Sync()
{
    if (m_display_open) HostX11Sync();
}

void RyWindowsScreen::GrabPointer(const RyPlatformWindow &window)
{
    if (m_display_open && IdOf(window) != 0) (void)HostX11GrabPointer(IdOf(window));
    // Records that the engine asked for the grab, not that the server granted it: it is set
    // without a display and after a refused grab too.
    m_pointer_grabbed = true;
}

void RyWindowsScreen::ReleasePointer()
{
    m_pointer_grabbed = false;
    if (m_display_open) HostX11UngrabPointer();
}

void RyWindowsScreen::QueryMouse(int16_t &r_x, int16_t &r_y)
{
    int32_t x = 0, y = 0;
    // A failed query takes the same way out as a missing display, so both coordinates are still
    // handled by the base.
    if (!m_display_open || !HostX11QueryPointer(x, y))
    {
        RyScreenContext::QueryMouse(r_x, r_y);
        return;
    }
    RyPoint point = ScreenToLogicalPoint({int16_t(x), int16_t(y)});
    r_x = point.x;
    r_y = point.y;
}

void RyWindowsScreen::SetMouse(int16_t x, int16_t y)
{
    if (!m_display_open) return;
    RyPoint point = LogicalToScreenPoint({x, y});
    HostX11WarpPointer(point.x, point.y);
}

RyStack *RyWindowsScreen::GetStackAtPoint(int16_t x, int16_t y)
{
    if (!m_display_open || RyDispatcher == nullptr) return nullptr;
    // The host is given the windows of the open stacks to choose from, and 0 from it means that
    // none was found at the point.
    std::vector<uint64_t> windows;
    if (RyOpenStacks != nullptr)
        for (uint32_t i = 0; RyStack *stack = RyOpenStacks->At(i); i++)
            if (const RyPlatformWindow *window = stack->GetWindow())
                windows.push_back(IdOf(*window));
    RyPoint point = LogicalToScreenPoint({x, y});
    uint64_t found = HostX11WindowAtPoint(point.x, point.y, windows);
    if (found == 0) return nullptr;
    // The dispatcher looks windows up by record, so the id is wrapped again as kind 0, the form
    // NewWindow gives it.
    return RyDispatcher->FindStackByWindowId({0, reinterpret_cast<void *>(uintptr_t(found))});
}

void RyWindowsScreen::FollowApplicationFocus(bool focus_in)
{
    if (!m_display_open || RyOpenStacks == nullptr) return;
    // Gaining focus settles that the application is active. Losing it does not, since the focus
    // may only have moved to another of its stacks, so the present holder is looked up.
    bool active = focus_in;
    if (!focus_in)
    {
        uint64_t focus = HostX11GetFocus();
        // With no focus holder nothing can be concluded, and the state stays as it was until a
        // later event.
        if (focus == 0) return;
        RyPlatformWindow holder = {0, reinterpret_cast<void *>(uintptr_t(focus))};
        active = RyDispatcher != nullptr && RyDispatcher->FindStackByWindowId(holder) != nullptr;
    }
    // Ahead of the test for a change, so that palettes rise on each focus gain, including a move
    // from one stack to another.
    if (focus_in) KeepPalettesAbove();
    // Going from one stack to another, the loss finds a stack of ours holding the focus, active
    // stays true and no suspend is sent.
    if (active == RyOpenStacks->IsApplicationActive()) return;
    // Both calls take the opposite sense, true when the application goes behind. They come before
    // the message, so a resume or suspend handler runs with palettes and backdrop already
    // switched.
    RyOpenStacks->ActivatePalettes(!active);
    ShowBackdropForActivation(!active);
    // The application as a whole came to the front or went behind another client.
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    if (RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr)
        (void)RyObjectSend(*card, active ? "resume" : "suspend");
}

void RyWindowsScreen::KeepPalettesAbove()
{
    if (!m_display_open || RyOpenStacks == nullptr || !RyRaisePalettes) return;
    // The ids are gathered in open-stack order first, because the raising below runs through them
    // backwards.
    std::vector<uint64_t> palettes;
    for (uint32_t i = 0; RyStack *stack = RyOpenStacks->At(i); i++)
        if (stack->GetMode() == kRyStackModePalette && stack->IsVisible(false))
            if (const RyPlatformWindow *window = stack->GetWindow())
                palettes.push_back(IdOf(*window));
    // Raised from the last listed up, so that the first of the open stacks ends on top.
    for (auto palette = palettes.rbegin(); palette != palettes.rend(); ++palette)
        HostX11RaiseWindow(*palette);
    // Comes after the palettes are raised, and only while at least one backdrop request stands and
    // the backdrop is not away.
    if (m_backdrop_window != 0 && !m_backdrop_away &&
        (m_backdrop_requests[0] || m_backdrop_requests[1]))
        HostX11StackChildAbove(m_backdrop_window, 0);
}
