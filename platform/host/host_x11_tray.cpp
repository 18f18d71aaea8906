// The status icon in the system tray. The tray's manager owns the screen's tray selection and
// embeds the icon's window when asked by a dock request; a manager that starts later tells the
// root window (MANAGER), and the icon asks it too. Anyone can send that message, so the icon
// asks only the window that owns the selection when it is told.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <string>

#include "platform/host/host_x11_internal.h"

namespace
{

constexpr long kRequestDock = 0;
constexpr long kBeginMessage = 1;
// The bytes one message-data message carries.
constexpr size_t kMessageChunk = 20;

Atom TraySelection()
{
    std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(g_host_x11.display));
    return HostX11Atom(name.c_str());
}

// An opcode message to the manager: about the window named, with three items of its own.
void SendOpcode(Window manager, Window about, long opcode, long l2, long l3, long l4)
{
    Display *display = g_host_x11.display;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = HostX11Atom("_NET_SYSTEM_TRAY_OPCODE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = opcode;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    g_x11.XSendEvent(display, manager, False, NoEventMask, &event);
}

void Dock(Window manager, Window icon)
{
    SendOpcode(manager, manager, kRequestDock, long(icon), 0, 0);
    g_x11.XFlush(g_host_x11.display);
}

} // namespace

uint64_t HostX11TrayManager(void)
{
    if (g_host_x11.display == nullptr) return 0;
    return g_x11.XGetSelectionOwner(g_host_x11.display, TraySelection());
}

bool HostX11TrayDock(uint64_t window)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return false;
    if (g_host_x11.tray_icon == 0)
        // The announcements of managers that start later come to the root.
        g_x11.XSelectInput(display, DefaultRootWindow(display),
                           PropertyChangeMask | StructureNotifyMask);
    g_host_x11.tray_icon = Window(window);
    Window manager = Window(HostX11TrayManager());
    if (manager == None) return false;
    Dock(manager, Window(window));
    return true;
}

void HostX11TrayUndock(uint64_t window)
{
    if (g_host_x11.display == nullptr || g_host_x11.tray_icon != Window(window)) return;
    g_host_x11.tray_icon = 0;
}

bool HostX11TrayHandleMessage(const XClientMessageEvent &event)
{
    if (event.message_type != HostX11Atom("MANAGER") || event.format != 32) return false;
    Window icon = g_host_x11.tray_icon;
    if (icon == 0 || Atom(event.data.l[1]) != TraySelection()) return true;
    Window manager = Window(event.data.l[2]);
    if (manager != None && manager == Window(HostX11TrayManager())) Dock(manager, icon);
    return true;
}

bool HostX11TrayShowMessage(uint64_t window, const std::string &text, uint32_t timeout_ms)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return false;
    Window manager = Window(HostX11TrayManager());
    if (manager == None) return false;
    // The begin message tells the time shown, the length and the message's number.
    uint32_t id = ++g_host_x11.tray_message;
    SendOpcode(manager, Window(window), kBeginMessage, long(timeout_ms), long(text.size()),
               long(id));
    for (size_t at = 0; at < text.size(); at += kMessageChunk)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(window);
        event.xclient.message_type = HostX11Atom("_NET_SYSTEM_TRAY_MESSAGE_DATA");
        event.xclient.format = 8;
        size_t count = text.size() - at < kMessageChunk ? text.size() - at : kMessageChunk;
        text.copy(event.xclient.data.b, count, at);
        g_x11.XSendEvent(display, manager, False, NoEventMask, &event);
    }
    g_x11.XFlush(display);
    return true;
}
