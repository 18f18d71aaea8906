// Drags out of the engine over the X drag protocol. The drag's window holds the pointer and the
// keyboard; each move finds the window under the pointer that takes drops and tells it, the
// release drops there, and the target reads the drag's bytes through XdndSelection, which the
// engine owns meanwhile. The engine's own windows are told through the drag's hooks instead,
// since the engine is busy running this drag and cannot answer its own messages.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/host/host_x11_drag_out.h"
#include "platform/host/host_x11_internal.h"
#include "platform/host/host_x11_selection.h"

namespace
{

using Clock = std::chrono::steady_clock;

// How long a target may take over its status before a drop, and over its finish after one.
constexpr Clock::duration kReplyTimeout = std::chrono::seconds(2);
// How deep the windows under the pointer are searched for one that takes drops.
constexpr int kMaxDepth = 32;
constexpr unsigned int kButtons =
    Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

uint64_t Modifiers(unsigned int state)
{
    return ((state & ShiftMask) != 0 ? 1 : 0) | ((state & ControlMask) != 0 ? 2 : 0) |
           ((state & Mod1Mask) != 0 ? 4 : 0);
}

// The version a window says it speaks, 0 when it takes no drops.
int64_t AwareVersion(Window window)
{
    HostX11Property property;
    if (!HostX11GetProperty(window, "XdndAware", 1, property) || property.format != 32 ||
        property.data.size() < sizeof(long))
        return 0;
    return *reinterpret_cast<const long *>(property.data.data());
}

class Run
{
  public:
    Run(Window source, const HostX11DragSource &drag)
        : m_display(g_host_x11.display), m_source(source), m_drag(drag)
    {
        for (const std::string &type : drag.types)
            m_types.push_back(HostX11Atom(type.c_str()));
    }

    uint32_t Go()
    {
        if (!Grab()) return 0;
        Offer();
        m_image = HostX11DragImageCreate(m_drag);
        Start();
        while (!m_cancelled && !m_released)
        {
            XEvent event;
            if (!Next(event, Clock::time_point::max())) continue;
            if (event.type != MotionNotify)
            {
                Handle(event);
                continue;
            }
            Move(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.state,
                 event.xmotion.time);
            // A release the grab came too late for: no button is held any longer.
            m_released = (event.xmotion.state & kButtons) == 0;
        }
        uint32_t result = 0;
        if (m_cancelled)
            Leave();
        else
            result = Drop();
        Release();
        return result;
    }

  private:
    bool Grab()
    {
        unsigned int mask = ButtonReleaseMask | PointerMotionMask;
        // The press's own grab gives way to the drag's: its end is no loss.
        g_host_x11.grab_window = 0;
        if (g_x11.XGrabPointer(m_display, m_source, False, mask, GrabModeAsync, GrabModeAsync, None,
                               None, CurrentTime) != GrabSuccess)
            return false;
        m_keys = g_x11.XGrabKeyboard(m_display, m_source, False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime) == GrabSuccess;
        return true;
    }

    // Where the drag starts; one whose button was let go before the grab drops there at once.
    void Start()
    {
        Window root = 0, child = 0;
        int root_x = 0, root_y = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (!g_x11.XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &root_x,
                                 &root_y, &x, &y, &mask))
            return;
        Move(root_x, root_y, mask, CurrentTime);
        m_released = (mask & kButtons) == 0;
    }

    void Release()
    {
        if (m_image != 0) g_x11.XDestroyWindow(m_display, m_image);
        if (m_keys) g_x11.XUngrabKeyboard(m_display, CurrentTime);
        g_x11.XUngrabPointer(m_display, CurrentTime);
        HostX11SelectionDisown("XdndSelection");
        g_x11.XDeleteProperty(m_display, m_source, HostX11Atom("XdndTypeList"));
        g_x11.XDeleteProperty(m_display, m_source, HostX11Atom("XdndActionList"));
        g_x11.XFlush(m_display);
    }

