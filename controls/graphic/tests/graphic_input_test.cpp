// A new polygon, curve or line drawn point by point with the graphic tool: a curve gains a
// point per move up to the screen's limit, a line held with Shift keeps to 22.5-degree steps,
// a polygon ends on its first point or a double click, and a screen without a window still
// leaves room for a line's two points.
#include <cmath>
#include <numbers>

#include "controls/graphic/tests/graphic_test_support.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "script/property_ids.h"
#include "stack/window/engine_view.h"

namespace
{

// A screen whose point limit and modifier keys the test sets.
class PointScreen : public RyScreenContext
{
  public:
    uint16_t modifiers = 0;
    uint16_t max_points = 3500;
    uint16_t GetModifierState() override { return modifiers; }
    uint16_t GetMaxPoints() override { return max_points; }
};

class GraphicInputTest : public GraphicFixture
{
  protected:
    PointScreen screen;

    void SetUp() override
    {
        GraphicFixture::SetUp();
        RyScreenContextSet(&screen);
        m_grid = RyGrid;
        RyGrid = false;
    }
    void TearDown() override
    {
        RyGrid = m_grid;
        RyScreenContextSet(nullptr);
        GraphicFixture::TearDown();
    }
    // A graphic of the style just made by the graphic tool at 10,10.
    RyGraphic *Created(const char *style)
    {
        RyGraphic *shape = AddGraphic({10, 10, 1, 1});
        EXPECT_TRUE(Write(*shape, kRyPropertyStyle, style));
        shape->ChangeState(true, kRyControlStateCreating);
        return shape;
    }
    bool m_grid = false;
    static void Click(RyGraphic &shape, int16_t x, int16_t y)
    {
        ASSERT_TRUE(shape.MouseMove(x, y));
        ASSERT_TRUE(shape.MouseDown(1));
        ASSERT_TRUE(shape.MouseUp(1, false));
    }
};

TEST_F(GraphicInputTest, ACurveGainsAPointPerMoveUpToTheScreensLimit)
{
    RyGraphic *curve = Created("curve");
    for (int i = 0; i < 3600; i++)
        ASSERT_TRUE(curve->MouseMove(int16_t(20 + i % 300), int16_t(20 + i / 300)));
    EXPECT_EQ(curve->GetPoints().size(), 3500u);
    EXPECT_EQ(curve->GetPoints()[0].x, 20);
    EXPECT_TRUE(curve->IsAddingPoints());
    ASSERT_TRUE(curve->MouseDown(1));
    ASSERT_TRUE(curve->MouseUp(1, false));
    EXPECT_FALSE(curve->IsAddingPoints());
}

TEST_F(GraphicInputTest, ALineWithShiftKeepsToSixteenthsOfATurn)
{
    screen.modifiers = 1;
    RyGraphic *line = Created("line");
    const int16_t targets[][2] = {{60, 23}, {13, 90}, {-40, -5}, {30, -60}, {110, 110}, {10, 80}};
    for (const auto &target : targets)
    {
        ASSERT_TRUE(line->MouseMove(target[0], target[1]));
        ASSERT_EQ(line->GetPoints().size(), 2u);
        RyPoint end = line->GetPoints()[1];
        double angle = std::atan2(end.y - 10.0, end.x - 10.0) * 8 / std::numbers::pi;
        EXPECT_NEAR(angle, std::round(angle), 0.05) << target[0] << "," << target[1];
        double asked = std::hypot(target[0] - 10.0, target[1] - 10.0);
        EXPECT_NEAR(std::hypot(end.x - 10.0, end.y - 10.0), asked, 1.5);
    }
    EXPECT_EQ(line->GetPoints()[1].x, 10);
    EXPECT_EQ(line->GetPoints()[1].y, 80);
}

TEST_F(GraphicInputTest, APolygonEndsOnItsFirstPointOrADoubleClick)
{
    RyGraphic *closed = Created("polygon");
    Click(*closed, 50, 10);
    Click(*closed, 50, 50);
    ASSERT_TRUE(closed->MouseMove(10, 10));
    ASSERT_TRUE(closed->MouseDown(1));
    EXPECT_FALSE(closed->IsAddingPoints());
    EXPECT_EQ(Read(*closed, kRyPropertyPoints), "10,10\n50,10\n50,50\n10,10");

    RyGraphic *doubled = Created("polygon");
    Click(*doubled, 50, 10);
    Click(*doubled, 50, 50);
    ASSERT_TRUE(doubled->MouseDoubleUp(1));
    EXPECT_FALSE(doubled->IsAddingPoints());
    // No doubled last point.
    EXPECT_EQ(Read(*doubled, kRyPropertyPoints), "10,10\n50,10\n50,50");
    EXPECT_EQ(Box(doubled->GetRect()), Box({9, 9, 42, 42}));
}

TEST_F(GraphicInputTest, AScreenWithoutAWindowStillHoldsALinesTwoPoints)
{
    screen.max_points = 1;
    RyGraphic *line = Created("line");
    ASSERT_TRUE(line->MouseMove(40, 40));
    EXPECT_EQ(Read(*line, kRyPropertyPoints), "10,10\n40,40");
    RyGraphic *polygon = Created("polygon");
    Click(*polygon, 40, 40);
    Click(*polygon, 60, 10);
    EXPECT_EQ(polygon->GetPoints().size(), 2u);
}

} // namespace
