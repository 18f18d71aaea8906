// Stacks opened in the window modes: where a menu or drawer window goes and how a menu is kept
// inside its work area, and the routines that choose the parent, the target and the rectangle,
// raise the busy cursor and give the default stack back.
#include "controls/button/button.h"
#include "exec/interface/interface.h"
#include "exec/interface/widget_hooks.h"
#include "foundation/collections/array.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/mouse_state.h"
#include "objects/engine/state.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/core/lock_state.h"
#include "stack/core/object_messages.h"
#include "stack/window/window_placement.h"
#include "statements/tests/stack/card_stack_fixture.h"
#include "testing/test_text.h"

namespace
{

// Rectangles are compared as text, "x,y,width,height", so one EXPECT_EQ covers all four numbers
// and a failure prints both rectangles in full. The rows and the literal strings in the tests
// below depend on this order and on there being no spaces.
std::string Text(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// The fit test's numbers follow from this size and a margin of 8 on each side: a menu may reach
// from 8 to 992 across and from 8 to 792 down. Change the size and the expected rectangles of both
// placement tests must be worked out again. WorkAreaScreen reports the same rectangle for its one
// display.
const RyRectangle kWorkArea = {0, 0, 1000, 800};

// The expected rectangles come from simple sums. A pulldown starts at the button's bottom, 100 +
// 20 = 120. With the button at 700 the bottom would be 720 + 300 = 1020, past 800, so the menu
// goes above at 700 - 300 = 400. A menu 700 high at a button at 300 fits neither below (1020) nor
// above (-400), and below wins; shortening it is left to RyFitMenuWindow.
TEST(WindowPlacement, MenusAndDrawersGoBesideTheirReference)
{
    const RyRectangle button = {100, 100, 80, 20};
    const RyRectangle low_button = {100, 700, 80, 20};
    // For drawers the gap to the owner is 18 sideways and 25 up or down: right is 100 + 400 + 18 =
    // 518, left is 100 - 200 - 18 = -118, top is 100 - 100 - 25 = -25, bottom is 100 + 300 + 25 =
    // 425. Along the edge a smaller drawer is centred, as in 100 + (300 - 100) / 2 = 200, and a
    // larger one is cut to the owner's size. Negative results are expected here: a drawer is not
    // pulled into the work area.
    const RyRectangle owner = {100, 100, 400, 300};
    const struct
    {
        const char *what;
        uint32_t mode;
        uint32_t position;
        RyRectangle reference;
        bool has_owner;
        // Chooses between the two option rows. When false, the menu is centred over the button and
        // starts a little below its top: 100 + (80 - 120) / 2 = 80 across and 100 + 5 = 105 down,
        // the 5 being the value passed in the placement below. When true, it goes where a pulldown
        // would, at (100, 120).
        bool option_drops_down;
        RyRectangle rect;
        RyRectangle placed;
    } rows[] = {
        {"pulldown below",
         kRyStackModePulldown,
         0,
         button,
         false,
         false,
         {0, 0, 200, 300},
         {100, 120, 200, 300}},
        {"pulldown above when only that fits",
         kRyStackModePulldown,
         0,
         low_button,
         false,
         false,
         {0, 0, 200, 300},
         {100, 400, 200, 300}},
        {"pulldown below when neither fits",
         kRyStackModePulldown,
         0,
         {100, 300, 80, 20},
         false,
         false,
         {0, 0, 200, 700},
         {100, 320, 200, 700}},
        {"popup at the mouse",
         kRyStackModePopup,
         0,
         button,
         false,
         false,
         {0, 0, 200, 300},
         {50, 60, 200, 300}},
        {"popup on its rectangle",
         kRyStackModePopup,
         1,
         button,
         false,
         false,
         {0, 0, 200, 300},
         button},
        {"option over the button",
         kRyStackModeOption,
         0,
         button,
         false,
         false,
         {0, 0, 120, 200},
         {80, 105, 120, 200}},
        {"option dropping down",
         kRyStackModeOption,
         0,
         button,
         false,
         true,
         {0, 0, 120, 200},
         {100, 120, 120, 200}},
        {"drawer right, no taller than the owner",
         kRyStackModeDrawer,
         kRyDrawerEdgeRight,
         owner,
         true,
         false,
         {0, 0, 200, 500},
         {518, 100, 200, 300}},
        {"drawer left",
         kRyStackModeDrawer,
         kRyDrawerEdgeLeft,
         owner,
         true,
         false,
         {0, 0, 200, 100},
         {-118, 200, 200, 100}},
        {"drawer of another edge goes left",
         kRyStackModeDrawer,
         0,
         owner,
         true,
         false,
         {0, 0, 200, 100},
         {-118, 200, 200, 100}},
        {"drawer top, no wider than the owner",
         kRyStackModeDrawer,
         kRyDrawerEdgeTop,
         owner,
         true,
         false,
         {0, 0, 500, 100},
         {100, -25, 400, 100}},
        {"drawer bottom",
         kRyStackModeDrawer,
         kRyDrawerEdgeBottom,
         owner,
         true,
         false,
         {0, 0, 200, 100},
         {200, 425, 200, 100}},
        {"drawer without an owner stays",
         kRyStackModeDrawer,
         kRyDrawerEdgeRight,
         owner,
         false,
         false,
         {7, 8, 200, 100},
         {7, 8, 200, 100}},
        {"modeless stays",
         kRyStackModeModeless,
         0,
         owner,
         true,
         false,
         {7, 8, 200, 100},
         {7, 8, 200, 100}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.what);
        // The reference, the option flag and the owner flag vary by row; the work area, the point
        // (50, 60) and the 5 are the same for all of them. The point is where "popup at the mouse"
        // must land. This is positional initialisation, so a field added to or moved in
        // RyWindowPlacement shifts the meaning of these values.
        RyWindowPlacement place = {row.reference,         kWorkArea,    {50, 60}, 5,
                                   row.option_drops_down, row.has_owner};
        EXPECT_EQ(Text(RyPlaceStackWindow(row.rect, row.mode, row.position, place)),
                  Text(row.placed));
    }
}

// With the margin of 8 the usable area is 984 by 784. A popup 900 high is cut to 784 and starts at
// 8; one that merely runs past the bottom keeps its height and moves up to 792 - 200 = 592. A menu
// past the right edge moves to 992 - 200 = 792. Size is given up only when moving cannot help, or
// when moving would cover the button.
TEST(WindowPlacement, AMenuIsKeptInsideItsWorkArea)
{
    const struct
    {
        const char *what;
        uint32_t mode;
        // The button decides how a tall pulldown is cut. A menu at -190 with height 790 ends at
        // 600, the button's top, so it keeps that end and becomes 8 to 600, a height of 592. A
        // menu starting at 120, the button's bottom, keeps its start and is cut to 792 - 120 =
        // 672. The popup rows pass a 1 by 1 reference at the origin and are simply moved or cut.
        RyRectangle reference;
        RyRectangle rect;
        RyRectangle fitted;
    } rows[] = {
        {"a menu that fits stays",
         kRyStackModePulldown,
         {100, 100, 80, 20},
         {100, 120, 200, 300},
         {100, 120, 200, 300}},
        {"a popup taller than the area fills it",
         kRyStackModePopup,
         {0, 0, 1, 1},
         {50, 60, 100, 900},
         {50, 8, 100, 784}},
        {"a popup past the bottom moves up",
         kRyStackModePopup,
         {0, 0, 1, 1},
         {50, 700, 100, 200},
         {50, 592, 100, 200}},
        {"a menu above its button ends at the button",
         kRyStackModePulldown,
         {100, 600, 80, 20},
         {100, -190, 200, 790},
         {100, 8, 200, 592}},
        {"a menu below its button starts at it",
         kRyStackModePulldown,
         {100, 100, 80, 20},
         {100, 120, 200, 790},
         {100, 120, 200, 672}},
        {"past the right edge moves left",
         kRyStackModeOption,
         {900, 100, 80, 20},
         {900, 120, 200, 100},
         {792, 120, 200, 100}},
        {"wider than the area fills it",
         kRyStackModeOption,
         {0, 100, 80, 20},
         {-100, 120, 1200, 100},
         {8, 120, 984, 100}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyRectangle fitted = RyFitMenuWindow(row.rect, row.mode, row.reference, kWorkArea);
        EXPECT_EQ(Text(fitted), Text(row.fitted));
    }
}

// The first text holds the edge and, after a comma, an optional alignment; the second text, when
// given, takes precedence, so "left,right" with "middle" gives alignment 3 and not 5. Case does
// not matter, as "Right" shows. An unknown edge gives 0 without spoiling the alignment beside it
// ("sideways,right" gives 0 and 5), and a missing alignment gives 3.
TEST(WindowPlacement, DrawerWordsGiveEdgeAndAlignment)
{
    // In the row with the accented letter the literal is split in two on purpose: a hex escape
    // takes in as many hex digits as follow it, so without the split the "f" of "ft" would be read
    // as part of the escape.
    const struct
    {
        const char *edge;
        const char *alignment;
        uint32_t expected_edge;
        uint32_t expected_alignment;
    } rows[] = {
        {"left,center", nullptr, 6, 3},
        {"Right", nullptr, 5, 3},
        {"top,left", nullptr, 7, 1},
        {"bottom,bottom", nullptr, 8, 10},
        {"bottom", "top", 8, 6},
        {"left,right", "middle", 6, 3},
        {"sideways,right", nullptr, 0, 5},
        {"", nullptr, 0, 3},
        {"l\xC3\xA9"
         "ft",
         nullptr, 0, 3},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.edge);
        // Both outputs start at 99, a value no row expects, so a routine that left one of them
        // unset would fail the row instead of passing on a leftover 0.
        uint32_t edge = 99, alignment = 99;
        RyOwned<RyString> alignment_text;
        if (row.alignment != nullptr) alignment_text = TestString(row.alignment);
        RyInterfaceDrawerPlacement(TestString(row.edge), alignment_text.get(), edge, alignment);
        EXPECT_EQ(edge, row.expected_edge);
        EXPECT_EQ(alignment, row.expected_alignment);
    }
}

// One display whose work area the menus fit into; showing a window runs the test's action, as
// the window's first paint would run the stack's scripts.
class WorkAreaScreen final : public RyScreenContext
{
  public:
    // The hooks stay installed until a test replaces them, and the tests' lambdas capture locals
    // by reference. A loop therefore sets its hook again in each pass before it opens a window, so
    // that the hook writes to the variables of that pass.
    std::function<void()> on_show;
    std::function<void()> on_make;
    // The first event of a modal stack's wait; without one the wait reports an abort, so a
    // dialog never waits for ever here.
    std::function<bool()> on_wait;
    void ShowWindow(const RyPlatformWindow &, uint32_t) override
    {
        if (on_show) on_show();
    }
    // The hook runs before the base class makes the window, so a test can look at the engine's
    // state at the moment a window is asked for, for example whether the busy cursor is up.
    bool NewWindow(RyPlatformWindow &r_window) override
    {
        if (on_make) on_make();
        return RyScreenContext::NewWindow(r_window);
    }
    bool Wait(double, bool, bool) override { return on_wait ? on_wait() : true; }
    RyDisplayInfo display = {0, {0, 0, 1000, 800}, {0, 0, 1000, 800}, 1.0f};
    // The caller gets a pointer to this object's own member, not a copy to release, so the list is
    // good only as long as the screen lives. Its two rectangles are equal: nothing of the display
    // is set apart from the work area.
    bool ListDisplays(bool, RyDisplayInfo *&r_displays, uint32_t &r_count) override
    {
        r_displays = &display;
        r_count = 1;
        return true;
    }
    uint16_t GetWidth() override { return 1000; }
    uint16_t GetHeight() override { return 800; }
};

class WindowModeTest : public CardStackTest
{
  protected:
    // The order counts: the screen context must be in place before OpenWindow, which asks it for
    // the window. The rectangle set here is the base of many expected numbers below: a popup at
    // (30, 40) lands at 200 + 30 = 230 and 100 + 40 = 140.
    void SetUp() override
    {
        CardStackTest::SetUp();
        RyScreenContextSet(&screen);
        context.SetObject(a);
        RyExecErrors->Clear();
        stack->SetRect({200, 100, 400, 300});
        stack->OpenWindow(kRyStackModeTopLevel);
    }
    // The target, the mouse stack and the screen context are globals that outlive the test. They
    // are let go before the base class takes the stacks down, and the screen has to be unset here
    // because it is a member of the fixture and dies with it.
    void TearDown() override
    {
        RyTarget.Clear();
        RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
        RyScreenContextSet(nullptr);
        CardStackTest::TearDown();
    }
    // Another main stack with one card.
    RyStack *OtherStack(const char *name, RyRectangle rect)
    {
        RyStack *other = new RyStack;
        other->SetName(MakeName(name));
        other->SetRect(rect);
        RyDispatcher->AppendStack(other);
        RyCard *card = new RyCard;
        card->SetId(other->NextObjectId());
        card->SetName(MakeName(name));
        other->AddCard(card);
        return other;
    }
    // Answers the number at the head of the error text, so "582,..." becomes "582". With no error
    // the text is empty, find gives npos and substr answers the whole empty string, which is why
    // rows that expect success compare with "".
    static std::string FirstError()
    {
        std::string errors = ExecErrorText();
        return errors.substr(0, errors.find(','));
    }
    // Reads the global result through a context of its own, so the conversion leaves the fixture's
    // context as the tested routine left it.
    static std::string Result()
    {
        RyExecContext reader;
        RyOwned<RyString> text;
        EXPECT_TRUE(reader.ConvertToString(RyTheResult->GetValueRef(), text.out()));
        return Utf8(text);
    }
    // The cast is right only while the default is a stack, which is all these tests put there. An
    // empty handle comes through as null.
    RyStack *Default() const { return static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack)); }

