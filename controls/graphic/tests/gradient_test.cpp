// Gradients: the ramp's text both ways, the fillGradient and strokeGradient properties by key
// and as a whole array with their errors, colour sets that take a gradient away, the points
// following moves and resizes, and each kind drawn as the graphics library draws it directly.
#include <string>

#include "controls/graphic/tests/graphic_test_support.h"
#include "foundation/collections/array.h"
#include "graphics/context.h"
#include "graphics/paint.h"
#include "script/error_numbers.h"
#include "script/property_ids.h"

namespace
{

// Each row is parsed and then formatted again, so a single table covers both directions as well as
// the sorting and clamping between them.
TEST(GradientRampTest, ParsesAndFormatsEachLine)
{
    struct Row
    {
        const char *name;
        const char *text;
        bool parsed;
        const char *formatted;
    };
    // Positions are held as whole-number offsets, which is why 0.25 comes back as 0.25001. Channel
    // values are held to 0 to 255, so 300 becomes 255 and -4 becomes 0. A fifth field is the
    // alpha, and the formatter leaves it out for an opaque stop: 999 is clamped to 255 and then
    // disappears from the text, while 128 is written back.
    const Row rows[] = {
        {"an opaque start and a half-transparent end", "0,255,0,0\n1,0,0,255,128", true,
         "0.00000,255,0,0\n1.00000,0,0,255,128"},
        {"lines out of order are sorted", "1,0,0,255\n0,255,0,0", true,
         "0.00000,255,0,0\n1.00000,0,0,255"},
        {"positions and channels are clamped", "-0.5,300,-4,7\n1.5,1,2,3,999", true,
         "0.00000,255,0,7\n1.00000,1,2,3"},
        {"a middle stop keeps its place", "0.5,1,2,3\n0.25,4,5,6,7\n", true,
         "0.25001,4,5,6,7\n0.50000,1,2,3"},
        {"an empty text has no stops", "", true, ""},
        // Reading goes on past a failure, from the next number.
        {"a word for a channel fails", "0,red,0,0", false, "0.00000,0,0,0,0\n0.00000,0,0,0"},
    };
    for (const Row &row : rows)
    {
        std::vector<RyGradientStop> stops;
        EXPECT_EQ(RyGraphicGradient::ParseRamp(row.text, stops), row.parsed) << row.name;
        // The stops are compared after a failed parse too, because ParseRamp hands over what it
        // has read even when it returns false. A caller that must keep its old ramp has to check
        // the result before using them.
        EXPECT_EQ(RyGraphicGradient::FormatRamp(stops), row.formatted) << row.name;
    }
}

// A text with too many lines still parses successfully; the surplus is dropped without an error.
TEST(GradientRampTest, KeepsTheFirst255Lines)
{
    std::string text;
    // Positions rise by 1/299 a line, so sorting leaves the lines in the order they were written
    // and the last stop is the last line kept. The red channel carries the line number, which
    // makes that line recognisable.
    for (int i = 0; i < 300; i++)
        text += std::to_string(i / 299.0) + "," + std::to_string(i % 256) + ",0,0\n";
    std::vector<RyGradientStop> stops;
    ASSERT_TRUE(RyGraphicGradient::ParseRamp(text, stops));
    ASSERT_EQ(stops.size(), 255u);
    // The 255th line has i = 254, so its red is 0xFE. It has no alpha field and therefore gets
    // 0xFF in the top byte.
    EXPECT_EQ(stops.back().color, 0xFFFE0000u);
}

// Formatting and parsing must be exact inverses for offsets, or a script that reads a ramp and
// writes it back would shift its stops. Five decimals are enough for this, as one step of 1/65535
// is about 0.000015.
TEST(GradientRampTest, EveryOffsetReadsBackAsItself)
{
    std::vector<RyGradientStop> stops;
    // The added i % 7 varies the low digits, so that the offsets are not plain multiples of 257.
    // They still rise strictly: the step is 258, or 251 where the remainder falls from 6 to 0, and
    // sorting on reading cannot reorder them.
    for (uint32_t i = 0; i < RyGraphicGradient::kMaxStops; i++)
        stops.push_back({i * 257 + i % 7, 0xFF000000u});
    // The last stop is moved to the end of the ramp so that the upper limit makes the round trip
    // as well.
    stops.back().offset = RyGraphicGradient::kRampEnd;
    std::vector<RyGradientStop> read;
    ASSERT_TRUE(RyGraphicGradient::ParseRamp(RyGraphicGradient::FormatRamp(stops), read));
    ASSERT_EQ(read.size(), stops.size());
    for (size_t i = 0; i < stops.size(); i++)
        EXPECT_EQ(read[i].offset, stops[i].offset) << i;
}

// The helpers go through the property interface with a key, as a script would, and act on the
// fixture's graphic. Tests look at GetFillGradient directly where they must tell a missing
// gradient from one with default values.
class GradientTest : public GraphicFixture
{
  protected:
    // Gives an empty text when the graphic has no gradient, and "(failed)" when the key is
    // refused.
    std::string Fill(const char *key)
    {
        return Read(*graphic, kRyPropertyFillGradient, false, key);
    }
    // Returns whether the write was accepted; the error it may have raised is fetched separately
    // with Errors().
    bool SetFill(const char *key, const char *value)
    {
        return Write(*graphic, kRyPropertyFillGradient, value, false, key);
    }
    // Sets the whole gradient from key and value pairs.
    bool SetFillArray(std::initializer_list<std::pair<const char *, const char *>> pairs)
    {
        RyOwned<RyArray> array;
        EXPECT_TRUE(RyArrayCreateMutable(array.out()));
        for (const auto &[key, value] : pairs)
        {
            RyOwned<RyString> text = MakeString(value);
            EXPECT_TRUE(
                RyArrayStoreValue(array.get(), false, MakeName(key).get(), RyValueOf(text.get())));
        }
        // This call goes to the graphic itself and not through Write, so the status is put back to
        // normal here in case an earlier write left it otherwise.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        // The value refers to the array that the local owner holds, and that owner lives until
        // after SetProperty has returned.
        value.value = RyValueOf(array.get());
        value.type = kRyExecValueTypeArrayRef;
        // A null key addresses the property as a whole, so the graphic takes the keys from the
        // array.
        return graphic->SetProperty(context, 0, kRyPropertyFillGradient, nullptr, false, value);
    }
};

// Writing one key on a graphic without a gradient creates it, and the other eight keys then read
// as defaults worked out from the graphic's rectangle.
TEST_F(GradientTest, TheFirstPointSetMakesTheDefaultGradient)
{
    EXPECT_EQ(Fill("type"), "");
    ASSERT_TRUE(SetFill("ramp", "0,0,0,0\n1,255,255,255")) << Errors();
    ASSERT_NE(graphic->GetFillGradient(), nullptr);
    struct Row
    {
        const char *key;
        const char *value;
    };
    // The graphic is 100 by 60 at 10,10.
    const Row rows[] = {
        {"type", "linear"}, {"from", "60,40"},     {"to", "97,40"},
        {"via", "60,62"},   {"quality", "normal"}, {"mirror", "false"},
        {"repeat", "1"},    {"wrap", "false"},     {"RAMP", "0.00000,0,0,0\n1.00000,255,255,255"}};
    for (const Row &row : rows)
        EXPECT_EQ(Fill(row.key), row.value) << row.key;
}

// A write that would change nothing is accepted without creating a gradient, which matters because
// a gradient takes the place of the colour. The first value that differs from the defaults creates
// it, for the fill alone and not for the stroke.
TEST_F(GradientTest, SettingWhatTheDefaultHasMakesNoGradient)
{
    ASSERT_TRUE(SetFill("type", "linear"));
    ASSERT_TRUE(SetFill("mirror", "false"));
    ASSERT_TRUE(SetFill("repeat", "1"));
    EXPECT_EQ(graphic->GetFillGradient(), nullptr);
    ASSERT_TRUE(SetFill("via", "1,2"));
    EXPECT_NE(graphic->GetFillGradient(), nullptr);
    EXPECT_EQ(graphic->GetStrokeGradient(), nullptr);
}

TEST_F(GradientTest, KeysKeepToTheirLimits)
{
    struct Row
    {
        const char *key;
        const char *written;
        const char *read;
    };
    // Repeat is held to 1 to 255 without a refusal, so 0 reads as 1 and 1000 as 255. Type names
    // are taken in any case and read back in lower case, the number 0 is accepted for none, and
    // points may lie at negative coordinates.
    const Row rows[] = {{"repeat", "0", "1"},        {"repeat", "1000", "255"},
                        {"repeat", "7", "7"},        {"type", "none", "none"},
                        {"type", "0", "none"},       {"type", "SqrtXY", "sqrtxy"},
                        {"quality", "good", "good"}, {"mirror", "true", "true"},
                        {"wrap", "true", "true"},    {"from", "-5,7", "-5,7"}};
    for (const Row &row : rows)
    {
        // The point 1,1 is not the default start, so a gradient exists before the row's own write.
        // Without it the first row, whose 0 is clamped to the default of 1, could leave no
        // gradient and read as an empty text.
        ASSERT_TRUE(SetFill("from", "1,1"));
        EXPECT_TRUE(SetFill(row.key, row.written)) << row.key << Errors();
        EXPECT_EQ(Fill(row.key), row.read) << row.key << " " << row.written;
    }
}

TEST_F(GradientTest, RefusedValuesLeaveTheGradientAsItWas)
{
    // Both values differ from the defaults, so a refused write that reset the gradient would show
    // up as well as one that changed it.
    ASSERT_TRUE(SetFill("ramp", "0,255,0,0\n1,0,0,255"));
    ASSERT_TRUE(SetFill("repeat", "3"));
    // Fetching the errors also empties them, so the first row sees its own error and nothing from
    // the setup.
    Errors();
    struct Row
    {
        const char *key;
        const char *value;
        const char *errors;
    };
    const Row rows[] = {
        {"colour", "1", "664,0,0,colour"},
        {"type", "swirl", "855"},
        {"quality", "best", "855"},
        {"ramp", "0,255,0,0\n1,x,0,255", "661"},
        {"repeat", "many", ""},
        {"from", "here", ""},
        {"mirror", "maybe", ""},
    };
    for (const Row &row : rows)
    {
        EXPECT_FALSE(SetFill(row.key, row.value)) << row.key;
        // Just as many characters are compared as the row gives. "855" therefore matches whatever
        // follows the number, and for a row with an empty text the check is the refusal itself.
        EXPECT_EQ(Errors().substr(0, std::string(row.errors).size()), row.errors) << row.key;
        EXPECT_EQ(Fill("ramp"), "0.00000,255,0,0\n1.00000,0,0,255") << row.key;
        EXPECT_EQ(Fill("repeat"), "3") << row.key;
        EXPECT_EQ(Fill("type"), "linear") << row.key;
    }
    // Reading an unknown key fails with the same error number as writing one, and the error names
    // the key.
    EXPECT_EQ(Fill("shade"), "(failed)");
    EXPECT_EQ(Errors(), "664,0,0,shade");
}

// Setting the whole array is more lenient than setting a key: a value or key that would be refused
// alone is passed over, the rest is applied and no error is raised.
TEST_F(GradientTest, AWholeArraySkipsTheValuesThatFail)
{
    ASSERT_TRUE(SetFillArray({{"type", "spiral"}, {"repeat", "abc"}, {"unknown", "1"}}))
        << Errors();
    EXPECT_EQ(Fill("type"), "spiral");
    EXPECT_EQ(Fill("repeat"), "1");
    EXPECT_EQ(Errors(), "");
    // The second array is merged into the existing gradient. It does not mention type, which
    // therefore stays spiral.
    ASSERT_TRUE(SetFillArray({{"Mirror", "true"}, {"VIA", "5,6"}}));
    EXPECT_EQ(Fill("mirror"), "true");
    EXPECT_EQ(Fill("via"), "5,6");
    EXPECT_EQ(Fill("type"), "spiral");
    // The whole gradient reads as the nine keys.
    EXPECT_EQ(Read(*graphic, kRyPropertyFillGradient).find("(failed)"), std::string::npos);
    // An array without keys takes the gradient away instead of leaving it unchanged.
    ASSERT_TRUE(SetFillArray({}));
    EXPECT_EQ(graphic->GetFillGradient(), nullptr);
}

TEST_F(GradientTest, AnEmptyValueRemovesItAndTheColourComesBack)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyBackColor, "red"));
    ASSERT_TRUE(SetFill("type", "radial"));
    // The gradient stands in for the background colour, which is cleared.
    EXPECT_EQ(Read(*graphic, kRyPropertyBackColor), "");
    // An empty text for the whole property removes the gradient, as an empty array does.
    ASSERT_TRUE(Write(*graphic, kRyPropertyFillGradient, ""));
    EXPECT_EQ(graphic->GetFillGradient(), nullptr);
    EXPECT_EQ(Fill("type"), "");
}

