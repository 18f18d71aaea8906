// Top-level windows, the pointer, the monitors and the bell.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"

namespace
{

// MakeWindow selects these at creation. XSelectInput replaces this client's whole mask on a
// window, so a later selection on one of these windows has to name these bits again or lose them.
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                               ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                               PropertyChangeMask;

} // namespace

namespace
{

// A top-level window of the visual given (null: the default one), with what a window manager
// reads of it from the start.
Window MakeWindow(int32_t x, int32_t y, uint32_t width, uint32_t height, const char *class_name,
                  bool alpha)
{
    // Both callers return early without a display, so it is not tested here; DefaultScreen reads
    // through the pointer.
    Display *display = g_host_x11.display;
    HostX11State &state = g_host_x11;
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes = {};
    attributes.event_mask = kWindowEvents;
    // When the window is resized the server keeps the old pixels at the top left, instead of
    // discarding them as the default gravity does.
    attributes.bit_gravity = NorthWestGravity;
    // XCreateWindow reads only the attributes named in this mask, so the alpha branch must add a
    // bit for each further field it sets.
    unsigned long mask = CWBackPixel | CWEventMask | CWBitGravity;
    Visual *visual = nullptr; // the parent's
    int depth = CopyFromParent;
    if (alpha)
    {
        if (!HostX11FindAlphaVisual()) return 0;
        // Clear until drawn; a visual other than the root's needs its own colormap and border.
        attributes.background_pixel = 0;
        // Left out, the border and colormap would be taken from a parent that may have another
        // depth and visual, and the server would refuse the window with BadMatch.
        attributes.border_pixel = 0;
        attributes.colormap = state.alpha_colormap;
        mask |= CWBorderPixel | CWColormap;
        visual = state.alpha_visual;
        depth = 32;
    }
    else
        attributes.background_pixel = WhitePixel(display, screen);
    // The server refuses a width or height of zero, so 0 x 0 becomes 1 x 1; the size recorded
    // below is raised the same way.
    Window window = g_x11.XCreateWindow(display, DefaultRootWindow(display), x, y,
                                        width == 0 ? 1 : width, height == 0 ? 1 : height, 0, depth,
                                        InputOutput, visual, mask, &attributes);
    if (window == 0) return 0;
    // With this protocol set, a window manager sends a message when the user closes the window,
    // rather than cutting the client's connection.
    Atom protocols[] = {HostX11Atom("WM_DELETE_WINDOW")};
    g_x11.XSetWMProtocols(display, window, protocols, 1);
    XClassHint hint = {const_cast<char *>(class_name), const_cast<char *>(class_name)};
    g_x11.XSetClassHint(display, window, &hint);
    // Xlib takes items of format 32 as an array of longs even where a long has 64 bits, so the pid
    // is widened before its address is passed.
    long pid = long(getpid());
    g_x11.XChangeProperty(display, window, HostX11Atom("_NET_WM_PID"), XA_CARDINAL, 32,
                          PropModeReplace, reinterpret_cast<unsigned char *>(&pid), 1);
    // Where the window is asked to be is where it goes: the position is the program's.
    XSizeHints hints = {};
    hints.flags = PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = int(width);
    hints.height = int(height);
    g_x11.XSetWMNormalHints(display, window, &hints);
    if (alpha) state.alpha_windows.insert(window);
    // HostX11GetWindowSize answers from this record without asking the server. The last value is
    // the serial of the latest resize request, 0 while none has been sent.
    state.window_sizes[window] = {width == 0 ? 1 : width, height == 0 ? 1 : height, 0};
    HostX11DragMarkTarget(window);
    return window;
}

} // namespace

// Finds a 32-bit TrueColor visual once and keeps it. The colormap marks success: it is set last,
// and later calls return at once when it is there. Every alpha window shares it, so
// HostX11DestroyWindow leaves it alone.
bool HostX11FindAlphaVisual(void)
{
    HostX11State &state = g_host_x11;
    if (state.alpha_colormap != 0) return true;
    Display *display = state.display;
    XVisualInfo info = {};
    if (display == nullptr ||
        g_x11.XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &info) == 0)
        return false;
    state.alpha_visual = info.visual;
    state.alpha_colormap =
        g_x11.XCreateColormap(display, DefaultRootWindow(display), info.visual, AllocNone);
    return true;
}