    // The selection and the lists a target reads.
    void Offer()
    {
        (void)HostX11SelectionOwn("XdndSelection", m_drag.types, m_drag.provide);
        g_x11.XChangeProperty(m_display, m_source, HostX11Atom("XdndTypeList"), XA_ATOM, 32,
                              PropModeReplace, reinterpret_cast<unsigned char *>(m_types.data()),
                              int(m_types.size()));
        std::vector<Atom> actions;
        for (uint32_t action : {kHostX11DragCopy, kHostX11DragMove, kHostX11DragLink})
            if ((m_drag.allowed & action) != 0) actions.push_back(HostX11DragAtomOfAction(action));
        g_x11.XChangeProperty(m_display, m_source, HostX11Atom("XdndActionList"), XA_ATOM, 32,
                              PropModeReplace, reinterpret_cast<unsigned char *>(actions.data()),
                              int(actions.size()));
        g_x11.XFlush(m_display);
    }

    // The next event, or false once the deadline has passed.
    bool Next(XEvent &r_event, Clock::time_point deadline)
    {
        pollfd descriptor = {ConnectionNumber(m_display), POLLIN, 0};
        for (;;)
        {
            if (g_x11.XEventsQueued(m_display, QueuedAfterFlush) > 0)
            {
                g_x11.XNextEvent(m_display, &r_event);
                return true;
            }
            Clock::time_point now = Clock::now();
            if (now >= deadline) return false;
            int wait = 100;
            if (deadline != Clock::time_point::max())
            {
                auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
                if (left < wait) wait = int(left);
            }
            (void)poll(&descriptor, 1, wait);
        }
    }

    void Handle(XEvent &event)
    {
        switch (event.type)
        {
        case ButtonRelease:
            m_released = true;
            Move(event.xbutton.x_root, event.xbutton.y_root, event.xbutton.state,
                 event.xbutton.time);
            break;
        case KeyPress:
            if (g_x11.XLookupKeysym(&event.xkey, 0) == XK_Escape) m_cancelled = true;
            break;
        case KeyRelease:
            break;
        case ClientMessage:
            if (event.xclient.window == m_source && event.xclient.format == 32 && Reply(event))
                break;
            (void)HostX11HandleEvent(event);
            break;
        default:
            // Everything else waits in the queue of messages, the drag's selection served.
            (void)HostX11HandleEvent(event);
            break;
        }
    }

    // A target's status or finish; false for any other message.
    bool Reply(const XEvent &event)
    {
        int64_t items[5];
        for (int i = 0; i < 5; i++)
            items[i] = event.xclient.data.l[i];
        if (event.xclient.message_type == HostX11Atom("XdndStatus"))
        {
            if (m_out.ReadStatus(items) && m_pending) Position();
            return true;
        }
        if (event.xclient.message_type == HostX11Atom("XdndFinished"))
        {
            bool accepted = false;
            uint64_t action = 0;
            if (m_dropped && m_out.ReadFinished(items, accepted, action))
            {
                m_finished = true;
                m_result = accepted ? HostX11DragActionOfAtom(Atom(action)) : 0;
            }
            return true;
        }
        return false;
    }

    // The window taking drops under the root point: the deepest one saying so, and its version.
    Window TargetAt(int x, int y, int64_t &r_version)
    {
        Window root = DefaultRootWindow(m_display), window = root;
        r_version = 0;
        for (int depth = 0; depth < kMaxDepth; depth++)
        {
            int inner_x = 0, inner_y = 0;
            Window child = 0;
            if (!g_x11.XTranslateCoordinates(m_display, root, window, x, y, &inner_x, &inner_y,
                                             &child) ||
                child == 0)
                break;
            window = child;
            if (int64_t version = HostX11DragOut::VersionFor(AwareVersion(window)))
            {
                r_version = version;
                return window;
            }
        }
        return 0;
    }

    bool Own(Window window) const { return g_host_x11.drop_targets.count(window) != 0; }

    void Send(Window target, const char *type, long l1, long l2, long l3, long l4)
    {
        XEvent message = {};
        message.xclient.type = ClientMessage;
        message.xclient.display = m_display;
        message.xclient.window = target;
        message.xclient.message_type = HostX11Atom(type);
        message.xclient.format = 32;
        message.xclient.data.l[0] = long(m_source);
        message.xclient.data.l[1] = l1;
        message.xclient.data.l[2] = l2;
        message.xclient.data.l[3] = l3;
        message.xclient.data.l[4] = l4;
        g_x11.XSendEvent(m_display, target, False, NoEventMask, &message);
        g_x11.XFlush(m_display);
    }

