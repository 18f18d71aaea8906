// What the root does with a window's events: a drag begun in one of the engine's windows,
// which runs only when the source's "dragStart" put something on the drag board and whose
// source hears "dragEnd" once, however it ends; and Alt, which shows the open stacks'
// accelerators and hands them the keys no stack takes; and the points and areas of the window,
// which the stack hears in its card's coordinates whatever the scale of its view.
#include <functional>
#include <string>

#include "controls/image/image.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/plain_control.h"
#include "statements/tests/stack/card_stack_fixture.h"
#include "statements/tests/stack/drag_screen.h"

namespace
{

class WindowEventsTest : public CardStackTest
{
  protected:
    static std::string TakeOut()
    {
        std::string out = Global("gOut");
        if (RyVariable *variable = RyVariableFindGlobalWithCString("gOut")) variable->Clear();
        return out;
    }
    void SetUp() override
    {
        CardStackTest::SetUp();
        ASSERT_TRUE(RyClipboardsCreate());
        RyScreenContextSet(&screen);
        stack->SetRect({0, 0, 200, 100});
        stack->OpenWindow(kRyStackModeTopLevel);
        source = AddButton("Source", {10, 10, 40, 20});
        target = AddButton("Target", {100, 10, 40, 20});
        Script(target, "global gOut\non dragDrop\nput \"drop;\" after gOut\nend dragDrop\n"
                       "on dragMove\nset the dragAction to \"move\"\nend dragMove\n");
        a->SetMouseControl(source, true);
        RyAllowableDragActions = 3;
    }
    void TearDown() override
    {
        stack->CloseWindow();
        RyScreenContextSet(nullptr);
        RyClipboardsFree();
        RyAllowableDragActions = 0;
        RyDragAction = 0;
        CardStackTest::TearDown();
    }
    RyControl *AddButton(const char *name, const RyRectangle &rect)
    {
        auto *button = new PlainControl;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName(name));
        button->SetRect(rect);
        a->AttachControl(button, nullptr);
        return button;
    }
    void SourceScript(const char *start)
    {
        Script(source, std::string("global gOut\non dragStart\n") + start +
                           "\nput \"start;\" after gOut\nend dragStart\n"
                           "on dragEnd\nput \"end;\" after gOut\nend dragEnd\n");
    }

    DragScreen screen;
    RyControl *source = nullptr, *target = nullptr;
};

TEST_F(WindowEventsTest, AnEmptyDragBoardStartsNoDrag)
{
    SourceScript("");
    RyDispatcher->DoDragSource(*stack->GetWindow());
    EXPECT_EQ(Global("gOut"), "start;");
    EXPECT_EQ(screen.drags, 0u);
    EXPECT_FALSE(RyDispatcher->IsDragSource());
}

TEST_F(WindowEventsTest, ADragThatEndsOutsideTellsTheSourceOnce)
{
    SourceScript("set the dragData[\"text\"] to \"hello\"");
    RyDispatcher->DoDragSource(*stack->GetWindow());
    EXPECT_EQ(screen.drags, 1u);
    EXPECT_EQ(screen.offered, 3u);
    EXPECT_TRUE(screen.board_locked);
    EXPECT_EQ(Global("gOut"), "start;end;");
    // Once over, the drag leaves nothing behind for the next one.
    EXPECT_TRUE(RyDragBoard->IsEmpty());
    EXPECT_FALSE(RyDragBoard->IsLocked());
    EXPECT_EQ(RyObjectHandle::Get(RyDragSource), nullptr);
    EXPECT_FALSE(RyDispatcher->IsDragSource());
}

TEST_F(WindowEventsTest, ADropOnTheEnginesOwnControlEndsTheDragThere)
{
    SourceScript("set the dragData[\"text\"] to \"hello\"");
    const RyPlatformWindow &window = *stack->GetWindow();
    screen.answer = 1;
    screen.during = [&]
    {
        EXPECT_TRUE(RyDispatcher->IsDragSource());
        RyDispatcher->DragEnter(window);
        EXPECT_EQ(RyDispatcher->DragMove(window, 110, 15), 1u);
        EXPECT_EQ(RyDispatcher->DragDrop(window), 1u);
    };
    RyDispatcher->DoDragSource(window);
    EXPECT_EQ(Global("gOut"), "start;drop;end;");
}