    WorkAreaScreen screen;
    RyExecContext context;
};

TEST_F(WindowModeTest, TheBusyCursorIsUpWhileAnyButAMenuOpens)
{
    const struct
    {
        uint32_t mode;
        bool busy;
    } rows[] = {
        {kRyStackModeTopLevel, true},  {kRyStackModeModeless, true}, {kRyStackModePalette, true},
        {kRyStackModeModal, true},     {kRyStackModeSheet, true},    {kRyStackModeDrawer, true},
        {kRyStackModePulldown, false}, {kRyStackModePopup, false},   {kRyStackModeOption, false},
    };
    RyStack *other = OtherStack("Other", {0, 0, 100, 100});
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.mode);
        // Each mode makes a window of its own; a dialog's handlers then run with the cursor
        // reset, and its wait ends at the first event, which closes it.
        bool busy_inside = !row.busy;
        screen.on_make = [&] { busy_inside = RyWatchCursor; };
        uint32_t mode = 0;
        screen.on_wait = [&]
        {
            mode = other->GetMode();
            other->CloseWindow();
            return false;
        };
        RyExecInterface::OpenStackWindow(context, other, nullptr, stack->GetRect(), 0, 0, row.mode);
        // Modal and sheet wait inside the call, and the wait hook has noted the mode and closed
        // the stack before it returns. The other modes do not wait, so mode is still 0 here and
        // the stack, still open, can be asked directly.
        if (mode == 0) mode = other->GetMode();
        EXPECT_EQ(mode, row.mode);
        EXPECT_EQ(busy_inside, row.busy);
        EXPECT_FALSE(RyWatchCursor);
        other->CloseWindow();
        EXPECT_EQ(other->GetOpenCount(), 0u);
    }
}

