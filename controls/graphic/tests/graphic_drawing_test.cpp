// The graphic drawn: the operations each style sends to the context with their line attributes
// (written down by a logging context), and the pixels of fills, holes and strokes drawn off
// screen into memory and read back.
#include <string>
#include <vector>

#include "controls/graphic/tests/graphic_test_support.h"
#include "script/property_ids.h"
#include "stack/drawing/graphics_context.h"
#include "stack/drawing/path.h"
#include "stack/tests/null_context.h"
#include "testing/test_text.h"

namespace
{

// The shape operations and the line attributes in force for each.
class ShapeLog : public NullContext
{
  public:
    // One entry per operation, in the order of the calls, so a test checks the order of fill and
    // stroke along with their content.
    std::vector<std::string> log;

    // The attributes are kept as text and added to the operations that follow. The call itself
    // leaves no entry, so tests do not depend on how often it is made.
    void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override
    {
        NullContext::SetLineAttributes(width, style, cap, join);
        m_line = std::to_string(width) + "/" + std::to_string(style) + "/" + std::to_string(cap) +
                 "/" + std::to_string(join);
    }
    // The limit is cut to a whole number and shows up in the entries of DrawRect alone.
    void SetMiterLimit(double limit) override { m_limit = std::to_string(int(limit)); }
    void FillRect(const RyRectangle &, bool inset) override
    {
        Note(inset ? "fill rect inset" : "fill rect");
    }
    void DrawRect(const RyRectangle &, bool) override { Note("rect limit " + m_limit); }
    void FillPolygon(const RyPoint *, uint16_t count) override
    {
        Note("polygon " + std::to_string(count));
    }
    // The count is the one passed by the graphic and includes a repeated first point, so a closed
    // triangle is logged as 4.
    void DrawLines(const RyPoint *, uint16_t count, bool closed) override
    {
        Note("lines " + std::to_string(count) + (closed ? " closed" : ""));
    }
    void DrawArc(const RyRectangle &, uint16_t start, uint16_t angle, bool) override
    {
        Note("arc " + std::to_string(start) + " " + std::to_string(angle));
    }
    void DrawSegment(const RyRectangle &, uint16_t start, uint16_t angle, bool) override
    {
        Note("segment " + std::to_string(start) + " " + std::to_string(angle));
    }
    void FillSegment(const RyRectangle &, uint16_t, uint16_t, bool) override
    {
        Note("fill segment");
    }
    void DrawText(float x, int16_t y, RyStringRef text, RyFont *, bool, bool, bool, bool) override
    {
        // Text is logged without line attributes, and its x is cut to a whole number.
        log.push_back("text " + Utf8(text) + " " + std::to_string(int(x)) + "," +
                      std::to_string(y));
        texts_y.push_back(y);
    }
    // Holds the y of each text in the order drawn, so tests can compare positions without taking
    // the entries apart.
    std::vector<int> texts_y;
    void FillPath(const RyPath *, bool even_odd) override
    {
        Note(even_odd ? "path evenodd" : "path nonzero");
    }

