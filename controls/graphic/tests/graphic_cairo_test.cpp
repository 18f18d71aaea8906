// A smoothed graphic drawn into memory equals Cairo drawing the same path with the same fill,
// line width, joins, caps, dashes and fill rule into memory of its own, within 1 per channel:
// the graphic hands the shape to the library whole and the library adds nothing of its own.
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "controls/graphic/tests/graphic_test_support.h"
#include "script/property_ids.h"

namespace
{

// The size leaves room around the shapes: their coordinates run from 15 to 140 across and from 10
// to 110 down, and the widest line is 7.
constexpr int kWidth = 160, kHeight = 120;

// Cairo's own drawing of a row's shape, in the same pixel format as the canvas.
class CairoCanvas
{
  public:
    // The pixels are allocated before the surface is made over them. The vector must not be
    // resized afterwards, because the surface keeps drawing into this very memory.
    CairoCanvas() : m_pixels(size_t(kWidth) * kHeight, 0)
    {
        // The format holds one 32-bit word per pixel in the machine's byte order, so a pixel can
        // be read as a uint32_t. The stride is given in bytes, hence the width times 4.
        m_surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(m_pixels.data()),
                                                CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
        m_cr = cairo_create(m_surface);
    }
    ~CairoCanvas()
    {
        // The context goes first and the surface after it; the pixel vector is a member and is
        // freed when this body has finished, so the memory outlasts both.
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    cairo_t *Context() { return m_cr; }
    uint32_t At(int x, int y)
    {
        // Cairo may hold back drawing for a surface, so it is flushed before the memory is read
        // directly. The coordinates must lie within the canvas.
        cairo_surface_flush(m_surface);
        return m_pixels[size_t(y) * kWidth + size_t(x)];
    }

  private:
    std::vector<uint32_t> m_pixels;
    cairo_surface_t *m_surface = nullptr;
    cairo_t *m_cr = nullptr;
};

// The points through pixel centres, as the graphic's strokes and its fills of one path run; a
// run filled on its own lies a quarter pixel in instead, as the context fills polygons.
void Trace(cairo_t *cr, const std::vector<RyPoint> &points, bool close, double offset = 0.5)
{
    cairo_new_path(cr);
    // A line to a point when the path is still empty acts as a move, so the first point needs no
    // case of its own.
    for (const RyPoint &point : points)
        cairo_line_to(cr, point.x + offset, point.y + offset);
    // Closing makes a join at the starting point. Left open, the path would end there in two caps,
    // even when its last point repeats the first.
    if (close) cairo_close_path(cr);
}

// The graphic's back colour, orange, and its fore colour, a dark blue.
void Orange(cairo_t *cr)
{
    // The test gives the graphic 16-bit channels: 0x8080 is 128 * 257 and full scale is 255 * 257,
    // so 128 / 255 is the same value exactly. The blue below follows in the same way from 0xA0A0,
    // which is 160 * 257.
    cairo_set_source_rgb(cr, 1, 128.0 / 255, 0);
}
void Blue(cairo_t *cr)
{
    cairo_set_source_rgb(cr, 0, 0, 160.0 / 255);
}

// Goes round the centre in 2 * spikes equal steps, taking the outer and the inner radius in turn.
// Vertices are rounded to whole pixels because points have integer coordinates. For 7 spikes at
// 80,60 with radii 50 and 22 the first is 130,60 and the second, at about 25.7 degrees, 100,70.
std::vector<RyPoint> Star(int spikes, int cx, int cy, int outer, int inner)
{
    std::vector<RyPoint> points;
    for (int i = 0; i < 2 * spikes; i++)
    {
        double angle = i * 3.14159265358979 / spikes, radius = i % 2 == 0 ? outer : inner;
        points.push_back({int16_t(cx + std::lround(radius * std::cos(angle))),
                          int16_t(cy + std::lround(radius * std::sin(angle)))});
    }
    // The first vertex is repeated to close the outline, so 7 spikes give 15 points.
    points.push_back(points.front());
    return points;
}

// The shapes live at namespace scope, so the lambdas in the rows can use them without capturing
// anything, and both halves of a row draw from the same points.
const std::vector<RyPoint> kStar = Star(7, 80, 60, 50, 22);
// The outline crosses itself and winds twice round the middle, so the even-odd rule leaves the
// middle empty where the non-zero rule would fill it.
const std::vector<RyPoint> kPentagram = {{80, 10},  {110, 100}, {30, 45},
                                         {130, 45}, {50, 100},  {80, 10}};
// The ends differ, which leaves the line open and gives its caps a place to show.
const std::vector<RyPoint> kZigzag = {{15, 20}, {60, 95}, {90, 25}, {140, 90}};

// The two functions of a row must describe the same picture. A change to one side, such as a new
// width, has to be made on the other too.
struct Row
{
    // It becomes part of the test's name, so it must be unique among the rows and consist of
    // letters, digits and underscores.
    const char *name;
    // Sets the graphic up, from its defaults.
    std::function<void(RyGraphic &)> graphic;
    // Draws the same on Cairo's context, from its defaults.
    std::function<void(cairo_t *)> cairo;
};

// GoogleTest finds this by the argument's type and prints the name for a failing row instead of
// the bytes of the struct.
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

class GraphicCairoTest : public GraphicFixture, public testing::WithParamInterface<Row>
{
};

TEST_P(GraphicCairoTest, EqualsCairoWithinOnePerChannel)
{
    // The rectangle is a placeholder: the row's SetPoints or SetRect puts the shape in place, and
    // Draw below is given the rectangle as it stands after that.
    RyGraphic &shape = *AddGraphic({0, 0, 10, 10});
    shape.SetColor(kRyColorBack, {0xFFFF, 0x8080, 0}, nullptr);
    shape.SetColor(kRyColorFore, {0, 0, 0xA0A0}, nullptr);
    GetParam().graphic(shape);
    // No row switches smoothing on; they rely on it being the graphic's default. If that changed,
    // this would say so, rather than thousands of differing edge pixels.
    ASSERT_NE(shape.GetFlags() & kRyGraphicFlagAntialiased, 0u);
    Canvas canvas(kWidth, kHeight);
    shape.Draw(canvas.Context(), shape.GetRect(), true, false);
    CairoCanvas reference;
    GetParam().cairo(reference.Context());

    uint32_t differing = 0, painted = 0, worst = 0;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
        {
            uint32_t a = canvas.At(x, y), b = reference.At(x, y);
            // Painted pixels are counted in Cairo's picture. Together with the comparison this
            // shows that the graphic painted as well.
            painted += b != 0 ? 1 : 0;
            uint32_t step = 0;
            // The step is the largest difference among the four bytes of the pixel, so one wrong
            // channel is enough to fail it.
            for (int shift = 0; shift < 32; shift += 8)
                step = std::max<uint32_t>(
                    step, uint32_t(std::abs(int((a >> shift) & 255) - int((b >> shift) & 255))));
            worst = std::max(worst, step);
            // The counter goes up for any pixel off by more than 1, as it stands after the && and
            // before the limit is tested; the limit of five just keeps the output short.
            if (step > 1 && differing++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": " << a << " against "
                              << b;
        }
    EXPECT_EQ(differing, 0u) << "worst step " << worst;
    // The shape is there at all: the comparison is not of two empty pictures.
    EXPECT_GT(painted, 500u);
}

// Each row becomes a test of its own, named by the function at the end, so that a single shape can
// be run by its name.
INSTANTIATE_TEST_SUITE_P(
    SmoothedShapes, GraphicCairoTest,
    testing::Values(
        Row{"DashedStarWithRoundJoins",
            [](RyGraphic &g)
            {
                g.SetStyle(kRyGraphicPolygon);
                ASSERT_TRUE(g.SetPoints(kStar.data(), uint32_t(kStar.size()), false));
                ASSERT_TRUE(g.SetFilled(true));
                // With a fill rule set, the graphic fills all its runs as one path on the line's
                // own coordinates. Cairo's side can therefore trace once and keep the path from
                // the fill for the stroke.
                g.SetFillRule(kRyGraphicFillRuleNonZero);
                g.SetLineSize(3);
                g.SetJoinStyle(kRyGraphicJoinRound);
                const uint32_t dashes[] = {6, 3};
                ASSERT_TRUE(g.SetDashes(dashes, 2));
            },
            [](cairo_t *cr)
            {
                Trace(cr, kStar, true);
                Orange(cr);
                cairo_fill_preserve(cr);
                Blue(cr);
                cairo_set_line_width(cr, 3);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                // The caps also end every dash. At width 3 they add 1.5 at either end, so two of
                // them just meet across the gap of 3.
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                const double dashes[] = {6, 3};
                cairo_set_dash(cr, dashes, 2, 0);
                cairo_stroke(cr);
            }},
        Row{"StarOfRunsFilledAloneUnderAHairline",
            [](RyGraphic &g)
            {
                g.SetStyle(kRyGraphicPolygon);
                ASSERT_TRUE(g.SetPoints(kStar.data(), uint32_t(kStar.size()), false));
                ASSERT_TRUE(g.SetFilled(true));
                g.SetLineSize(1);
            },
            [](cairo_t *cr)
            {
                // No fill rule is set here, so the run is filled on its own and takes the
                // quarter-pixel offset. The stroke needs the half-pixel path, so the shape is
                // traced a second time.
                Trace(cr, kStar, true, 0.25);
                Orange(cr);
                cairo_fill(cr);
                Trace(cr, kStar, true);
                Blue(cr);
                cairo_set_line_width(cr, 1);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }},
        Row{"EvenOddPentagramWithMiterJoins",
            [](RyGraphic &g)
            {
                g.SetStyle(kRyGraphicPolygon);
                ASSERT_TRUE(g.SetPoints(kPentagram.data(), uint32_t(kPentagram.size()), false));
                ASSERT_TRUE(g.SetFilled(true));
                g.SetFillRule(kRyGraphicFillRuleEvenOdd);
                g.SetLineSize(2);
                g.SetJoinStyle(kRyGraphicJoinMiter);
                // A miter is kept while 1 / sin(angle / 2) stays within the limit. The sharpest
                // tips here are about 34.5 degrees, which gives roughly 3.4, so a limit of 4
                // leaves all five tips pointed.
                g.SetMiterLimit(4);
            },
            [](cairo_t *cr)
            {
                Trace(cr, kPentagram, true);
                Orange(cr);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill_preserve(cr);
                Blue(cr);
                cairo_set_line_width(cr, 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_set_miter_limit(cr, 4);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }},
        Row{"WideOpenLineWithSquareCapsAndBevels",
            [](RyGraphic &g)
            {
                g.SetStyle(kRyGraphicPolygon);
                ASSERT_TRUE(g.SetPoints(kZigzag.data(), uint32_t(kZigzag.size()), false));
                g.SetLineSize(7);
                g.SetCapStyle(kRyGraphicCapSquare);
                g.SetJoinStyle(kRyGraphicJoinBevel);
            },
            [](cairo_t *cr)
            {
                // Left open, so that square caps show at both ends; at width 7 they reach 3.5
                // beyond the end points. The graphic is not filled, so there is no orange.
                Trace(cr, kZigzag, false);
                Blue(cr);
                cairo_set_line_width(cr, 7);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
                cairo_stroke(cr);
            }},
        Row{"CurveWithRoundCaps",
            [](RyGraphic &g)
            {
                g.SetStyle(kRyGraphicCurve);
                ASSERT_TRUE(g.SetPoints(kZigzag.data(), uint32_t(kZigzag.size()), false));
                g.SetLineSize(4);
            },
            [](cairo_t *cr)
            {
                // A curve is expected as straight segments through its points, not as a spline.
                Trace(cr, kZigzag, false);
                Blue(cr);
                cairo_set_line_width(cr, 4);
                // Round joins and caps are what the graphic uses when none are set. Cairo starts
                // with miter joins and butt caps, so they must be named here.
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }},
        Row{"FilledRectangleStrokedInside",
            [](RyGraphic &g)
            {
                g.SetRect({20, 15, 110, 80});
                ASSERT_TRUE(g.SetFilled(true));
                // Worked through for the rectangle: the inset is 2.5, so 20,15 becomes 22.5,17.5
                // and 110 by 80 becomes 105 by 75.
                g.SetLineSize(5);
            },
            [](cairo_t *cr)
            {
                // Both inset by half the line, so that the stroke stays inside the rectangle.
                cairo_rectangle(cr, 22.5, 17.5, 105, 75);
                Orange(cr);
                cairo_fill_preserve(cr);
                Blue(cr);
                cairo_set_line_width(cr, 5);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_set_miter_limit(cr, 10);
                cairo_stroke(cr);
            }}),
    [](const testing::TestParamInfo<Row> &info) { return info.param.name; });

} // namespace
