// Stack windows on the X server as another client reads them back: what a window manager is
// told of them, the close request, and requests about windows that are not there.
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "exec/interface/interface.h"
#include "foundation/strings/string_encoding.h"
#include "objects/engine/globals.h"
#include "objects/object/handle.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/core/engine_lists.h"
#include "stack/window/window_styles.h"

namespace
{

using X11Windows = X11Fixture;

// Size is read over the test's own connection and position through the screen. After CloseWindow
// the same id must still answer. Reopening has to return that id, and only the destroy flag makes
// the server forget it.
TEST_F(X11Windows, AnOpenedStackIsAMappedWindowAtItsRectangle)
{
    Window window = OpenStack(kRyStackModeTopLevel, {120, 140, 320, 240});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(client, window, &attributes), 0);
    // Anything but IsUnmapped will do, so a window that is mapped under an ancestor not yet shown
    // also passes and no wait is needed.
    EXPECT_NE(attributes.map_state, IsUnmapped);
    EXPECT_EQ(attributes.width, 320);
    EXPECT_EQ(attributes.height, 240);
    RyRectangle rect = {0, 0, 0, 0};
    // The position is not taken from attributes.x and y because Xlib gives those relative to the
    // parent window, which is not the root once a window manager has put the window in a frame.
    ASSERT_TRUE(screen.GetWindowGeometry(*stack->GetWindow(), rect));
    EXPECT_EQ(rect.x, 120);
    EXPECT_EQ(rect.y, 140);
    stack->CloseWindow();
    screen.Sync();
    // Closed, the window is kept unmapped for the next opening; with destroyWindow it goes
    // from the server.
    ASSERT_NE(XGetWindowAttributes(client, window, &attributes), 0);
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    // Getting the same id back shows that the kept window was mapped again and no second one was
    // made.
    ASSERT_EQ(OpenStack(kRyStackModeTopLevel, {120, 140, 320, 240}), window);
    // The flag is added to those already set and must be in place before CloseWindow, which is
    // where the choice between keeping and destroying shows.
    stack->SetFlags(stack->GetFlags() | kRyStackFlagDestroyWindow);
    stack->CloseWindow();
    screen.Sync();
    // Zero is Xlib's answer for a window the server no longer knows. The BadWindow error that
    // comes with it must meet a handler that returns, since Xlib's default one ends the process.
    EXPECT_EQ(XGetWindowAttributes(client, window, &attributes), 0);
}

TEST_F(X11Windows, AWindowTellsItsClassProtocolsAndProcess)
{
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    std::string klass = Bytes(window, "WM_CLASS");
    // WM_CLASS holds two strings, instance and class, each ended by a NUL. The length is given
    // because a std::string built from the literal alone would stop at the first NUL: 2 * (7 + 1)
    // = 16 bytes.
    EXPECT_EQ(klass, std::string("Vantrel\0Vantrel\0", 16));
    std::vector<std::string> protocols = AtomNames(window, "WM_PROTOCOLS");
    // Only membership is tested, so the window may list further protocols in any order.
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), "WM_DELETE_WINDOW"), protocols.end());
    // The engine runs inside the test process, so its pid is the test's own. The comparison also
    // demands exactly one item.
    EXPECT_EQ(Cardinals(window, "_NET_WM_PID"), std::vector<long>{long(getpid())});
}

// Each title is handed straight to the screen, past the stack's own title building, and read back
// as raw bytes. The Latin row must come back unchanged, while the Hebrew one gains three bytes in
// front, E2 80 AB.
TEST_F(X11Windows, TitlesAreUtf8AndRightToLeftOnesAreEmbedded)
{
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    struct Row
    {
        const char *title, *expected;
    } rows[] = {
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        // Hebrew shalom, after U+202B.
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xE2\x80\xAB\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> title;
        // The length counts bytes, not characters: the first title has four characters but five
        // bytes, as its last letter takes two.
        ASSERT_TRUE(RyStringCreateWithBytes(row.title, uint32_t(strlen(row.title)),
                                            kRyStringEncodingUTF8, false, title.out()));
        screen.SetWindowTitle(*stack->GetWindow(), title);
        screen.Sync();
        EXPECT_EQ(Bytes(window, "_NET_WM_NAME"), row.expected) << row.title;
    }
}

