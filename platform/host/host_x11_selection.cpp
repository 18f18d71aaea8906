// Selections over Xlib. The engine's selection window is an unmapped input-only window made on
// first use; it owns the selections and receives the replies. Waiting for a reply reads only the
// events the transfer needs, leaving the others queued for the connection's reader, and serves
// requests made of the engine's own selections meanwhile.
#include "platform/host/host_x11_selection.h"

#include <X11/Xatom.h>
#include <dlfcn.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>

#include "platform/host/host_x11_internal.h"
#include "platform/host/host_x11_selection_internal.h"
#include "platform/host/host_x11_selection_reader.h"

namespace
{

// The calls the selections need beyond the connection's table, from the library it bound.
struct SelectionCalls
{
    decltype(&::XSetSelectionOwner) XSetSelectionOwner = nullptr;
    decltype(&::XGetSelectionOwner) XGetSelectionOwner = nullptr;
    decltype(&::XConvertSelection) XConvertSelection = nullptr;
    decltype(&::XSendEvent) XSendEvent = nullptr;
    decltype(&::XCheckIfEvent) XCheckIfEvent = nullptr;
    decltype(&::XMaxRequestSize) XMaxRequestSize = nullptr;
};

using Clock = std::chrono::steady_clock;
constexpr auto kStepTimeout = std::chrono::seconds(2);

struct Owned
{
    Time time = CurrentTime;
    bool owned = false;
    std::vector<std::string> targets;
    HostX11SelectionProvider provider;
};

// Bytes on their way to a requestor in chunks.
struct Outgoing
{
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<std::vector<uint8_t>> bytes;
    size_t offset = 0;
    // When the requestor last took a chunk: one that stops taking them is dropped.
    Clock::time_point moved;
};

// How long a requestor may leave a chunk unread before its transfer is dropped.
constexpr auto kOutgoingTimeout = std::chrono::seconds(10);

struct State
{
    Display *display = nullptr;
    Window window = 0;
    SelectionCalls calls;
    std::map<Atom, Owned> owned;
    std::vector<Outgoing> outgoing;
    uint32_t incremental_reads = 0;
    // Names already asked for: an INCR transfer names its type with every chunk, and a round trip
    // for each would double the transfer's.
    std::map<Atom, std::string> names;
};

State s_state;

// The state for the open connection; a new connection starts afresh.
State *Current()
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return nullptr;
    if (s_state.display == display && s_state.window != 0) return &s_state;
    s_state = State{};
    void *library = dlopen(kHostX11Sonames.x11, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    SelectionCalls &c = s_state.calls;
#define RY_SELECTION_BIND(name) c.name = reinterpret_cast<decltype(c.name)>(dlsym(library, #name));
    RY_SELECTION_BIND(XSetSelectionOwner)
    RY_SELECTION_BIND(XGetSelectionOwner)
    RY_SELECTION_BIND(XConvertSelection)
    RY_SELECTION_BIND(XSendEvent)
    RY_SELECTION_BIND(XCheckIfEvent)
    RY_SELECTION_BIND(XMaxRequestSize)
#undef RY_SELECTION_BIND
    // The connection keeps the library loaded; this handle only looked it up.
    dlclose(library);
    if (c.XSetSelectionOwner == nullptr || c.XGetSelectionOwner == nullptr ||
        c.XConvertSelection == nullptr || c.XSendEvent == nullptr || c.XCheckIfEvent == nullptr ||
        c.XMaxRequestSize == nullptr)
        return nullptr;
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    s_state.window = g_x11.XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0,
                                         InputOnly, CopyFromParent, CWEventMask, &attributes);
    if (s_state.window == 0) return nullptr;
    s_state.display = display;
    return &s_state;
}

std::string AtomName(Atom atom)
{
    if (atom == None) return {};
    if (auto found = s_state.names.find(atom); found != s_state.names.end()) return found->second;
    char *name = g_x11.XGetAtomName(g_host_x11.display, atom);
    if (name == nullptr) return {};
    std::string text = name;
    g_x11.XFree(name);
    // Atoms live as long as the server, so a name once known stays right.
    if (s_state.display == g_host_x11.display && s_state.names.size() < 4096)
        s_state.names.emplace(atom, text);
    return text;
}

