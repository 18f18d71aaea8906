// Another client dragging onto the engine's windows over the X drag protocol: the source's
// window and selection on a connection and thread of their own, and its protocol messages sent
// from a connection the test gives, to a target window placed at a known point of the root.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/tests/x11/x_client_loop.h"

// Xlib's macros last, after every header that might use their words.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The source's side: it owns XdndSelection and serves the types it holds, lists the actions it
// allows, and keeps every XdndStatus and XdndFinished the engine sends it.
class DragSource
{
  public:
    struct Reply
    {
        std::string type;
        bool accepted = false;
        std::string action;
    };

    DragSource(const std::string &display, std::map<std::string, std::string> data,
               std::vector<std::string> actions)
        : m_data(std::move(data))
    {
        m_display = XOpenDisplay(display.c_str());
        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        std::vector<Atom> listed;
        for (const std::string &action : actions)
            listed.push_back(XInternAtom(m_display, action.c_str(), False));
        if (!listed.empty())
            XChangeProperty(m_display, m_window, XInternAtom(m_display, "XdndActionList", False),
                            XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char *>(listed.data()), int(listed.size()));
        XSetSelectionOwner(m_display, XInternAtom(m_display, "XdndSelection", False), m_window,
                           CurrentTime);
        XSync(m_display, False);
        m_thread = std::thread([this] { Run(); });
    }
    ~DragSource()
    {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    Window window() const { return m_window; }
    std::vector<Reply> replies()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_replies;
    }
    size_t CountReplies(const char *type)
    {
        size_t count = 0;
        for (const Reply &reply : replies())
            if (reply.type == type) count++;
        return count;
    }
    Reply Last(const char *type)
    {
        Reply last;
        for (const Reply &reply : replies())
            if (reply.type == type) last = reply;
        return last;
    }
    size_t served() const { return m_served; }

  private:
    std::string Name(Atom atom) { return RyTestAtomName(m_display, atom); }
    void Run()
    {
        RyTestPumpEvents(m_display, m_stop,
                         [this](const XEvent &event)
                         {
                             if (event.type == SelectionRequest)
                                 Serve(event.xselectionrequest);
                             else if (event.type == ClientMessage)
                             {
                                 Reply reply;
                                 reply.type = Name(event.xclient.message_type);
                                 bool status = reply.type == "XdndStatus";
                                 reply.accepted = (event.xclient.data.l[1] & 1) != 0;
                                 reply.action = Name(Atom(event.xclient.data.l[status ? 4 : 2]));
                                 std::lock_guard<std::mutex> lock(m_mutex);
                                 m_replies.push_back(reply);
                             }
                         });
    }
    void Serve(const XSelectionRequestEvent &request)
    {
        XEvent notify = {};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.time = request.time;
        notify.xselection.property = None;
        auto found = m_data.find(Name(request.target));
        if (found != m_data.end())
        {
            XChangeProperty(m_display, request.requestor, request.property, request.target, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char *>(found->second.data()),
                            int(found->second.size()));
            notify.xselection.property = request.property;
            m_served++;
        }
        XSendEvent(m_display, request.requestor, False, NoEventMask, &notify);
        XFlush(m_display);
    }

    Display *m_display = nullptr;
    Window m_window = 0;
    std::map<std::string, std::string> m_data;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_served{0};
    std::mutex m_mutex;
    std::vector<Reply> m_replies;
    std::thread m_thread;
};

// The messages a source sends while it drags: each goes from the test's connection to the
// target (or the window given), its points in root coordinates from the target's origin.
class XdndMessages
{
  public:
    XdndMessages(Display *client, Window target, int origin_x, int origin_y)
        : m_client(client), m_target(target), m_origin_x(origin_x), m_origin_y(origin_y)
    {
    }
    Atom Intern(const char *name) { return XInternAtom(m_client, name, False); }
    void Send(Window to, const char *type, long l0, long l1, long l2, long l3, long l4)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = to;
        event.xclient.message_type = Intern(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = l0;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(m_client, to, False, NoEventMask, &event);
        XFlush(m_client);
    }
    // The enter of version 5 with up to three types in the message, or the source's type list.
    void Enter(DragSource &source, const std::vector<const char *> &types, Window to = 0)
    {
        long listed[3] = {0, 0, 0};
        bool list = types.size() > 3;
        if (list)
        {
            std::vector<Atom> atoms;
            for (const char *type : types)
                atoms.push_back(Intern(type));
            XChangeProperty(m_client, source.window(), Intern("XdndTypeList"), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char *>(atoms.data()),
                            int(atoms.size()));
        }
        else
            for (size_t i = 0; i < types.size(); i++)
                listed[i] = long(Intern(types[i]));
        Send(to != 0 ? to : m_target, "XdndEnter", long(source.window()),
             (5L << 24) | (list ? 1 : 0), listed[0], listed[1], listed[2]);
    }
    // A move to the point of the target window, asking for the action.
    void Position(DragSource &source, int x, int y, const char *action)
    {
        Send(m_target, "XdndPosition", long(source.window()), 0,
             long((m_origin_x + x) << 16 | (m_origin_y + y)), CurrentTime, long(Intern(action)));
    }
    void Drop(DragSource &source, Window to = 0)
    {
        Send(to != 0 ? to : m_target, "XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
    }
    void Leave(DragSource &source)
    {
        Send(m_target, "XdndLeave", long(source.window()), 0, 0, 0, 0);
    }

  private:
    Display *m_client;
    Window m_target;
    int m_origin_x, m_origin_y;
};