// Makes an opaque window at a position on the root. It stays unmapped until HostX11MapWindow; 0
// means that there is no window.
uint64_t HostX11CreateWindow(int32_t x, int32_t y, uint32_t width, uint32_t height,
                             const char *class_name)
{
    if (g_host_x11.display == nullptr) return 0;
    return MakeWindow(x, y, width, height, class_name, false);
}

// A window's visual is fixed when it is created, so gaining or losing alpha takes a second window.
// This makes one over the same rectangle, unmapped, and leaves the first untouched;
// HostX11ShowInPlaceOf can then bring it into view.
uint64_t HostX11CreateWindowLike(uint64_t window, bool alpha, const char *class_name)
{
    Display *display = g_host_x11.display;
    XWindowAttributes attributes;
    if (display == nullptr || window == 0 ||
        g_x11.XGetWindowAttributes(display, Window(window), &attributes) == 0)
        return 0;
    int x = 0, y = 0;
    Window child = 0;
    // On the root, whatever frame a window manager put round it.
    g_x11.XTranslateCoordinates(display, Window(window), DefaultRootWindow(display), 0, 0, &x, &y,
                                &child);
    return MakeWindow(x, y, uint32_t(attributes.width), uint32_t(attributes.height), class_name,
                      alpha);
}

// Answers from the set that MakeWindow fills and HostX11DestroyWindow empties, without asking the
// server; a window that was not made here with alpha gives false.
bool HostX11HasAlpha(uint64_t window)
{
    return g_host_x11.alpha_windows.count(Window(window)) != 0;
}

// Puts the new window directly below the old one before mapping it, so that it comes up
// underneath. The old window is neither unmapped nor destroyed here; that is left to the caller.
void HostX11ShowInPlaceOf(uint64_t window, uint64_t old)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0 || old == 0) return;
    XWindowChanges changes = {};
    changes.sibling = Window(old);
    changes.stack_mode = Below;
    g_x11.XConfigureWindow(display, Window(window), CWSibling | CWStackMode, &changes);
    // XMapWindow keeps the stacking just asked for, where XMapRaised would put the window on top.
    // If the old window is hidden, the new one stays hidden too.
    if (HostX11IsMapped(old)) g_x11.XMapWindow(display, Window(window));
    g_x11.XFlush(display);
}

// Makes the window that hears display-wide messages, such as the settings'
// kHostMessageThemeChanged. It is InputOnly, which requires depth and border to be 0, and it is
// not mapped. Another call replaces the recorded window without destroying the earlier one.
uint64_t HostX11CreateHiddenWindow(void)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return 0;
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    Window window = g_x11.XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0,
                                        InputOnly, CopyFromParent, CWEventMask, &attributes);
    if (window != 0) g_host_x11.display_change_window = reinterpret_cast<void *>(uintptr_t(window));
    return window;
}

// The records go together with the window: an id can be given out again, and a stale entry would
// lend a later window the wrong size or alpha.
void HostX11DestroyWindow(uint64_t window)
{
    HostX11State &x = g_host_x11;
    if (x.display == nullptr || window == 0) return;
    HostX11ForgetContext(Window(window));
    x.alpha_windows.erase(Window(window));
    x.window_sizes.erase(Window(window));
    HostX11DragForget(Window(window));
    g_x11.XDestroyWindow(x.display, Window(window));
    g_x11.XFlush(x.display);
}

void HostX11MapWindow(uint64_t window)
{
    if (g_host_x11.display == nullptr || window == 0) return;
    g_x11.XMapRaised(g_host_x11.display, Window(window));
    g_x11.XFlush(g_host_x11.display);
}

// The withdrawal also sends the root a synthetic UnmapNotify, so a window manager notices even
// when the window was iconified and hence already unmapped.
void HostX11UnmapWindow(uint64_t window)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    // Withdrawn, not only unmapped: a window manager lets go of it too.
    g_x11.XWithdrawWindow(display, Window(window), DefaultScreen(display));
    g_x11.XFlush(display);
}

// This is a request to the window manager; without one running, nothing happens.
void HostX11IconifyWindow(uint64_t window)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    g_x11.XIconifyWindow(display, Window(window), DefaultScreen(display));
    g_x11.XFlush(display);
}

void HostX11RaiseWindow(uint64_t window)
{
    if (g_host_x11.display == nullptr || window == 0) return;
    g_x11.XRaiseWindow(g_host_x11.display, Window(window));
    g_x11.XFlush(g_host_x11.display);
}