// The most bytes one property change may carry, with room for the request's header.
size_t ChunkSize(State &state)
{
    long units = state.calls.XMaxRequestSize(state.display);
    size_t bytes = units > 64 ? size_t(units) * 4 - 100 : 4096;
    return bytes > (size_t(1) << 20) ? size_t(1) << 20 : bytes;
}

void Reply(State &state, const XSelectionRequestEvent &request, Atom property)
{
    XEvent notify = {};
    notify.xselection.type = SelectionNotify;
    notify.xselection.display = state.display;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = property;
    notify.xselection.time = request.time;
    state.calls.XSendEvent(state.display, request.requestor, False, NoEventMask, &notify);
}

// Puts one target's answer into the requestor's property; false refuses it.
bool Convert(State &state, Owned &owned, Window requestor, Atom target, Atom property)
{
    Display *display = state.display;
    if (target == HostX11Atom("TARGETS"))
    {
        std::vector<long> atoms = {long(HostX11Atom("TARGETS")), long(HostX11Atom("TIMESTAMP")),
                                   long(HostX11Atom("MULTIPLE"))};
        for (const std::string &name : owned.targets)
            atoms.push_back(long(HostX11Atom(name.c_str())));
        g_x11.XChangeProperty(display, requestor, property, XA_ATOM, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char *>(atoms.data()),
                              int(atoms.size()));
        return true;
    }
    if (target == HostX11Atom("TIMESTAMP"))
    {
        long time = long(owned.time);
        g_x11.XChangeProperty(display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char *>(&time), 1);
        return true;
    }
    std::string name = AtomName(target);
    bool offered = false;
    for (const std::string &offer : owned.targets)
        offered = offered || offer == name;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!offered || !owned.provider || !owned.provider(name, *bytes)) return false;
    if (bytes->size() <= ChunkSize(state))
    {
        g_x11.XChangeProperty(display, requestor, property, target, 8, PropModeReplace,
                              bytes->data(), int(bytes->size()));
        return true;
    }
    // Too large for one request: the requestor deletes the property for each next chunk.
    long size = long(bytes->size());
    g_x11.XSelectInput(display, requestor, PropertyChangeMask | StructureNotifyMask);
    g_x11.XChangeProperty(display, requestor, property, HostX11Atom("INCR"), 32, PropModeReplace,
                          reinterpret_cast<const unsigned char *>(&size), 1);
    state.outgoing.push_back({requestor, property, target, std::move(bytes), 0, Clock::now()});
    return true;
}

void ServeMultiple(State &state, Owned &owned, const XSelectionRequestEvent &request)
{
    HostX11Property pairs;
    if (!HostX11GetProperty(request.requestor, AtomName(request.property).c_str(), 4096, pairs) ||
        pairs.format != 32)
        return Reply(state, request, None);
    std::vector<long> atoms(pairs.data.size() / sizeof(long));
    std::memcpy(atoms.data(), pairs.data.data(), atoms.size() * sizeof(long));
    for (size_t i = 0; i + 1 < atoms.size(); i += 2)
        if (atoms[i + 1] == None ||
            !Convert(state, owned, request.requestor, Atom(atoms[i]), Atom(atoms[i + 1])))
            atoms[i + 1] = None;
    g_x11.XChangeProperty(state.display, request.requestor, request.property,
                          HostX11Atom("ATOM_PAIR"), 32, PropModeReplace,
                          reinterpret_cast<const unsigned char *>(atoms.data()), int(atoms.size()));
    Reply(state, request, request.property);
}

void Serve(State &state, const XSelectionRequestEvent &request)
{
    auto found = state.owned.find(request.selection);
    // A request from before the engine took the selection is not the engine's to answer.
    if (found == state.owned.end() || !found->second.owned || request.owner != state.window ||
        (request.time != CurrentTime && request.time < found->second.time))
        return Reply(state, request, None);
    // Clients from before ICCCM name no property: the target stands for it.
    Atom property = request.property != None ? request.property : request.target;
    if (request.target == HostX11Atom("MULTIPLE"))
        return ServeMultiple(state, found->second, request);
    bool converted = Convert(state, found->second, request.requestor, request.target, property);
    Reply(state, request, converted ? property : None);
}