// The window's name is the title the stack builds: the card's number and the editable mark,
// then the label once there is one.
TEST_F(X11Windows, TheWindowNameFollowsTheStacksTitle)
{
    // With two more cards behind the fixture's, its successor can be made current, so the title
    // has to show 2 and a number stuck at 1 would be noticed.
    for (int i = 0; i < 2; i++)
    {
        RyCard *more = new RyCard;
        // The id is drawn from the stack before the card joins it.
        more->SetId(stack->NextObjectId());
        stack->AddCard(more);
    }
    stack->SetCurrentCard(static_cast<RyCard *>(card->Next()));
    Window window = OpenStack(kRyStackModeEditable);
    ASSERT_NE(window, 0u);
    // Both additions show here: (2) for the current card and the star for the editable mode.
    EXPECT_EQ(Bytes(window, "_NET_WM_NAME"), "Home (2) *");
    // The label takes the stack's own route, title marked stale and then updated, and not
    // screen.SetWindowTitle. The expected name is the bare label, so the number and the star both
    // have to go.
    stack->SetTitle(MakeString("Hello"));
    stack->InvalidateTitle();
    stack->Update();
    screen.Sync();
    EXPECT_EQ(Bytes(window, "_NET_WM_NAME"), "Hello");
}

// The test plays the window manager: it sends the WM_DELETE_WINDOW client message from its own
// connection, then pumps the engine until the request turns up in the message log.
TEST_F(X11Windows, TheWindowManagersCloseRequestAsksTheStack)
{
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    // Lines logged while the stack opened must not count as the answer.
    MessageLog().clear();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // In this protocol the message type is WM_PROTOCOLS, and the first data item names which
    // protocol is meant. The second carries a timestamp.
    event.xclient.message_type = XInternAtom(client, "WM_PROTOCOLS", False);
    // Format 32 makes the server treat the data as five long items, matching the use of data.l
    // below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(client, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the engine's connection.
    XSendEvent(client, window, False, NoEventMask, &event);
    XSync(client, False);
    auto asked = []
    {
        // A substring match is enough, whatever else the log puts on the line.
        for (const std::string &line : MessageLog())
            if (line.find("closeStackRequest") != std::string::npos) return true;
        return false;
    };
    // The message has to travel through the server and the engine's wait, so the log is polled and
    // not read once.
    EXPECT_TRUE(PumpUntil(asked));
}

TEST_F(X11Windows, RequestsAboutWindowsThatAreGoneDoNothing)
{
    // A window another client made and destroyed, named by its id as a script would.
    Window gone = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 10, 10, 0, 0, 0);
    // The id stays well formed but now names nothing, which is the state the requests below are
    // meant to meet.
    XDestroyWindow(client, gone);
    // The engine asks over another connection, and the server keeps order only within one. The
    // round trip makes sure the window is gone before the engine mentions it.
    XSync(client, False);
    RyPlatformWindow window = {0, nullptr};
    // Wrapping an id succeeds even for a window that no longer exists; it is the later requests
    // that fail.
    ASSERT_TRUE(screen.WindowFromId(uintptr_t(gone), window));
    // The count is taken first because only its rise matters, not errors from earlier work.
    uint32_t errors = HostX11ErrorCount();
    // Nonzero values let the last check tell an untouched rectangle from one that was cleared.
    RyRectangle rect = {1, 2, 3, 4};
    EXPECT_FALSE(screen.GetWindowGeometry(window, rect));
    screen.SetWindowGeometry(window, {0, 0, 50, 50});
    screen.ShowWindow(window, 0);
    screen.SetWindowTitle(window, MakeString("nobody"));
    screen.RaiseWindow(window);
    screen.HideWindow(window);
    // X reports errors for such requests asynchronously, so a round trip is needed before the
    // counter can be trusted to include them.
    screen.Sync();
    // The rise proves that the requests really reached the server and were refused there. The
    // exact number is left open, as it depends on how many requests each call makes.
    EXPECT_GT(HostX11ErrorCount(), errors);
    EXPECT_EQ(rect.x, 1);
    // The connection still serves.
    EXPECT_NE(OpenStack(kRyStackModeTopLevel), 0u);
}

} // namespace

