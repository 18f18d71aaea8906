// Drops from other clients over the X drag protocol: the engine's top-level windows say they
// take drops (XdndAware), and a drag that enters one is followed from its enter to its leave or
// its drop. Only the source that entered is heard, only over the window it entered; what it
// lists is read up to the limits, so a client cannot make the engine follow a drag that never
// began or read without end.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <string>
#include <vector>

#include "platform/host/host_messages.h"
#include "platform/host/host_x11_internal.h"

namespace
{

// The protocol's version the engine speaks.
constexpr long kVersion = 5;
// The actions a source lists beside the one it asks for.
constexpr uint32_t kMaxListedActions = 16;

HostX11Drag &Drag()
{
    return g_host_x11.drag;
}

void *Handle(Window window)
{
    return reinterpret_cast<void *>(uintptr_t(window));
}

int64_t Point(int x, int y)
{
    return int64_t(uint16_t(int16_t(x))) | int64_t(uint16_t(int16_t(y))) << 16;
}

// The atoms of a 32-bit property of the source, at most the limit.
std::vector<Atom> ListedAtoms(Window source, const char *name, uint32_t limit)
{
    HostX11Property property;
    std::vector<Atom> atoms;
    if (!HostX11GetProperty(source, name, limit, property) || property.format != 32) return atoms;
    const long *items = reinterpret_cast<const long *>(property.data.data());
    size_t count = property.data.size() / sizeof(long);
    for (size_t i = 0; i < count && i < limit; i++)
        atoms.push_back(Atom(items[i]));
    return atoms;
}

std::vector<std::string> TypeNames(const std::vector<Atom> &atoms)
{
    std::vector<std::string> names;
    for (Atom atom : atoms)
    {
        if (atom == None) continue;
        // An atom the server does not know names nothing (the error is caught and counted).
        char *name = g_x11.XGetAtomName(g_host_x11.display, atom);
        if (name == nullptr) continue;
        names.emplace_back(name);
        g_x11.XFree(name);
    }
    return names;
}

// The modifiers held now, as the drag messages carry them.
uint64_t Modifiers()
{
    Display *display = g_host_x11.display;
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!g_x11.XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y,
                             &x, &y, &mask))
        return 0;
    return ((mask & ShiftMask) != 0 ? 1 : 0) | ((mask & ControlMask) != 0 ? 2 : 0) |
           ((mask & Mod1Mask) != 0 ? 4 : 0);
}

void Send(const char *type, long l1, long l2, long l3, long l4)
{
    Display *display = g_host_x11.display;
    Window source = Window(Drag().session.Source());
    XEvent reply = {};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display;
    reply.xclient.window = source;
    reply.xclient.message_type = HostX11Atom(type);
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = long(Drag().session.Target());
    reply.xclient.data.l[1] = l1;
    reply.xclient.data.l[2] = l2;
    reply.xclient.data.l[3] = l3;
    reply.xclient.data.l[4] = l4;
    g_x11.XSendEvent(display, source, False, NoEventMask, &reply);
    g_x11.XFlush(display);
}

void Items(const XClientMessageEvent &event, int64_t (&r_items)[5])
{
    for (int i = 0; i < 5; i++)
        r_items[i] = event.data.l[i];
}

void Enter(const XClientMessageEvent &event)
{
    int64_t items[5];
    Items(event, items);
    HostX11DragEnter enter;
    if (g_host_x11.drop_targets.count(event.window) == 0 ||
        !HostX11DragSession::ReadEnter(items, enter))
        return;
    HostX11Drag &drag = Drag();
    // A new drag ends the one before it, wherever that one was.
    if (uint64_t replaced = drag.session.Begin(event.window, enter.source))
        (void)HostMessagesPost(Handle(Window(replaced)), kHostMessageDragLeave, 0, 0);
    drag.types.clear();
    drag.asked = drag.listed = 0;
    drag.x = drag.y = 0;
    std::vector<Atom> types;
    Window source = Window(enter.source);
    if (enter.listed)
        types = ListedAtoms(source, "XdndTypeList", uint32_t(kHostX11DragMaxTypes));
    else
        for (uint64_t type : enter.types)
            types.push_back(Atom(type));
    drag.types = TypeNames(types);
    for (Atom action : ListedAtoms(source, "XdndActionList", kMaxListedActions))
        drag.listed |= HostX11DragActionOfAtom(action);
    (void)HostMessagesPost(Handle(event.window), kHostMessageDragEnter, Modifiers(), 0);
}

