// Stacks opened in the window modes beside their parent on the private server, as another client
// reads them back: a drawer hangs at its parent's edge, a palette and a sheet take the places
// their parent's rectangle gives them, and each window is where its stack says.
#include <functional>
#include <string>
#include <vector>

#include "controls/button/button.h"
#include "exec/interface/interface.h"
#include "objects/engine/globals.h"
#include "objects/engine/mouse_state.h"
#include "objects/engine/state.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/window/window_placement.h"

namespace
{

// Opens a second stack, or a button's menu, beside the fixture's own stack and checks that the X
// server has its window where the stack's rectangle says and where the parent's numbers put it.
// The tests open the parent, name it in RyDefaultStack or RyMouseStack, run a command through
// RyExecInterface and then ask the server about the window. The sheet's command waits until the
// sheet closes, so its checks run from a timed message. The handles are globals and are cleared
// again before the stacks go.
constexpr uint32_t kWidth = 200, kHeight = 120;

// A blue box on a card, so that a window read back shows a drawing.
class Box : public TestControl
{
  public:
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground({0x2000, 0x4000, 0xC000});
        context.FillRect(GetRect(), false);
    }
};

// Runs its action when its timed message falls due: the test's step inside a sheet's wait.
class TimedStep : public RyObject
{
  public:
    // Has to be set before the message falls due: calling an empty std::function throws.
    std::function<void()> action;
    void Timer(RyNameRef, RyParameter *) override { action(); }
};

class X11WindowModes : public X11Fixture
{
  protected:
    RyStack *other = nullptr;
    TimedStep step;
    RyOwned<RyName> tick = MakeName("tick");

    void SetUp() override
    {
        X11Fixture::SetUp();
        other = new RyStack;
        // The owner is a member of the fixture, so the stack has to be deleted in TearDown, before
        // the members go.
        other->SetOwner(&step);
        other->SetName(MakeName("Other"));
        other->SetFlags(other->GetFlags() | kRyObjectFlagVisible);
        auto *card = new RyCard;
        card->SetId(other->NextObjectId());
        other->AddCard(card);
        RyDispatcher->AppendInternalStack(other);
    }
    void TearDown() override
    {
        // A test that stops early can leave the stack open, so it is closed until no opening is
        // left. It then leaves the dispatcher before the delete, which would otherwise leave a
        // dangling pointer there.
        while (other->GetWindowOpenings() > 0)
            other->CloseWindow();
        RyDispatcher->RemoveInternalStack(other);
        delete other;
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        X11Fixture::TearDown();
    }
    Window WindowOf(RyStack *shown)
    {
        const RyPlatformWindow *platform = shown->GetWindow();
        return platform != nullptr ? Window(reinterpret_cast<uintptr_t>(platform->handle)) : 0;
    }
    // Where the server has the window's contents on the root, once it shows it.
    bool Placed(RyStack *shown, RyRectangle &r_rect)
    {
        Window window = WindowOf(shown);
        XWindowAttributes attributes;
        if (!WaitUntilViewable(window, &attributes)) return false;
        // The attributes give a place relative to the parent window, which need not be the root,
        // so the window's own (0, 0) is translated instead. On failure r_rect is left as it was.
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(client, window, DefaultRootWindow(client), 0, 0, &x, &y, &child);
        r_rect = {int16_t(x), int16_t(y), uint16_t(attributes.width), uint16_t(attributes.height)};
        return true;
    }
    // Posts one message, so a step that wants to look again has to call this again.
    void Again() { ASSERT_TRUE(screen.DelayMessage(step.GetHandle(), tick, 20)); }
    static std::string Text(const RyRectangle &r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
               "," + std::to_string(r.height);
    }
};

TEST_F(X11WindowModes, ADrawerHangsAtItsParentsEdge)
{
    ASSERT_TRUE(WaitUntilViewable(OpenStack(kRyStackModeTopLevel, {300, 100, 400, 300})));
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    // Taller than the parent's 300, so that the height has to be cut.
    other->SetRect({0, 0, 150, 500});
    RyExecContext context;
    uint32_t edge = 0, alignment = 0;
    RyInterfaceDrawerPlacement(MakeString("left,center"), nullptr, edge, alignment);
    // No parent is passed: the default stack becomes the drawer's owner.
    RyExecInterface::ExecDrawerStack(context, other, nullptr, true, edge, alignment);
    EXPECT_FALSE(context.HasError());
    EXPECT_EQ(other->GetMode(), uint32_t(kRyStackModeDrawer));
    EXPECT_EQ(other->GetOwnerStack(), stack);
    RyRectangle placed;
    ASSERT_TRUE(Placed(other, placed));
    // Left of the parent, no taller than it.
    EXPECT_EQ(Text(placed), Text(other->GetRect()));
    // The drawer's right edge stays 18 pixels off the parent's left: at a width of 150 it runs
    // from x 132 to 282.
    EXPECT_EQ(placed.x + placed.width, 300 - 18);
    EXPECT_EQ(placed.y, 100);
    EXPECT_EQ(placed.height, 300);
}