// The next chunk of a transfer whose property the requestor has deleted.
void Advance(State &state, size_t index)
{
    Outgoing &transfer = state.outgoing[index];
    transfer.moved = Clock::now();
    size_t left = transfer.bytes->size() - transfer.offset;
    size_t chunk = left < ChunkSize(state) ? left : ChunkSize(state);
    g_x11.XChangeProperty(state.display, transfer.requestor, transfer.property, transfer.type, 8,
                          PropModeReplace, transfer.bytes->data() + transfer.offset, int(chunk));
    transfer.offset += chunk;
    // The empty chunk after the last ends the transfer.
    if (chunk == 0) state.outgoing.erase(state.outgoing.begin() + long(index));
}

// Drops the transfers whose requestors stopped reading, and the bytes they hold.
void DropStalled(State &state)
{
    auto now = Clock::now();
    for (size_t i = state.outgoing.size(); i-- > 0;)
        if (now - state.outgoing[i].moved > kOutgoingTimeout)
            state.outgoing.erase(state.outgoing.begin() + long(i));
}

bool Handle(State &state, XEvent &event)
{
    if (!state.outgoing.empty()) DropStalled(state);
    switch (event.type)
    {
    case SelectionRequest:
        if (event.xselectionrequest.owner != state.window) return false;
        Serve(state, event.xselectionrequest);
        g_x11.XFlush(state.display);
        return true;
    case SelectionClear:
    {
        if (event.xselectionclear.window != state.window) return false;
        auto found = state.owned.find(event.xselectionclear.selection);
        if (found != state.owned.end() && event.xselectionclear.time >= found->second.time)
            found->second.owned = false;
        return true;
    }
    case PropertyNotify:
        for (size_t i = 0; i < state.outgoing.size(); i++)
            if (state.outgoing[i].requestor == event.xproperty.window &&
                state.outgoing[i].property == event.xproperty.atom &&
                event.xproperty.state == PropertyDelete)
            {
                Advance(state, i);
                g_x11.XFlush(state.display);
                return true;
            }
        return event.xproperty.window == state.window;
    case DestroyNotify:
        // A requestor that went away takes its transfers with it.
        for (size_t i = state.outgoing.size(); i-- > 0;)
            if (state.outgoing[i].requestor == event.xdestroywindow.window)
                state.outgoing.erase(state.outgoing.begin() + long(i));
        return false;
    default:
        return false;
    }
}

// What a wait looks for.
struct Awaited
{
    State *state;
    int type;
    Atom atom;
};

bool IsAwaited(const Awaited &awaited, const XEvent &event)
{
    if (event.type != awaited.type) return false;
    if (event.type == SelectionNotify)
        return event.xselection.requestor == awaited.state->window &&
               event.xselection.selection == awaited.atom;
    return event.type == PropertyNotify && event.xproperty.window == awaited.state->window &&
           event.xproperty.atom == awaited.atom && event.xproperty.state == PropertyNewValue;
}

// The awaited event, and the ones that serve the engine's own selections. Xlib calls this with
// its queue locked, so it only reads.
Bool Matches(Display *, XEvent *event, XPointer argument)
{
    const Awaited &awaited = *reinterpret_cast<const Awaited *>(argument);
    const State &state = *awaited.state;
    if (IsAwaited(awaited, *event)) return True;
    if (event->type == SelectionRequest && event->xselectionrequest.owner == state.window)
        return True;
    if (event->type == SelectionClear && event->xselectionclear.window == state.window) return True;
    if (event->type == PropertyNotify && event->xproperty.state == PropertyDelete)
        for (const Outgoing &transfer : state.outgoing)
            if (transfer.requestor == event->xproperty.window) return True;
    return False;
}

