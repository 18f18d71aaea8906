// X events as window messages: what a window system with those messages would have sent for
// the same input, so the window procedure needs nothing of X. Mouse points are in the window's
// pixels (the wheel's on the root); keys are host_x11_keys.cpp's.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <cstdlib>

#include "platform/host/host_messages.h"
#include "platform/host/host_x11_internal.h"
#include "platform/host/host_x11_selection_internal.h"

namespace
{

// A second press of the same button in this time and box is a double click.
constexpr Time kDoubleClickMilliseconds = 500;
constexpr int kDoubleClickDistance = 4;
constexpr int16_t kWheelStep = 120;

void *Handle(Window window)
{
    return reinterpret_cast<void *>(uintptr_t(window));
}

int64_t Point(int x, int y)
{
    return int64_t(uint16_t(int16_t(x))) | int64_t(uint16_t(int16_t(y))) << 16;
}

void Post(Window window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    (void)HostMessagesPost(Handle(window), message, wparam, lparam);
}

void PostButton(XButtonEvent &event, bool press)
{
    HostX11State &x = g_host_x11;
    if (event.button >= 4 && event.button <= 7)
    {
        if (!press) return;
        // Up and right are positive steps, as the window system of the wheel messages counts.
        bool positive = event.button == 4 || event.button == 7;
        int16_t delta = positive ? kWheelStep : int16_t(-kWheelStep);
        uint32_t message =
            event.button <= 5 ? kHostMessageMouseWheel : kHostMessageMouseHorizontalWheel;
        Post(event.window, message, uint64_t(uint16_t(delta)) << 16,
             Point(event.x_root, event.y_root));
        return;
    }
    static const uint32_t kDown[] = {kHostMessageLeftButtonDown, kHostMessageMiddleButtonDown,
                                     kHostMessageRightButtonDown};
    static const uint32_t kUp[] = {kHostMessageLeftButtonUp, kHostMessageMiddleButtonUp,
                                   kHostMessageRightButtonUp};
    static const uint32_t kDouble[] = {kHostMessageLeftButtonDoubleClick,
                                       kHostMessageMiddleButtonDoubleClick,
                                       kHostMessageRightButtonDoubleClick};
    if (event.button < 1 || event.button > 3) return;
    unsigned int index = event.button - 1;
    if (!press)
    {
        Post(event.window, kUp[index], 0, Point(event.x, event.y));
        return;
    }
    // The press after a double click starts a new chain, so three presses are a double click
    // and a press.
    bool twice = !x.press_was_double && x.press_window == event.window &&
                 x.press_button == event.button &&
                 event.time - x.press_time < kDoubleClickMilliseconds &&
                 std::abs(event.x - x.press_x) < kDoubleClickDistance &&
                 std::abs(event.y - x.press_y) < kDoubleClickDistance;
    x.press_was_double = twice;
    x.press_window = event.window;
    x.press_button = event.button;
    x.press_time = event.time;
    x.press_x = event.x;
    x.press_y = event.y;
    Post(event.window, twice ? kDouble[index] : kDown[index], 0, Point(event.x, event.y));
}

void PostWindowState(Window window)
{
    Display *display = g_host_x11.display;
    Atom state = HostX11Atom("WM_STATE");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (g_x11.XGetWindowProperty(display, window, state, 0, 2, False, state, &type, &format, &count,
                                 &after, &data) != Success)
        return;
    if (data != nullptr && format == 32 && count >= 1)
    {
        long value = reinterpret_cast<long *>(data)[0];
        if (value == IconicState)
            Post(window, kHostMessageSize, kHostSizeMinimized, 0);
        else if (value == NormalState)
            Post(window, kHostMessageMove, 0, 0);
    }
    if (data != nullptr) g_x11.XFree(data);
}

void Translate(XEvent &event)
{
    HostX11State &x = g_host_x11;
    Window root = DefaultRootWindow(x.display);
    HostX11GrabFollowEvent(event);
    // A new screen size, or a change of a crtc, an output or a monitor's resources.
    if (x.has_randr && (event.type == x.randr_event_base + RRScreenChangeNotify ||
                        event.type == x.randr_event_base + RRNotify))
    {
        g_x11.XRRUpdateConfiguration(&event);
        (void)HostMessagesPost(x.display_change_window, kHostMessageDisplayChange, 0, 0);
        return;
    }
    switch (event.type)
    {
    case KeyPress:
    case KeyRelease:
        HostX11PostKey(event.xkey, event.type == KeyPress);
        break;
    case ButtonPress:
    case ButtonRelease:
        PostButton(event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify:
        Post(event.xmotion.window, kHostMessageMouseMove, 0,
             Point(event.xmotion.x, event.xmotion.y));
        break;
    case EnterNotify:
        g_host_x11.pointer_window = event.xcrossing.window;
        if (event.xcrossing.mode == NotifyNormal)
            Post(event.xcrossing.window, kHostMessageSetCursor, 0, kHostHitClient);
        break;
    case LeaveNotify:
        if (g_host_x11.pointer_window == event.xcrossing.window) g_host_x11.pointer_window = 0;
        // The window procedure asks whether the pointer is still over the window.
        if (event.xcrossing.mode == NotifyNormal)
            Post(event.xcrossing.window, kHostMessageApp, 0, 0);
        break;
    case FocusIn:
    case FocusOut:
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyPointer)
            break;
        // Keys held while another window had the focus were let go there, or are still held
        // and repeat here as fresh presses.
        if (event.type == FocusIn) x.held_keys.clear();
        if (XIC context = HostX11ContextOf(event.xfocus.window))
            event.type == FocusIn ? g_x11.XSetICFocus(context) : g_x11.XUnsetICFocus(context);
        Post(event.xfocus.window,
             event.type == FocusIn ? kHostMessageSetFocus : kHostMessageKillFocus, 0, 0);
        break;
    case Expose:
        Post(event.xexpose.window, kHostMessagePaint,
             HostX11PackRect(event.xexpose.x, event.xexpose.y, uint32_t(event.xexpose.width),
                             uint32_t(event.xexpose.height)),
             event.xexpose.count);
        break;
    case ConfigureNotify:
        if (event.xconfigure.window != event.xconfigure.event) break;
        if (auto known = x.window_sizes.find(event.xconfigure.window);
            known != x.window_sizes.end() && event.xconfigure.serial >= known->second.serial)
            known->second = {uint32_t(event.xconfigure.width), uint32_t(event.xconfigure.height),
                             event.xconfigure.serial};
        Post(event.xconfigure.window, kHostMessageMove, 0, 0);
        Post(event.xconfigure.window, kHostMessageSize, kHostSizeRestored,
             int64_t(uint16_t(event.xconfigure.width)) | int64_t(uint16_t(event.xconfigure.height))
                                                             << 16);
        break;
    case PropertyNotify:
        HostX11SettingsFollowEvent(event);
        if (event.xproperty.window == root)
        {
            Atom atom = event.xproperty.atom;
            if (atom == HostX11Atom("_NET_WORKAREA") || atom == HostX11Atom("RESOURCE_MANAGER"))
                (void)HostMessagesPost(x.display_change_window, kHostMessageDisplayChange, 0, 0);
        }
        else if (event.xproperty.atom == HostX11Atom("WM_STATE"))
            PostWindowState(event.xproperty.window);
        break;
    case ClientMessage:
        if (HostX11DragHandleMessage(event.xclient) ||
            HostX11SettingsHandleMessage(event.xclient) || HostX11TrayHandleMessage(event.xclient))
            break;
        if (event.xclient.message_type == HostX11Atom("WM_PROTOCOLS") &&
            event.xclient.format == 32 &&
            Atom(event.xclient.data.l[0]) == HostX11Atom("WM_DELETE_WINDOW"))
            Post(event.xclient.window, kHostMessageClose, 0, 0);
        break;
    case DestroyNotify:
        HostX11SettingsFollowEvent(event);
        x.window_sizes.erase(event.xdestroywindow.window);
        HostX11ForgetContext(event.xdestroywindow.window);
        HostX11DragForget(event.xdestroywindow.window);
        break;
    default:
        break;
    }
}

} // namespace

bool HostX11HandleEvent(XEvent &event)
{
    if (g_x11.XFilterEvent(&event, None))
    {
        if (event.type == KeyPress) HostX11KeyFiltered(event.xkey);
        return false;
    }
    if (HostX11SelectionHandleEvent(event)) return false;
    // A put's completion has served by being read: the connection knows how far the server is.
    if (g_host_x11.put_done_event != 0 && event.type == g_host_x11.put_done_event) return false;
    Translate(event);
    return true;
}

bool HostX11Drain(void)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return false;
    bool posted = false;
    // Reading here also notices a server that has gone, which ends the process.
    while (g_x11.XEventsQueued(display, QueuedAfterReading) > 0)
    {
        XEvent event;
        g_x11.XNextEvent(display, &event);
        posted |= HostX11HandleEvent(event);
    }
    return posted;
}