bool Follows(const XClientMessageEvent &event)
{
    return Drag().session.Follows(event.window, uint32_t(event.data.l[0]));
}

void Position(const XClientMessageEvent &event)
{
    if (!Follows(event)) return;
    Display *display = g_host_x11.display;
    HostX11Drag &drag = Drag();
    int32_t root_x = 0, root_y = 0;
    HostX11DragSession::ReadPoint(event.data.l[2], root_x, root_y);
    int x = 0, y = 0;
    Window child = 0;
    g_x11.XTranslateCoordinates(display, DefaultRootWindow(display), event.window, root_x, root_y,
                                &x, &y, &child);
    drag.x = x;
    drag.y = y;
    drag.asked = HostX11DragActionOfAtom(Atom(event.data.l[4]));
    (void)HostMessagesPost(Handle(event.window), kHostMessageDragOver, Modifiers(), Point(x, y));
}

} // namespace

void HostX11DragMarkTarget(Window window)
{
    long version = kVersion;
    g_x11.XChangeProperty(g_host_x11.display, window, HostX11Atom("XdndAware"), XA_ATOM, 32,
                          PropModeReplace, reinterpret_cast<unsigned char *>(&version), 1);
    g_host_x11.drop_targets.insert(window);
}

void HostX11DragForget(Window window)
{
    g_host_x11.drop_targets.erase(window);
    if (Drag().session.Target() != window) return;
    // The drag over a window that goes ends with it: the engine hears a leave.
    (void)HostMessagesPost(Handle(window), kHostMessageDragLeave, 0, 0);
    Drag() = {};
}

bool HostX11DragHandleMessage(const XClientMessageEvent &event)
{
    if (event.format != 32) return false;
    Atom type = event.message_type;
    if (type == HostX11Atom("XdndEnter"))
        Enter(event);
    else if (type == HostX11Atom("XdndPosition"))
        Position(event);
    else if (type == HostX11Atom("XdndLeave"))
    {
        if (!Follows(event)) return true;
        (void)HostMessagesPost(Handle(event.window), kHostMessageDragLeave, 0, 0);
        Drag() = {};
    }
    else if (type == HostX11Atom("XdndDrop"))
    {
        if (!Follows(event)) return true;
        (void)HostMessagesPost(Handle(event.window), kHostMessageDrop, Modifiers(),
                               Point(Drag().x, Drag().y));
    }
    else
        return false;
    return true;
}

bool HostX11DragOffer(uint64_t window, std::vector<std::string> &r_types, uint32_t &r_actions)
{
    if (window == 0 || Drag().session.Target() != window) return false;
    r_types = Drag().types;
    r_actions = Drag().asked | Drag().listed;
    return true;
}

void HostX11DragStatus(uint64_t window, uint32_t action)
{
    if (g_host_x11.display == nullptr || window == 0 || Drag().session.Target() != window) return;
    // Bit 1: every move is wanted, so each one is answered by the engine's handlers.
    Send("XdndStatus", (action != 0 ? 1 : 0) | 2, 0, 0, long(HostX11DragAtomOfAction(action)));
}

void HostX11DragFinish(uint64_t window, uint32_t action)
{
    if (g_host_x11.display == nullptr || window == 0 || Drag().session.Target() != window) return;
    Send("XdndFinished", action != 0 ? 1 : 0, long(HostX11DragAtomOfAction(action)), 0, 0);
    Drag() = {};
}

uint32_t HostX11DragActionOfAtom(Atom atom)
{
    if (atom == HostX11Atom("XdndActionCopy")) return kHostX11DragCopy;
    if (atom == HostX11Atom("XdndActionMove")) return kHostX11DragMove;
    if (atom == HostX11Atom("XdndActionLink")) return kHostX11DragLink;
    return 0;
}

Atom HostX11DragAtomOfAction(uint32_t action)
{
    if (action == kHostX11DragMove) return HostX11Atom("XdndActionMove");
    if (action == kHostX11DragLink) return HostX11Atom("XdndActionLink");
    if (action == kHostX11DragCopy) return HostX11Atom("XdndActionCopy");
    return None;
}
