// The scrollbar's value model as scripts and the keyboard see it: the defaults, the keys and
// their messages, clamping in each style and in reversed ranges, the property rows, and an
// embedded bar that redraws through its group and scrolls it.
#include <cmath>

#include "controls/scrollbar/scrollbar.h"
#include "controls/scrollbar/tests/scrollbar_test_support.h"
#include "objects/appearance/geometry.h"
#include "script/property_ids.h"
#include "stack/group/group.h"

namespace
{

using ScrollbarValuesTest = ScrollbarFixture;

// These are X11 keysym values. KeyDown takes one as its second argument, after the typed text,
// which is empty for keys like these.
constexpr uint32_t kHome = 0xFF50, kLeft = 0xFF51, kUp = 0xFF52, kRight = 0xFF53, kDown = 0xFF54,
                   kPageUp = 0xFF55, kPageDown = 0xFF56, kEnd = 0xFF57;

// The range is 0 to 65535 and the thumb 8192 long, so the last position is 65535 - 8192 = 57343.
// Seven pages would be 7 * 8192 = 57344, so the seventh press is the one that gets clamped.
TEST_F(ScrollbarValuesTest, PageDownStepsByAPageAndStopsAThumbBeforeTheEnd)
{
    // A handled answer keeps the log to one scrollbar message per move; an unhandled one would add
    // a scrollbarDrag after it.
    root.answer = kRyExecStatusNormal;
    EXPECT_EQ(bar->GetStartValue(), 0);
    EXPECT_EQ(bar->GetEndValue(), 65535);
    EXPECT_EQ(bar->GetThumbSize(), 8192);
    EXPECT_EQ(bar->GetLineIncrement(), 512);
    EXPECT_EQ(bar->GetPageIncrement(), 8192);
    ASSERT_TRUE(bar->KeyDown("", kPageDown));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"scrollbarPageInc 8192", "mouseUp 1"}));
    for (int i = 0; i < 6; i++)
        ASSERT_TRUE(bar->KeyDown("", kPageDown));
    EXPECT_EQ(bar->GetThumbPos(), 57343);
    // Sent() hands over the log and empties it, so this counts just the six presses of the loop,
    // two messages each.
    EXPECT_EQ(Sent().size(), 12u);
    // At the end nothing moves, so only the key's mouseUp goes out.
    ASSERT_TRUE(bar->KeyDown("", kPageDown));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"mouseUp 1"}));
    // A key the bar has no use for is refused: KeyDown returns false and not even a mouseUp goes
    // out.
    EXPECT_FALSE(bar->KeyDown("a", 'a'));
    EXPECT_TRUE(Sent().empty());
}

// With the default steps of 512 and 8192, a start at 10000 gives 10000 - 512 = 9488 for a line
// back and 10000 + 8192 = 18192 for a page on. No row reaches a limit except Home and End, which
// go there by design.
TEST_F(ScrollbarValuesTest, EachKeyMovesByItsStepWithItsMessage)
{
    struct Row
    {
        uint32_t key;
        double position;
        const char *message;
    };
    const Row rows[] = {
        {kHome, 0, "scrollbarBeginning 0"},           {kLeft, 9488, "scrollbarLineDec 9488"},
        {kUp, 9488, "scrollbarLineDec 9488"},         {kRight, 10512, "scrollbarLineInc 10512"},
        {kDown, 10512, "scrollbarLineInc 10512"},     {kPageUp, 1808, "scrollbarPageDec 1808"},
        {kPageDown, 18192, "scrollbarPageInc 18192"}, {kEnd, 57343, "scrollbarEnd 57343"},
    };
    root.answer = kRyExecStatusNormal;
    for (const Row &row : rows)
    {
        // Each row starts again from the middle. Setting the position directly sends no message,
        // so the log holds only what the key caused.
        bar->SetThumbPos(10000);
        ASSERT_TRUE(bar->KeyDown("", row.key)) << row.message;
        EXPECT_EQ(bar->GetThumbPos(), row.position) << row.message;
        EXPECT_EQ(Sent(), (std::vector<std::string>{row.message, "mouseUp 1"}));
    }
}

// The style decides whether the thumb's length is taken off the far end: a plain bar stops at
// 65535 - 8192, while the other two let the position itself reach 65535. The near end is 0 for all
// three.
TEST_F(ScrollbarValuesTest, ScalesAndProgressBarsReachTheEndAPlainBarStopsAThumbShort)
{
    const struct
    {
        const char *style;
        double end;
    } rows[] = {{"scrollbar", 57343}, {"scale", 65535}, {"progress", 65535}};
    for (const auto &row : rows)
    {
        ASSERT_TRUE(Write(*bar, kRyPropertyStyle, row.style));
        EXPECT_EQ(Read(*bar, kRyPropertyStyle), row.style);
        // A target far outside the range is not an error; the move is clamped to the nearest
        // position the style allows.
        bar->MoveThumb(1e9, "scrollbarDrag");
        EXPECT_EQ(bar->GetThumbPos(), row.end) << row.style;
        bar->MoveThumb(-1e9, "scrollbarDrag");
        EXPECT_EQ(bar->GetThumbPos(), 0) << row.style;
    }
}

