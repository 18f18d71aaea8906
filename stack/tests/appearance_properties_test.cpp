// The text, appearance and geometry properties as scripts use them: the text style words, the
// font attributes and their interplay, the shadow, visibility and redraws, the geometry rows,
// and the theme state.
#include "objects/engine/mouse_state.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Writes properties as script text on a test button and checks what reads back, both as text and
// in the object's own state. Write, Read and Errors come from the fixture; Read's optional
// arguments choose the effective value and a key. Steps within a test build on each other, since
// the button keeps what earlier writes stored. The redraw tests open the stack first and then look
// at its pending update, and the theme test places the mouse through globals.
enum : uint32_t
{
    kTextHeight = kRyPropertyTextHeight,
    kTextFont = kRyPropertyTextFont,
    kTextSize = kRyPropertyTextSize,
    kTextStyle = kRyPropertyTextStyle,
    kShadow = kRyPropertyShadow,
    kShadowOffset = kRyPropertyShadowOffset,
    kVisible = kRyPropertyVisible,
    kBlendLevel = kRyPropertyBlendLevel,
    kWidth = kRyPropertyWidth,
    kLockLoc = kRyPropertyLockLocation,
    kLoc = kRyPropertyLocation,
    kRect = kRyPropertyRectangle,
};

class AppearanceTest : public PropertyFixture
{
  protected:
    void OpenStack() { stack->OpenWindow(kRyStackModeTopLevel); }
    // An update rectangle of width 0 counts as empty.
    bool NothingToRedraw() { return stack->GetPendingUpdate().width == 0; }
};

TEST_F(AppearanceTest, TextStyleWords)
{
    TestControl *button = Add();
    struct Row
    {
        const char *label;
        const char *text;
        uint16_t stored;
        const char *reads;
    };
    // The stored words start from plain, 85 or 0x55. Bold turns the lowest digit from 5 to 7 and
    // italic adds 0x100, so both give 0x157; light and condensed put a 3 in each of the two low
    // digits, giving 0x33.
    const Row rows[] = {
        {"two words with a blank", "bold, italic", 0x157, "bold,italic"},
        {"plain", "plain", 85, "plain"},
        {"a weight and an expansion", "light,condensed", 0x33, "light,condensed"},
        {"box then threedbox keeps one", "box,threedbox", 0x855, "threedbox"},
        {"group is the link bit", "Underline,group", 0x5055, "underline,link"},
        {"plain resets what came before", "bold,plain,italic", 0x155, "italic"},
    };
    for (const Row &row : rows)
    {
        // The rows share one button, so each write must replace the whole style; a leftover bit
        // from the row before would show in the stored word.
        ASSERT_TRUE(Write(*button, kTextStyle, row.text)) << row.label;
        RyNameRef name;
        uint16_t size, style;
        (void)button->GetEffectiveFontAttrs(name, size, style);
        EXPECT_EQ(style, row.stored) << row.label;
        EXPECT_EQ(Read(*button, kTextStyle), row.reads) << row.label;
    }
    // One unknown word fails the whole write: bold, though valid and first, is not applied, and
    // the italic of the last row stays.
    EXPECT_FALSE(Write(*button, kTextStyle, "bold,shiny"));
    EXPECT_EQ(Errors(), "346,0,0,bold,shiny") << "the whole text is the hint";
    EXPECT_EQ(Read(*button, kTextStyle), "italic") << "a bad style leaves the old one";
    // Empty text is accepted and removes the button's own style, which is different from storing
    // plain.
    ASSERT_TRUE(Write(*button, kTextStyle, ""));
    EXPECT_EQ(Read(*button, kTextStyle), "");
}