TEST_F(GradientTest, ColourAndPatternSetsRemoveTheGradientTheyReplace)
{
    struct Row
    {
        uint32_t property;
        const char *value;
        bool stroke;
    };
    // The back and brush properties belong to the fill, the fore and pen properties to the stroke.
    // A set on one side must leave the gradient of the other side alone.
    const Row rows[] = {
        {kRyPropertyBackColor, "blue", false}, {kRyPropertyBrushColor, "blue", false},
        {kRyPropertyBackPattern, "3", false},  {kRyPropertyBrushPattern, "3", false},
        {kRyPropertyForeColor, "blue", true},  {kRyPropertyPenColor, "blue", true},
        {kRyPropertyForePattern, "3", true},   {kRyPropertyPenPattern, "3", true},
    };
    for (const Row &row : rows)
    {
        // Both gradients are made afresh for each row, since the row before has removed one of
        // them.
        ASSERT_TRUE(SetFill("from", "1,1"));
        ASSERT_TRUE(Write(*graphic, kRyPropertyStrokeGradient, "1,1", false, "from"));
        ASSERT_TRUE(Write(*graphic, row.property, row.value)) << row.property << Errors();
        // For a fill row stroke is false, so the fill gradient must be gone and the stroke
        // gradient still there; for a stroke row it is the other way round.
        EXPECT_EQ(graphic->GetFillGradient() == nullptr, !row.stroke) << row.property;
        EXPECT_EQ(graphic->GetStrokeGradient() == nullptr, row.stroke) << row.property;
    }
}