void HostX11MoveResizeWindow(uint64_t window, int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    // The serial is read before the request is sent, so no other request may come between this and
    // XMoveResizeWindow. If NextRequest gives 120, the resize is request 120, and an event with
    // serial 119 was generated before it. Windows without a record do not get one here.
    if (auto known = g_host_x11.window_sizes.find(Window(window));
        known != g_host_x11.window_sizes.end())
        known->second = {width == 0 ? 1 : width, height == 0 ? 1 : height, NextRequest(display)};
    g_x11.XMoveResizeWindow(display, Window(window), x, y, width == 0 ? 1 : width,
                            height == 0 ? 1 : height);
    g_x11.XFlush(display);
}

// Asks the server for the rectangle on the root, at the cost of two round trips. The results are
// written only on success.
bool HostX11GetWindowRect(uint64_t window, int32_t &r_x, int32_t &r_y, uint32_t &r_width,
                          uint32_t &r_height)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return false;
    XWindowAttributes attributes;
    if (g_x11.XGetWindowAttributes(display, Window(window), &attributes) == 0) return false;
    // The attributes' x and y are relative to the parent, which may be a window manager's frame,
    // so the window's own corner is translated instead: a window at (4, 24) in a frame at (100,
    // 50) gives (104, 74).
    int x = 0, y = 0;
    Window child = 0;
    if (!g_x11.XTranslateCoordinates(display, Window(window), DefaultRootWindow(display), 0, 0, &x,
                                     &y, &child))
        return false;
    r_x = x;
    r_y = y;
    r_width = uint32_t(attributes.width);
    r_height = uint32_t(attributes.height);
    return true;
}

// Gives the recorded size first, which right after HostX11MoveResizeWindow is the size asked for,
// even if the server has not acted on it yet. Windows without a record cost a round trip.
bool HostX11GetWindowSize(uint64_t window, uint32_t &r_width, uint32_t &r_height)
{
    HostX11State &x = g_host_x11;
    if (x.display == nullptr || window == 0) return false;
    auto known = x.window_sizes.find(Window(window));
    if (known != x.window_sizes.end())
    {
        r_width = known->second.width;
        r_height = known->second.height;
        return true;
    }
    Window root = 0;
    int left = 0, top = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (g_x11.XGetGeometry(x.display, Window(window), &root, &left, &top, &width, &height, &border,
                           &depth) == 0)
        return false;
    r_width = width;
    r_height = height;
    return true;
}

bool HostX11IsMapped(uint64_t window)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return false;
    XWindowAttributes attributes;
    if (g_x11.XGetWindowAttributes(display, Window(window), &attributes) == 0) return false;
    // A mapped window with an unmapped ancestor is IsUnviewable and counts as mapped here;
    // HostX11WindowAtPoint is stricter and wants IsViewable.
    return attributes.map_state != IsUnmapped;
}

void HostX11SetFocus(uint64_t window)
{
    Display *display = g_host_x11.display;
    // The server answers a focus request for a window that is not viewable with BadMatch, so an
    // unmapped window is left alone.
    if (display == nullptr || window == 0 || !HostX11IsMapped(window)) return;
    g_x11.XSetInputFocus(display, Window(window), RevertToParent, CurrentTime);
    g_x11.XFlush(display);
}

uint64_t HostX11GetFocus(void)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return 0;
    Window focus = 0;
    int revert = 0;
    g_x11.XGetInputFocus(display, &focus, &revert);
    // No focus, focus that follows the pointer and focus on the root all become 0. Any other value
    // may be another client's window.
    return focus == PointerRoot || focus == DefaultRootWindow(display) ? 0 : focus;
}

void HostX11SetSizeHints(uint64_t window, uint32_t min_width, uint32_t min_height,
                         uint32_t max_width, uint32_t max_height)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    XSizeHints hints = {};
    long supplied = 0;
    // The hints are read first because setting them replaces the whole property; the position and
    // size flags from MakeWindow would be lost otherwise. Without earlier hints the zeroed ones
    // serve.
    g_x11.XGetWMNormalHints(display, Window(window), &hints, &supplied);
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = int(min_width);
    hints.min_height = int(min_height);
    hints.max_width = int(max_width);
    hints.max_height = int(max_height);
    g_x11.XSetWMNormalHints(display, Window(window), &hints);
}

// The final True asks for Expose events, so the area is painted again by whoever handles them. To
// X a width or height of 0 means up to the window's edge: x = 10 and width 0 in a window 200 wide
// clears 190 columns.
void HostX11ClearArea(uint64_t window, int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    if (g_host_x11.display == nullptr || window == 0) return;
    g_x11.XClearArea(g_host_x11.display, Window(window), x, y, width, height, True);
}