TEST_F(AppearanceTest, EffectiveAndKeyedTextStyle)
{
    TestControl *button = Add();
    ASSERT_TRUE(Write(*card, kTextStyle, "bold"));
    EXPECT_EQ(Read(*button, kTextStyle), "");
    // With the effective flag the read goes on to the owner when the button has no style of its
    // own, so the card's bold appears.
    EXPECT_EQ(Read(*button, kTextStyle, true), "bold");
    EXPECT_EQ(Read(*button, kTextStyle, false, "bold"), "false")
        << "the keyed style looks only at the object's own";
    ASSERT_TRUE(Write(*button, kTextStyle, "true", false, "bold"));
    EXPECT_EQ(Read(*button, kTextStyle), "bold");
    // A keyed write changes one attribute and leaves the others, unlike a write of the whole
    // property.
    ASSERT_TRUE(Write(*button, kTextStyle, "true", false, "italic"));
    EXPECT_EQ(Read(*button, kTextStyle), "bold,italic");
    ASSERT_TRUE(Write(*button, kTextStyle, "false", false, "bold"));
    EXPECT_EQ(Read(*button, kTextStyle), "italic");
    // The widths share one nibble: the last set wins, and clearing either makes it normal.
    ASSERT_TRUE(Write(*button, kTextStyle, "true", false, "condensed"));
    ASSERT_TRUE(Write(*button, kTextStyle, "true", false, "expanded"));
    EXPECT_EQ(Read(*button, kTextStyle, false, "condensed"), "false");
    EXPECT_EQ(Read(*button, kTextStyle), "italic,expanded");
    ASSERT_TRUE(Write(*button, kTextStyle, "false", false, "condensed"));
    EXPECT_EQ(Read(*button, kTextStyle), "italic");
    // The key is matched without regard to case, and what was set as group can be read and cleared
    // as link.
    ASSERT_TRUE(Write(*button, kTextStyle, "true", false, "Group"));
    EXPECT_EQ(Read(*button, kTextStyle, false, "link"), "true") << "group is link";
    ASSERT_TRUE(Write(*button, kTextStyle, "false", false, "link"));
    EXPECT_EQ(Read(*button, kTextStyle, false, "sparkly"), "(failed)");
    EXPECT_EQ(Errors(), "346,0,0,sparkly");
    // The card gets a style the button lacks, so the effective read shows which of the two was
    // used; they are not merged.
    ASSERT_TRUE(Write(*card, kTextStyle, "underline"));
    EXPECT_EQ(Read(*button, kTextStyle, true), "italic") << "its own style wins over the card's";
}

TEST_F(AppearanceTest, FontAttributes)
{
    TestControl *button = Add();
    // The height is set before the size on purpose: the size write is what must clear it.
    ASSERT_TRUE(Write(*button, kTextHeight, "30"));
    ASSERT_TRUE(Write(*button, kTextSize, "12"));
    EXPECT_EQ(Read(*button, kTextHeight), "") << "a new size clears the text height";
    // An effective height is still available though the button stores none.
    EXPECT_EQ(Read(*button, kTextHeight, true), "16");
    // Only the part before the comma comes back when the font is read.
    ASSERT_TRUE(Write(*button, kTextFont, "Arial,Japanese"));
    EXPECT_EQ(Read(*button, kTextFont), "Arial");
    ASSERT_TRUE(Write(*button, kTextFont, ""));
    EXPECT_EQ(Read(*button, kTextFont), "");
}

TEST_F(AppearanceTest, BlendLevelAndShadow)
{
    TestControl *button = Add();
    // Values above 100 are clamped to 100. The level runs against opacity, so full blend is
    // opacity 0.
    ASSERT_TRUE(Write(*button, kBlendLevel, "150"));
    EXPECT_EQ(button->GetOpacity(), 0);
    EXPECT_EQ(Read(*button, kBlendLevel), "100");
    ASSERT_TRUE(Write(*button, kShadow, "false"));
    EXPECT_EQ(Read(*button, kShadow), "false");
    // A number both switches the shadow on and becomes its offset; text that is neither a number
    // nor a boolean is refused below.
    ASSERT_TRUE(Write(*button, kShadow, "5"));
    EXPECT_EQ(Read(*button, kShadow), "true");
    EXPECT_EQ(Read(*button, kShadowOffset), "5");
    EXPECT_FALSE(Write(*button, kShadow, "deep"));
    EXPECT_EQ(Errors(), "352,0,0,deep");
}