    void Leave()
    {
        Window target = Window(m_out.Target());
        if (target == 0) return;
        if (Own(target))
            m_drag.leave(target);
        else
            Send(target, "XdndLeave", 0, 0, 0, 0);
        m_out.Over(0, 0);
        m_pending = false;
    }

    void Enter(Window target, int64_t version)
    {
        m_out.Over(target, version);
        if (Own(target))
        {
            m_drag.enter(target);
            return;
        }
        long types[3] = {0, 0, 0};
        for (size_t i = 0; i < 3 && i < m_types.size(); i++)
            types[i] = long(m_types[i]);
        long flags = long(version) << 24 | (m_types.size() > 3 ? 1 : 0);
        Send(target, "XdndEnter", flags, types[0], types[1], types[2]);
    }

    void Position()
    {
        m_pending = false;
        m_out.Sent();
        long point = long(uint16_t(int16_t(m_x))) << 16 | long(uint16_t(int16_t(m_y)));
        uint32_t action = HostX11DragOut::Preferred(m_drag.allowed, (m_modifiers & 2) != 0);
        Send(Window(m_out.Target()), "XdndPosition", 0, point, long(m_time),
             long(HostX11DragAtomOfAction(action)));
    }

    // The pointer in the target's own pixels.
    void Local(Window target, int &r_x, int &r_y)
    {
        Window child = 0;
        r_x = r_y = 0;
        g_x11.XTranslateCoordinates(m_display, DefaultRootWindow(m_display), target, m_x, m_y, &r_x,
                                    &r_y, &child);
    }

    void Move(int x, int y, unsigned int state, Time time)
    {
        m_x = x;
        m_y = y;
        m_modifiers = Modifiers(state);
        m_time = time;
        HostX11DragImageMove(m_image, m_drag, x, y);
        int64_t version = 0;
        Window target = TargetAt(x, y, version);
        if (target != Window(m_out.Target()))
        {
            Leave();
            if (target != 0) Enter(target, version);
        }
        if (target == 0) return;
        if (Own(target))
        {
            int inner_x = 0, inner_y = 0;
            Local(target, inner_x, inner_y);
            (void)m_drag.move(target, inner_x, inner_y, m_modifiers);
        }
        else if (m_out.Waiting())
            m_pending = true;
        else
            Position();
    }

    uint32_t Drop()
    {
        Window target = Window(m_out.Target());
        if (target == 0) return 0;
        if (Own(target))
        {
            int inner_x = 0, inner_y = 0;
            Local(target, inner_x, inner_y);
            m_out.Over(0, 0);
            return m_drag.drop(target, inner_x, inner_y, m_modifiers);
        }
        // The last position's answer decides whether there is a drop at all.
        Clock::time_point deadline = Clock::now() + kReplyTimeout;
        XEvent event;
        while ((m_out.Waiting() || m_pending) && !m_cancelled && Next(event, deadline))
            Handle(event);
        if (m_cancelled || m_out.Waiting() || !m_out.Accepted())
        {
            Leave();
            return 0;
        }
        m_dropped = true;
        Send(target, "XdndDrop", 0, long(m_time), 0, 0);
        deadline = Clock::now() + kReplyTimeout;
        while (!m_finished && Next(event, deadline))
            Handle(event);
        return m_finished ? m_result : 0;
    }

    Display *m_display;
    Window m_source;
    const HostX11DragSource &m_drag;
    std::vector<Atom> m_types;
    HostX11DragOut m_out;
    Window m_image = 0;
    bool m_keys = false;
    bool m_released = false, m_cancelled = false;
    bool m_pending = false, m_dropped = false, m_finished = false;
    uint32_t m_result = 0;
    int m_x = 0, m_y = 0;
    uint64_t m_modifiers = 0;
    Time m_time = CurrentTime;
};

} // namespace

uint32_t HostX11RunDrag(uint64_t window, const HostX11DragSource &drag)
{
    if (g_host_x11.display == nullptr || window == 0) return 0;
    Run run(Window(window), drag);
    return run.Go();
}