namespace
{

// What a window manager reads of a stack's window, over the mode, decorations and resizing.
struct HintRow
{
    // Printed with a failed check, so that the row can be told from the others.
    const char *what;
    RyStackWindowMode mode;
    // A negative value leaves the decorations flag unset. The field is signed and wider than the
    // uint16_t handed to the stack, so -1 cannot collide with a real mask.
    int32_t decorations;
    bool resizable;
    const char *type;
    // Compared as a whole vector, so the order of the atoms counts as well as their presence; an
    // empty list means the property is missing or empty.
    std::vector<std::string> states;
    // When set, WM_TRANSIENT_FOR must name the window of the default stack; otherwise it must be
    // absent.
    bool transient;
    // _MOTIF_WM_HINTS: functions and decorations.
    long functions, frame;
};

class X11WindowHints : public X11Fixture, public testing::WithParamInterface<HintRow>
{
};

// Each row sets flags and decorations before the window opens, then compares the properties the
// window carries with the row. A second stack is opened first and made the default, so that the
// dependent modes have a window to point at.
TEST_P(X11WindowHints, TellTheWindowManagerTheStacksKind)
{
    const HintRow &row = GetParam();
    // A document stack for the modal, sheet and palette ones to belong to.
    RyStack *home = new RyStack;
    home->SetOwner(&root);
    home->SetName(MakeName("Owner"));
    RyCard *home_card = new RyCard;
    home_card->SetId(home->NextObjectId());
    home->AddCard(home_card);
    // The dispatcher must know the stack while it is open; the test itself deletes it, after
    // taking it out again.
    RyDispatcher->AppendInternalStack(home);
    home->SetRect({400, 400, 200, 100});
    home->OpenWindow(kRyStackModeTopLevel);
    RyObjectHandle::AssignFromObject(RyDefaultStack, home);
    // Both flags are cleared first, so that the row alone decides them, whatever the fixture's
    // stack came with.
    uint32_t flags =
        stack->GetFlags() & ~uint32_t(kRyStackFlagDecorationsSet | kRyStackFlagResizable);
    if (row.decorations >= 0)
    {
        flags |= kRyStackFlagDecorationsSet;
        stack->SetDecorations(uint16_t(row.decorations));
    }
    if (row.resizable) flags |= kRyStackFlagResizable;
    stack->SetFlags(flags);
    Window window = OpenStack(row.mode);
    ASSERT_NE(window, 0u);
    std::vector<std::string> type = AtomNames(window, "_NET_WM_WINDOW_TYPE");
    EXPECT_EQ(type, std::vector<std::string>{row.type}) << row.what;
    EXPECT_EQ(AtomNames(window, "_NET_WM_STATE"), row.states) << row.what;
    // The property holds a window id, not a cardinal, but the reader accepts any type of format 32
    // and gives an empty vector when the property is absent.
    std::vector<long> owner = Cardinals(window, "WM_TRANSIENT_FOR");
    auto home_window = long(reinterpret_cast<uintptr_t>(home->GetWindow()->handle));
    EXPECT_EQ(owner, row.transient ? std::vector<long>{home_window} : std::vector<long>{})
        << row.what;
    std::vector<long> motif = Cardinals(window, "_MOTIF_WM_HINTS");
    // The Motif hints are five items: flags, functions, decorations, input mode and status.
    ASSERT_EQ(motif.size(), 5u);
    // The flags 1 and 2 together declare the functions and decorations items valid; without them a
    // window manager would ignore the two values checked next.
    EXPECT_EQ(motif[0], 3);
    EXPECT_EQ(motif[1], row.functions) << row.what;
    EXPECT_EQ(motif[2], row.frame) << row.what;
    // The dependent window closes before its owner. The default handle is then cleared and home
    // leaves the dispatcher before the delete, so neither is left referring to a freed stack.
    stack->CloseWindow();
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    home->CloseWindow();
    RyDispatcher->RemoveInternalStack(home);
    delete home;
}

// Motif functions: move 4, resize 2, minimize 8, maximize 16, close 32; frame: border 2,
// resize handles 4, title 8, menu 16, minimize 32, maximize 64.
INSTANTIATE_TEST_SUITE_P(
    Table, X11WindowHints,
    testing::Values(HintRow{"top-level",
                            kRyStackModeTopLevel,
                            -1,
                            false,
                            "_NET_WM_WINDOW_TYPE_NORMAL",
                            {},
                            false,
                            4 | 8 | 32,
                            2 | 8 | 16 | 32},
                    HintRow{"resizable top-level",
                            kRyStackModeTopLevel,
                            -1,
                            true,
                            "_NET_WM_WINDOW_TYPE_NORMAL",
                            {},
                            false,
                            4 | 2 | 8 | 16 | 32,
                            2 | 4 | 8 | 16 | 32 | 64},
                    HintRow{"modeless",
                            kRyStackModeModeless,
                            -1,
                            false,
                            "_NET_WM_WINDOW_TYPE_DIALOG",
                            {"_NET_WM_STATE_SKIP_TASKBAR"},
                            false,
                            4 | 8 | 32,
                            2 | 8 | 16 | 32},
                    HintRow{"palette",
                            kRyStackModePalette,
                            -1,
                            false,
                            "_NET_WM_WINDOW_TYPE_UTILITY",
                            {"_NET_WM_STATE_SKIP_TASKBAR"},
                            true,
                            4 | 8 | 32,
                            2 | 8 | 16 | 32},
                    HintRow{"modal",
                            kRyStackModeModal,
                            -1,
                            false,
                            "_NET_WM_WINDOW_TYPE_DIALOG",
                            {"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR"},
                            true,
                            4,
                            2 | 8},
                    HintRow{"a system window without a close box",
                            kRyStackModeTopLevel,
                            kRyDecorationTitle | kRyDecorationMenu | kRyDecorationSystemWindow,
                            false,
                            "_NET_WM_WINDOW_TYPE_NORMAL",
                            {"_NET_WM_STATE_ABOVE"},
                            false,
                            4,
                            2 | 8 | 16},
                    HintRow{"tool tip",
                            kRyStackModeToolTip,
                            -1,
                            false,
                            "_NET_WM_WINDOW_TYPE_TOOLTIP",
                            {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"},
                            false,
                            4,
                            0}));

TEST_F(X11Windows, SizeLimitsAreTheContentsInDevicePixels)
{
    // The flag and the limits are both in place before the window opens, so the hints read below
    // are those set in opening it.
    stack->SetFlags(stack->GetFlags() | kRyStackFlagResizable);
    const uint16_t limits[4] = {100, 80, 400, 300};
    // Entries 0, 2 and 3 of the array come back below as the least width, greatest width and
    // greatest height: 100, 400 and 300.
    stack->SetSizeLimits(limits);
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    XSizeHints hints = {};
    long supplied = 0;
    // Zero would mean that the window has no WM_NORMAL_HINTS at all, and the fields would then say
    // nothing.
    ASSERT_NE(XGetWMNormalHints(client, window, &hints, &supplied), 0);
    EXPECT_EQ(hints.min_width, 100);
    EXPECT_EQ(hints.max_width, 400);
    EXPECT_EQ(hints.max_height, 300);
}

TEST_F(X11Windows, OpacityIsTheAlphaRepeatedAndOpaqueRemovesIt)
{
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    // blendLevel 30: a blend of 70, an alpha of 178.
    screen.SetWindowOpacity(*stack->GetWindow(), uint8_t(70 * 255 / 100));
    screen.Sync();
    std::vector<long> opacity = Cardinals(window, "_NET_WM_WINDOW_OPACITY");
    ASSERT_EQ(opacity.size(), 1u);
    // Xlib hands 32-bit items over as long. This value has its top bit set and may arrive
    // sign-extended where long is wider, so the cast keeps the low 32 bits only.
    EXPECT_EQ(uint32_t(opacity[0]), 0xB2B2B2B2u);
    screen.SetWindowOpacity(*stack->GetWindow(), 255);
    screen.Sync();
    // A missing property is how full opacity is expressed, so the reader must find nothing and not
    // 0xFFFFFFFF.
    EXPECT_TRUE(Cardinals(window, "_NET_WM_WINDOW_OPACITY").empty());
}

} // namespace

namespace
{

using X11Pointer = X11Fixture;

TEST_F(X11Pointer, ThePointerIsQueriedAndMovedAndFindsTheStackUnderIt)
{
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
    ASSERT_NE(window, 0u);
    // The list is made for this test and must be freed and set to null at its end, because the
    // pointer is global and outlives the test.
    RyOpenStacks = new RyStackList(true);
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    // Mapping may finish only after a window manager has acted, and the pointer can be over a
    // window only once that window is viewable.
    ASSERT_TRUE(WaitUntilViewable(window));
    screen.SetMouse(150, 160);
    int16_t x = 0, y = 0;
    screen.QueryMouse(x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 160);
    // The stack covers x from 100 to 400 and y from 100 to 300, so (150, 160) falls inside and
    // (20, 20) outside.
    EXPECT_EQ(screen.GetStackAtPoint(150, 160), stack);
    EXPECT_EQ(screen.GetStackAtPoint(20, 20), nullptr);
    delete RyOpenStacks;
    RyOpenStacks = nullptr;
}

} // namespace

namespace
{

using X11Modal = X11Fixture;

// A document and a modal stack are opened, and the modal one is given the focus. Its window is
// then hidden through the screen alone, and the server must report the focus on the document's
// window.
TEST_F(X11Modal, HidingTheFocusedModalStackGivesTheKeysBackToTheStackBelow)
{
    RyStack *home = new RyStack;
    home->SetOwner(&root);
    home->SetName(MakeName("Document"));
    RyCard *home_card = new RyCard;
    home_card->SetId(home->NextObjectId());
    home->AddCard(home_card);
    RyDispatcher->AppendInternalStack(home);
    home->SetRect({400, 400, 200, 100});
    home->OpenWindow(kRyStackModeTopLevel);
    RyObjectHandle::AssignFromObject(RyDefaultStack, home);
    auto document = Window(reinterpret_cast<uintptr_t>(home->GetWindow()->handle));
    Window dialog = OpenStack(kRyStackModeModal);
    ASSERT_NE(dialog, 0u);
    // The question goes to the server over the test's connection, so the answer does not rest on
    // what the engine believes.
    auto focused = [&](Window window)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(client, &focus, &revert);
        return focus == window;
    };
    // The server refuses the focus to a window that is not viewable, with BadMatch, so the wait
    // must come before the request.
    ASSERT_TRUE(WaitUntilViewable(dialog));
    screen.SetInputFocus(*stack->GetWindow());
    // The dialog must really hold the focus before it is hidden, or the test would not exercise
    // the handover.
    ASSERT_TRUE(PumpUntil([&] { return focused(dialog); }));
    screen.HideWindow(*stack->GetWindow());
    EXPECT_TRUE(PumpUntil([&] { return focused(document); }));
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    home->CloseWindow();
    RyDispatcher->RemoveInternalStack(home);
    delete home;
}

} // namespace