TEST_F(GradientTest, PointsFollowTheContentRectangle)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyLineSize, "0"));
    // The content rectangle is read after the line size has been set, and from and to are put on
    // its opposite corners, so that later checks can work out where they belong.
    RyRectangle content = graphic->GetContentRect(graphic->GetRect());
    std::string corner = std::to_string(content.x) + "," + std::to_string(content.y);
    std::string far = std::to_string(content.x + content.width) + "," +
                      std::to_string(content.y + content.height);
    ASSERT_TRUE(SetFill("from", corner.c_str()));
    ASSERT_TRUE(SetFill("to", far.c_str()));
    ASSERT_TRUE(SetFill("via", "35,25"));

    // A move carries every point along.
    graphic->SetRect({30, 40, 100, 60});
    // The rectangle went from 10,10 to 30,40, a shift of 20 and 30, which takes 35,25 to 55,55.
    EXPECT_EQ(Fill("via"), "55,55");
    graphic->SetRect({10, 10, 100, 60});

    // A resize keeps the corners on the corners, and back again everything is where it was.
    graphic->SetRect({10, 10, 233, 97});
    RyRectangle wide = graphic->GetContentRect(graphic->GetRect());
    EXPECT_EQ(Fill("from"), std::to_string(wide.x) + "," + std::to_string(wide.y));
    EXPECT_EQ(Fill("to"),
              std::to_string(wide.x + wide.width) + "," + std::to_string(wide.y + wide.height));
    // 233 by 97 is no whole multiple of 100 by 60, so scaled points need rounding. Going back to
    // the old size must still give the exact old points, including the inner one.
    graphic->SetRect({10, 10, 100, 60});
    EXPECT_EQ(Fill("from"), corner);
    EXPECT_EQ(Fill("to"), far);
    EXPECT_EQ(Fill("via"), "35,25");
}