// Scripts that know only scrollbarDrag still hear of line, page and end moves, because a specific
// message nobody handles is followed by a drag with the same position. The mouseUp comes from
// KeyDown, so a direct MoveThumb sends none.
TEST_F(ScrollbarValuesTest, AnUnhandledMoveIsFollowedByADrag)
{
    root.answer = kRyExecStatusNotHandled;
    ASSERT_TRUE(bar->KeyDown("", kRight));
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"scrollbarLineInc 512", "scrollbarDrag 512", "mouseUp 1"}));
    // A drag that is not handled is not sent twice.
    bar->MoveThumb(1000, "scrollbarDrag");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"scrollbarDrag 1000"}));
}

// With the start at 100 and the end at 0, moving forward means going down. The increments
// therefore carry a minus sign, and adding one to the position still moves towards the end.
TEST_F(ScrollbarValuesTest, AReversedRangeKeepsItsIncrementsNegative)
{
    root.answer = kRyExecStatusNormal;
    ASSERT_TRUE(Write(*bar, kRyPropertyStartValue, "100"));
    ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, "0"));
    ASSERT_TRUE(Write(*bar, kRyPropertyThumbSize, "10"));
    ASSERT_TRUE(Write(*bar, kRyPropertyLineIncrement, "5"));
    // The sign written does not matter: 5 was stored as -5 and -20 stays -20, since the direction
    // of the range decides it. In a forward range the same rule turns -7 into 7.
    ASSERT_TRUE(Write(*bar, kRyPropertyPageIncrement, "-20"));
    EXPECT_EQ(bar->GetLineIncrement(), -5);
    EXPECT_EQ(bar->GetPageIncrement(), -20);
    // Starting halfway makes Home show a real move, to the start value 100 and not to the lower
    // number. A page on from there is 100 - 20 = 80.
    bar->SetThumbPos(50);
    ASSERT_TRUE(bar->KeyDown("", kHome));
    EXPECT_EQ(bar->GetThumbPos(), 100);
    ASSERT_TRUE(bar->KeyDown("", kPageDown));
    EXPECT_EQ(bar->GetThumbPos(), 80);
    // The thumb stops its size before the low end.
    bar->MoveThumb(-50, "scrollbarDrag");
    EXPECT_EQ(bar->GetThumbPos(), 10);
    EXPECT_EQ(Read(*bar, kRyPropertyStartValue), "100");
}

// The rows share one bar and run in order, so later ones depend on earlier ones: 12.3456 reads as
// 12.35 only because the format 0.00 was written just before, and showing the value depends on the
// style then in force. The range ends read back as the text that was written, so 1e3 does not
// become 1000.
TEST_F(ScrollbarValuesTest, PropertyRowsReadBackWhatTheyStore)
{
    struct Row
    {
        uint32_t property;
        const char *written;
        const char *read;
    };
    const Row rows[] = {
        {kRyPropertyThumbSize, "1000", "1000"},
        // The default number format shows whole numbers.
        {kRyPropertyThumbPosition, "300.25", "300"},
        {kRyPropertyLineIncrement, "-7", "7"},
        {kRyPropertyPageIncrement, "64", "64"},
        {kRyPropertyNumberFormat, "0.00", "0.00"},
        {kRyPropertyThumbPosition, "12.3456", "12.35"},
        {kRyPropertyStartValue, "-10", "-10"},
        {kRyPropertyEndValue, "1e3", "1e3"},
        {kRyPropertyStyle, "scale", "scale"},
        {kRyPropertyShowValue, "true", "true"},
        {kRyPropertyStyle, "progress", "progress"},
        // Only a scale shows its value.
        {kRyPropertyShowValue, "true", "false"},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(Write(*bar, row.property, row.written)) << row.written;
        // Each row is read straight after its write, because later rows write some of the same
        // properties again.
        EXPECT_EQ(Read(*bar, row.property), row.read) << row.written;
    }
    EXPECT_NE(bar->GetFlags() & kRyScrollbarFlagValuesSaved, 0u);
    EXPECT_NE(bar->GetFlags() & kRyScrollbarFlagCustomRange, 0u);
    EXPECT_EQ(Read(*bar, kRyPropertyOrientation), "horizontal");
    // The orientation can be read, but writing it is refused.
    EXPECT_FALSE(Write(*bar, kRyPropertyOrientation, "vertical"));
    // A thumb larger than the range shrinks to it.
    ASSERT_TRUE(Write(*bar, kRyPropertyThumbSize, "5000"));
    // The rows left a range of -10 to 1000, which is 1010 long, so 5000 is cut to 1010. The
    // increments the rows wrote are gone too: the page is now the thumb's size instead of 64, and
    // the line a sixteenth of it, 63.125, instead of 7.
    EXPECT_EQ(bar->GetThumbSize(), 1010);
    EXPECT_EQ(bar->GetPageIncrement(), 1010);
    EXPECT_NEAR(bar->GetLineIncrement(), 1010.0 / 16, 1e-9);
}

