// A stack's pending updates on a headless screen: what a redraw request adds to the window's
// update region under the view, what the screen lock holds back, and what one screen update then
// hands the window, once.
#include <string>

#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/redraw.h"

namespace
{

// Drives one stack of 400 by 300 on a screen that records what its windows are told, and checks
// when a change gets there. Moves and redraw requests collect on the stack and set global flags.
// An unlocked screen takes a move at once, while a locked one keeps moves and damage back until
// the lock count is 0 and RyEngineDoPendingActions runs the screen update. Lock count, dirty flag,
// pending actions and the list of open stacks are globals, so they are set up before each test and
// cleared after it. Tests call Open first to start with empty records of moves and damage.
class StackUpdateTest : public StackFixture
{
  protected:
    DisplayScreen screen;

    void SetUp() override
    {
        // The screen is in place before the base fixture makes its objects, and TearDown removes
        // it after they are gone.
        RyScreenContextSet(&screen);
        StackFixture::SetUp();
        RyLockScreenCount = 0;
        RyScreenDirty = false;
        RyPendingActions = 0;
        // Connects the engine's pending screen update to the redraw code, so that the tests can
        // run it through RyEngineDoPendingActions.
        RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
        // The update and RyRedrawDirtyAllStacks work on the open stacks, so the stack has to be in
        // this list to be reached.
        RyOpenStacks = new RyStackList(true);
        ASSERT_TRUE(RyOpenStacks->Add(stack));
        stack->SetRect({100, 100, 400, 300});
    }
    void TearDown() override
    {
        // The list goes before the base fixture takes down the stack that it refers to.
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        RyEngineUpdateScreenHook = nullptr;
        RyLockScreenCount = 0;
        RyScreenDirty = false;
        RyPendingActions = 0;
        StackFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
    // Opened, with what opening dirtied already handed to the window and forgotten.
    void Open()
    {
        stack->OpenWindow(kRyStackModeTopLevel);
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
        // Opening records a geometry and damage of its own. The recorded opacities stay, and the
        // test that reads them clears them itself.
        screen.geometries.clear();
        screen.damaged.clear();
    }
    bool UpdateRequested() const { return (RyPendingActions & kRyPendingScreenUpdate) != 0; }
    // Asks the screen, not the stack, where the window is. The two answers differ while a move is
    // held back by the lock.
    std::string Window()
    {
        RyRectangle rect = {0, 0, 0, 0};
        const RyPlatformWindow *window = stack->GetWindow();
        if (window == nullptr || !screen.GetWindowGeometry(*window, rect)) return "(none)";
        return ShowRect(rect);
    }
};

TEST_F(StackUpdateTest, ARedrawRequestJoinsTheUpdateRegionThroughTheView)
{
    // Regions are in window pixels, written as x, y, width, height. At a scale of 2 the rectangle
    // 10,10,20,20 becomes 20,20,40,40. The one at 390,290 sized 50 by 50 keeps the 10 by 10 that
    // lie inside 400 by 300.
    const struct
    {
        const char *name;
        float scale;
        bool open;
        bool visible;
        RyRectangle rect;
        const char *pending;
    } rows[] = {
        {"inside", 1, true, true, {10, 10, 20, 20}, "10,10,20,20"},
        {"scaled by the scale factor", 2, true, true, {10, 10, 20, 20}, "20,20,40,40"},
        {"cut to the visible area", 1, true, true, {390, 290, 50, 50}, "390,290,10,10"},
        {"wholly outside", 1, true, true, {500, 500, 10, 10}, "0,0,0,0"},
        {"empty", 1, true, true, {10, 10, 0, 20}, "0,0,0,0"},
        {"a closed stack", 1, false, true, {10, 10, 20, 20}, "0,0,0,0"},
        {"a hidden stack", 1, true, false, {10, 10, 20, 20}, "0,0,0,0"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->SetScaleFactorSetting(row.scale);
        stack->SetFlags(row.visible ? stack->GetFlags() | kRyObjectFlagVisible
                                    : stack->GetFlags() & ~uint32_t(kRyObjectFlagVisible));
        if (row.open) Open();
        // Opening dirties the window too, so region and flag are cleared to leave just what the
        // next call adds.
        stack->ClearPendingUpdate();
        RyScreenDirty = false;
        stack->DirtyRect(row.rect);
        EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), row.pending);
        // A request that adds no area must also leave the stack without a pending update and the
        // screen clean.
        bool added = std::string(row.pending) != "0,0,0,0";
        EXPECT_EQ(stack->IsUpdatePending(), added);
        EXPECT_EQ(RyScreenDirty, added);
        // Does nothing for the row that never opened the stack. The stack is shared by the rows,
        // so it is closed and made visible again for the next one.
        while (stack->GetOpenCount() > 0)
            stack->CloseWindow();
        stack->SetFlags(stack->GetFlags() | kRyObjectFlagVisible);
    }
}

TEST_F(StackUpdateTest, TheScreenLockHoldsTheUpdateBackUntilItsLastUnlock)
{
    Open();
    // Locks are counted: two locks need two unlocks, and RyRedrawUnlockScreen returns the number
    // still left.
    RyRedrawLockScreen();
    RyRedrawLockScreen();
    stack->DirtyRect({10, 10, 20, 20});
    stack->DirtyRect({50, 60, 10, 10});
    EXPECT_TRUE(RyScreenDirty);
    EXPECT_FALSE(UpdateRequested()) << "dirtying a locked screen asks for nothing";
    EXPECT_EQ(RyRedrawUnlockScreen(), 1u);
    EXPECT_FALSE(UpdateRequested()) << "still locked once";
    // Even when the update is asked for by hand, the lock keeps the damage from the window.
    RyEngineDoPendingActions(kRyPendingScreenUpdate);
    EXPECT_TRUE(screen.damaged.empty());
    EXPECT_EQ(RyRedrawUnlockScreen(), 0u);
    EXPECT_TRUE(UpdateRequested());
    RyEngineDoPendingActions(kRyPendingScreenUpdate);
    // Both requests arrive as one rectangle around them: x from 10 to 60 and y from 10 to 70,
    // which is 50 by 60.
    EXPECT_EQ(screen.damaged, std::vector<std::string>{"10,10,50,60"});
    EXPECT_FALSE(RyScreenDirty);
    EXPECT_FALSE(stack->IsUpdatePending());
    EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), "0,0,0,0");
    EXPECT_EQ(RyRedrawUnlockScreen(), 0u) << "an unlock at 0 stays at 0";
    // Called directly, without a pending request, to show that the clean screen itself is what
    // stops a second delivery.
    RyRedrawUpdateScreen();
    EXPECT_EQ(screen.damaged.size(), 1u) << "a clean screen hands nothing again";
}