// Waits for the event, serving the engine's own selections meanwhile; false at the timeout.
bool WaitFor(State &state, int type, Atom atom, Clock::duration timeout, XEvent &r_event)
{
    Awaited awaited{&state, type, atom};
    auto deadline = Clock::now() + timeout;
    g_x11.XFlush(state.display);
    for (;;)
    {
        XEvent event;
        while (state.calls.XCheckIfEvent(state.display, &event, Matches,
                                         reinterpret_cast<XPointer>(&awaited)))
        {
            if (IsAwaited(awaited, event))
            {
                r_event = event;
                return true;
            }
            (void)Handle(state, event);
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor = {ConnectionNumber(state.display), POLLIN, 0};
        (void)poll(&descriptor, 1, int(left.count()) + 1);
        // Reading here moves what arrived into the queue the check looks at.
        (void)g_x11.XEventsQueued(state.display, QueuedAfterReading);
    }
}

// A time stamp from the server: the time of a change to the window's own property.
Time ServerTime(State &state)
{
    Atom property = HostX11Atom("VANTREL_TIME");
    g_x11.XChangeProperty(state.display, state.window, property, XA_STRING, 8, PropModeAppend,
                          nullptr, 0);
    XEvent event;
    if (!WaitFor(state, PropertyNotify, property, kStepTimeout, event)) return CurrentTime;
    return event.xproperty.time;
}

enum class Read
{
    kRead,
    // Not there (yet): an event of an earlier change told of it.
    kAbsent,
    kFailed,
};

// What Xlib hands over, given back to it on every way out.
struct XlibBytes
{
    unsigned char *bytes = nullptr;
    ~XlibBytes()
    {
        if (bytes != nullptr) g_x11.XFree(bytes);
    }
};

// Reads the window's transfer property whole and deletes it, which asks an INCR owner for more.
// The reply points into r_held's bytes.
Read ReadProperty(State &state, Atom property, HostX11PropertyReply &r_reply, XlibBytes &r_held)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    if (r_held.bytes != nullptr) g_x11.XFree(r_held.bytes);
    r_held.bytes = nullptr;
    if (g_x11.XGetWindowProperty(state.display, state.window, property, 0,
                                 long(kHostX11SelectionLimit / 4), True, AnyPropertyType, &type,
                                 &format, &count, &after, &r_held.bytes) != Success)
        return Read::kFailed;
    if (type == None) return Read::kAbsent;
    // What is left past the limit makes the whole too large.
    if (after != 0) return Read::kFailed;
    size_t item = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
    r_reply.type = AtomName(type);
    r_reply.format = format;
    r_reply.count = count;
    r_reply.bytes = r_held.bytes;
    r_reply.length = r_held.bytes == nullptr ? 0 : count * item;
    return Read::kRead;
}

// One conversion of the selection, INCR included.
bool Transfer(const char *selection, Atom target, HostX11SelectionReader &reader)
{
    State *state = Current();
    if (state == nullptr) return false;
    Atom selection_atom = HostX11Atom(selection);
    Atom property = HostX11Atom("VANTREL_SELECTION");
    // Leftovers of a transfer that timed out must not pass for this one's.
    g_x11.XDeleteProperty(state->display, state->window, property);
    state->calls.XConvertSelection(state->display, selection_atom, target, property, state->window,
                                   CurrentTime);
    XEvent event;
    if (!WaitFor(*state, SelectionNotify, selection_atom, kStepTimeout, event) ||
        event.xselection.property == None)
        return false;
    HostX11PropertyReply reply;
    XlibBytes bytes;
    if (ReadProperty(*state, property, reply, bytes) != Read::kRead) return false;
    if (reader.Begin(reply) == HostX11SelectionReader::State::kIncremental)
    {
        state->incremental_reads++;
        while (reader.GetState() == HostX11SelectionReader::State::kIncremental)
        {
            if (!WaitFor(*state, PropertyNotify, property, kStepTimeout, event)) return false;
            Read read = ReadProperty(*state, property, reply, bytes);
            if (read == Read::kFailed) return false;
            if (read == Read::kRead) reader.Chunk(reply);
        }
    }
    return reader.GetState() == HostX11SelectionReader::State::kDone;
}

} // namespace

