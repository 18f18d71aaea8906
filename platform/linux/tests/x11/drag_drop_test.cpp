// Drops from another client over the X drag protocol on the private server: the test plays the
// drag's source over a stack whose control answers the drag as a script would, by setting the
// drag action in its "dragMove" handler.
#include "platform/linux/tests/x11/x11_test_support.h"
#include "platform/linux/tests/x11/xdnd_source.h"

#include <X11/extensions/XTest.h>

#include "objects/system/clipboard.h"
#include "platform/interface/input_state.h"
#include "stack/window/engine_view.h"

namespace
{

// A control over the whole card that answers each "dragMove" with its action, keeps the
// modifiers its drag handlers saw, and reads the drag board at the drop.
class DropControl : public TestControl
{
  public:
    // Tests set this before sending a position. It stays until changed, so one value answers each
    // later move, and 0 refuses.
    uint32_t answer = 0;
    // One entry for each "dragMove" and "dragDrop" in the order they came; enter and leave add
    // nothing, so the size also tells how many of those two messages arrived.
    std::vector<uint16_t> modifiers;
    std::string dropped_text;
    std::string dropped_files;

    // Does its own part first and then hands every message, known or not, to the base class, whose
    // result is returned unchanged.
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *from) override
    {
        std::string name = Utf8(TextOf(RyNameGetString(message)));
        // The modifiers are read while the handler runs, because the key state held for the drag
        // is gone once it has ended.
        if (name == "dragMove" || name == "dragDrop")
            modifiers.push_back(RyScreenContextGet().GetModifierState());
        if (name == "dragMove") RyDragAction = answer;
        if (name == "dragDrop")
        {
            // The board has to be read inside the handler: after the drop it is empty again. A
            // format that cannot be copied leaves its string as it was, so an empty string at the
            // end of a test means that nothing was delivered.
            RyOwned<RyString> text, files;
            if (RyDragBoard->CopyAsText(text.out())) dropped_text = Utf8(TextOf(text));
            if (RyDragBoard->CopyAsFileList(files.out())) dropped_files = Utf8(TextOf(files));
        }
        return TestControl::HandleMessage(kind, message, parameters, from);
    }
};

// One bit for each action, so that a set of actions fits in one number: copy and move together
// would be 3. An offer of copy alone therefore compares equal to kCopy.
constexpr uint32_t kNone = 0, kMove = 1, kCopy = 2, kLink = 4;

class X11DragDrop : public X11Fixture
{
  protected:
    Window target = 0;
    DropControl *control = nullptr;