TEST_F(WindowModeTest, ADialogGivesTheDefaultStackBack)
{
    RyStack *dialog = OtherStack("Dialog", {0, 0, 100, 100});
    // Plays the part of a script that changes the default stack while the window comes up. The
    // hook stays in place for the second opening too, so both openings see the same change and
    // only the mode decides whether it is undone.
    screen.on_show = [&] { RyObjectHandle::AssignFromObject(RyDefaultStack, dialog); };
    uint32_t mode = 0;
    screen.on_wait = [&]
    {
        // The mode has to be read during the wait: once the call returns the dialog is closed and
        // answers kRyStackModeClosed, which is checked separately.
        mode = dialog->GetMode();
        dialog->CloseWindow();
        return false;
    };
    RyExecInterface::ExecOpenStackByNameInMode(context, MakeName("Dialog"), kRyStackModeModal);
    EXPECT_EQ(ExecErrorText(), "");
    EXPECT_EQ(mode, uint32_t(kRyStackModeModal));
    EXPECT_EQ(dialog->GetMode(), uint32_t(kRyStackModeClosed));
    EXPECT_EQ(Default(), stack);

    // An editable window keeps what its scripts made the default.
    RyExecInterface::ExecOpenStackInMode(context, dialog, kRyStackModeEditable);
    EXPECT_EQ(Default(), dialog);
}

