// The pointer grab. The server ends a grab of its own accord when the window stops being
// viewable, and tells of a grab ending or another one beginning through crossing events of the
// grab and ungrab modes; each such end that the engine did not ask for is a loss. Events made by
// requests sent before the grab carry an older serial number, so an end told late of an earlier
// grab is no loss of this one.
#include <X11/Xlib.h>

#include "platform/host/host_messages.h"
#include "platform/host/host_x11_internal.h"

namespace
{

constexpr unsigned int kGrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

void Lose()
{
    HostX11State &x = g_host_x11;
    Window window = x.grab_window;
    x.grab_window = 0;
    (void)HostMessagesPost(reinterpret_cast<void *>(uintptr_t(window)), kHostMessageCaptureChanged,
                           0, 0);
}

} // namespace

bool HostX11GrabPointer(uint64_t window)
{
    HostX11State &x = g_host_x11;
    if (x.display == nullptr || window == 0) return false;
    unsigned long serial = NextRequest(x.display);
    // Every pointer event goes to the grab window, in its pixels, wherever the pointer is.
    int answer = g_x11.XGrabPointer(x.display, Window(window), False, kGrabEvents, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (answer != GrabSuccess) return false;
    x.grab_window = Window(window);
    x.grab_serial = serial;
    return true;
}

void HostX11UngrabPointer(void)
{
    HostX11State &x = g_host_x11;
    if (x.display == nullptr) return;
    // Forgotten first: the crossing events the release makes are no loss.
    x.grab_window = 0;
    g_x11.XUngrabPointer(x.display, CurrentTime);
    g_x11.XFlush(x.display);
}

uint64_t HostX11GrabWindow(void)
{
    return g_host_x11.grab_window;
}

void HostX11GrabFollowEvent(const XEvent &event)
{
    HostX11State &x = g_host_x11;
    // Only the server's word ends a grab: another client may send any event it likes.
    if (x.grab_window == 0 || event.xany.window != x.grab_window || event.xany.send_event) return;
    switch (event.type)
    {
    case UnmapNotify:
    case DestroyNotify:
        Lose();
        break;
    case EnterNotify:
    case LeaveNotify:
        if (event.xany.serial < x.grab_serial) break;
        if (event.xcrossing.mode == NotifyUngrab ||
            (event.type == LeaveNotify && event.xcrossing.mode == NotifyGrab))
            Lose();
        break;
    default:
        break;
    }
}