TEST_F(ScrollbarValuesTest, ARangeEndThatIsNotANumberFailsAndChangesNothing)
{
    ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, "500"));
    // Empties the error log, so the check below sees only what the failing write reports.
    Errors();
    EXPECT_FALSE(Write(*bar, kRyPropertyStartValue, "abc"));
    EXPECT_EQ(Errors().substr(0, 4), "354,");
    EXPECT_EQ(bar->GetStartValue(), 0);
    EXPECT_EQ(bar->GetEndValue(), 500);
    // The rejected text is not kept either, so a script does not read back abc.
    EXPECT_EQ(Read(*bar, kRyPropertyStartValue), "");
    // Empty resets the range; the default range is not custom.
    ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, ""));
    EXPECT_EQ(bar->GetEndValue(), 65535);
    ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, "65535"));
    EXPECT_EQ(bar->GetFlags() & kRyScrollbarFlagCustomRange, 0u);
    // Writing the default end as a number counts as the default: the custom flag goes and the text
    // is not kept, unlike the 1e3 of a custom range.
    EXPECT_EQ(Read(*bar, kRyPropertyEndValue), "");
}

// Infinity is ignored and not clamped as 1e9 is. NaN needs its own care because every ordered
// comparison with it is false, so it would slip past a clamp made of comparisons and end up as the
// position.
TEST_F(ScrollbarValuesTest, ValuesThatAreNotFiniteLeaveTheThumb)
{
    bar->SetThumbPos(700);
    bar->MoveThumb(std::nan(""), "scrollbarDrag");
    bar->MoveThumb(INFINITY, "scrollbarDrag");
    EXPECT_EQ(bar->GetThumbPos(), 700);
    EXPECT_TRUE(Sent().empty());
}

// A thumb of 65535 fills the default range and leaves nowhere to scroll. That makes only a plain
// bar inactive, and not under the Motif look. The last row picks a style, thumb and look that
// would each leave the bar active, so the disabled flag alone decides it.
TEST_F(ScrollbarValuesTest, ABarIsInactiveWhenItsThumbCoversTheRange)
{
    struct Row
    {
        const char *name;
        const char *style;
        double thumb;
        uint32_t look;
        bool disabled;
        bool inactive;
    };
    const Row rows[] = {
        {"room to scroll", "scrollbar", 100, kRyLookWindows95, false, false},
        {"thumb covers the range", "scrollbar", 65535, kRyLookWindows95, false, true},
        {"Motif never", "scrollbar", 65535, kRyLookMotif, false, false},
        {"a scale never", "scale", 65535, kRyLookWindows95, false, false},
        {"a progress bar never", "progress", 65535, kRyLookWindows95, false, false},
        {"disabled always", "progress", 100, kRyLookMotif, true, true},
    };
    for (const Row &row : rows)
    {
        // The look is a global and the bar is shared, so each row sets every input again,
        // including clearing the disabled flag.
        RyLookAndFeel = row.look;
        ASSERT_TRUE(Write(*bar, kRyPropertyStyle, row.style));
        bar->SetThumbSize(row.thumb);
        bar->SetFlag(row.disabled, kRyObjectFlagDisabled);
        EXPECT_EQ(bar->IsInactive(), row.inactive) << row.name;
    }
}

TEST_F(ScrollbarValuesTest, AnEmbeddedBarRedrawsThroughItsGroupAndScrollsIt)
{
    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    card->AttachControl(group, nullptr);
    group->SetFlag(true, kRyGroupFlagLockLocation);
    group->SetRect({0, 100, 100, 100});
    auto *child = new TestControl;
    child->SetId(stack->NextObjectId());
    // The child is 400 wide in a group 100 wide, which leaves the group room to scroll by the 50
    // used below.
    child->SetRect({0, 100, 400, 50});
    group->AppendControl(child);
    group->SetScrollbarShown(true, true);
    (void)group->Open();
    auto *h = static_cast<RyScrollbar *>(group->GetHScrollbar());
    ASSERT_NE(h, nullptr);
    ASSERT_GT(h->GetOpenCount(), 0u);
    // Drops the areas that building and opening the group marked, so that what is pending
    // afterwards comes from the move.
    stack->ClearPendingUpdate();
    // The scroll is compared with where it stood before the move, so the test does not depend on
    // where an opened group starts.
    int32_t before = group->GetHScroll();
    h->MoveThumb(h->GetThumbPos() + 50, "scrollbarDrag");
    EXPECT_EQ(group->GetHScroll(), before + 50);
    const RyRectangle &dirty = stack->GetPendingUpdate();
    EXPECT_TRUE(RyRectangleMeetsBox(dirty, h->GetRect()));
    group->Close();
}

} // namespace