TEST_F(WindowModeTest, AStackNameThatFindsNothing)
{
    RyExecInterface::ExecOpenStackByNameInMode(context, MakeName("Nowhere"), kRyStackModeModeless);
    EXPECT_EQ(ExecErrorText(), "");
    EXPECT_EQ(Result(), "can't find stack");
    // Opening by name reports a missing stack through the result, while the sheet routine says
    // nothing. The marker proves the second half: had the routine written or emptied the result,
    // "kept" would be gone.
    context.SetTheResultToStaticCString("kept");
    RyExecInterface::ExecSheetStackByName(context, MakeName("Nowhere"), nullptr, false);
    EXPECT_EQ(Result(), "kept");
}

TEST_F(WindowModeTest, TheParentOfASheetOrDrawer)
{
    RyStack *sheet = OtherStack("S", {0, 0, 100, 100});
    RyStack *closed = OtherStack("Closed", {0, 0, 100, 100});
    RyStack *other = OtherStack("Other", {600, 50, 100, 80});
    other->OpenWindow(kRyStackModeModeless);
    // The flag outranks the name, so "Other" with the flag set still gives the default stack. A
    // sheet cannot be its own parent, so its own name is treated as no name. A parent that is
    // closed and one that does not exist are refused with the same error, 582.
    const struct
    {
        const char *what;
        const char *parent;
        bool default_parent;
        RyStack *owner;
        const char *error;
    } rows[] = {
        {"no parent: the default stack", nullptr, false, stack, ""},
        {"the stack itself counts as none", "S", false, stack, ""},
        {"a named parent", "Other", false, other, ""},
        {"the default stack by flag", "Other", true, stack, ""},
        {"a parent that is not open", "Closed", false, nullptr, "582"},
        {"a parent that is not there", "Nowhere", false, nullptr, "582"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyExecErrors->Clear();
        RyOwned<RyName> parent;
        if (row.parent != nullptr) parent = MakeName(row.parent);
        // What the sheet is while it waits; the first event closes it.
        uint32_t mode = 0;
        uint32_t count = 0;
        // Stays null when the parent is refused, because the sheet then never opens and the wait
        // hook never runs. That is what the two 582 rows expect as their owner.
        RyStack *owner = nullptr;
        screen.on_wait = [&]
        {
            mode = sheet->GetMode();
            count = sheet->GetOpenCount();
            owner = sheet->GetOwnerStack();
            sheet->CloseWindow();
            return false;
        };
        RyExecInterface::ExecSheetStack(context, sheet, parent.get(), row.default_parent);
        EXPECT_EQ(FirstError(), row.error);
        EXPECT_EQ(owner, row.owner);
        if (row.owner != nullptr)
        {
            EXPECT_EQ(mode, uint32_t(kRyStackModeSheet));
            EXPECT_EQ(count, 1u);
        }
        EXPECT_EQ(sheet->GetOpenCount(), 0u);
    }
    // The refused parent must not have been opened along the way to make the sheet possible.
    EXPECT_EQ(closed->GetOpenCount(), 0u);
}

TEST_F(WindowModeTest, ADrawerSitsBesideItsOwner)
{
    RyStack *drawer = OtherStack("D", {0, 0, 150, 500});
    uint32_t edge = 0, alignment = 0;
    RyInterfaceDrawerPlacement(TestString("left,center"), nullptr, edge, alignment);
    RyExecInterface::ExecDrawerStack(context, drawer, MakeName("Main"), false, edge, alignment);
    EXPECT_EQ(ExecErrorText(), "");
    EXPECT_EQ(drawer->GetMode(), uint32_t(kRyStackModeDrawer));
    // The 6 and 3 are what "left,center" gave above; the stack must keep both as they were passed
    // in.
    EXPECT_EQ(drawer->GetOpenPosition(), 6u);
    EXPECT_EQ(drawer->GetOpenAlignment(), 3u);
    EXPECT_EQ(drawer->GetOwnerStack(), stack);
    // Left of Main (200, 100, 400, 300) by 18 pixels, no taller than it.
    EXPECT_EQ(Text(drawer->GetRect()), "32,100,150,300");
    // Being placed beside the owner at opening does not count as a move.
    EXPECT_FALSE(drawer->WasMoved());
}

TEST_F(WindowModeTest, TheDrawerStatementPassesItsEdgeAndAlignment)
{
    RyStack *drawer = OtherStack("D", {0, 0, 150, 500});
    // The second row names no alignment and gets 3, and in the third "aligned to" wins over the
    // word after the comma: "left" alone would give 1, "right" gives 5.
    const struct
    {
        const char *statement;
        uint32_t edge, alignment;
    } rows[] = {
        {"drawer stack \"D\" at \"left,top\"", 6, 6},
        {"drawer stack \"D\" at \"right\"", 5, 3},
        {"drawer stack \"D\" at \"bottom,left\" aligned to \"right\"", 8, 5},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.statement);
        (void)RunTestHandler(row.statement);
        EXPECT_EQ(ExecErrorText(), "");
        EXPECT_EQ(drawer->GetMode(), uint32_t(kRyStackModeDrawer));
        EXPECT_EQ(drawer->GetOpenPosition(), row.edge);
        EXPECT_EQ(drawer->GetOpenAlignment(), row.alignment);
        // Each row must open the drawer afresh; otherwise the edge and alignment read in the next
        // row could be those of a window already up.
        drawer->CloseWindow();
    }
}