TEST_F(StackUpdateTest, AWindowMovedWhileTheScreenIsLockedMovesAtTheUnlocksUpdateOnce)
{
    const struct
    {
        const char *name;
        // 0 the last unlock, 1 a forced unlock, 2 a saved count of 0 put back.
        int unlock;
    } rows[] = {{"unlock", 0}, {"forced unlock", 1}, {"restored count", 2}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The row before left the stack at its last rectangle, so it is put back before the window
        // opens.
        stack->SetRect({100, 100, 400, 300});
        Open();
        RyRedrawLockScreen();
        // Of two moves under one lock the window sees just the last. The first must not turn up
        // among the recorded geometries.
        stack->SetRect({200, 150, 300, 250});
        stack->SetRect({220, 170, 320, 260});
        EXPECT_TRUE(screen.geometries.empty()) << "nothing moves while locked";
        EXPECT_EQ(Window(), "100,100,400,300");
        EXPECT_TRUE(stack->IsGeometryPending());
        EXPECT_EQ(ShowRect(stack->GetRect()), "220,170,320,260") << "the stack knows at once";
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
        EXPECT_TRUE(screen.geometries.empty()) << "no update runs while locked";
        // Each way of ending the lock has to request the update by itself, as the move would
        // otherwise stay pending.
        if (row.unlock == 0) (void)RyRedrawUnlockScreen();
        if (row.unlock == 1) RyRedrawForceUnlockScreen();
        if (row.unlock == 2) RyRedrawRestoreLockScreen(0);
        EXPECT_TRUE(UpdateRequested());
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
        EXPECT_EQ(screen.geometries, std::vector<std::string>{"220,170,320,260"});
        EXPECT_EQ(Window(), "220,170,320,260");
        EXPECT_FALSE(stack->IsGeometryPending());
        // A second update finds no geometry pending and must not move the window again.
        RyRedrawUpdateScreen();
        EXPECT_EQ(screen.geometries.size(), 1u);
        stack->CloseWindow();
    }
}

TEST_F(StackUpdateTest, WithTheScreenUnlockedAWindowMovesAtOnce)
{
    Open();
    // No update is run here: the window has its new place when SetRect returns. The damage starts
    // at 0,0 because it is relative to the window, not to the screen.
    stack->SetRect({200, 150, 300, 250});
    EXPECT_EQ(screen.geometries, std::vector<std::string>{"200,150,300,250"});
    EXPECT_FALSE(stack->IsGeometryPending());
    EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), "0,0,300,250") << "the whole window";
}