    // The window must be viewable and the control attached before a drag can reach it. The log is
    // cleared last, so that the counts in the tests leave out the messages of the setup.
    void SetUp() override
    {
        X11Fixture::SetUp();
        ASSERT_TRUE(RyClipboardsCreate());
        target = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_TRUE(WaitUntilViewable(target));
        control = new DropControl;
        control->SetId(stack->NextObjectId());
        // The control fills the 300 by 200 window, so every point the tests send lies on it.
        control->SetRect({0, 0, 300, 200});
        card->AttachControl(control, nullptr);
        Settle();
        MessageLog().clear();
    }
    // The dragging flag is a global that outlives the fixture. It is reset here because a failed
    // assertion can end a test in the middle of a drag, which the next test would otherwise
    // inherit.
    void TearDown() override
    {
        RyClipboardsClear();
        RyClipboardsFree();
        RyDragging = false;
        X11Fixture::TearDown();
    }
    Atom Intern(const char *name) { return XInternAtom(client, name, False); }
    // 100, 100 is the corner at which SetUp opens the stack and has to change with it. The tests
    // give points within the window: 50, 40 comes back in the log as "dragMove 50 40".
    XdndMessages Xdnd() { return XdndMessages(client, target, 100, 100); }
    // The count is the total since the source was made, not the number of new replies, so a second
    // move waits for 2. More replies than asked for pass as well; a test that needs an exact
    // number checks CountReplies itself.
    bool AwaitReplies(DragSource &source, const char *type, size_t count)
    {
        return PumpUntil([&] { return source.CountReplies(type) >= count; });
    }
    // Only whole lines match: "dragMove" alone would not count "dragMove 50 40".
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
    // The cases pair the handler's answer with what the source offers. An answer on offer is shown
    // as it is; one that is not falls back to the action asked for, so a link answered to a copy
    // shows copy. The list widens the offer: move is shown for a copy request once the list names
    // it. Only an answer of none refuses, with no action at all.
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
        // Each row has a source of its own, so its reply counts start from zero.
        DragSource source(display_name, {{"text/plain", "x"}}, row.listed);
        Xdnd().Enter(source, {"text/plain"});
        Xdnd().Position(source, 50, 40, row.asked);
        ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
        DragSource::Reply status = source.Last("XdndStatus");
        EXPECT_EQ(status.accepted, row.accepted);
        EXPECT_EQ(status.action, row.shown);
        EXPECT_EQ(Logged("dragEnter"), 1u);
        EXPECT_EQ(Logged("dragMove 50 40"), 1u);
        // A second move to another point is asked again; the leave ends the drag.
        Xdnd().Position(source, 60, 40, row.asked);
        // Two, because the reply to the first move is still counted.
        ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 2));
        Xdnd().Leave(source);
        ASSERT_TRUE(PumpUntil([&] { return Logged("dragLeave") == 1; }));
        EXPECT_FALSE(RyDragging);
        EXPECT_TRUE(RyDragBoard->IsEmpty());
        EXPECT_FALSE(RyDragBoard->IsLocked());
        // A leave is not a drop, so the source must not be told that anything finished.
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
    // The source has data only for the two middle types; the other two are just announced, and the
    // offer below must still name all four in this order.
    Xdnd().Enter(source, {"image/png", "text/plain;charset=utf-8", "text/uri-list", "text/html"});
    Xdnd().Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    std::vector<std::string> types;
    uint32_t actions = 0;
    // The offer can be read only while a drag is over the window; the same call returns false at
    // the end of this test.
    ASSERT_TRUE(HostX11DragOffer(target, types, actions));
    EXPECT_EQ(types, (std::vector<std::string>{"image/png", "text/plain;charset=utf-8",
                                               "text/uri-list", "text/html"}));
    EXPECT_EQ(actions, kCopy);
    Xdnd().Drop(source);
    ASSERT_TRUE(AwaitReplies(source, "XdndFinished", 1));
    // A stack answering move reports move even though the source offered only copy.
    DragSource::Reply finished = source.Last("XdndFinished");
    EXPECT_TRUE(finished.accepted);
    EXPECT_EQ(finished.action, "XdndActionMove");
    EXPECT_EQ(Logged("dragDrop"), 1u);
    EXPECT_EQ(control->dropped_text, "dropped \xC3\xA9");
    EXPECT_EQ(control->dropped_files, "/tmp/a b.txt\n/tmp/c.txt");
    // At least one request for the text and one for the files.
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
    Xdnd().Enter(source, {"text/plain"});
    Xdnd().Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    Xdnd().Drop(source);
    ASSERT_TRUE(AwaitReplies(source, "XdndFinished", 1));
    DragSource::Reply finished = source.Last("XdndFinished");
    EXPECT_FALSE(finished.accepted);
    EXPECT_EQ(finished.action, "");
    EXPECT_EQ(Logged("dragDrop"), 0u);
    // Nobody asked for the data, since the board is read only in the "dragDrop" handler, which did
    // not run.
    EXPECT_EQ(source.served(), 0u);
    EXPECT_FALSE(RyDragging);
}