namespace
{

// Adds a palette stack, a list of open stacks and a foreign window to the windowed fixture.
// OpenBoth then opens the document and the palette and returns only once the engine counts itself
// active, so a test can move the focus away and back.
class X11HidePalettes : public X11Fixture
{
  protected:
    // Owned by the fixture, which creates it closed in SetUp and deletes it in TearDown.
    RyStack *palette = nullptr;
    Window other = 0;

    void SetUp() override
    {
        X11Fixture::SetUp();
        RyOpenStacks = new RyStackList(true);
        palette = new RyStack;
        palette->SetOwner(&root);
        palette->SetName(MakeName("Tools"));
        RyCard *card = new RyCard;
        card->SetId(palette->NextObjectId());
        palette->AddCard(card);
        RyDispatcher->AppendInternalStack(palette);
        // Another client's window, for the focus to go to.
        other = XCreateSimpleWindow(client, DefaultRootWindow(client), 700, 100, 100, 100, 0, 0,
                                    0xFFFFFF);
        // At x = 700 the window lies clear of the document, which ends at 400, and of the palette,
        // which ends at 570.
        XMapWindow(client, other);
        XSync(client, False);
    }
    void TearDown() override
    {
        // The setting is global, so a test that turned it on must not pass it on to the next.
        RyHidePalettes = false;
        XDestroyWindow(client, other);
        palette->CloseWindow();
        RyDispatcher->RemoveInternalStack(palette);
        delete palette;
        // The base class would close this stack too, but only after the list of open stacks is
        // gone; closing it here keeps the list alive meanwhile.
        stack->CloseWindow();
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        // The base comes last because it deletes the dispatcher and closes the client connection,
        // both of which the steps above still use.
        X11Fixture::TearDown();
    }
    // Opens both stacks and gives the document the focus.
    void OpenBoth(Window &r_document, Window &r_tools)
    {
        r_document = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_TRUE(RyOpenStacks->Add(stack));
        palette->SetRect({450, 100, 120, 200});
        palette->OpenWindow(kRyStackModePalette);
        ASSERT_TRUE(RyOpenStacks->Add(palette));
        r_tools = Window(reinterpret_cast<uintptr_t>(palette->GetWindow()->handle));
        Window document = r_document, tools = r_tools;
        // Both windows must be viewable before the focus is set, and their mapping may complete in
        // either order.
        ASSERT_TRUE(PumpUntil([&] { return Viewable(document) && Viewable(tools); }));
        screen.SetInputFocus(*stack->GetWindow());
        // Activity is the engine's own view, formed from the focus events that the pump lets it
        // take in, so it can lag behind the server.
        ASSERT_TRUE(PumpUntil([&] { return RyOpenStacks->IsApplicationActive(); }));
    }
};

struct HideRow
{
    // Becomes part of the test's name, so it must stay unique and hold only letters, digits or
    // underscores.
    const char *name;
    bool hide_palettes;
};

class X11HidePalettesRows : public X11HidePalettes, public testing::WithParamInterface<HideRow>
{
};

// The focus goes to the foreign window and back. With the setting on, the palette's window must
// disappear and return; with it off, it must stay. The document stays viewable in both rows.
TEST_P(X11HidePalettesRows, PalettesFollowTheApplicationsFocus)
{
    RyHidePalettes = GetParam().hide_palettes;
    Window document = 0, tools = 0;
    OpenBoth(document, tools);
    // Another client takes the focus: the application is inactive.
    XSetInputFocus(client, other, RevertToNone, CurrentTime);
    XSync(client, False);
    ASSERT_TRUE(PumpUntil([&] { return !RyOpenStacks->IsApplicationActive(); }));
    // Any unmapping the engine asked for must reach the server before the other connection looks
    // at the palette.
    screen.Sync();
    EXPECT_EQ(Viewable(tools), !GetParam().hide_palettes);
    EXPECT_TRUE(Viewable(document));
    // The stack still counts as visible even in the row where its window is hidden, so hiding for
    // inactivity must not touch the stack's own state.
    EXPECT_TRUE(palette->IsVisible(false));
    // Back in the document: the palette shows again, and the focus stays where it came.
    XSetInputFocus(client, document, RevertToNone, CurrentTime);
    XSync(client, False);
    // Activity and the palette's return are awaited together, as the window may be mapped only
    // after the engine has become active.
    ASSERT_TRUE(PumpUntil([&] { return RyOpenStacks->IsApplicationActive() && Viewable(tools); }));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(client, &focus, &revert);
    // Mapping the palette again must not draw the focus away from the document.
    EXPECT_EQ(focus, document);
}

INSTANTIATE_TEST_SUITE_P(Settings, X11HidePalettesRows,
                         testing::Values(HideRow{"Hidden", true}, HideRow{"Kept", false}),
                         [](const testing::TestParamInfo<HideRow> &info)
                         { return std::string(info.param.name); });

TEST_F(X11HidePalettes, TheDefaultStackHearsSuspendAndResumeOnceAndTheBackdropFollows)
{
    RyHideBackdrop = true;
    Window document = 0, tools = 0;
    OpenBoth(document, tools);
    // The document is made the default stack because suspend and resume are sent to that one.
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    screen.ShowBackdrop(0);
    Window backdrop = Window(screen.GetBackdropWindow());
    ASSERT_TRUE(WaitUntilViewable(backdrop));
    // Opening the stacks already made the application active, and whatever that logged must not be
    // counted.
    MessageLog().clear();
    // Picks out the two exact lines and keeps their order, so a repeated or reversed message would
    // show in the comparison.
    auto activation = []
    {
        std::vector<std::string> seen;
        for (const std::string &line : MessageLog())
            if (line == "root suspend" || line == "root resume") seen.push_back(line);
        return seen;
    };
    // Between the application's own windows nothing is said.
    screen.SetInputFocus(*palette->GetWindow());
    // There is no event to wait for when nothing is expected, so the queue is drained instead of
    // polling a condition.
    Settle();
    screen.SetInputFocus(*stack->GetWindow());
    Settle();
    EXPECT_TRUE(activation().empty());
    XSetInputFocus(client, other, RevertToNone, CurrentTime);
    XSync(client, False);
    ASSERT_TRUE(PumpUntil([&] { return !RyOpenStacks->IsApplicationActive(); }));
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(backdrop); }));
    XSetInputFocus(client, document, RevertToNone, CurrentTime);
    XSync(client, False);
    ASSERT_TRUE(PumpUntil([&] { return RyOpenStacks->IsApplicationActive(); }));
    EXPECT_TRUE(WaitUntilViewable(backdrop));
    // Draining once more gives a second suspend or resume the chance to appear before the exact
    // list is compared.
    Settle();
    EXPECT_EQ(activation(), (std::vector<std::string>{"root suspend", "root resume"}));
    // Back below every engine window.
    Window root_window = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // The server lists the root's children from the bottom of the stacking order to the top, so a
    // smaller index means further down.
    ASSERT_TRUE(
        XQueryTree(client, DefaultRootWindow(client), &root_window, &parent, &children, &count));
    std::vector<Window> order(children, children + count);
    XFree(children);
    // A window that is not a direct child of the root gets the index one past the end.
    auto at = [&](Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at(backdrop), at(document));
    EXPECT_LT(at(backdrop), at(tools));
    screen.HideBackdrop(0);
    RyHideBackdrop = false;
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

