// Drops from another client over the X drag protocol on the private server: the test plays the
// drag's source (its window and selection on a connection and thread of their own, its protocol
// messages sent from the fixture's connection) over a stack whose control answers the drag as a
// script would, by setting the drag action in its "dragMove" handler.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "objects/system/clipboard.h"
#include "platform/interface/input_state.h"
#include "stack/window/engine_view.h"

namespace
{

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
    std::string Name(Atom atom)
    {
        if (atom == None) return "";
        char *name = XGetAtomName(m_display, atom);
        std::string text = name != nullptr ? name : "";
        if (name != nullptr) XFree(name);
        return text;
    }
    void Run()
    {
        pollfd descriptor = {ConnectionNumber(m_display), POLLIN, 0};
        while (!m_stop)
        {
            if (XPending(m_display) == 0)
            {
                (void)poll(&descriptor, 1, 5);
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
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
        }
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

// A control over the whole card that answers each "dragMove" with its action, keeps the
// modifiers its drag handlers saw, and reads the drag board at the drop.
class DropControl : public TestControl
{
  public:
    uint32_t answer = 0;
    std::vector<uint16_t> modifiers;
    std::string dropped_text;
    std::string dropped_files;

    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *from) override
    {
        std::string name = Utf8(TextOf(RyNameGetString(message)));
        if (name == "dragMove" || name == "dragDrop")
            modifiers.push_back(RyScreenContextGet().GetModifierState());
        if (name == "dragMove") RyDragAction = answer;
        if (name == "dragDrop")
        {
            RyOwned<RyString> text, files;
            if (RyDragBoard->CopyAsText(text.out())) dropped_text = Utf8(TextOf(text));
            if (RyDragBoard->CopyAsFileList(files.out())) dropped_files = Utf8(TextOf(files));
        }
        return TestControl::HandleMessage(kind, message, parameters, from);
    }
};

constexpr uint32_t kNone = 0, kMove = 1, kCopy = 2, kLink = 4;

class X11DragDrop : public X11Fixture
{
  protected:
    Window target = 0;
    DropControl *control = nullptr;

    void SetUp() override
    {
        X11Fixture::SetUp();
        ASSERT_TRUE(RyClipboardsCreate());
        target = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_TRUE(WaitUntilViewable(target));
        control = new DropControl;
        control->SetId(stack->NextObjectId());
        control->SetRect({0, 0, 300, 200});
        card->AttachControl(control, nullptr);
        Settle();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyClipboardsClear();
        RyClipboardsFree();
        RyDragging = false;
        X11Fixture::TearDown();
    }
    Atom Intern(const char *name) { return XInternAtom(client, name, False); }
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
        XSendEvent(client, to, False, NoEventMask, &event);
        XFlush(client);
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
            XChangeProperty(client, source.window(), Intern("XdndTypeList"), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char *>(atoms.data()),
                            int(atoms.size()));
        }
        else
            for (size_t i = 0; i < types.size(); i++)
                listed[i] = long(Intern(types[i]));
        Send(to != 0 ? to : target, "XdndEnter", long(source.window()), (5L << 24) | (list ? 1 : 0),
             listed[0], listed[1], listed[2]);
    }
    // A move to the point of the stack's window, asking for the action.
    void Position(DragSource &source, int x, int y, const char *action)
    {
        Send(target, "XdndPosition", long(source.window()), 0, long((100 + x) << 16 | (100 + y)),
             CurrentTime, long(Intern(action)));
    }
    void Drop(DragSource &source, Window to = 0)
    {
        Send(to != 0 ? to : target, "XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
    }
    void Leave(DragSource &source) { Send(target, "XdndLeave", long(source.window()), 0, 0, 0, 0); }
    bool AwaitReplies(DragSource &source, const char *type, size_t count)
    {
        return PumpUntil([&] { return source.CountReplies(type) >= count; });
    }
    size_t Logged(const std::string &line)
    {
        return size_t(std::count(MessageLog().begin(), MessageLog().end(), line));
    }
};

TEST_F(X11DragDrop, EveryStackWindowTakesDropsOfVersionFive)
{
    EXPECT_EQ(Cardinals(target, "XdndAware"), std::vector<long>{5});
}

TEST_F(X11DragDrop, EachMoveIsAnsweredWithTheActionTheHandlerLeft)
{
    struct Row
    {
        const char *name;
        uint32_t answer;
        const char *asked;
        std::vector<std::string> listed;
        bool accepted;
        const char *shown;
    };
    const Row rows[] = {
        {"copy", kCopy, "XdndActionCopy", {}, true, "XdndActionCopy"},
        {"move offered", kMove, "XdndActionMove", {}, true, "XdndActionMove"},
        {"move while only copy is offered", kMove, "XdndActionCopy", {}, true, "XdndActionCopy"},
        {"move listed",
         kMove,
         "XdndActionCopy",
         {"XdndActionCopy", "XdndActionMove"},
         true,
         "XdndActionMove"},
        {"link not offered", kLink, "XdndActionCopy", {}, true, "XdndActionCopy"},
        {"link offered", kLink, "XdndActionLink", {}, true, "XdndActionLink"},
        {"none refuses", kNone, "XdndActionCopy", {}, false, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        MessageLog().clear();
        control->answer = row.answer;
        DragSource source(display_name, {{"text/plain", "x"}}, row.listed);
        Enter(source, {"text/plain"});
        Position(source, 50, 40, row.asked);
        ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
        DragSource::Reply status = source.Last("XdndStatus");
        EXPECT_EQ(status.accepted, row.accepted);
        EXPECT_EQ(status.action, row.shown);
        EXPECT_EQ(Logged("dragEnter"), 1u);
        EXPECT_EQ(Logged("dragMove 50 40"), 1u);
        // A second move to another point is asked again; the leave ends the drag.
        Position(source, 60, 40, row.asked);
        ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 2));
        Leave(source);
        ASSERT_TRUE(PumpUntil([&] { return Logged("dragLeave") == 1; }));
        EXPECT_FALSE(RyDragging);
        EXPECT_TRUE(RyDragBoard->IsEmpty());
        EXPECT_FALSE(RyDragBoard->IsLocked());
        EXPECT_EQ(source.CountReplies("XdndFinished"), 0u);
    }
}