// The two refusals differ: without a target there is nothing to place the menu by, error 894,
// while a stack asked to be a menu over its own card is error 582. The second row passes the open
// main stack itself, so "Menu" stays closed in both.
TEST_F(WindowModeTest, AMenuStackNeedsATargetOfAnotherStack)
{
    RyStack *menu = OtherStack("Menu", {0, 0, 120, 200});
    const struct
    {
        const char *what;
        RyObject *target;
        RyStack *shown;
        const char *error;
    } rows[] = {
        {"no target", nullptr, menu, "894"},
        {"the target's own stack", a, stack, "582"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyExecErrors->Clear();
        RyTarget = RyObjectPartHandle(row.target, 0);
        RyExecInterface::ExecMenuStack(context, row.shown, nullptr, kRyStackModePulldown);
        EXPECT_EQ(FirstError(), row.error);
        EXPECT_EQ(menu->GetOpenCount(), 0u);
    }
}

TEST_F(WindowModeTest, APopupMenuOpensAtThePoint)
{
    RyStack *menu = OtherStack("Menu", {0, 0, 120, 200});
    RyTarget = RyObjectPartHandle(a, 0);
    RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    RyPoint point = {30, 40};
    RyExecInterface::ExecMenuStackByName(context, MakeName("Menu"), &point, kRyStackModePopup);
    EXPECT_EQ(ExecErrorText(), "");
    EXPECT_EQ(menu->GetMode(), uint32_t(kRyStackModePopup));
    // The point is counted from the top left of the mouse stack: 200 + 30 = 230 and 100 + 40 =
    // 140. The size is the menu stack's own.
    EXPECT_EQ(Text(menu->GetRect()), "230,140,120,200");
    EXPECT_EQ(RyObjectHandle::Get(RyMenuOwner), a);
    // The target card became the menu's owner, so the menu is closed through it and not through
    // the menu stack.
    a->CloseMenu(false, true);
}

TEST_F(WindowModeTest, APopupButtonNeedsAMouseStack)
{
    auto *button = new RyButton;
    button->SetId(stack->NextObjectId());
    a->AttachControl(button, nullptr);
    RyPoint point = {30, 40};
    // The order of the rows matters: the same button serves both and nothing resets its menu mode,
    // so the row expecting 0 must run before the one that leaves it in popup mode.
    const struct
    {
        const char *what;
        RyStack *mouse_stack;
        const char *error;
        uint8_t menu_mode;
        int16_t mouse_x;
    } rows[] = {
        {"no mouse stack", nullptr, "583", 0, 5},
        {"over a stack", stack, "", kRyMenuModePopup, 30},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyExecErrors->Clear();
        // A known starting place for the mouse. The refused call must leave it at 5, and the
        // successful one must set it to the point's 30, so the mouse is moved only after the mouse
        // stack has been checked.
        RyMouseLocX = 5;
        RyObjectHandle::AssignFromObject(RyMouseStack, row.mouse_stack);
        RyExecInterface::ExecPopupButton(context, button, &point);
        EXPECT_EQ(FirstError(), row.error);
        EXPECT_EQ(button->GetMenuMode(), row.menu_mode);
        EXPECT_EQ(RyMouseLocX, row.mouse_x);
    }
}

TEST_F(WindowModeTest, APopupButtonShowsItsMenuAtThePoint)
{
    auto *button = new RyButton;
    button->SetId(stack->NextObjectId());
    a->AttachControl(button, nullptr);
    button->SetRect({200, 150, 80, 20});
    button->SetStyle(kRyButtonStyleMenu);
    button->SetText(MakeString("Cut\nCopy\nPaste"));
    // Attaching to a card that is already open may have opened the button. The check keeps its
    // open count at one, so that a single close is enough.
    if (button->GetOpenCount() == 0) (void)button->Open();
    RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    RyPoint point = {30, 40};
    RyExecInterface::ExecPopupButton(context, button, &point);
    EXPECT_EQ(ExecErrorText(), "");
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetOpenCount(), 1u);
    EXPECT_EQ(menu->GetMode(), uint32_t(kRyStackModePopup));
    // The button stands at (200, 150) in the stack and the point is (30, 40), so a menu placed by
    // the button would be far from the expected 230, 140.
    EXPECT_EQ(menu->GetRect().x, stack->GetRect().x + 30) << "at the point, not the button";
    EXPECT_EQ(menu->GetRect().y, stack->GetRect().y + 40);
    EXPECT_NE(button->GetState() & kRyButtonStateMenuOpen, 0u);
    EXPECT_EQ(RyObjectHandle::Get(RyMenuButton), button);
    button->CloseMenu(false, true);
    // The handle is a global that would otherwise still name this button in later tests. The menu
    // stack is read once more afterwards: closing the menu hides its stack but does not destroy
    // it.
    RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
    EXPECT_EQ(menu->GetOpenCount(), 0u);
}