TEST_F(X11HidePalettes, ADocumentGainingTheFocusKeepsThePalettesAboveIt)
{
    Window document = 0, tools = 0;
    OpenBoth(document, tools);
    screen.ShowBackdrop(0);
    Window backdrop = Window(screen.GetBackdropWindow());
    ASSERT_TRUE(WaitUntilViewable(backdrop));
    // Gives the three windows from bottom to top and drops all others, so the foreign window does
    // not disturb the comparison.
    auto order = [&]
    {
        Window root_window = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<Window> seen;
        if (XQueryTree(client, DefaultRootWindow(client), &root_window, &parent, &children, &count))
            seen.assign(children, children + count);
        if (children != nullptr) XFree(children);
        std::vector<Window> ours;
        for (Window window : seen)
            if (window == document || window == tools || window == backdrop) ours.push_back(window);
        return ours;
    };
    // The palette takes the focus first, so that the document afterwards gains it anew.
    screen.SetInputFocus(*palette->GetWindow());
    Settle();
    // The document comes up as a window manager would raise it, then gains the focus.
    XRaiseWindow(client, document);
    XSync(client, False);
    // Confirms the starting point: the document now covers the palette, so the palette's later
    // place on top must be the engine's doing.
    EXPECT_EQ(order(), (std::vector<Window>{backdrop, tools, document}));
    screen.SetInputFocus(*stack->GetWindow());
    EXPECT_TRUE(PumpUntil(
        [&] {
            return order() == std::vector<Window>{backdrop, document, tools};
        }));
    // Without raisePalettes the document stays on top.
    RyRaisePalettes = false;
    screen.SetInputFocus(*palette->GetWindow());
    Settle();
    XRaiseWindow(client, document);
    screen.SetInputFocus(*stack->GetWindow());
    // The order is expected to stay as it is, which a polled condition would accept before the
    // engine had acted; draining the queue first lets a wrong raise show.
    Settle();
    EXPECT_EQ(order(), (std::vector<Window>{backdrop, tools, document}));
    RyRaisePalettes = true;
    screen.HideBackdrop(0);
}

TEST_F(X11HidePalettes, FocusMovingBetweenTheApplicationsWindowsKeepsItActive)
{
    // With hiding on, even a brief spell of inactivity could unmap the palette, which gives the
    // last check something to catch.
    RyHidePalettes = true;
    Window document = 0, tools = 0;
    OpenBoth(document, tools);
    screen.SetInputFocus(*palette->GetWindow());
    // The focus must have arrived at the palette on the server before it is sent back, so that it
    // really crosses between the two windows.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(client, &focus, &revert);
            return focus == tools;
        }));
    screen.SetInputFocus(*stack->GetWindow());
    // A move between windows brings a loss and a gain as separate events; both should be taken in
    // before the activity is judged.
    Settle();
    EXPECT_TRUE(RyOpenStacks->IsApplicationActive());
    EXPECT_TRUE(Viewable(tools));
}

} // namespace