// The image a script names follows the pointer with its offset: an image of the source's stack
// by id; an id naming no image shows none.
TEST_F(WindowEventsTest, TheDragImageIsTheImageOfThatIdWithItsOffset)
{
    auto *image = new RyImage;
    image->SetId(stack->NextObjectId());
    a->AttachControl(image, nullptr);
    struct Row
    {
        std::string set;
        RyObject *shown;
    };
    const Row rows[] = {
        {"set the dragImage to " + std::to_string(image->GetId()), image},
        {"set the dragImage to " + std::to_string(image->GetId() + 100), nullptr},
        {"set the dragImage to 0", nullptr},
    };
    for (const Row &row : rows)
    {
        SourceScript(("set the dragData[\"text\"] to \"hello\"\n" + row.set +
                      "\nset the dragImageOffset to \"3,4\"")
                         .c_str());
        screen.shown_image = nullptr;
        RyDispatcher->DoDragSource(*stack->GetWindow());
        EXPECT_EQ(screen.shown_image, row.shown) << row.set;
        if (row.shown != nullptr)
        {
            EXPECT_EQ(screen.image_offset.x, 3) << row.set;
            EXPECT_EQ(screen.image_offset.y, 4) << row.set;
        }
    }
    a->DetachControl(image);
    delete image;
}

// A second drag cannot begin while one runs.
TEST_F(WindowEventsTest, NoDragBeginsInsideAnother)
{
    SourceScript("set the dragData[\"text\"] to \"hello\"");
    const RyPlatformWindow &window = *stack->GetWindow();
    screen.during = [&] { RyDispatcher->DoDragSource(window); };
    RyDispatcher->DoDragSource(window);
    EXPECT_EQ(screen.drags, 1u);
    EXPECT_EQ(Global("gOut"), "start;end;");
}

// Alt held shows every open stack's accelerators: the first key down with Alt redraws them,
// later ones do not, and the first key up without Alt redraws them again.
TEST_F(WindowEventsTest, AltRedrawsTheOpenStacksOnceEachWay)
{
    const RyPlatformWindow &window = *stack->GetWindow();
    struct Step
    {
        const char *name;
        bool down;
        uint16_t modifiers;
        bool showing, redrawn;
    } steps[] = {
        {"the first key with Alt", true, 4, true, true},
        {"another key with Alt", true, 4, true, false},
        {"a release still with Alt", false, 4, true, false},
        {"the first release without Alt", false, 0, false, true},
        {"a key without Alt", true, 0, false, false},
    };
    for (const Step &step : steps)
    {
        stack->Update();
        ASSERT_FALSE(stack->IsUpdatePending()) << step.name;
        RyInputState.modifiers = step.modifiers;
        if (step.down)
            (void)RyDispatcher->KeyDown(window, "q", 'q');
        else
            (void)RyDispatcher->KeyUp(window, "q", 'q');
        EXPECT_EQ(RyDispatcher->IsShowingAccelerators(), step.showing) << step.name;
        EXPECT_EQ(stack->IsUpdatePending(), step.redrawn) << step.name;
    }
    RyInputState.modifiers = 0;
}

// Alt with a key no stack takes goes to the open stacks' button accelerators.
TEST_F(WindowEventsTest, AltWithAnUntakenKeyActivatesTheAcceleratorsButton)
{
    Script(source, "global gOut\non mouseUp\nput \"up;\" after gOut\nend mouseUp\n");
    ASSERT_TRUE(RyOpenStacks->AddAccelerator(source, stack, 'k', 4));
    const RyPlatformWindow &window = *stack->GetWindow();
    RyInputState.modifiers = 4;
    EXPECT_FALSE(RyDispatcher->KeyDown(window, "j", 'j'));
    EXPECT_TRUE(RyDispatcher->KeyDown(window, "k", 'k'));
    RyInputState.modifiers = 0;
    EXPECT_EQ(Global("gOut"), "up;");
}