TEST_F(WindowModeTest, APopupWidgetThatClosesEmptyIsCancel)
{
    // The handler's own context runs the routine, so that `it` is the handler's.
    Script(b, "global gOut\non doPopup\nreturn \"before\"\n"
              "end doPopup\non popupNow\nget \"before\"\ndoPopup\ndo \"act\"\n"
              "put it & \"|\" & the result into gOut\nend popupNow");
    RyPoint point = {10, 10};
    // The handler fills both `it` and the result with "before", so the output tells what the
    // routine touched. A refusal with 583 leaves both alone, "before|before"; a popup that ends
    // without a value empties `it` and sets the result to "Cancel". With a point given, no mouse
    // stack is needed.
    const struct
    {
        const char *what;
        RyStack *mouse_stack;
        const RyPoint *point;
        const char *error;
        const char *out;
    } rows[] = {
        {"no mouse stack", nullptr, nullptr, "583", "before|before"},
        {"at the mouse", stack, nullptr, "", "|Cancel"},
        {"at a point, the mouse elsewhere", nullptr, &point, "", "|Cancel"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyExecErrors->Clear();
        RyObjectHandle::AssignFromObject(RyMouseStack, row.mouse_stack);
        std::string errors;
        dispatch->action = [&]
        {
            // The innermost context on the stack belongs to the handler that ran "act". Using the
            // fixture's context instead would not reach that handler's `it`.
            RyExecContext *running = RyExecContextStackAt(RyExecContextStackDepth() - 1);
            ASSERT_NE(running, nullptr);
            RyExecInterface::ExecPopupWidget(*running, MakeName("com.example.picker"), row.point,
                                             nullptr);
            // The error is noted and then cleared while still inside the action, because the
            // handler goes on to write gOut and the row compares the error after the handler has
            // ended.
            errors = FirstError();
            RyExecErrors->Clear();
        };
        RyObjectSend(*b, "popupNow");
        EXPECT_EQ(errors, row.error);
        EXPECT_EQ(Global("gOut"), row.out);
    }
    // Outside any handler there is no target to place a widget at a point by.
    RyTarget.Clear();
    // The same point worked inside the handler, where a target was set. With the target cleared
    // there is no stack to count the point from, and the call is refused with 583.
    RyExecInterface::ExecPopupWidget(context, MakeName("com.example.picker"), &point, nullptr);
    EXPECT_EQ(FirstError(), "583");
}

// A stand-in for the widgets' popup: it answers what the row says and tells what it was asked.
struct PopupAnswer
{
    // Run is a static function with no object to hold a row's data, so both the answer and the
    // record of the question are static. The test sets value before each popup.
    static inline const char *value = nullptr;
    static inline std::string asked;
    static bool Run(RyExecContext &, RyNameRef kind, const RyPoint *point, RyArrayRef properties,
                    RyValueRef &r_value)
    {
        asked = Utf8(RyNameGetString(kind)) + (point != nullptr ? " at a point" : " at the mouse") +
                (properties != nullptr ? " with properties" : "");
        // The new string is given up with take(), so the caller becomes its owner. A null answer
        // with a true return stands for a popup that ran and closed without choosing anything.
        r_value = value != nullptr ? RyValueOf(MakeString(value).take()) : nullptr;
        return true;
    }
};

TEST_F(WindowModeTest, APopupWidgetThatClosesWithAValuePutsItIntoIt)
{
    Script(b, "global gOut\non popupNow\nget \"before\"\ndo \"act\"\n"
              "put it & \"|\" & the result into gOut\nend popupNow");
    RyExecWidgets.popup = PopupAnswer::Run;
    RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    const struct
    {
        const char *value;
        // A value goes into `it` and leaves the result empty, "blue|". A null one gives "|Cancel",
        // the same outcome as in the test above.
        const char *out;
    } rows[] = {{"blue", "blue|"}, {nullptr, "|Cancel"}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.out);
        PopupAnswer::value = row.value;
        dispatch->action = [&]
        {
            RyExecContext *running = RyExecContextStackAt(RyExecContextStackDepth() - 1);
            ASSERT_NE(running, nullptr);
            RyOwned<RyArray> properties;
            ASSERT_TRUE(RyArrayCreateMutable(properties.out()));
            RyExecInterface::ExecPopupWidget(*running, MakeName("com.example.picker"), nullptr,
                                             RyValueOf(properties.get()));
        };
        RyObjectSend(*b, "popupNow");
        EXPECT_EQ(FirstError(), "");
        EXPECT_EQ(Global("gOut"), row.out);
        EXPECT_EQ(PopupAnswer::asked, "com.example.picker at the mouse with properties");
    }
    // The hook is global and must not stay set for the tests that follow.
    RyExecWidgets.popup = nullptr;
    RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
}

TEST_F(WindowModeTest, ScriptsCloseAStackOrTheDefaultStacksWindow)
{
    RyStack *sub = OtherStack("Sub", {0, 0, 100, 100});
    Script(sub->GetCurrentCard(), LoggingScript("Sub", {"closeCard", "closeStack"}));
    sub->OpenWindow(kRyStackModeModeless);
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    // Log answers what has gathered and empties it, so this call throws away whatever the opening
    // logged and the next one holds only the messages of the close.
    Log();
    EXPECT_EQ(RunTestHandler("close stack \"Sub\""), kRyExecStatusNormal);
    EXPECT_EQ(ExecErrorText(), "");
    EXPECT_EQ(sub->GetOpenCount(), 0u);
    EXPECT_EQ(Log(), "closeCard Sub;closeStack Sub;");

    // This form names no stack and closes the default one, which is why the default was set to the
    // main stack above. The sub stack is already closed and adds nothing to the log.
    EXPECT_EQ(RunTestHandler("close card window"), kRyExecStatusNormal);
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_EQ(Log(), "closeCard A;");

    // Only a stack is closed; folders and the standard streams have nothing to open or close.
    const struct
    {
        const char *statement;
        const char *error;
    } rows[] = {
        {"close field 1", "108"},  {"close folder \"x\"", ""}, {"close stdin \"x\"", ""},
        {"open folder \"x\"", ""}, {"open stdin", ""},         {"open stdout", ""},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.statement);
        (void)RunTestHandler(row.statement);
        EXPECT_EQ(FirstError(), row.error);
    }
    EXPECT_EQ(Compile("on test\nclose\nend test").substr(0, 3), "52,");
}