TEST_F(X11DragDrop, ADropDeliversTheSourcesTextAndFilesAndReportsTheActionTaken)
{
    // Four types come through the source's type list.
    DragSource source(display_name,
                      {{"text/plain;charset=utf-8", "dropped \xC3\xA9"},
                       {"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/c.txt\r\n"}},
                      {});
    control->answer = kMove;
    Enter(source, {"image/png", "text/plain;charset=utf-8", "text/uri-list", "text/html"});
    Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    std::vector<std::string> types;
    uint32_t actions = 0;
    ASSERT_TRUE(HostX11DragOffer(target, types, actions));
    EXPECT_EQ(types, (std::vector<std::string>{"image/png", "text/plain;charset=utf-8",
                                               "text/uri-list", "text/html"}));
    EXPECT_EQ(actions, kCopy);
    Drop(source);
    ASSERT_TRUE(AwaitReplies(source, "XdndFinished", 1));
    // A stack answering move reports move even though the source offered only copy.
    DragSource::Reply finished = source.Last("XdndFinished");
    EXPECT_TRUE(finished.accepted);
    EXPECT_EQ(finished.action, "XdndActionMove");
    EXPECT_EQ(Logged("dragDrop"), 1u);
    EXPECT_EQ(control->dropped_text, "dropped \xC3\xA9");
    EXPECT_EQ(control->dropped_files, "/tmp/a b.txt\n/tmp/c.txt");
    EXPECT_GE(source.served(), 2u);
    // The drop ends the drag: no leave follows, and the board is empty and unlocked.
    EXPECT_EQ(Logged("dragLeave"), 0u);
    EXPECT_FALSE(RyDragging);
    EXPECT_TRUE(RyDragBoard->IsEmpty());
    EXPECT_FALSE(RyDragBoard->IsLocked());
    EXPECT_FALSE(HostX11DragOffer(target, types, actions));
}

