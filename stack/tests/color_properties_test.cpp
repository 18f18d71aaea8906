// The colour, pixel and pattern properties as scripts use them: what a number holds after each
// kind of write, the effective walk through owners, theme and defaults, and the two lists.
#include "platform/interface/native_theme.h"
#include "stack/tests/property_test_support.h"

namespace
{

// With uint32_t underneath, these pass as property numbers without a cast. The pixel properties
// are consecutive, which a test below uses when it reads kForePixel + 1.
enum : uint32_t
{
    kForePixel = kRyPropertyForePixel,
    kForeColor = kRyPropertyForeColor,
    kBackColor = kRyPropertyBackColor,
    kBorderColor = kRyPropertyBorderColor,
    kForePattern = kRyPropertyForePattern,
    kBackPattern = kRyPropertyBackPattern,
    kColors = kRyPropertyColors,
    kPatterns = kRyPropertyPatterns,
    kPenPattern = kRyPropertyPenPattern,
    kBrushPattern = kRyPropertyBrushPattern,
};

// A theme with a border colour of its own.
class BorderTheme : public RyNativeTheme
{
  public:
    // Kind 6 alone gets a colour. For any other kind the answer is false and r_color is left
    // untouched. Read as bytes the colour is 17,34,51, because 0x1111 is the byte 0x11 written
    // twice.
    bool GetColor(uint32_t, uint32_t, uint32_t, uint32_t kind, RyColor &r_color) override
    {
        if (kind != 6) return false;
        r_color = {0x1111, 0x2222, 0x3333};
        return true;
    }
};

class ColorPropertiesTest : public PropertyFixture
{
  protected:
    // Returns 0 when the object has no pattern of its own, so a check against 0 means "no
    // pattern". The slot n is 0 for the foreground and 1 for the background.
    uint32_t ImageId(RyObject &object, uint32_t n)
    {
        uint32_t id = 0;
        return object.GetPatternId(n, id) ? id : 0;
    }
    bool HasColor(RyObject &object, uint32_t n)
    {
        // Only the answer matters here; the index is filled in and dropped.
        uint32_t index;
        return object.GetColorIndex(n, index);
    }
};

TEST_F(ColorPropertiesTest, PatternValues)
{
    TestControl *button = Add();
    struct Row
    {
        const char *label;
        const char *text;
        uint32_t image_id;
        const char *reads;
    };
    // A built-in number is stored with 136 added, so 3 becomes image 139 and 164 becomes 300,
    // while 400 is stored as it is. The rows share one button and run in order: each removing row
    // needs the pattern set by the row before it.
    const Row rows[] = {
        {"a built-in pattern", "3", 139, "3"}, {"the last built-in pattern", "164", 300, "164"},
        {"an image id", "400", 400, "400"},    {"0 removes it", "0", 0, ""},
        {"a pattern again", "5", 141, "5"},    {"empty removes it", "", 0, ""},
    };
    for (const Row &row : rows)
    {
        EXPECT_TRUE(Write(*button, kForePattern, row.text)) << row.label;
        EXPECT_EQ(ImageId(*button, 0), row.image_id) << row.label;
        EXPECT_EQ(Read(*button, kForePattern), row.reads) << row.label;
    }
}

TEST_F(ColorPropertiesTest, PatternsFromTextAddTheBaseBelowIt)
{
    TestControl *button = Add();
    // This calls SetPattern directly, where the text is read differently from the property: 140
    // stays 140 here, while the property adds 136 to numbers as high as 164.
    EXPECT_TRUE(button->SetPattern(context, 1, MakeString("140")));
    EXPECT_EQ(ImageId(*button, 1), 140u) << "text at 136 and above is an image id already";
    EXPECT_TRUE(button->SetPattern(context, 1, MakeString("5")));
    EXPECT_EQ(ImageId(*button, 1), 141u);
    EXPECT_FALSE(button->SetPattern(context, 1, MakeString("stripes")));
    EXPECT_EQ(Errors(), "359,0,0,stripes");
    // The refused text has changed nothing; the pattern is still 5 + 136.
    EXPECT_EQ(ImageId(*button, 1), 141u);
}

TEST_F(ColorPropertiesTest, AColourAndAPatternReplaceEachOtherButAPixelDoesNot)
{
    TestControl *button = Add();
    ASSERT_TRUE(Write(*button, kForePattern, "3"));
    ASSERT_TRUE(Write(*button, kForeColor, "red"));
    EXPECT_EQ(ImageId(*button, 0), 0u);
    EXPECT_EQ(Read(*button, kForeColor), "red");
    ASSERT_TRUE(Write(*button, kForePattern, "3"));
    EXPECT_FALSE(HasColor(*button, 0));
    // 16744448 is 0xFF8000, so red is 0xFF, green 0x80 and blue 0. Each byte is doubled to fill 16
    // bits, which makes green 0x8080. The pattern set just before survives, unlike after a colour
    // write.
    ASSERT_TRUE(Write(*button, kForePixel, "16744448"));
    EXPECT_EQ(ImageId(*button, 0), 139u);
    RyColor color;
    RyStringRef name = nullptr;
    ASSERT_TRUE(button->GetColor(0, color, name));
    EXPECT_EQ(color.red, 0xFFFF);
    EXPECT_EQ(color.green, 0x8080);
    EXPECT_EQ(color.blue, 0x0000);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(Read(*button, kForeColor), "255,128,0") << "a pixel has no name";
    EXPECT_EQ(Read(*button, kForePixel), "16744448");
    EXPECT_EQ(Read(*button, kForePixel + 1), "0") << "an unset pixel reads 0";
    EXPECT_TRUE(Write(*button, kForeColor, ""));
    EXPECT_FALSE(HasColor(*button, 0));
    EXPECT_EQ(ImageId(*button, 0), 139u) << "removing a colour leaves the pattern";
}

TEST_F(ColorPropertiesTest, EffectiveColoursWalkOwnersThenThemeThenDefaults)
{
    TestControl *button = Add();
    EXPECT_EQ(Read(*button, kForeColor), "");
    // The third argument asks for the effective value. Without it Read reports just what the
    // object itself holds, which is empty here.
    EXPECT_EQ(Read(*button, kForeColor, true), "black");
    EXPECT_EQ(Read(*button, kBackColor, true), "white");
    ASSERT_TRUE(Write(*card, kForeColor, "blue"));
    EXPECT_EQ(Read(*button, kForeColor), "");
    EXPECT_EQ(Read(*button, kForeColor, true), "blue");

    // The theme is a local object and is registered by pointer, so it must be unset before the
    // test returns. Nobody in the owner chain has a border colour, so the theme is asked, and
    // black comes back once it is gone.
    BorderTheme theme;
    RyNativeThemeSet(&theme);
    EXPECT_EQ(Read(*button, kBorderColor, true), "17,34,51");
    RyNativeThemeSet(nullptr);
    EXPECT_EQ(Read(*button, kBorderColor, true), "black");
    EXPECT_FALSE(Write(*button, kForeColor, "not a colour"));
    EXPECT_EQ(Errors(), "415,0,0,not a colour");
}

TEST_F(ColorPropertiesTest, TheColourList)
{
    TestControl *button = Add();
    ASSERT_TRUE(Write(*button, kBorderColor, "green"));
    ASSERT_TRUE(Write(*button, kBackPattern, "7"));
    // The list has three lines, so slots 0 to 2 are written and the green border in slot 3 stays.
    // Reading gives all eight slots, the unset ones as empty lines.
    ASSERT_TRUE(Write(*button, kColors, "red\n\nyellow"));
    EXPECT_EQ(Read(*button, kColors), "red\n\nyellow\ngreen\n\n\n\n");
    EXPECT_EQ(ImageId(*button, 1), 143u) << "an empty line removes only the colour";
    EXPECT_EQ(Read(*button, kColors, true),
              "red\nwhite\nyellow\ngreen\nblack\nblack\nblack\nblack");

    // The write stops at the first bad line: blue is stored in slot 0, slot 1 is refused, and red
    // never reaches slot 2, which still holds yellow.
    EXPECT_FALSE(Write(*button, kColors, "blue\nnonsense\nred"));
    EXPECT_EQ(Errors(), "415,0,0,nonsense");
    EXPECT_EQ(Read(*button, kColors), "blue\n\nyellow\ngreen\n\n\n\n")
        << "lines after the bad one are not stored";
}

TEST_F(ColorPropertiesTest, ThePatternListKeepsEmptyLines)
{
    TestControl *button = Add();
    ASSERT_TRUE(Write(*button, kBackPattern, "7"));
    // Unlike in the colour list, an empty line leaves its slot alone, so the background keeps
    // pattern 7.
    ASSERT_TRUE(Write(*button, kPatterns, "2\n\n400"));
    EXPECT_EQ(Read(*button, kPatterns), "2\n7\n400\n\n\n\n\n");
    // A bad line doesn't end this list. The write fails as a whole, yet 9 is stored in slot 1 and
    // slot 0 keeps its 2.
    EXPECT_FALSE(Write(*button, kPatterns, "x\n9"));
    EXPECT_EQ(Read(*button, kPatterns), "2\n9\n400\n\n\n\n\n");
}

TEST_F(ColorPropertiesTest, PaintingSynonyms)
{
    TestControl *button = Add();
    // Writes to the brush and pen names land in the background and foreground slots. Reading
    // through the synonym gives nothing, so the value has to be read under the main name.
    ASSERT_TRUE(Write(*button, kBrushPattern, "4"));
    EXPECT_EQ(Read(*button, kBackPattern), "4");
    EXPECT_EQ(Read(*button, kBrushPattern), "");
    ASSERT_TRUE(Write(*button, kPenPattern, "6"));
    EXPECT_EQ(Read(*button, kForePattern), "6");
    EXPECT_EQ(Read(*button, kPenPattern), "");
    ASSERT_TRUE(Write(*button, kRyPropertyBrushColor, "red"));
    EXPECT_EQ(Read(*button, kBackColor), "red");
    // This property accepts any text here, reports success and stores nothing that can be read
    // back.
    EXPECT_TRUE(Write(*button, kRyPropertyPenBack, "anything"));
    EXPECT_EQ(Read(*button, kRyPropertyPenBack), "");
}

TEST_F(ColorPropertiesTest, AnOpenControlRedrawsAfterAColourChange)
{
    TestControl *button = Add();
    button->SetRect({10, 10, 20, 20});
    // The rectangle is set before the window opens, and the colour change then marks an area
    // exactly as wide as the button.
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_TRUE(Write(*button, kForeColor, "red"));
    EXPECT_EQ(stack->GetPendingUpdate().width, 20);
}

} // namespace