bool HostX11QueryPointer(int32_t &r_x, int32_t &r_y)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return false;
    Window root = 0, child = 0;
    int x = 0, y = 0, window_x = 0, window_y = 0;
    unsigned int mask = 0;
    // This is false when the pointer is on another screen, and the results are then left as they
    // were.
    if (!g_x11.XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &window_x,
                             &window_y, &mask))
        return false;
    r_x = x;
    r_y = y;
    return true;
}

void HostX11WarpPointer(int32_t x, int32_t y)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return;
    // With no source window the move is unconditional, and with the root as destination x and y
    // are absolute.
    g_x11.XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    g_x11.XFlush(display);
}

// Finds the candidate under a point, trying the root's children from the top down. A child that
// holds no candidate is passed over, so another client's window lying on top does not end the
// search.
uint64_t HostX11WindowAtPoint(int32_t x, int32_t y, const std::vector<uint64_t> &candidates)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!g_x11.XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    uint64_t found = 0;
    // Children come bottom first; a window manager's frame stands for the window it holds.
    for (unsigned int i = count; i-- > 0 && found == 0;)
    {
        // A child may be gone since the tree was listed; its query then gives 0 and it is skipped.
        XWindowAttributes attributes;
        if (g_x11.XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        // The right and bottom edges are outside: x = 100 with width 50 covers 100 to 149.
        if (x < attributes.x || y < attributes.y || x >= attributes.x + attributes.width ||
            y >= attributes.y + attributes.height)
            continue;
        for (uint64_t candidate : candidates)
        {
            Window window = Window(candidate), up = window, top = 0, *kids = nullptr;
            unsigned int kid_count = 0;
            // Walk up to the root's child that holds the candidate.
            while (up != 0 && g_x11.XQueryTree(display, up, &root, &top, &kids, &kid_count))
            {
                // Each query allocates its own list of children, which is not needed here, so it
                // is freed before the next step.
                if (kids != nullptr) g_x11.XFree(kids);
                if (top == root) break;
                up = top;
            }
            // For a candidate inside a frame on the root, the first step moves up to the frame and
            // the second stops there, as its parent is the root. A candidate directly on the root
            // stops at itself.
            if (up == children[i])
            {
                found = candidate;
                break;
            }
        }
    }
    if (children != nullptr) g_x11.XFree(children);
    return found;
}

std::vector<HostX11Monitor> HostX11ListMonitors(void)
{
    std::vector<HostX11Monitor> monitors;
    Display *display = g_host_x11.display;
    if (display == nullptr) return monitors;
    if (g_host_x11.has_randr)
    {
        int count = 0;
        XRRMonitorInfo *info =
            g_x11.XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        for (int i = 0; info != nullptr && i < count; i++)
            monitors.push_back({info[i].x, info[i].y, uint32_t(info[i].width),
                                uint32_t(info[i].height), info[i].primary != 0});
        if (info != nullptr) g_x11.XRRFreeMonitors(info);
    }
    // Without RandR, or when it names no monitor, the whole screen stands as one primary monitor,
    // so the list is empty only without a display.
    if (monitors.empty())
    {
        int screen = DefaultScreen(display);
        monitors.push_back({0, 0, uint32_t(DisplayWidth(display, screen)),
                            uint32_t(DisplayHeight(display, screen)), true});
    }
    return monitors;
}

void HostX11Bell(uint32_t pitch, uint32_t duration)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return;
    // Only when both are zero does the bell ring with the server's own settings; otherwise both
    // values are sent, a zero included.
    if (pitch == 0 && duration == 0)
    {
        g_x11.XBell(display, 0);
        g_x11.XFlush(display);
        return;
    }
    // The bell's settings are the server's, shared by every client: changed for this ring only.
    XKeyboardState saved;
    g_x11.XGetKeyboardControl(display, &saved);
    XKeyboardControl control = {};
    control.bell_pitch = int(pitch);
    control.bell_duration = int(duration);
    g_x11.XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &control);
    g_x11.XBell(display, 0);
    // The server handles a client's requests in order, so the bell takes the new settings before
    // the saved ones return. One flush sends the ring and the restoring together.
    control.bell_pitch = int(saved.bell_pitch);
    control.bell_duration = int(saved.bell_duration);
    g_x11.XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &control);
    g_x11.XFlush(display);
}