TEST_F(X11DragDrop, ControlHeldDuringTheMovesIsSeenByTheDragHandlersAndNotAfter)
{
    KeyCode control_key = XKeysymToKeycode(client, XK_Control_L);
    ASSERT_NE(control_key, 0);
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    control->answer = kCopy;
    Xdnd().Enter(source, {"text/plain"});
    // Pressed before the position goes out, and synced so that the server already holds the key
    // down when the move is handled.
    XTestFakeKeyEvent(client, control_key, True, CurrentTime);
    XSync(client, False);
    Xdnd().Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    Xdnd().Drop(source);
    ASSERT_TRUE(AwaitReplies(source, "XdndFinished", 1));
    // Released only after the finish has arrived, so that the drop handler still sees the key
    // held.
    XTestFakeKeyEvent(client, control_key, False, CurrentTime);
    XSync(client, False);
    Settle();
    ASSERT_EQ(control->modifiers.size(), 2u) << "one move and the drop";
    // Of the three lowest modifier bits only the one of value 2, Control, may be set.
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
    Xdnd().Position(source, 30, 30, "XdndActionCopy");
    Xdnd().Drop(source);
    Xdnd().Enter(source, {"text/plain"},
                 Window(reinterpret_cast<uintptr_t>(screen.GetHiddenWindow())));
    // An enter of a protocol too old.
    Xdnd().Send(target, "XdndEnter", long(source.window()), 2L << 24, long(Intern("text/plain")), 0,
                0);
    // None of these messages gets an answer to wait for, so the queue is drained before the flag
    // is checked.
    Settle();
    EXPECT_FALSE(RyDragging);
    // Another source's moves, drop and leave do not touch the drag that entered.
    Xdnd().Enter(source, {"text/plain"});
    Xdnd().Position(stranger, 30, 30, "XdndActionCopy");
    Xdnd().Drop(stranger);
    Xdnd().Leave(stranger);
    // Sent after the stranger's messages, so its reply shows that those have been dealt with and
    // the counts below are final.
    Xdnd().Position(source, 40, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    EXPECT_EQ(source.CountReplies("XdndStatus"), 1u);
    EXPECT_EQ(source.CountReplies("XdndFinished"), 0u);
    EXPECT_TRUE(stranger.replies().empty());
    EXPECT_EQ(Logged("dragMove 40 30"), 1u);
    EXPECT_EQ(Logged("dragDrop"), 0u);
    EXPECT_TRUE(RyDragging);
    Xdnd().Leave(source);
    ASSERT_TRUE(PumpUntil([&] { return !RyDragging; }));
}

TEST_F(X11DragDrop, TheWindowUnderADragGoingEndsTheDrag)
{
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    control->answer = kCopy;
    Xdnd().Enter(source, {"text/plain"});
    Xdnd().Position(source, 30, 30, "XdndActionCopy");
    ASSERT_TRUE(AwaitReplies(source, "XdndStatus", 1));
    // Makes sure the board is locked during the drag, without which the unlocked check below would
    // prove nothing.
    ASSERT_TRUE(RyDragBoard->IsLocked());
    stack->CloseWindow();
    stack->ReleaseWindow();
    ASSERT_TRUE(PumpUntil([&] { return !RyDragging; }));
    EXPECT_FALSE(RyDragBoard->IsLocked());
    EXPECT_TRUE(RyDragBoard->IsEmpty());
    // The source's drop that comes too late is no drag's.
    Xdnd().Drop(source);
    Settle();
    EXPECT_EQ(source.CountReplies("XdndFinished"), 0u);
}

TEST_F(X11DragDrop, ATypeListOfTenThousandAtomsIsReadUpToTheLimit)
{
    DragSource source(display_name, {{"text/plain", "x"}}, {});
    // The same atom throughout: entries are counted as they stand, so repeats still fill the list
    // up to the limit.
    std::vector<Atom> atoms(10000, Intern("text/plain"));
    XChangeProperty(client, source.window(), Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(atoms.data()), int(atoms.size()));
    // The top byte of the second value is the protocol version, 5, and its lowest bit says that
    // the types are in the XdndTypeList property. The three slots for types in the message itself
    // can then stay zero.
    Xdnd().Send(target, "XdndEnter", long(source.window()), (5L << 24) | 1, 0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return RyDragging; }));
    std::vector<std::string> types;
    uint32_t actions = 0;
    ASSERT_TRUE(HostX11DragOffer(target, types, actions));
    EXPECT_EQ(types.size(), kHostX11DragMaxTypes);
    Xdnd().Leave(source);
    ASSERT_TRUE(PumpUntil([&] { return !RyDragging; }));
}

} // namespace