bool HostX11SelectionHandleEvent(XEvent &event)
{
    if (s_state.display == nullptr || s_state.display != g_host_x11.display) return false;
    return Handle(s_state, event);
}

bool HostX11SelectionOwn(const char *selection, const std::vector<std::string> &targets,
                         HostX11SelectionProvider provider)
{
    State *state = Current();
    if (state == nullptr) return false;
    Atom atom = HostX11Atom(selection);
    Time time = ServerTime(*state);
    if (time == CurrentTime) return false;
    state->calls.XSetSelectionOwner(state->display, atom, state->window, time);
    if (state->calls.XGetSelectionOwner(state->display, atom) != state->window) return false;
    Owned &owned = state->owned[atom];
    owned.time = time;
    owned.owned = true;
    owned.targets = targets;
    owned.provider = std::move(provider);
    return true;
}

bool HostX11SelectionIsOwned(const char *selection)
{
    State *state = Current();
    if (state == nullptr) return false;
    // Read what has arrived, so a SelectionClear already sent counts.
    XEvent event;
    Awaited awaited{state, LASTEvent, None};
    (void)g_x11.XEventsQueued(state->display, QueuedAfterReading);
    while (state->calls.XCheckIfEvent(state->display, &event, Matches,
                                      reinterpret_cast<XPointer>(&awaited)))
        (void)Handle(*state, event);
    auto found = state->owned.find(HostX11Atom(selection));
    return found != state->owned.end() && found->second.owned;
}

void HostX11SelectionDisown(const char *selection)
{
    State *state = Current();
    if (state == nullptr) return;
    auto found = state->owned.find(HostX11Atom(selection));
    if (found == state->owned.end()) return;
    // With the engine's own time, a client that took the selection since keeps it.
    if (found->second.owned)
        state->calls.XSetSelectionOwner(state->display, found->first, None, found->second.time);
    state->owned.erase(found);
    g_x11.XFlush(state->display);
}

bool HostX11SelectionHasForeignOwner(const char *selection)
{
    State *state = Current();
    if (state == nullptr) return false;
    Window owner = state->calls.XGetSelectionOwner(state->display, HostX11Atom(selection));
    return owner != None && owner != state->window;
}

bool HostX11SelectionTargets(const char *selection, std::vector<std::string> &r_targets)
{
    HostX11SelectionReader reader;
    if (!Transfer(selection, HostX11Atom("TARGETS"), reader) || reader.Format() != 32) return false;
    std::vector<std::string> targets;
    for (uint32_t atom : HostX11SelectionItems32(reader.Data(), kHostX11SelectionMaxTargets))
    {
        std::string name = AtomName(atom);
        bool request = name.empty();
        for (const char *skipped :
             {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE", "INCR"})
            request = request || name == skipped;
        if (!request) targets.push_back(std::move(name));
    }
    r_targets = std::move(targets);
    return true;
}

bool HostX11SelectionFetch(const char *selection, const char *target, std::vector<uint8_t> &r_bytes)
{
    HostX11SelectionReader reader;
    if (!Transfer(selection, HostX11Atom(target), reader) || reader.Format() != 8) return false;
    r_bytes = reader.TakeData();
    return true;
}

bool HostX11SelectionSave(const char *selection)
{
    State *state = Current();
    if (state == nullptr || !HostX11SelectionIsOwned(selection)) return false;
    Atom manager = HostX11Atom("CLIPBOARD_MANAGER");
    if (state->calls.XGetSelectionOwner(state->display, manager) == None) return false;
    Atom property = HostX11Atom("VANTREL_SAVE");
    state->calls.XConvertSelection(state->display, manager, HostX11Atom("SAVE_TARGETS"), property,
                                   state->window, CurrentTime);
    // The manager asks for the targets meanwhile, which the wait serves.
    XEvent event;
    return WaitFor(*state, SelectionNotify, manager, std::chrono::seconds(1), event) &&
           event.xselection.property != None;
}

uint32_t HostX11SelectionIncrementalReads(void)
{
    return s_state.display == g_host_x11.display ? s_state.incremental_reads : 0;
}
