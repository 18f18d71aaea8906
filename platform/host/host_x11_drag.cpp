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

// The protocol's version the engine speaks, and the oldest whose messages it reads.
constexpr long kVersion = 5;
constexpr long kOldestVersion = 3;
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

uint32_t ActionOf(Atom atom)
{
    if (atom == HostX11Atom("XdndActionCopy")) return kHostX11DragCopy;
    if (atom == HostX11Atom("XdndActionMove")) return kHostX11DragMove;
    if (atom == HostX11Atom("XdndActionLink")) return kHostX11DragLink;
    return 0;
}

Atom AtomOf(uint32_t action)
{
    if (action == kHostX11DragMove) return HostX11Atom("XdndActionMove");
    if (action == kHostX11DragLink) return HostX11Atom("XdndActionLink");
    if (action == kHostX11DragCopy) return HostX11Atom("XdndActionCopy");
    return None;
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

void Send(Window source, const char *type, long l1, long l2, long l3, long l4)
{
    Display *display = g_host_x11.display;
    XEvent reply = {};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display;
    reply.xclient.window = source;
    reply.xclient.message_type = HostX11Atom(type);
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = long(Drag().target);
    reply.xclient.data.l[1] = l1;
    reply.xclient.data.l[2] = l2;
    reply.xclient.data.l[3] = l3;
    reply.xclient.data.l[4] = l4;
    g_x11.XSendEvent(display, source, False, NoEventMask, &reply);
    g_x11.XFlush(display);
}

void Enter(const XClientMessageEvent &event)
{
    Window source = Window(event.data.l[0]);
    long version = (event.data.l[1] >> 24) & 0xFF;
    if (g_host_x11.drop_targets.count(event.window) == 0 || source == None ||
        version < kOldestVersion)
        return;
    // A new drag ends the one before it, wherever that one was.
    if (Drag().target != 0)
        (void)HostMessagesPost(Handle(Drag().target), kHostMessageDragLeave, 0, 0);
    Drag() = {};
    Drag().target = event.window;
    Drag().source = source;
    std::vector<Atom> types;
    if ((event.data.l[1] & 1) != 0)
        types = ListedAtoms(source, "XdndTypeList", uint32_t(kHostX11DragMaxTypes));
    else
        for (int i = 2; i < 5; i++)
            types.push_back(Atom(event.data.l[i]));
    Drag().types = TypeNames(types);
    for (Atom action : ListedAtoms(source, "XdndActionList", kMaxListedActions))
        Drag().listed |= ActionOf(action);
    (void)HostMessagesPost(Handle(event.window), kHostMessageDragEnter, Modifiers(), 0);
}

bool Follows(const XClientMessageEvent &event)
{
    return Drag().target != 0 && event.window == Drag().target &&
           Window(event.data.l[0]) == Drag().source;
}

void Position(const XClientMessageEvent &event)
{
    if (!Follows(event)) return;
    Display *display = g_host_x11.display;
    int root_x = int(int16_t(uint16_t(event.data.l[2] >> 16)));
    int root_y = int(int16_t(uint16_t(event.data.l[2] & 0xFFFF)));
    int x = 0, y = 0;
    Window child = 0;
    g_x11.XTranslateCoordinates(display, DefaultRootWindow(display), Drag().target, root_x, root_y,
                                &x, &y, &child);
    Drag().x = x;
    Drag().y = y;
    Drag().asked = ActionOf(Atom(event.data.l[4]));
    (void)HostMessagesPost(Handle(Drag().target), kHostMessageDragOver, Modifiers(), Point(x, y));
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
    if (Drag().target == window) Drag() = {};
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
        (void)HostMessagesPost(Handle(Drag().target), kHostMessageDragLeave, 0, 0);
        Drag() = {};
    }
    else if (type == HostX11Atom("XdndDrop"))
    {
        if (!Follows(event)) return true;
        (void)HostMessagesPost(Handle(Drag().target), kHostMessageDrop, Modifiers(),
                               Point(Drag().x, Drag().y));
    }
    else
        return false;
    return true;
}

bool HostX11DragOffer(uint64_t window, std::vector<std::string> &r_types, uint32_t &r_actions)
{
    if (window == 0 || Drag().target != Window(window)) return false;
    r_types = Drag().types;
    r_actions = Drag().asked | Drag().listed;
    return true;
}

void HostX11DragStatus(uint64_t window, uint32_t action)
{
    if (g_host_x11.display == nullptr || window == 0 || Drag().target != Window(window)) return;
    // Bit 1: every move is wanted, so each one is answered by the engine's handlers.
    Send(Drag().source, "XdndStatus", (action != 0 ? 1 : 0) | 2, 0, 0, long(AtomOf(action)));
}

void HostX11DragFinish(uint64_t window, uint32_t action)
{
    if (g_host_x11.display == nullptr || window == 0 || Drag().target != Window(window)) return;
    Send(Drag().source, "XdndFinished", action != 0 ? 1 : 0, long(AtomOf(action)), 0, 0);
    Drag() = {};
}