TEST_F(X11WindowModes, APaletteIsWhereItsStackSays)
{
    ASSERT_TRUE(WaitUntilViewable(OpenStack(kRyStackModeTopLevel, {300, 100, 400, 300})));
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    other->SetRect({50, 60, 120, 200});
    RyExecContext context;
    RyExecInterface::ExecOpenStackInMode(context, other, kRyStackModePalette);
    EXPECT_EQ(other->GetMode(), uint32_t(kRyStackModePalette));
    RyRectangle placed;
    ASSERT_TRUE(Placed(other, placed));
    EXPECT_EQ(Text(placed), Text(other->GetRect()));
    EXPECT_EQ(Text(placed), "50,60,120,200") << "a palette with a place of its own keeps it";
}

TEST_F(X11WindowModes, ASheetIsCentredOnItsParentWhileItWaits)
{
    ASSERT_TRUE(WaitUntilViewable(OpenStack(kRyStackModeTopLevel, {300, 100, 400, 300})));
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    other->SetRect({0, 0, 200, 120});
    RyRectangle placed = {0, 0, 0, 0}, said = {0, 0, 0, 0};
    bool seen = false;
    // Past the deadline the step closes a sheet that did not show; without that the command would
    // go on waiting.
    auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
    // Captures by reference: it runs inside ExecSheetStack, while these locals are alive.
    step.action = [&]
    {
        if (!Viewable(WindowOf(other)) && std::chrono::steady_clock::now() < deadline)
            return Again();
        // Both rectangles are copied out before CloseWindow, which ends the wait and takes the
        // window away.
        said = other->GetRect();
        seen = Placed(other, placed);
        other->CloseWindow();
    };
    // Posted before the command, since that does not return while the sheet is open.
    Again();
    RyExecContext context;
    RyExecInterface::ExecSheetStack(context, other, nullptr, true);
    ASSERT_TRUE(seen);
    EXPECT_EQ(Text(placed), Text(said));
    // Half of the width left over on the parent: 300 + 100 = 400.
    EXPECT_EQ(placed.x, 300 + (400 - 200) / 2);
    EXPECT_EQ(other->GetMode(), 0u);
}

TEST_F(X11WindowModes, APoppedUpButtonShowsItsMenuAtThePoint)
{
    ASSERT_TRUE(WaitUntilViewable(OpenStack(kRyStackModeTopLevel, {300, 100, 400, 300})));
    auto *button = new RyButton;
    button->SetId(stack->NextObjectId());
    button->SetRect({200, 150, 80, 20});
    button->SetStyle(kRyButtonStyleMenu);
    button->SetText(MakeString("Cut\nCopy\nPaste"));
    card->AttachControl(button, nullptr);
    // The stack is open already, so the button needs an opening of its own unless attaching gave
    // it one.
    if (button->GetOpenCount() == 0) (void)button->Open();
    RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    RyExecContext context;
    // In the stack window's coordinates: it makes (330, 140) on the screen, well away from the
    // button at (500, 250).
    RyPoint point = {30, 40};
    RyExecInterface::ExecPopupButton(context, button, &point);
    EXPECT_FALSE(context.HasError());
    RyStack *menu = button->GetMenuStack();
    ASSERT_NE(menu, nullptr);
    RyRectangle placed;
    ASSERT_TRUE(Placed(menu, placed));
    EXPECT_EQ(Text(placed), Text(menu->GetRect()));
    // At the point in the window, not at the button.
    EXPECT_EQ(placed.x, 300 + 30);
    EXPECT_EQ(placed.y, 100 + 40);
    // Closed here, with the handles cleared after, so that the menu does not carry over into
    // another test.
    button->CloseMenu(false, true);
    RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
    RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
}

TEST_F(X11WindowModes, GoingToACardInAnotherStacksWindowShowsItThere)
{
    Window window = OpenStack(kRyStackModeTopLevel, {300, 100, kWidth, kHeight});
    ASSERT_TRUE(WaitUntilViewable(window));
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    other->SetRect({0, 0, kWidth, kHeight});
    auto *box = new Box;
    box->SetId(other->NextObjectId());
    box->SetRect({20, 20, 60, 40});
    box->SetFlags(box->GetFlags() | kRyObjectFlagVisible);
    other->GetCurrentCard()->AttachControl(box, nullptr);
    RyExecContext context;
    // The window by its id, as "the windowId" gives it.
    RyExecInterface::ExecGoCardInWindow(context, other->GetCurrentCard(),
                                        MakeString(std::to_string(window).c_str()), 0, false);
    EXPECT_FALSE(context.HasError());
    // The first stack gives up its window and the other takes over that same X window, so the id
    // has to be unchanged.
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_EQ(other->GetOpenCount(), 1u);
    ASSERT_EQ(WindowOf(other), window) << "the card shows in the window it went to";
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            RedrawWhole(kWidth, kHeight, other);
            return ReadBack(window, kWidth, kHeight, shown, drawn, other) &&
                   CountDiffering(shown, drawn) == 0;
        }));
    // The box shows: the comparison is of a drawing, not of two empty windows.
    EXPECT_NE(drawn[30 * kWidth + 40], drawn[5 * kWidth + 5]);
    SaveScreenshot("go_in_window_shown", kWidth, kHeight, shown);
    SaveScreenshot("go_in_window_drawn", kWidth, kHeight, drawn);
}

} // namespace