TEST_F(AppearanceTest, TheShadowsOffsetRedrawsLikeEveryOtherSetter)
{
    TestControl *button = Add();
    button->SetRect({10, 10, 20, 20});
    OpenStack();
    // Opening must leave nothing pending, or the check after the write would pass without the
    // write causing a redraw.
    ASSERT_TRUE(NothingToRedraw());
    ASSERT_TRUE(Write(*button, kShadow, "7"));
    EXPECT_FALSE(NothingToRedraw());
}

TEST_F(AppearanceTest, VisibleToItsOwnValueRedrawsNothing)
{
    TestControl *button = Add();
    button->SetRect({10, 10, 20, 20});
    OpenStack();
    // The button is already visible, so this write changes nothing and must not mark an area.
    ASSERT_TRUE(Write(*button, kVisible, "true"));
    EXPECT_TRUE(NothingToRedraw());
    ASSERT_TRUE(Write(*button, kVisible, "false"));
    EXPECT_FALSE(NothingToRedraw());
    EXPECT_FALSE(button->IsVisible(false));
}

TEST_F(AppearanceTest, Geometry)
{
    TestControl *button = Add();
    // The rectangle is given as left, top, width and height but read as left, top, right and
    // bottom. The centre is 100 + 101 / 2 = 150 in whole numbers, so width 50 runs from 125 to
    // 175.
    button->SetRect({100, 50, 101, 40});
    ASSERT_TRUE(Write(*button, kWidth, "50"));
    EXPECT_EQ(Read(*button, kRect), "125,50,175,90") << "the width keeps the centre";
    ASSERT_TRUE(Write(*button, kLockLoc, "true"));
    ASSERT_TRUE(Write(*button, kWidth, "10"));
    EXPECT_EQ(Read(*button, kRect), "125,50,135,90") << "a locked location keeps the left edge";
    // A width of 0 is raised to 1, which leaves the button one pixel wide for the steps below.
    ASSERT_TRUE(Write(*button, kWidth, "0"));
    EXPECT_EQ(Read(*button, kWidth), "1");
    // The lock governs resizing only; a location can still be written. Height 40 around 200 gives
    // 180 to 220, and width 1 gives 200 to 201.
    ASSERT_TRUE(Write(*button, kLoc, "200,200"));
    EXPECT_EQ(Read(*button, kRect), "200,180,201,220");
    // Writing a corner moves the button and keeps its size: right edge 300 less width 1 puts the
    // left at 299.
    ASSERT_TRUE(Write(*button, kRyPropertyBottomRight, "300,300"));
    EXPECT_EQ(Read(*button, kRyPropertyBottomLeft), "299,300");
}

TEST_F(AppearanceTest, TheThemeStateUnderTheMouse)
{
    TestControl *button = Add();
    button->SetRect({10, 10, 20, 20});
    // The theme state takes the mouse from these globals, so no mouse event is needed.
    RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    RyMouseLocX = 15;
    // The button covers rows 10 to 29, so 29 is the last row inside and 30 the first outside.
    RyMouseLocY = 29;
    EXPECT_EQ(button->GetThemeState() & 0x4, 0x4u);
    RyMouseLocY = 30;
    EXPECT_EQ(button->GetThemeState() & 0x4, 0u) << "the bottom edge lies outside";
    ASSERT_TRUE(Write(*button, kRyPropertyDisabled, "true"));
    EXPECT_EQ(button->GetThemeState() & 0x1, 0x1u);
    // The global outlives this test, so it must not go on naming the fixture's stack.
    RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
}

} // namespace