TEST_F(X11DragDrop, ARefusedDropSendsNoDragDropAndFinishesRefused)
{
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    control->answer = kNone;
    Enter(source, {"text/plain"});
    Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    Drop(source);
    ASSERT_TRUE(AwaitReplies(source, "XdndFinished", 1));
    DragSource::Reply finished = source.Last("XdndFinished");
    EXPECT_FALSE(finished.accepted);
    EXPECT_EQ(finished.action, "");
    EXPECT_EQ(Logged("dragDrop"), 0u);
    EXPECT_EQ(source.served(), 0u);
    EXPECT_FALSE(RyDragging);
}

TEST_F(X11DragDrop, ControlHeldDuringTheMovesIsSeenByTheDragHandlersAndNotAfter)
{
    KeyCode control_key = XKeysymToKeycode(client, XK_Control_L);
    ASSERT_NE(control_key, 0);
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    control->answer = kCopy;
    Enter(source, {"text/plain"});
    XTestFakeKeyEvent(client, control_key, True, CurrentTime);
    XSync(client, False);
    Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    Drop(source);
    ASSERT_TRUE(AwaitReplies(source, "XdndFinished", 1));
    XTestFakeKeyEvent(client, control_key, False, CurrentTime);
    XSync(client, False);
    Settle();
    ASSERT_EQ(control->modifiers.size(), 2u) << "one move and the drop";
    for (uint16_t held : control->modifiers)
        EXPECT_EQ(held & 7, 2);
    EXPECT_EQ(screen.GetModifierState() & 2, 0);
    EXPECT_FALSE(screen.IsSyntheticInput());
}

TEST_F(X11DragDrop, MessagesOfNoDragOrOfAnotherSourceAreIgnored)
{
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    DragSource stranger(display_name, {{"text/plain", "y"}}, {});
    control->answer = kCopy;
    // A move and a drop without an enter, and an enter to the engine's hidden window, which takes
    // no drops.
    Position(source, 30, 30, "XdndActionCopy");
    Drop(source);
    Enter(source, {"text/plain"}, Window(reinterpret_cast<uintptr_t>(screen.GetHiddenWindow())));
    // An enter of a protocol too old.
    Send(target, "XdndEnter", long(source.window()), 2L << 24, long(Intern("text/plain")), 0, 0);
    Settle();
    EXPECT_FALSE(RyDragging);
    // Another source's moves, drop and leave do not touch the drag that entered.
    Enter(source, {"text/plain"});
    Position(stranger, 30, 30, "XdndActionCopy");
    Drop(stranger);
    Leave(stranger);
    Position(source, 40, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    EXPECT_EQ(source.CountReplies("XdndStatus"), 1u);
    EXPECT_EQ(source.CountReplies("XdndFinished"), 0u);
    EXPECT_TRUE(stranger.replies().empty());
    EXPECT_EQ(Logged("dragMove 40 30"), 1u);
    EXPECT_EQ(Logged("dragDrop"), 0u);
    EXPECT_TRUE(RyDragging);
    Leave(source);
    ASSERT_TRUE(PumpUntil([&] { return !RyDragging; }));
}

TEST_F(X11DragDrop, TheWindowUnderADragGoingEndsTheDrag)
{
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    control->answer = kCopy;
    Enter(source, {"text/plain"});
    Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    ASSERT_TRUE(RyDragBoard->IsLocked());
    stack->CloseWindow();
    stack->ReleaseWindow();
    ASSERT_TRUE(PumpUntil([&] { return !RyDragging; }));
    EXPECT_FALSE(RyDragBoard->IsLocked());
    EXPECT_TRUE(RyDragBoard->IsEmpty());
    // The source's drop that comes too late is no drag's.
    Drop(source);
    Settle();
    EXPECT_EQ(source.CountReplies("XdndFinished"), 0u);
}

TEST_F(X11DragDrop, ATypeListOfTenThousandAtomsIsReadUpToTheLimit)
{
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    std::vector<Atom> atoms(10000, Intern("text/plain"));
    XChangeProperty(client, source.window(), Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(atoms.data()), int(atoms.size()));
    Send(target, "XdndEnter", long(source.window()), (5L << 24) | 1, 0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return RyDragging; }));
    std::vector<std::string> types;
    uint32_t actions = 0;
    ASSERT_TRUE(HostX11DragOffer(target, types, actions));
    EXPECT_EQ(types.size(), kHostX11DragMaxTypes);
    Leave(source);
    ASSERT_TRUE(PumpUntil([&] { return !RyDragging; }));
}

} // namespace