  private:
    // Puts the attributes in force behind the operation. Before any have been set nothing follows
    // the @, which is how a test sees that a fill came ahead of the line setup.
    void Note(const std::string &what) { log.push_back(what + " @" + m_line); }
    std::string m_line;
    // Stands for a miter limit that has not been set.
    std::string m_limit = "-";
};

class GraphicDrawingTest : public GraphicFixture
{
  protected:
    // Uses a new log for each drawing, so attributes from an earlier one cannot appear in the
    // entries.
    std::vector<std::string> Drawn(RyGraphic &shape)
    {
        ShapeLog context;
        shape.Draw(context, shape.GetRect(), true, false);
        return context.log;
    }
    // Adds a new graphic for each call. Its checks are EXPECT and not ASSERT, because ASSERT needs
    // a function that returns nothing and this one returns the graphic.
    RyGraphic *Shape(const char *style, const char *points = nullptr)
    {
        RyGraphic *shape = AddGraphic({10, 10, 100, 60});
        EXPECT_TRUE(Write(*shape, kRyPropertyStyle, style));
        if (points != nullptr)
        {
            EXPECT_TRUE(Write(*shape, kRyPropertyPoints, points));
        }
        return shape;
    }
};

using Log = std::vector<std::string>;

// Line attributes are width/style/cap/join in the context's numbering: caps butt 1, round 2,
// projecting 3, plus 4 and 8 for arrows at the start and the end; joins miter 0, round 1,
// bevel 2.
TEST_F(GraphicDrawingTest, ARectangleStrokesWithMiterJoinsAndLimitTen)
{
    RyGraphic *shape = Shape("rectangle");
    ASSERT_TRUE(Write(*shape, kRyPropertyJoinStyle, "bevel"));
    ASSERT_TRUE(Write(*shape, kRyPropertyMiterLimit, "3"));
    ASSERT_TRUE(Write(*shape, kRyPropertyLineSize, "3"));
    ASSERT_TRUE(Write(*shape, kRyPropertyFilled, "true"));
    // Join and limit are set to other values above to show that the stroke ignores them: the fill
    // still runs under the bevel, 2, and the outline under miter, 0, with limit 10. The fill is
    // inset because a stroke surrounds it.
    EXPECT_EQ(Drawn(*shape), (Log{"fill rect inset @3/0/1/2", "rect limit 10 @3/0/1/0"}));
    ASSERT_TRUE(Write(*shape, kRyPropertyLineSize, "0"));
    // With no line there is no stroke to make room for, so the fill is not inset and no line
    // attributes are set.
    EXPECT_EQ(Drawn(*shape), (Log{"fill rect @"}));
}

TEST_F(GraphicDrawingTest, AFilledOvalStrokesThePieAndAnUnfilledOneTheArc)
{
    RyGraphic *shape = Shape("oval");
    ASSERT_TRUE(Write(*shape, kRyPropertyArcAngle, "90"));
    // The two numbers are the start angle and the extent, here a quarter from 0.
    EXPECT_EQ(Drawn(*shape), (Log{"arc 0 90 @1/0/1/2"}));
    ASSERT_TRUE(Write(*shape, kRyPropertyFilled, "true"));
    EXPECT_EQ(Drawn(*shape), (Log{"fill segment @1/0/1/2", "segment 0 90 @1/0/1/2"}));
    // A whole oval has no pie to stroke.
    ASSERT_TRUE(Write(*shape, kRyPropertyArcAngle, "360"));
    EXPECT_EQ(Drawn(*shape), (Log{"fill segment @1/0/1/2", "arc 0 360 @1/0/1/2"}));
}

TEST_F(GraphicDrawingTest, LinesTakeTheirCapsFromTheArrowsAndTheSmoothing)
{
    struct Row
    {
        const char *antialiased;
        // The property that switches the arrow on, or 0 for a line without arrows.
        uint32_t arrow;
        const char *cap;
        Log drawn;
    };
    // The cap number is the cap plus the arrow bits: round with an end arrow is 2 + 8 = 10, square
    // with a start arrow 3 + 4 = 7. The head itself follows as a three-point polygon.
    const Row rows[] = {
        {"true", 0, "round", {"lines 2 @1/0/2/1"}},
        {"true", kRyPropertyEndArrow, "round", {"lines 2 @1/0/10/1", "polygon 3 @1/0/10/1"}},
        {"true", kRyPropertyStartArrow, "square", {"lines 2 @1/0/7/1", "polygon 3 @1/0/7/1"}},
        // Unsmoothed arrowed lines end flat.
        {"false", kRyPropertyEndArrow, "round", {"lines 2 @1/0/1/1", "polygon 3 @1/0/1/1"}},
        {"false", 0, "square", {"lines 2 @1/0/3/1"}},
    };
    for (const Row &row : rows)
    {
        RyGraphic *shape = Shape("line", "20,20\n80,40");
        ASSERT_TRUE(Write(*shape, kRyPropertyAntialiased, row.antialiased));
        ASSERT_TRUE(Write(*shape, kRyPropertyCapStyle, row.cap));
        if (row.arrow != 0)
        {
            ASSERT_TRUE(Write(*shape, row.arrow, "true"));
        }
        EXPECT_EQ(Drawn(*shape), row.drawn) << row.antialiased << " " << row.cap;
    }
}

TEST_F(GraphicDrawingTest, ACurveOfOnePlaceIsADotUnlessItsCapsAreButt)
{
    RyGraphic *shape = Shape("curve", "30,30\n30,30");
    // The two equal points are sent as one, and the round cap makes the dot. A butt cap adds
    // nothing to a line without length, so no operation is sent at all.
    EXPECT_EQ(Drawn(*shape), (Log{"lines 1 @1/0/2/1"}));
    ASSERT_TRUE(Write(*shape, kRyPropertyCapStyle, "butt"));
    EXPECT_EQ(Drawn(*shape), Log{});
}

TEST_F(GraphicDrawingTest, TheFillRuleChoosesOnePathOrEachRunAlone)
{
    // An empty line in the points separates two runs; each is a triangle whose first point is
    // repeated, hence the counts of 4.
    RyGraphic *shape = Shape("polygon", "10,10\n50,10\n50,50\n10,10\n\n30,30\n70,30\n70,70\n30,30");
    ASSERT_TRUE(Write(*shape, kRyPropertyFilled, "true"));
    // Both runs are filled before either is stroked, so a later fill does not cover an earlier
    // outline.
    EXPECT_EQ(Drawn(*shape), (Log{"polygon 4 @", "polygon 4 @", "lines 4 closed @1/0/2/1",
                                  "lines 4 closed @1/0/2/1"}));
    ASSERT_TRUE(Write(*shape, kRyPropertyFillRule, "evenodd"));
    EXPECT_EQ(Drawn(*shape).front(), "path evenodd @");
    // Without smoothing the rule has no path to apply to.
    ASSERT_TRUE(Write(*shape, kRyPropertyAntialiased, "false"));
    EXPECT_EQ(Drawn(*shape).front(), "polygon 4 @");
}

TEST_F(GraphicDrawingTest, ARegularPolygonStrokesItsClosedVertices)
{
    RyGraphic *shape = Shape("regular");
    ASSERT_TRUE(Write(*shape, kRyPropertyPolySides, "5"));
    ASSERT_TRUE(Write(*shape, kRyPropertyFilled, "true"));
    // Five sides give six points, as the first vertex is repeated at the end.
    EXPECT_EQ(Drawn(*shape), (Log{"polygon 6 @", "lines 6 closed @1/0/1/1"}));
}

TEST_F(GraphicDrawingTest, MarkersAreDrawnAtEveryVertex)
{
    RyGraphic *shape = Shape("polygon", "20,20\n80,20\n\n50,60");
    ASSERT_TRUE(Write(*shape, kRyPropertyMarkerPoints, "-2,-2\n2,-2\n2,2\n-2,2"));
    ASSERT_TRUE(Write(*shape, kRyPropertyMarkerFilled, "true"));
    Log drawn = Drawn(*shape);
    // Two entries come from the shape itself, then a fill and an outline for each marker. The
    // vertices of both runs count, 2 + 1 = 3, which makes 2 + 3 * 2 = 8.
    ASSERT_EQ(drawn.size(), 2u + 3 * 2);
    // The four marker points are closed to five by repeating the first, and the same point is
    // there when the property is read back.
    EXPECT_EQ(drawn[2], "polygon 5 @1/0/2/1");
    EXPECT_EQ(drawn[3], "lines 5 closed @1/0/2/1");
    // The markers are stored as they were.
    EXPECT_EQ(Read(*shape, kRyPropertyMarkerPoints), "-2,-2\n2,-2\n2,2\n-2,2\n-2,-2");
}

TEST_F(GraphicDrawingTest, TheLabelIsDrawnALinePerLineFeedInItsAlignment)
{
    RyGraphic *shape = Shape("text");
    ASSERT_TRUE(Write(*shape, kRyPropertyLabel, "One\nTwo"));
    ASSERT_TRUE(Write(*shape, kRyPropertyTextAlign, "left"));
    // Left: the frame's x, the left margin of 4 and the border width, less 2.
    std::string x = std::to_string(10 + 4 + shape->GetBorderWidth() - 2);
    // The log is made here and not through Drawn, because the test also needs the y positions it
    // collects.
    ShapeLog context;
    shape->Draw(context, shape->GetRect(), true, false);
    ASSERT_EQ(context.log.size(), 2u);
    // "text One " has 9 characters, so the comparison ends after x and leaves out y, which is
    // checked below just for its order.
    EXPECT_EQ(context.log[0].substr(0, 9 + x.size()), "text One " + x);
    EXPECT_EQ(context.log[1].substr(0, 9 + x.size()), "text Two " + x);
    EXPECT_LE(context.texts_y[0], context.texts_y[1]);
    // Without a label the name is shown; without showName nothing.
    ASSERT_TRUE(Write(*shape, kRyPropertyLabel, ""));
    ASSERT_TRUE(Write(*shape, kRyPropertyName, "Sign"));
    EXPECT_EQ(Drawn(*shape).size(), 1u);
    ASSERT_TRUE(Write(*shape, kRyPropertyShowName, "false"));
    EXPECT_EQ(Drawn(*shape), Log{});
}

// Pixels are read as alpha, red, green and blue from the top byte down; both colours are opaque.
constexpr uint32_t kRedPixel = 0xFFFF0000;
constexpr uint32_t kBluePixel = 0xFF0000FF;

TEST_F(GraphicDrawingTest, EvenOddLeavesAHoleWhereRunsOverlap)
{
    // Two squares, 10 to 50 and 30 to 70, overlap from 30 to 50. Both run the same way round, so
    // the overlap winds twice: even-odd leaves it empty and non-zero fills it.
    RyGraphic *shape = Shape("polygon", "10,10\n50,10\n50,50\n10,50\n\n30,30\n70,30\n70,70\n30,70");
    ASSERT_TRUE(Write(*shape, kRyPropertyLineSize, "0"));
    ASSERT_TRUE(Write(*shape, kRyPropertyFilled, "true"));
    shape->SetColor(kRyColorBack, {0xFFFF, 0, 0}, nullptr);
    struct Row
    {
        const char *rule;
        bool hole;
    };
    // With no rule the squares are filled one after the other, so the overlap is painted twice and
    // stays solid.
    for (const Row &row : {Row{"evenodd", true}, Row{"nonzero", false}, Row{"none", false}})
    {
        ASSERT_TRUE(Write(*shape, kRyPropertyFillRule, row.rule));
        Canvas canvas(80, 80);
        shape->Draw(canvas.Context(), shape->GetRect(), true, false);
        EXPECT_EQ(canvas.At(20, 20), kRedPixel) << row.rule;
        EXPECT_EQ(canvas.At(60, 60), kRedPixel) << row.rule;
        // 40,40 lies in the overlap, while 20,20 and 60,60 each lie in one square alone. 60,20 is
        // outside both but inside the shape's bounds, so it must stay empty.
        EXPECT_EQ(canvas.At(40, 40) == 0, row.hole) << row.rule;
        EXPECT_EQ(canvas.At(60, 20), 0u) << row.rule;
    }
}

TEST_F(GraphicDrawingTest, AnUnsmoothedRectangleFillsInsideItsStroke)
{
    RyGraphic *shape = AddGraphic({10, 10, 30, 20});
    ASSERT_TRUE(Write(*shape, kRyPropertyAntialiased, "false"));
    ASSERT_TRUE(Write(*shape, kRyPropertyFilled, "true"));
    shape->SetColor(kRyColorBack, {0xFFFF, 0, 0}, nullptr);
    shape->SetColor(kRyColorFore, {0, 0, 0xFFFF}, nullptr);
    Canvas canvas(60, 60);
    shape->Draw(canvas.Context(), shape->GetRect(), true, false);
    // The rectangle covers columns 10 to 39 and rows 10 to 29. The one-pixel line lies on its
    // outermost pixels, and the rows just outside, 9 and 30, stay empty.
    for (int x = 10; x < 40; x++)
    {
        EXPECT_EQ(canvas.At(x, 10), kBluePixel) << x;
        EXPECT_EQ(canvas.At(x, 29), kBluePixel) << x;
        EXPECT_EQ(canvas.At(x, 9), 0u) << x;
        EXPECT_EQ(canvas.At(x, 30), 0u) << x;
    }
    // The fill begins one pixel in, at 11, and ends at 38, directly against the line with no gap
    // and no overlap.
    for (int x = 11; x < 39; x++)
        EXPECT_EQ(canvas.At(x, 20), kRedPixel) << x;
    EXPECT_EQ(canvas.At(10, 20), kBluePixel);
    EXPECT_EQ(canvas.At(39, 20), kBluePixel);
}

TEST_F(GraphicDrawingTest, OnACardTheGraphicDrawsAtItsOwnOpacity)
{
    RyGraphic *shape = AddGraphic({10, 10, 30, 20});
    ASSERT_TRUE(Write(*shape, kRyPropertyLineSize, "0"));
    ASSERT_TRUE(Write(*shape, kRyPropertyFilled, "true"));
    ASSERT_TRUE(Write(*shape, kRyPropertyAntialiased, "false"));
    shape->SetColor(kRyColorBack, {0xFFFF, 0, 0}, nullptr);
    struct Row
    {
        const char *blend;
        uint32_t alpha;
    };
    // Drawn as a card draws it (not isolated): 100 % opacity is opaque.
    for (const Row &row : {Row{"0", 0xFF}, Row{"50", 0x7F}})
    {
        ASSERT_TRUE(Write(*shape, kRyPropertyBlendLevel, row.blend));
        Canvas canvas(60, 40);
        shape->Draw(canvas.Context(), shape->GetRect(), false, false);
        // The alpha is the top byte of the pixel, and 20,20 lies well inside the rectangle.
        EXPECT_EQ(canvas.At(20, 20) >> 24, row.alpha) << row.blend;
    }
}

} // namespace