TEST_F(GradientTest, ACopyHasItsOwnGradient)
{
    ASSERT_TRUE(SetFill("ramp", "0,1,2,3\n1,4,5,6"));
    // Clone hands over a new control that the caller must delete, so the pointer goes straight
    // into a unique_ptr.
    std::unique_ptr<RyControl> copy(graphic->Clone(false, 0, false));
    auto &other = static_cast<RyGraphic &>(*copy);
    ASSERT_NE(other.GetFillGradient(), nullptr);
    // Different addresses with equal stops: a gradient shared by both graphics would let a change
    // to one show in the other.
    EXPECT_NE(other.GetFillGradient(), graphic->GetFillGradient());
    EXPECT_EQ(RyGraphicGradient::FormatRamp(other.GetFillGradient()->GetStops()),
              "0.00000,1,2,3\n1.00000,4,5,6");
}

// Each kind drawn by the graphic equals the library's gradient paint over the same rectangle
// with the transform that takes the unit square onto from, to and via.
TEST_F(GradientTest, EachKindDrawsAsTheLibrarysGradient)
{
    // Without a stroke nothing covers the gradient's edge, and without smoothing no partly covered
    // pixels arise, so the two pictures can be compared over the whole canvas.
    ASSERT_TRUE(Write(*graphic, kRyPropertyLineSize, "0"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyFilled, "true"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyAntialiased, "false"));
    ASSERT_TRUE(SetFill("ramp", "0,255,0,0\n0.4,0,255,0,128\n1,0,0,255"));
    ASSERT_TRUE(SetFill("from", "40,30"));
    ASSERT_TRUE(SetFill("to", "90,40"));
    ASSERT_TRUE(SetFill("via", "30,65"));
    ASSERT_TRUE(SetFill("repeat", "2"));
    ASSERT_TRUE(SetFill("mirror", "true"));
    // The order matters: the index of a name is cast to the library's gradient function below, so
    // the names must stand in the order of that enumeration.
    const char *kinds[] = {"linear", "radial", "conical", "diamond", "spiral", "xy", "sqrtxy"};
    for (uint32_t kind = 0; kind < 7; kind++)
    {
        ASSERT_TRUE(SetFill("type", kinds[kind]));
        Canvas drawn(120, 80);
        graphic->Draw(drawn.Context(), graphic->GetRect(), true, false);

        std::vector<uint32_t> direct(120 * 80, 0);
        RyGContextRef g = nullptr;
        ASSERT_TRUE(RyGContextCreateWithPixels(120, 80, 120 * 4, direct.data(), false, g));
        RyGContextSetShouldAntialias(g, false);
        // The middle stop is the ramp's 0.4 as an offset: 0.4 * 65535 = 26214. Its alpha of 128 is
        // the 0x80 at the top of the second colour.
        const float offsets[] = {0.0f, float(26214) / 65535.0f, 1.0f};
        const uint32_t colours[] = {0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu};
        // The transform's first pair is to minus from, 90 - 40 = 50 and 40 - 30 = 10; the second
        // is via minus from, 30 - 40 = -10 and 65 - 30 = 35; the last is from itself. Mirror is
        // true and the repeat count 2, as set on the graphic.
        RyGContextSetFillGradient(g, RyGGradientFunction(kind), offsets, colours, 3, true, false, 2,
                                  {50, 10, -10, 35, 40, 30}, kRyGImageFilterNone);
        RyGContextAddRectangle(g, {10, 10, 100, 60});
        RyGContextFill(g);
        RyGContextRelease(g);

        int worst = 0;
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 120; x++)
                for (int shift = 0; shift < 32; shift += 8)
                {
                    // The shift binds tighter than the mask, so this takes one byte of the pixel
                    // at a time, alpha included.
                    int a = int(drawn.At(x, y) >> shift & 0xFF);
                    int b = int(direct[size_t(y) * 120 + size_t(x)] >> shift & 0xFF);
                    worst = std::max(worst, std::abs(a - b));
                }
        EXPECT_LE(worst, 1) << kinds[kind];
        // The pixel at the start point must be painted, so that two empty pictures cannot pass as
        // equal.
        EXPECT_NE(drawn.At(40, 30), 0u) << kinds[kind];
    }
}

} // namespace
