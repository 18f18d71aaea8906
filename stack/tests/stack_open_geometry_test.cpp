// Where an opening stack's window goes beyond its mode's placement: kept on the screen unless
// laid out for printing or moved, taken back from where the window layer showed it, a button's
// menu given back its height at close, and attached stacks following their owner's window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "stack/core/decorations.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/redraw.h"

namespace
{

// Keeps windows 30 pixels below the top of the screen, recording what it was asked; showing a
// window may move it, as a window manager placing it would.
class PlacingScreen : public DisplayScreen
{
  public:
    // One line for each request, such as "titled 3", where the number is the window mode passed
    // in.
    std::vector<std::string> constrained;
    int16_t show_dx = 0, show_dy = 0;

    void ConstrainWindowRect(RyRectangle &x_rect, bool titled, uint32_t mode) override
    {
        // Recorded before the position is looked at, so a request that changes nothing is seen
        // too.
        constrained.push_back(std::string(titled ? "titled " : "untitled ") + std::to_string(mode));
        if (x_rect.y < 30) x_rect.y = 30;
    }
    void ShowWindow(const RyPlatformWindow &window, uint32_t) override
    {
        RyRectangle rect;
        // With both offsets at 0 the window stays put. Otherwise only the window's geometry
        // changes; the stack is not told and has to read it back.
        if ((show_dx != 0 || show_dy != 0) && GetWindowGeometry(window, rect))
            RyScreenContext::SetWindowGeometry(
                window,
                {int16_t(rect.x + show_dx), int16_t(rect.y + show_dy), rect.width, rect.height});
    }
};

class StackOpenGeometry : public StackFixture
{
  protected:
    PlacingScreen screen;