TEST_F(WindowModeTest, OpeningAStackIsGoingToIt)
{
    RyStack *sub = OtherStack("Sub", {0, 0, 100, 100});
    Script(sub->GetCurrentCard(), LoggingScript("Sub", {"openCard", "openStack"}));
    struct Seen
    {
        uint32_t count, mode;
        std::string log;
        RyObject *default_stack;
    };
    // Each run starts from the same state: the main stack as default, an empty log, and the sub
    // stack closed by the run before. What was seen is gathered before the closing loop, since
    // closing changes the count, the mode and the log.
    auto run = [&](const char *statement)
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        Log();
        EXPECT_EQ(RunTestHandler(statement), kRyExecStatusNormal) << statement;
        EXPECT_EQ(ExecErrorText(), "") << statement;
        Seen seen = {sub->GetOpenCount(), sub->GetMode(), Log(),
                     RyObjectHandle::Get(RyDefaultStack)};
        while (sub->GetOpenCount() > 0)
            sub->CloseWindow();
        return seen;
    };
    // The two statements are compared with each other and not with fixed values, so a change to
    // what going to a stack does still passes as long as opening follows it. Only the count and
    // the default stack are also checked on their own.
    Seen go = run("go stack \"Sub\"");
    Seen open = run("open stack \"Sub\"");
    EXPECT_EQ(go.count, 1u);
    EXPECT_EQ(open.count, go.count);
    EXPECT_EQ(open.mode, go.mode);
    EXPECT_EQ(open.log, go.log);
    EXPECT_EQ(open.default_stack, go.default_stack);
    EXPECT_EQ(open.default_stack, sub);
    // What is neither a stream nor anything go could show is still the open's own error.
    EXPECT_EQ(Compile("on test\nopen )\nend test").substr(0, 4), "262,");
}

TEST_F(WindowModeTest, EachWindowModeCommandOpensItsStackInItsMode)
{
    RyStack *other = OtherStack("Other", {0, 0, 150, 500});
    (void)OtherStack("Closed", {0, 0, 100, 100});
    RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    // What the stack is while its window is up; a dialog's first event closes it.
    struct Seen
    {
        uint32_t mode = 0, edge = 0, alignment = 0;
        RyStack *owner = nullptr;
        std::string rect;
    } seen;
    auto look = [&]
    {
        seen = {other->GetMode(), other->GetOpenPosition(), other->GetOpenAlignment(),
                other->GetOwnerStack(), Text(other->GetRect())};
    };
    // Dialogs are looked at here, during their wait, because they are closed again before the
    // statement returns. Other modes are looked at after the statement.
    screen.on_wait = [&]
    {
        look();
        other->CloseWindow();
        return false;
    };
    const struct
    {
        const char *statement;
        const char *error;
        uint32_t mode;
        RyStack *owner;
        // Compared only for drawer rows, so the 3 in the sheet rows is not checked; likewise a
        // null rect means the place is not checked. Note that the toplevel command is expected to
        // give kRyStackModeEditable.
        uint32_t edge, alignment;
        const char *rect;
    } rows[] = {
        {"toplevel \"Other\"", "", kRyStackModeEditable, nullptr, 0, 0, nullptr},
        {"modeless stack \"Other\"", "", kRyStackModeModeless, nullptr, 0, 0, nullptr},
        {"palette \"Other\"", "", kRyStackModePalette, nullptr, 0, 0, nullptr},
        {"modal \"Other\"", "", kRyStackModeModal, nullptr, 0, 0, nullptr},
        {"sheet \"Other\"", "", kRyStackModeSheet, stack, 0, 3, nullptr},
        {"sheet \"Other\" in stack \"Main\"", "", kRyStackModeSheet, stack, 0, 3, nullptr},
        {"sheet \"Other\" in stack \"Closed\"", "582", 0, nullptr, 0, 0, nullptr},
        {"drawer \"Other\" at \"left,center\" in stack \"Main\"", "", kRyStackModeDrawer, stack, 6,
         3, "32,100,150,300"},
        {"drawer \"Other\" at \"right\" in stack \"Main\" aligned to \"top\"", "",
         kRyStackModeDrawer, stack, 5, 6, nullptr},
        {"drawer \"Other\" in this stack", "", kRyStackModeDrawer, stack, 0, 3, nullptr},
        {"pulldown \"Other\"", "", kRyStackModePulldown, stack, 0, 0, nullptr},
        {"popup \"Other\" at \"30,40\"", "", kRyStackModePopup, stack, 0, 0, "230,140,150,500"},
        {"option stack \"Other\"", "", kRyStackModeOption, stack, 0, 0, nullptr},
        {"popup \"Other\" at \"thirty\"", "582", 0, nullptr, 0, 0, nullptr},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.statement);
        // Emptied so that a refused row, which opens nothing, is compared with mode 0 and no owner
        // and not with what the row before it saw.
        seen = {};
        // A drawer changes its stack's rectangle, for example cutting the height from 500 to 300,
        // so the size is put back before the next row measures from it.
        other->SetRect({0, 0, 150, 500});
        (void)RunTestHandlerIn(a, row.statement);
        EXPECT_EQ(FirstError(), row.error);
        if (other->GetOpenCount() > 0) look();
        EXPECT_EQ(seen.mode, row.mode);
        EXPECT_EQ(seen.owner, row.owner);
        if (row.mode == kRyStackModeDrawer)
        {
            EXPECT_EQ(seen.edge, row.edge);
            EXPECT_EQ(seen.alignment, row.alignment);
        }
        if (row.rect != nullptr)
        {
            EXPECT_EQ(seen.rect, row.rect);
        }
        EXPECT_EQ(Default(), stack);
        // The range test relies on the pulldown, popup and option modes standing next to each
        // other in the enumeration, with nothing else between them. A menu is first closed through
        // the card that owns it; the loop below then closes any window still up.
        if (row.mode >= kRyStackModePulldown && row.mode <= kRyStackModeOption)
            a->CloseMenu(false, true);
        while (other->GetOpenCount() > 0)
            other->CloseWindow();
    }
}