// A press outside a menu starts with a clean drag state: no action, image or offset, copy
// allowed, an empty drag board.
TEST_F(WindowEventsTest, APressResetsTheDragState)
{
    RyDragAction = 1;
    RyDragImage = 1003;
    RyDragImageOffsetX = RyDragImageOffsetY = 4;
    RyAllowableDragActions = 7;
    ASSERT_TRUE(RyDragBoard->AddText(TestString("left over")));
    RyDispatcher->MouseDown(*stack->GetWindow(), 1);
    EXPECT_EQ(RyDragAction, 0u);
    EXPECT_EQ(RyDragImage, 0u);
    EXPECT_EQ(RyDragImageOffsetX, 0);
    EXPECT_EQ(RyDragImageOffsetY, 0);
    EXPECT_EQ(RyAllowableDragActions, 2u);
    EXPECT_TRUE(RyDragBoard->IsEmpty());
}

// Points of the window reach the card in its own coordinates, for moves and for a drag's moves
// alike, at any scale of the view.
TEST_F(WindowEventsTest, MovesReachTheCardInItsOwnCoordinates)
{
    // During a drag the card hears "dragMove" where it would hear "mouseMove".
    Script(a, "global gOut\non mouseMove x,y\nput x & \",\" & y & \";\" after gOut\n"
              "end mouseMove\non dragMove x,y\nput x & \",\" & y & \";\" after gOut\n"
              "end dragMove\n");
    struct Row
    {
        float scale;
        int16_t x, y;
        const char *heard;
    } rows[] = {
        {1, 60, 30, "60,30;"},
        {2, 120, 60, "60,30;"},
        {2, 121, 61, "60,30;"},
    };
    const RyPlatformWindow &window = *stack->GetWindow();
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.scale);
        stack->SetScaleFactorSetting(row.scale);
        (void)TakeOut();
        RyDispatcher->MouseMove(window, row.x, row.y);
        EXPECT_EQ(Global("gOut"), row.heard);
        EXPECT_EQ(RyInputState.mouse_x, 60);
        EXPECT_EQ(RyInputState.mouse_y, 30);
        // The same point again tells nothing new.
        RyDispatcher->MouseMove(window, row.x, row.y);
        EXPECT_EQ(TakeOut(), row.heard);
        RyDispatcher->MouseMove(window, 0, 0);
        (void)TakeOut();
        RyDispatcher->DragEnter(window);
        (void)RyDispatcher->DragMove(window, row.x, row.y);
        (void)RyDispatcher->DragMove(window, row.x, row.y);
        RyDispatcher->DragLeave(window);
        EXPECT_EQ(TakeOut(), row.heard) << "one move for two over one point";
    }
    stack->SetScaleFactorSetting(1);
}

// An area another window uncovered is drawn again: mapped to card coordinates (outwards, so
// that a card pixel half uncovered is drawn whole) and back to the window's for its update.
TEST_F(WindowEventsTest, AnExposedAreaIsRedrawnThroughTheView)
{
    struct Row
    {
        float scale;
        RyRectangle exposed;
        const char *update;
    } rows[] = {
        {1, {10, 10, 5, 5}, "10,10,5,5"},
        {2, {20, 20, 10, 10}, "20,20,10,10"},
        {2, {21, 21, 10, 10}, "20,20,12,12"},
        // Past the window's edge nothing is drawn.
        {2, {390, 190, 40, 40}, "390,190,10,10"},
        {1, {300, 10, 5, 5}, "0,0,0,0"},
    };
    const RyPlatformWindow &window = *stack->GetWindow();
    for (const Row &row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << row.scale << " " << row.exposed.x << "," << row.exposed.y);
        stack->SetScaleFactorSetting(row.scale);
        stack->Update();
        stack->ClearPendingUpdate();
        RyDispatcher->WindowExposed(window, row.exposed);
        const RyRectangle update = stack->GetPendingUpdate();
        EXPECT_EQ(std::to_string(update.x) + "," + std::to_string(update.y) + "," +
                      std::to_string(update.width) + "," + std::to_string(update.height),
                  row.update);
    }
    stack->SetScaleFactorSetting(1);
}

} // namespace