TEST_F(StackUpdateTest, AScriptsMoveUnderTheLockWinsOverTheWindows)
{
    Open();
    MessageLog().clear();
    RyRedrawLockScreen();
    stack->SetRect({200, 150, 400, 300});
    ASSERT_TRUE(stack->IsGeometryPending());
    // Calls the base class directly, so the window moves without being recorded as a move by the
    // engine. This plays the part of a user dragging it, and Reconfigure then tells the stack.
    screen.RyScreenContext::SetWindowGeometry(*stack->GetWindow(), {300, 300, 400, 300});
    stack->Reconfigure();
    // The script's rectangle is still waiting, so the window's new place is not taken over. The
    // update then moves the window to 200,150, and no message is sent.
    EXPECT_TRUE(stack->IsGeometryPending());
    EXPECT_EQ(ShowRect(stack->GetRect()), "200,150,400,300");
    (void)RyRedrawUnlockScreen();
    RyEngineDoPendingActions(kRyPendingScreenUpdate);
    EXPECT_EQ(screen.geometries, std::vector<std::string>{"200,150,400,300"});
    EXPECT_EQ(Window(), "200,150,400,300");
    EXPECT_EQ(ShowRect(stack->GetRect()), "200,150,400,300");
    EXPECT_TRUE(MessageLog().empty());
}

TEST_F(StackUpdateTest, AWindowMovedUnderTheLockIsTakenBackAfterTheLastUnlock)
{
    // The last two fields are what must hold after the final unlock: the rectangle of both stack
    // and window, and the messages sent. A resize message gives the new size and then the old one.
    const struct
    {
        const char *name;
        RyRectangle window;
        // Set by the script under the same lock after the window moved; width 0 for none.
        RyRectangle script;
        const char *rect;
        std::vector<std::string> messages;
    } rows[] = {
        {"moved",
         {250, 260, 400, 300},
         {0, 0, 0, 0},
         "250,260,400,300",
         {"root moveStack 250 260"}},
        {"resized",
         {100, 100, 420, 310},
         {0, 0, 0, 0},
         "100,100,420,310",
         {"root resizeStack 420 310 400 300"}},
        {"moved, then set by the script",
         {250, 260, 400, 300},
         {50, 60, 400, 300},
         "50,60,400,300",
         {}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Open();
        // Brings stack and window back to the starting rectangle, whatever the row before left.
        // The log is cleared after that, so that this change leaves no message in it.
        stack->SetRect({100, 100, 400, 300});
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
        MessageLog().clear();
        RyRedrawLockScreen();
        RyRedrawLockScreen();
        screen.RyScreenContext::SetWindowGeometry(*stack->GetWindow(), row.window);
        stack->Reconfigure();
        if (row.script.width != 0) stack->SetRect(row.script);
        // Until the last unlock the stack keeps its old rectangle, unless the script has set one,
        // which counts at once.
        EXPECT_EQ(ShowRect(stack->GetRect()), row.script.width != 0 ? row.rect : "100,100,400,300");
        (void)RyRedrawUnlockScreen();
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
        EXPECT_TRUE(MessageLog().empty()) << "still locked once";
        (void)RyRedrawUnlockScreen();
        // With the lock gone the update settles it: the window's geometry is taken with a message,
        // or the script's is put on the window without one.
        RyEngineDoPendingActions(kRyPendingScreenUpdate);
        EXPECT_EQ(ShowRect(stack->GetRect()), row.rect);
        EXPECT_EQ(Window(), row.rect);
        EXPECT_EQ(MessageLog(), row.messages);
        stack->CloseWindow();
    }
}

TEST_F(StackUpdateTest, TheWindowsGeometryIsTakenOnlyWhenItIsTheUsers)
{
    Open();
    MessageLog().clear();
    // The engine's own change of the window, reported at once as a platform may, is not taken
    // as the user's.
    struct Reporting : DisplayScreen
    {
        RyStack *stack = nullptr;
        void SetWindowGeometry(const RyPlatformWindow &window, const RyRectangle &rect) override
        {
            // Places the window 5 to the right of what was asked and reports that while SetRect is
            // still running. If the stack took the report as a user's move, it would end at
            // 155,100 and send a message.
            RyScreenContext::SetWindowGeometry(
                window, {int16_t(rect.x + 5), rect.y, rect.width, rect.height});
            if (stack != nullptr) stack->Reconfigure();
        }
    } reporting;
    reporting.stack = stack;
    // Replaces the recording screen for one move. It is a local object, so the fixture's screen is
    // put back before it goes out of scope.
    RyScreenContextSet(&reporting);
    stack->SetRect({150, 100, 400, 300});
    EXPECT_EQ(ShowRect(stack->GetRect()), "150,100,400,300");
    EXPECT_TRUE(MessageLog().empty());
    RyScreenContextSet(&screen);
    // Copied before closing, because the window is moved once more when the stack no longer has
    // it.
    RyPlatformWindow window = *stack->GetWindow();
    stack->CloseWindow();
    MessageLog().clear();
    // A closed stack takes nothing from its window.
    screen.RyScreenContext::SetWindowGeometry(window, {10, 10, 400, 300});
    stack->Reconfigure();
    EXPECT_EQ(ShowRect(stack->GetRect()), "150,100,400,300");
    EXPECT_TRUE(MessageLog().empty());
}

TEST_F(StackUpdateTest, TheUpdateSetsTheWindowsOpacityWhenTheBlendLevelChanged)
{
    Open();
    // Levels from 0 to 100 arrive as 0 to 255, rounded down, so 50 becomes 127. The order of the
    // rows matters: the second repeats the first one's level and must send nothing.
    const struct
    {
        const char *name;
        uint8_t level;
        std::vector<int> opacities;
    } rows[] = {
        {"half", 50, {127}},
        {"unchanged", 50, {}},
        {"clear", 0, {0}},
        {"opaque", 100, {255}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Open leaves this record alone, so it is emptied here before each change.
        screen.opacities.clear();
        stack->SetOpacity(row.level);
        stack->Update();
        EXPECT_EQ(screen.opacities, row.opacities);
    }
}

TEST_F(StackUpdateTest, DirtyingAllDirtiesTheVisibleCard)
{
    stack->DirtyAll();
    EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), "0,0,0,0") << "closed";
    Open();
    // Dirties the whole card, given in window coordinates and so starting at 0,0 although the
    // stack is at 100,100.
    stack->DirtyAll();
    EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), "0,0,400,300");
    stack->ClearPendingUpdate();
    // Reaches the stack through the list of open stacks. The region was cleared just before, so
    // this result is not left over from DirtyAll.
    RyRedrawDirtyAllStacks();
    EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), "0,0,400,300");
}