    void SetUp() override
    {
        // Installed before the base fixture builds the stack and removed after it is torn down, so
        // that window work in either goes to this screen.
        RyScreenContextSet(&screen);
        StackFixture::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        stack->SetFlags(stack->GetFlags() | kRyObjectFlagVisible);
        Place(stack, {0, 0, 300, 200});
        MessageLog().clear();
    }
    void TearDown() override
    {
        // A test may leave the stack closed or open more than once; each opening needs its own
        // close.
        while (stack->GetWindowOpenings() > 0)
            stack->CloseWindow();
        RyEngineListsFree();
        RyPredefinedNamesFinalize();
        StackFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
    // Where the stack would be had nobody moved it since.
    static void Place(RyStack *target, const RyRectangle &rect)
    {
        target->SetRect(rect);
        // Cleared after SetRect, so that the flag is off whatever setting the rectangle did to it.
        // A stack still marked as moved would not be constrained at opening.
        target->SetState(target->GetState() & ~uint32_t(kRyStackStateMoved));
    }
    int32_t Open(RyStack *target, RyStackWindowMode mode)
    {
        return target->OpenWindow(target->GetRect(), mode, nullptr, 0, 0);
    }
};

TEST_F(StackOpenGeometry, AnOpeningStackIsKeptOnTheScreen)
{
    // Every row starts at the top of the screen. Where the screen is asked, y goes from 0 to 30;
    // the printing and moved rows expect no request at all, so y stays 0.
    const struct
    {
        const char *name;
        uint32_t flags;
        uint16_t decorations;
        bool moved;
        const char *rect;
        std::vector<std::string> constrained;
    } rows[] = {
        {"plain", 0, 0, false, "0,30,300,200", {"titled 3"}},
        {"decorations without a title",
         kRyStackFlagDecorationsSet,
         kRyDecorationClose,
         false,
         "0,30,300,200",
         {"untitled 3"}},
        {"decorations with a title",
         kRyStackFlagDecorationsSet,
         kRyDecorationTitle,
         false,
         "0,30,300,200",
         {"titled 3"}},
        {"laid out for printing", kRyStackFlagFormatForPrinting, 0, false, "0,0,300,200", {}},
        {"moved by a script", 0, 0, true, "0,0,300,200", {}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        screen.constrained.clear();
        // Drops the flags set by the row before and keeps the rest, such as visibility.
        uint32_t kept = stack->GetFlags() &
                        ~uint32_t(kRyStackFlagDecorationsSet | kRyStackFlagFormatForPrinting);
        stack->SetFlags(kept | row.flags);
        stack->SetDecorations(row.decorations);
        Place(stack, {0, 0, 300, 200});
        // Must follow Place, which clears this very flag.
        if (row.moved) stack->SetState(stack->GetState() | kRyStackStateMoved);
        ASSERT_EQ(Open(stack, kRyStackModeModeless), 1);
        EXPECT_EQ(ShowRect(stack->GetRect()), row.rect);
        EXPECT_EQ(screen.constrained, row.constrained);
        stack->CloseWindow();
    }
}

TEST_F(StackOpenGeometry, WhereTheWindowShowsIsTakenBeforeTheOpenMessages)
{
    screen.show_dx = 10;
    screen.show_dy = 20;
    // The dialog is first constrained from y 0 to 30, then shown 10 across and 20 down, giving
    // 10,50. The menu's window is shifted just the same, but its stack keeps the rectangle it was
    // given and sends no moveStack.
    const struct
    {
        const char *name;
        RyStackWindowMode mode;
        const char *rect;
        std::vector<std::string> messages;
    } rows[] = {
        {"a dialog",
         kRyStackModeModeless,
         "10,50,300,200",
         {"root preOpenStack", "root preOpenCard", "root moveStack 10 50", "root openStack",
          "root openCard"}},
        {"a menu stays where it was put",
         kRyStackModePulldown,
         "8,30,300,200",
         {"root preOpenStack", "root preOpenCard", "root openStack", "root openCard"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Place(stack, {0, 0, 300, 200});
        MessageLog().clear();
        ASSERT_EQ(stack->OpenWindow({0, 0, 0, 0}, row.mode, nullptr, 0, 0), 1);
        EXPECT_EQ(ShowRect(stack->GetRect()), row.rect);
        // moveStack comes after the preOpen messages and before openStack, so a handler of
        // openStack already sees the final place.
        EXPECT_EQ(MessageLog(), row.messages);
        stack->CloseWindow();
    }
}

TEST_F(StackOpenGeometry, AMoveStackHandlerThatClosesTheStackEndsTheOpening)
{
    // The root closes the stack when told it moved, as a script's handler could.
    class ClosingRoot : public RecordingRoot
    {
      public:
        RyStack *target = nullptr;
        RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                                   RyObject *from) override
        {
            // Recorded before the close, so that moveStack stands ahead of the closing's own
            // messages in the log.
            RecordingRoot::HandleMessage(kind, message, parameters, from);
            if (RyNameIsEqualToCaseless(message, MakeName("moveStack").get()))
                target->CloseWindow();
            return kRyExecStatusNotHandled;
        }
    } closing;
    // The target is set before this root becomes the owner, since any moveStack from then on uses
    // it.
    closing.target = stack;
    stack->SetOwner(&closing);
    // Only the horizontal offset is set: x goes from 0 to 10 and y is the 30 of the constraint,
    // hence "moveStack 10 30".
    screen.show_dx = 10;
    // The opening still answers 1, although the stack is closed again by the time it returns.
    EXPECT_EQ(Open(stack, kRyStackModeModeless), 1);
    EXPECT_EQ(stack->GetWindowOpenings(), 0u);
    EXPECT_EQ(RyOpenStacks->At(0), nullptr);
    // Neither state may linger, and the screen lock has to be balanced, even though the close ran
    // inside the opening.
    EXPECT_EQ(stack->GetState() & (kRyStackStateOpening | kRyStackStateClosing), 0u);
    EXPECT_EQ(RyLockScreenCount, 0u);
    // No openStack or openCard may follow the close.
    std::vector<std::string> expected = {"root preOpenStack", "root preOpenCard",
                                         "root moveStack 10 30", "root closeCard",
                                         "root closeStack"};
    EXPECT_EQ(MessageLog(), expected);
    // The closing root is local to this test while the stack lives on into TearDown, so the
    // fixture's root has to own it again first.
    stack->SetOwner(&root);
}

TEST_F(StackOpenGeometry, AMenuGetsItsHeightBackWhenItCloses)
{
    stack->SetMenu(true);
    Place(stack, {100, 100, 200, 2000});
    // The rectangle stands for the menu's button: its lower edge is at 80 + 20 = 100, just where
    // the menu was placed.
    ASSERT_EQ(stack->OpenWindow({100, 80, 60, 20}, kRyStackModePulldown, nullptr, 0, 0), 1);
    uint16_t limits[4];
    stack->GetSizeLimits(limits);
    uint16_t fitted = stack->GetRect().height;
    EXPECT_LT(fitted, 2000);
    // Entries 1 and 3 of the limits are heights. Both follow the fitted height while the menu is
    // open, and both must return to 2000 with it.
    EXPECT_EQ(limits[1], fitted);
    EXPECT_EQ(limits[3], fitted);
    stack->CloseWindow();
    // The array is a copy, so it has to be fetched again after the close.
    stack->GetSizeLimits(limits);
    EXPECT_EQ(stack->GetRect().height, 2000);
    EXPECT_EQ(limits[1], 2000);
    EXPECT_EQ(limits[3], 2000);
}

TEST_F(StackOpenGeometry, ClosingStopsEditingABackground)
{
    // Any object stands for the group here: the close only lets go of it.
    TestControl *group = Add();
    ASSERT_EQ(Open(stack, kRyStackModeTopLevel), 1);
    stack->SetEditingGroup(group);
    stack->CloseWindow();
    EXPECT_EQ(stack->GetEditingGroup(), nullptr);
}

TEST_F(StackOpenGeometry, AttachedStacksFollowTheirOwnersWindow)
{
    auto *sheet = new RyStack;
    sheet->SetName(MakeName("Sheet"));
    auto *sheet_card = new RyCard;
    sheet_card->SetId(sheet->NextObjectId());
    sheet->AddCard(sheet_card);
    sheet->SetFlags(sheet->GetFlags() | kRyObjectFlagVisible);
    stack->AppendSubstack(sheet);
    Place(sheet, {500, 500, 100, 100});
    ASSERT_EQ(Open(stack, kRyStackModeTopLevel), 1);
    // Passing the stack as the third argument is what attaches the sheet to it, as the next check
    // confirms.
    ASSERT_EQ(sheet->OpenWindow(stack->GetRect(), kRyStackModeModeless, stack, 0, 0), 1);
    ASSERT_EQ(sheet->GetOwnerStack(), stack);
    RyRedrawUpdateScreen();
    int attached = 0;
    EXPECT_TRUE(stack->ForEachAttachedStack(
        [](RyStack &, void *count)
        {
            ++*static_cast<int *>(count);
            return true;
        },
        &attached));
    EXPECT_EQ(attached, 1);

    // The sheet's window moved under a lock, its take-back waiting for the update; the owner's
    // window then moves and the sheet takes its own place with it.
    RyRectangle sheet_at = sheet->GetRect();
    RyRedrawLockScreen();
    // Moves the window on the screen alone; the sheet learns of it through Reconfigure, and under
    // the lock it does not take the new place yet.
    screen.RyScreenContext::SetWindowGeometry(
        *sheet->GetWindow(),
        {int16_t(sheet_at.x + 7), sheet_at.y, sheet_at.width, sheet_at.height});
    sheet->Reconfigure();
    // The count is zeroed directly and no update is run here, so the sheet's new place is still
    // waiting when the owner moves.
    RyLockScreenCount = 0;
    MessageLog().clear();
    RyRectangle at = stack->GetRect();
    screen.RyScreenContext::SetWindowGeometry(
        *stack->GetWindow(), {int16_t(at.x + 40), int16_t(at.y + 40), at.width, at.height});
    stack->Reconfigure();
    // The owner reports first, then the sheet. The sheet moves by its own 7 pixels across, not by
    // the owner's 40: it takes the place its window has and is not carried along.
    std::vector<std::string> expected = {
        "root moveStack " + std::to_string(at.x + 40) + " " + std::to_string(at.y + 40),
        "root moveStack " + std::to_string(sheet_at.x + 7) + " " + std::to_string(sheet_at.y)};
    EXPECT_EQ(MessageLog(), expected);
    EXPECT_EQ(sheet->GetRect().x, sheet_at.x + 7);
    // The attached sheet is closed here, ahead of its owner, which TearDown closes.
    sheet->CloseWindow();
}

} // namespace
