// The scrollbar under the mouse: the part a press finds along the bar, the arrow held at the
// end repeating on the screen's clock, a dragged thumb, the second button's jump, and the
// first opening of a new bar.
#include "controls/scrollbar/scrollbar.h"
#include "controls/scrollbar/tests/scrollbar_test_support.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "script/property_ids.h"

namespace
{

// A screen whose modifier keys the test sets.
class ModifierScreen : public RyScreenContext
{
  public:
    uint16_t modifiers = 0;
    uint16_t GetModifierState() override { return modifiers; }
};

class ScrollbarMouseTest : public ScrollbarFixture
{
  protected:
    ModifierScreen screen;

    void SetUp() override
    {
        ScrollbarFixture::SetUp();
        RyScreenContextSet(&screen);
        screen.modifiers = 0;
        RyMouseButtons = 1;
    }
    void TearDown() override
    {
        RyMouseButtons = 0;
        RyScreenContextGet().ClearTimedMessages();
        RyScreenContextSet(nullptr);
        ScrollbarFixture::TearDown();
    }
    void Press(int16_t x, uint32_t button = 1)
    {
        (void)bar->MouseMove(x, 20);
        MessageLog().clear();
        ASSERT_TRUE(bar->MouseDown(button));
    }
    // The one engine message pending for the bar and when it fires.
    static double PendingFireTime(const char *name)
    {
        const auto &pending = RyScreenContextGet().GetTimedMessages();
        EXPECT_EQ(pending.size(), 1u);
        if (pending.empty()) return 0;
        EXPECT_EQ(Text(RyNameGetString(pending[0].message)), name);
        return pending[0].fire_time;
    }
};

TEST_F(ScrollbarMouseTest, APressFindsThePartAlongTheBar)
{
    // 200 wide at x 10 with a border of 2: arrows 19 long at each end; the thumb at 30000
    // covers 103 to 123 of the track between them.
    EXPECT_EQ(Box(bar->GetThumbRect(30000)), Box(RyRectangle{103, 12, 20, 16}));
    struct Row
    {
        int16_t x;
        bool shift;
        RyScrollPart part;
        double position;
    };
    const Row rows[] = {
        {15, false, kRyScrollPartLineDec, 30000 - 512},
        {15, true, kRyScrollPartBeginning, 0},
        {205, false, kRyScrollPartLineInc, 30000 + 512},
        {205, true, kRyScrollPartEnd, 57343},
        {60, false, kRyScrollPartPageDec, 30000 - 8192 + 512},
        {150, false, kRyScrollPartPageInc, 30000 + 8192 - 512},
        {110, false, kRyScrollPartNone, 30000},
        {123, false, kRyScrollPartNone, 30000},
        {124, false, kRyScrollPartPageInc, 30000 + 8192 - 512},
    };
    for (const Row &row : rows)
    {
        bar->SetThumbPos(30000);
        screen.modifiers = row.shift ? 1 : 0;
        Press(row.x);
        EXPECT_EQ(RyScrollbarPart, row.part) << row.x << (row.shift ? " shift" : "");
        EXPECT_EQ(bar->GetThumbPos(), row.position) << row.x;
        EXPECT_EQ(bar->IsDragging(), row.part == kRyScrollPartNone) << row.x;
        ASSERT_TRUE(bar->MouseUp(1, false));
        EXPECT_EQ(RyScrollbarPart, kRyScrollPartNone);
        EXPECT_FALSE(bar->IsDragging());
        RyScreenContextGet().ClearTimedMessages();
    }
    EXPECT_EQ(Sent().back(), "mouseUp 1");
}

TEST_F(ScrollbarMouseTest, TheIncrementArrowHeldAtTheEndRepeatsAtTheRepeatRate)
{
    root.answer = kRyExecStatusNormal;
    bar->SetThumbPos(57343);
    double before = RyScreenGetCurrentTime();
    Press(205);
    double after = RyScreenGetCurrentTime();
    // The press takes the keyboard focus first.
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"focusIn", "mouseDown 1", "scrollbarLineInc 57343"}));
    double first = PendingFireTime("internal2");
    EXPECT_GE(first, before + 0.25);
    EXPECT_LE(first, after + 0.25);
    for (int step = 0; step < 3; step++)
    {
        double now = PendingFireTime("internal2"), next = now + 10;
        double start = RyScreenGetCurrentTime();
        ASSERT_TRUE(RyScreenContextGet().HandlePendingMessages(now, next, true));
        double end = RyScreenGetCurrentTime();
        EXPECT_EQ(Sent(), (std::vector<std::string>{"scrollbarLineInc 57343"}));
        double queued = PendingFireTime("internal2");
        EXPECT_GE(queued, start + 0.05);
        EXPECT_LE(queued, end + 0.05);
    }
    // Once no button is held the next step ends the press.
    RyMouseButtons = 0;
    double now = PendingFireTime("internal2"), next = now + 10;
    ASSERT_TRUE(RyScreenContextGet().HandlePendingMessages(now, next, true));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"mouseUp 1"}));
    EXPECT_FALSE(bar->HasState(kRyControlStatePressed));
    EXPECT_TRUE(RyScreenContextGet().GetTimedMessages().empty());
}

