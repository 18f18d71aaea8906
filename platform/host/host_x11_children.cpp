// Child windows that hold other clients' windows: a container inside a stack's window, into
// which a foreign window is reparented. The foreign window goes into the engine's save-set
// while it is held, so that an engine that dies gives it back to the root window alive.
#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"
#include "platform/host/host_x11_library.h"

uint64_t HostX11CreateChildWindow(uint64_t parent)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || parent == 0) return 0;
    XSetWindowAttributes attributes = {};
    Window window = g_x11.XCreateWindow(display, Window(parent), 0, 0, 1, 1, 0, CopyFromParent,
                                        InputOutput, nullptr, 0, &attributes);
    g_x11.XFlush(display);
    return window;
}

void HostX11ReparentWindow(uint64_t window, uint64_t parent, int32_t x, int32_t y)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    Window to = parent != 0 ? Window(parent) : DefaultRootWindow(display);
    g_x11.XReparentWindow(display, Window(window), to, x, y);
    g_x11.XFlush(display);
}

void HostX11SetInSaveSet(uint64_t window, bool kept)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    g_x11.XChangeSaveSet(display, Window(window), kept ? SetModeInsert : SetModeDelete);
    g_x11.XFlush(display);
}

void HostX11ShowChild(uint64_t window, bool shown)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    if (shown)
        g_x11.XMapWindow(display, Window(window));
    else
        g_x11.XUnmapWindow(display, Window(window));
    g_x11.XFlush(display);
}

void HostX11StackChildAbove(uint64_t window, uint64_t sibling)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    XWindowChanges changes = {};
    changes.sibling = Window(sibling);
    changes.stack_mode = sibling != 0 ? Above : Below;
    g_x11.XConfigureWindow(display, Window(window),
                           sibling != 0 ? CWSibling | CWStackMode : CWStackMode, &changes);
    g_x11.XFlush(display);
}
