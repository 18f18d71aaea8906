// The tool and the paint settings from a button's handler: what each answers after being set,
// the clamps and the mappings of brush shapes and pattern ids, the refusals that change nothing,
// the tool chosen by the first three letters of its name, and what reset paint leaves.
#include <gtest/gtest.h>

#include <string>

#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/patterns.h"
#include "stack/window/engine_view.h"

namespace
{

class PaintSettingsTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        RyImageInstallPatternCacheHooks();
        RyPaintSettingsStartUp();
        // Images the brush and pattern rows name: 37 and 100 as brushes, 137 (pattern 1) and
        // 2000 as patterns.
        for (uint32_t id : {37u, 100u, 137u, 2000u})
        {
            auto *image = new RyImage;
            image->SetId(id);
            image->SetRect({0, 0, 8, 8});
            ASSERT_NE(m_card->AddControlOnTop(image), nullptr);
            m_home->AppendControl(image);
        }
    }
    void TearDown() override
    {
        RyPaintSettingsStartUp();
        RyPatternCacheClear();
        RyPatternCacheSetImageHooks(nullptr, nullptr);
        HomeStackTest::TearDown();
    }
    // What the body left in gOut, or "error" and the code of the first error.
    std::string Answer(const std::string &body)
    {
        std::string out = RunInButton(body);
        std::string error = FirstExecError();
        return error.empty() ? out : "error " + error;
    }
};

TEST_F(PaintSettingsTest, EachSettingReadsBackWhatItsRuleMakesOfIt)
{
    const struct
    {
        const char *body;
        const char *answer;
    } rows[] = {
        // Shapes 0 to 36 are the built-in images 100 to 136; only 101 to 136 read back mapped.
        {"set the brush to 0\nput the brush into gOut", "100"},
        {"set the brush to 37\nput the brush into gOut", "37"},
        {"set the brush to 12\nput the brush into gOut", "12"},
        {"set the eraser to 5\nput the eraser into gOut", "5"},
        {"set the spray to 36\nput the spray into gOut", "36"},
        {"set the brush to 3\nset the brush to 999\nput the brush into gOut", "error 445"},
        {"set the brush to 3\ntry\nset the brush to 999\nend try\nput the brush into gOut", "3"},
        // Patterns 1 to 164 are the ids 137 to 300; others are ids as they are.
        {"set the brushPattern to empty\nput the brushPattern into gOut", ""},
        {"set the brushPattern to 1\nput the brushPattern into gOut", "1"},
        {"set the brushPattern to 2000\nput the brushPattern into gOut", "2000"},
        {"set the penPattern to 1\nset the penPattern to 0\nput the penPattern into gOut", ""},
        {"set the brushPattern to 5", "error 447"},
        {"set the penPattern to 5", "error 459"},
        // A colour paints instead of the pattern, whose id is kept.
        {"set the brushPattern to 1\nset the brushColor to \"red\"\n"
         "put the brushColor && the brushPattern into gOut",
         "red 1"},
        {"set the penColor to 10,20,30\nput the penColor into gOut", "10,20,30"},
        {"set the startAngle to 725\nput the startAngle into gOut", "5"},
        {"set the arcAngle to 360\nput the arcAngle into gOut", "360"},
        {"set the arcAngle to 361\nput the arcAngle into gOut", "0"},
        // The test screen draws polygons of one point: the least is a triangle all the same.
        {"set the polySides to 1\nput the polySides into gOut", "3"},
        {"set the polySides to 9999\nput the polySides into gOut", "3"},
        {"set the slices to 0\nput the slices into gOut", "2"},
        {"set the gridSize to 0\nput the gridSize into gOut", "1"},
        {"set the grid to false\nput the grid into gOut", "false"},
        {"set the lineSize to 7\nput the lineSize & the penWidth & the penHeight into gOut", "777"},
        {"set the roundHeight to 9\nput the roundHeight into gOut", "9"},
        {"set the filled to true\nset the roundEnds to true\nset the multiple to true\n"
         "put the filled && the roundEnds && the multiple into gOut",
         "true true true"},
        {"set the multiSpace to 6\nput the multiSpace into gOut", "6"},
        {"set the fillBack to \"red\"\nset the penBack to 3\n"
         "put \"[\" & the fillBack & the penBack & \"]\" into gOut",
         "[]"},
        {"set the dashes to \"4,0,255\"\nput the dashes into gOut", "4,0,255"},
        {"set the dashes to \"0,0\"\nput \"[\" & the dashes & \"]\" into gOut", "[]"},
        {"set the dashes to \"3,4\"\ntry\nset the dashes to \"4,256\"\nend try\n"
         "put the dashes into gOut",
         "3,4"},
        {"set the dashes to \"4,256\"", "error 233"},
        {"set the tool to \"browser tool\"\nput the tool into gOut", "browse tool"},
        {"set the tool to \"pointer\"\nput the tool into gOut", "pointer tool"},
        {"set the tool to \"regular polygon\"\nput the tool into gOut", "regular polygon tool"},
        {"set the tool to \"Bru\"", "error 61"},
        {"set the tool to \"br\"", "error 61"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Answer(row.body), row.answer) << row.body;
    RyCurrentTool = kRyToolBrowse;
}

// More lengths than the record counts would wrap its count: refused, the old ones kept. Up to
// that count every length is kept.
TEST_F(PaintSettingsTest, DashListsUpToTheirCountAreKeptAndLongerOnesRefused)
{
    const struct
    {
        uint32_t count;
        const char *answer;
    } rows[] = {
        {300, "300 1"},
        {65535, "65535 1"},
        {65536, "error 233"},
        {65536 + 4, "error 233"},
    };
    for (const auto &row : rows)
    {
        std::string body = "set the dashes to \"9\"\nput \"1\" into t\nrepeat " +
                           std::to_string(row.count - 1) +
                           "\nput \",1\" after t\nend repeat\nset the dashes to t\n"
                           "put the number of items of the dashes && item -1 of the dashes "
                           "into gOut";
        EXPECT_EQ(Answer(body), row.answer) << row.count;
        if (std::string(row.answer).rfind("error", 0) == 0)
        {
            EXPECT_EQ(RunInButton("put the dashes into gOut"), "9") << row.count;
        }
    }
}

TEST_F(PaintSettingsTest, ResetPaintLeavesItsOwnValues)
{
    EXPECT_EQ(RunInButton("put the grid && the gridSize && the polySides into gOut"), "true 4 4");
    std::string out = RunInButton(
        "set the brush to 3\nset the eraser to 4\nset the spray to 5\nset the lineSize to 6\n"
        "set the polySides to 8\nset the slices to 9\nset the filled to true\n"
        "set the multiple to true\nset the multiSpace to 3\nset the roundEnds to true\n"
        "set the centered to true\nset the brushColor to \"red\"\nset the penColor to \"blue\"\n"
        "set the brushPattern to 1\nset the dashes to \"2,3\"\nset the startAngle to 45\n"
        "reset paint\n"
        "put the brush && the eraser && the spray && the lineSize && the polySides && "
        "the slices && the filled && the multiple && the multiSpace && the roundEnds && "
        "the centered && the grid && the gridSize into gOut\n"
        "put cr & the brushColor & \"/\" & the penColor after gOut\n"
        "put cr & the brushPattern && the dashes && the startAngle after gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(out, "8 2 34 1 4 16 false false 1 false false false 8\n"
                   "255,255,255/0,0,0\n"
                   "1 2,3 45");
    EXPECT_EQ(RyPaint.brush_pattern, nullptr);
    EXPECT_FALSE(RyCentered);
}

} // namespace