TEST_F(StackUpdateTest, AResizedCardRedrawsOnlyWhatItGained)
{
    // Each row starts from 100 by 100. Growing to 120 wide uncovers the strip from x 100, 20 wide,
    // and shrinking uncovers nothing. With a border the edge itself moves, so the whole of the new
    // size is redrawn.
    const struct
    {
        const char *name;
        bool border;
        uint16_t width, height;
        const char *pending;
    } rows[] = {
        {"wider", false, 120, 100, "100,0,20,100"},
        {"taller", false, 100, 130, "0,100,100,30"},
        {"narrower", false, 80, 100, "0,0,0,0"},
        {"narrower with a border", true, 80, 100, "0,0,80,100"},
    };
    Open();
    RyCard *card = stack->GetCurrentCard();
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        card->SetFlags(row.border ? card->GetFlags() | kRyObjectFlagShowBorder
                                  : card->GetFlags() & ~uint32_t(kRyObjectFlagShowBorder));
        // The starting size is set before the region is cleared, so that any damage from this step
        // does not count as the resize's.
        card->SetRect({0, 0, 100, 100});
        stack->ClearPendingUpdate();
        card->Resize(row.width, row.height);
        EXPECT_EQ(ShowRect(card->GetRect()),
                  "0,0," + std::to_string(row.width) + "," + std::to_string(row.height));
        EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), row.pending);
    }
}

TEST_F(StackUpdateTest, ThePixelScaleOfTheWindow)
{
    // Zero and negative scales both count as 1, so the scale in use stays positive.
    const struct
    {
        const char *name;
        float set;
        float scale;
    } rows[] = {{"two", 2, 2}, {"again", 2, 2}, {"zero counts as one", 0, 1}, {"negative", -3, 1}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->SetPixelScale(row.set);
        EXPECT_EQ(stack->GetPixelScale(), row.scale);
    }
    // The last row left the scale at 1. The device transform must carry the new scale on both
    // axes.
    stack->SetPixelScale(2);
    RyGAffineTransform device = stack->GetDeviceTransform();
    EXPECT_EQ(device.a, 2);
    EXPECT_EQ(device.d, 2);
}

} // namespace