TEST_F(ScrollbarMouseTest, APageRepeatStopsOnceTheThumbPassesTheMouse)
{
    root.answer = kRyExecStatusNormal;
    Press(150);
    EXPECT_EQ(RyScrollbarPart, kRyScrollPartPageInc);
    for (int step = 0; step < 10 && RyScrollbarPart != kRyScrollPartNone; step++)
    {
        double now = PendingFireTime("internal2"), next = now + 10;
        ASSERT_TRUE(RyScreenContextGet().HandlePendingMessages(now, next, true));
    }
    EXPECT_EQ(RyScrollbarPart, kRyScrollPartNone);
    EXPECT_GT(bar->GetThumbRect(bar->GetThumbPos()).x, 150);
}

TEST_F(ScrollbarMouseTest, ADraggedThumbFollowsTheMouseAcrossTheTrack)
{
    root.answer = kRyExecStatusNormal;
    Press(30);
    ASSERT_TRUE(bar->IsDragging());
    // The track's travel is 164 − 20 pixels for 57343 values.
    ASSERT_TRUE(bar->MouseMove(30 + 72, 20));
    EXPECT_NEAR(bar->GetThumbPos(), 57343.0 * 72 / 144, 1e-6);
    ASSERT_TRUE(bar->MouseMove(400, 20));
    EXPECT_EQ(bar->GetThumbPos(), 57343);
    ASSERT_TRUE(bar->MouseMove(-100, 20));
    EXPECT_EQ(bar->GetThumbPos(), 0);
    ASSERT_TRUE(bar->MouseUp(1, false));
    EXPECT_EQ(Sent().back(), "mouseRelease 1");
}

TEST_F(ScrollbarMouseTest, TheSecondButtonJumpsTheThumbToTheMouse)
{
    root.answer = kRyExecStatusNotHandled;
    Press(110, 2);
    // Proportional thumbs: the offset is the arrow (19) and the base half a thumb back.
    double expected = (110 - 10 - 19) * 65535.0 / (200 - 38) - 4096;
    EXPECT_NEAR(bar->GetThumbPos(), expected, 1e-6);
    ASSERT_TRUE(bar->MouseUp(2, false));
    // A bar exactly twice the offset long has no track: the thumb stays.
    RyScrollbar *short_bar = AddBar({10, 100, 38, 20});
    ASSERT_EQ(short_bar->GetBarThickness(), 20);
    short_bar->SetThumbPos(1000);
    (void)short_bar->MouseMove(20, 110);
    ASSERT_TRUE(short_bar->MouseDown(2));
    EXPECT_EQ(short_bar->GetThumbPos(), 1000);
    ASSERT_TRUE(short_bar->MouseUp(2, false));
}

TEST_F(ScrollbarMouseTest, ANewSixteenPixelBarOpensTwentyWideWithABorderOfTwo)
{
    auto *fresh = static_cast<RyScrollbar *>(RyControlKindCreate(kRyKindScrollbar));
    fresh->SetId(stack->NextObjectId());
    fresh->SetRect({0, 0, 16, 200});
    fresh->RyObject::SetBorderWidth(1);
    card->AttachControl(fresh, nullptr);
    (void)fresh->Open();
    EXPECT_EQ(Box(fresh->GetRect()), Box(RyRectangle{0, 0, 20, 200}));
    EXPECT_EQ(fresh->GetBorderWidth(), 2);
    fresh->Close();
    // Only the first opening does it.
    fresh->SetRect({0, 0, 16, 200});
    (void)fresh->Open();
    EXPECT_EQ(fresh->GetRect().width, 16);
    fresh->Close();
}

TEST_F(ScrollbarMouseTest, ABorderWidthChangeKeepsTheInnerArea)
{
    bar->SetBorderWidth(5);
    EXPECT_EQ(Box(bar->GetRect()), Box(RyRectangle{10, 7, 200, 26}));
    bar->SetBorderWidth(1);
    EXPECT_EQ(Box(bar->GetRect()), Box(RyRectangle{10, 11, 200, 18}));
}

} // namespace