TEST_F(WindowModeTest, TheCommandsNameWhatTheyCannotShow)
{
    auto *button = new RyButton;
    button->SetId(stack->NextObjectId());
    button->SetName(MakeName("B"));
    a->AttachControl(button, nullptr);
    // Nothing here clears the errors or the result between rows, so the expectations hold only
    // because each handler run starts with both empty: the pulldown row wants an empty result
    // straight after a row that filled it. A missing stack is a result for modeless and drawer but
    // an error, 91, for a pulldown.
    const struct
    {
        const char *statement;
        const char *error;
        const char *result;
    } rows[] = {
        {"modeless \"Nowhere\"", "", "can't find stack"},
        {"drawer \"Nowhere\" in stack \"Main\"", "", "can't find stack"},
        {"pulldown stack \"Nowhere\"", "91", ""},
        // Only popup shows a button, and only over a stack.
        {"modal button \"B\"", "583", ""},
        {"popup button \"B\"", "583", ""},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.statement);
        (void)RunTestHandlerIn(a, row.statement);
        EXPECT_EQ(FirstError(), row.error);
        EXPECT_EQ(Result(), row.result);
    }
    EXPECT_EQ(Compile("on test\nsheet\nend test").substr(0, 3), "41,");
    EXPECT_EQ(Compile("on test\ndrawer \"D\" in \"x\"\nend test").substr(0, 4), "407,");
}

TEST_F(WindowModeTest, AStackDeletedWhileItOpensLeavesNothingDangling)
{
    // A sheet whose opening deletes its parent, and a drawer whose opening deletes the card
    // that opened it: each routine goes on through handles, and the sheet forgets its owner.
    // Only a substack can be deleted.
    auto *parent = new RyStack;
    parent->SetName(MakeName("Parent"));
    parent->SetRect({600, 50, 300, 200});
    stack->AppendSubstack(parent);
    auto *card = new RyCard;
    card->SetId(parent->NextObjectId());
    parent->AddCard(card);
    parent->OpenWindow(kRyStackModeModeless);
    RyStack *sheet = OtherStack("S", {0, 0, 100, 100});
    // The delete runs inside a try whose catch writes the error number to gLog. The log is later
    // expected to hold only "closeCard C;", so a refused delete would show up there.
    Script(sheet, "global gLog\non openStack\ntry\ndelete stack \"Parent\"\ncatch e\nput item 1 of "
                  "e into gLog\nend try\nend openStack");
    RyStack *drawer = OtherStack("D", {0, 0, 100, 100});
    Script(drawer, "on openStack\ndelete card \"C\" of stack \"Main\"\nend openStack");
    screen.on_wait = [&]
    {
        sheet->CloseWindow();
        return false;
    };
    // The target is the very card the drawer's script deletes, so placing the drawer must cope
    // with its target going away in the middle of the call.
    RyTarget = RyObjectPartHandle(c, 0);
    EXPECT_EQ(RunTestHandlerIn(a, "sheet \"S\" in stack \"Parent\"\n"
                                  "drawer \"D\" in stack \"Main\"\nput \"went on\" into gOut"),
              kRyExecStatusNormal);
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(Global("gOut"), "went on");
    EXPECT_EQ(Default(), stack);
    EXPECT_EQ(Log(), "closeCard C;");
    EXPECT_EQ(parent->GetOpenCount(), 0u);
    // The drawer does not wait, so it is still up even though the card it was opened for has been
    // deleted.
    EXPECT_EQ(drawer->GetOpenCount(), 1u);
    // The id is read before the pool is drained. Until then the deleted card and parent can still
    // be asked through their pointers; afterwards the test finds them only by id and by name.
    uint32_t c_id = c->GetId();
    RyDeletionPoolDrainCurrent();
    EXPECT_EQ(stack->FindCardByIdInList(c_id), nullptr);
    EXPECT_EQ(RyDispatcher->FindStackByName(MakeName("Parent")), nullptr);
    EXPECT_EQ(sheet->GetOwnerStack(), nullptr);
    uint32_t part = 0;
    EXPECT_EQ(RyTarget.Resolve(part), nullptr) << "the target went with its card";
    drawer->CloseWindow();

    // A dialog cannot delete itself while its handler runs: the refusal leaves it open and
    // waiting, and the first event closes it.
    RyStack *dialog = OtherStack("Dialog", {0, 0, 100, 100});
    Script(dialog, "global gOut\non openStack\ntry\ndelete this stack\ncatch e\n"
                   "put item 1 of e into gOut\nend try\nend openStack");
    // The earlier hook closes the sheet, so it must be replaced. Left in place it would end the
    // wait without closing the dialog.
    screen.on_wait = [&]
    {
        dialog->CloseWindow();
        return false;
    };
    RyExecInterface::ExecOpenStackInMode(context, dialog, kRyStackModeModal);
    EXPECT_EQ(Global("gOut"), "347");
    EXPECT_EQ(dialog->GetOpenCount(), 0u);
}

} // namespace

TEST_F(WindowModeTest, TheMessageBoxOpensAsAPaletteWhenThereIsOne)
{
    // With no "Message Box" stack both do nothing.
    RunTestHandlerIn(a, "show message box\nhide msg\nput \"went on\" into gOut");
    // All of it is one handler, so "went on" is written only if neither the show nor the hide
    // before it stopped the script.
    EXPECT_EQ(Global("gOut"), "went on");
    EXPECT_EQ(FirstError(), "");
    RyStack *box = OtherStack("Message Box", {0, 0, 300, 60});
    RunTestHandlerIn(a, "show message box");
    EXPECT_EQ(FirstError(), "");
    EXPECT_EQ(box->GetMode(), uint32_t(kRyStackModePalette));
    // A palette with a place of its own keeps it.
    EXPECT_EQ(Text(box->GetRect()), "0,0,300,60");
    // Hiding really closes the stack and does not just make its window invisible, as the closed
    // mode shows.
    RunTestHandlerIn(a, "hide msg");
    EXPECT_EQ(box->GetMode(), uint32_t(kRyStackModeClosed));
}
