// Opaque rectangles, outlines along rows and columns and straight lines written into the
// pixels must set the very pixels Cairo would: each case draws one shape both ways on two equal
// surfaces under the same transform, clip and group, and where the direct way must decline it
// leaves the pixels alone.
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/cairo_backend.h"
#include "graphics/rectangle_fill.h"
#include "graphics/tests/test_support.h"

namespace
{

constexpr int kWidth = 48;
constexpr int kHeight = 32;
constexpr uint32_t kColour = 0x3366CC;

struct Line
{
    RyGPoint from, to;
};

struct FillCase
{
    const char *name;
    std::vector<RyGRectangle> rects;
    // Lines make the case a stroke of the width and cap.
    std::vector<Line> lines;
    double width;
    cairo_line_cap_t cap;
    cairo_fill_rule_t rule;
    bool smooth;
    cairo_matrix_t matrix;
    std::vector<RyGRectangle> clip;
    bool group;
    // Whether the direct way must take the shape.
    bool direct;
    // Outlines of a fill, each closed unless open is set, when the fill closes it itself.
    std::vector<std::vector<RyGPoint>> outlines = {};
    bool open = false;
    // Whether the direct way may take the shape or decline it.
    bool either = false;
};

const cairo_matrix_t kIdentity = {1, 0, 0, 1, 0, 0};
const cairo_matrix_t kMoved = {1, 0, 0, 1, 3, -2};
const cairo_matrix_t kHalfMoved = {1, 0, 0, 1, 0.5, 0};
const cairo_matrix_t kScaled = {2, 0, 0, 2, 0, 0};

constexpr auto kBut = CAIRO_LINE_CAP_BUTT;
constexpr auto kSquare = CAIRO_LINE_CAP_SQUARE;
constexpr auto kNonZero = CAIRO_FILL_RULE_WINDING;
constexpr auto kEvenOdd = CAIRO_FILL_RULE_EVEN_ODD;

// Where the shape is drawn: the transform, the clip rectangles in user space (none leaves the
// surface whole) and whether in a group, whose surface lies at the clip's corner.
struct Setting
{
    cairo_matrix_t matrix;
    std::vector<RyGRectangle> clip;
    bool group;
};

const Setting kPlain = {kIdentity, {}, false};
const Setting kClippedGroup = {kMoved, {{5, 6, 20, 10}}, true};
// A group clipped to the top-left of a bevel's rectangle, cutting both bands.
const Setting kBevelCornerGroup = {kMoved, {{1, 2, 20, 17}}, true};

FillCase Fill(const char *name, std::vector<RyGRectangle> rects, cairo_fill_rule_t rule,
              bool smooth, const Setting &setting, bool direct)
{
    return {name,         std::move(rects), {},    0, kBut, rule, smooth, setting.matrix,
            setting.clip, setting.group,    direct};
}

FillCase Outlines(const char *name, std::vector<std::vector<RyGPoint>> outlines,
                  cairo_fill_rule_t rule, bool smooth, const Setting &setting, bool direct,
                  bool open = false)
{
    FillCase c = Fill(name, {}, rule, smooth, setting, direct);
    c.outlines = std::move(outlines);
    c.open = open;
    return c;
}

// The two bands of a bevel round the rectangle from (2, 3) to (30, 20), two pixels wide, as a
// raised border draws them: the top-left band on whole pixels, then the bottom-right one, whose
// mitred ends slant, a quarter pixel in.
const std::vector<RyGPoint> kLightBand = {{2, 3}, {30, 3}, {30, 5}, {4, 5}, {4, 20}, {2, 20}};
const std::vector<RyGPoint> kDarkBand = {{30.25f, 20.25f}, {2.25f, 20.25f}, {4.25f, 18.25f},
                                         {28.25f, 18.25f}, {28.25f, 5.25f}, {30.25f, 3.25f}};
const std::vector<std::vector<RyGPoint>> kBevel = {kLightBand, kDarkBand};
// The dark band on whole pixels: pixel centres lie on its slanted ends.
const std::vector<RyGPoint> kDarkBandOnWholePixels = {{30, 20}, {2, 20}, {4, 18},
                                                      {28, 18}, {28, 5}, {30, 3}};
// Slanting the other way: through pixel centres a quarter pixel in, between them a quarter
// pixel in and three quarters down.
const std::vector<RyGPoint> kWedgeThroughCentres = {
    {2.25f, 2.25f}, {20.25f, 20.25f}, {2.25f, 20.25f}};
const std::vector<RyGPoint> kWedgeBetweenCentres = {
    {2.25f, 2.75f}, {20.25f, 20.75f}, {2.25f, 20.75f}};
// A diamond a quarter pixel in, as an indicator's is drawn: two of its sides run through pixel
// centres, two between them.
const std::vector<RyGPoint> kDiamond = {
    {10.25f, 3.25f}, {17.25f, 10.25f}, {10.25f, 17.25f}, {3.25f, 10.25f}};
// A slanted outline whose column runs through pixel centres, and one whose corners lie level
// with a row of them: where Cairo's choice is its own.
const std::vector<RyGPoint> kWedgeOnACentreColumn = {
    {2.5f, 2.25f}, {20.5f, 20.25f}, {2.5f, 20.25f}};
const std::vector<RyGPoint> kWedgeOnACentreRow = {{2.25f, 2.5f}, {20.25f, 20.5f}, {2.25f, 20.5f}};
// A frame's outer and inner edges, the inner turning the other way, and the same way.
const std::vector<RyGPoint> kOuter = {{3, 2}, {40, 2}, {40, 28}, {3, 28}};
const std::vector<RyGPoint> kInnerOpposite = {{10, 8}, {10, 20}, {30, 20}, {30, 8}};
const std::vector<RyGPoint> kInnerSame = {{10, 8}, {30, 8}, {30, 20}, {10, 20}};
// An outline crossing itself: two squares joined at a corner and overlapping a third time.
const std::vector<RyGPoint> kCrossing = {{2, 2},   {20, 2},  {20, 20}, {10, 20},
                                         {10, 10}, {35, 10}, {35, 25}, {2, 25}};

// A staircase down to the right: a column edge a step, one down the right and one up the left.
std::vector<RyGPoint> Staircase(int steps)
{
    std::vector<RyGPoint> points = {{1, 1}};
    for (int i = 0; i < steps; i++)
    {
        points.push_back({float(2 + i), float(1 + i * 0.5f)});
        points.push_back({float(2 + i), float(1.5f + i * 0.5f)});
    }
    points.push_back({points.back().x, 30});
    points.push_back({1, 30});
    return points;
}

FillCase Stroke(const char *name, std::vector<Line> lines, double width, cairo_line_cap_t cap,
                bool smooth, const Setting &setting, bool direct)
{
    return {name,           {},           std::move(lines), width, cap, kNonZero, smooth,
            setting.matrix, setting.clip, setting.group,    direct};
}

const FillCase kCases[] = {
    Fill("WholeRects", {{2, 3, 10, 5}, {20, 4, 6, 6}}, kNonZero, false, kPlain, true),
    Fill("QuarterEdgesSharp", {{2.25f, 3.75f, 10, 5.5f}, {20.5f, 4.5f, 6, 6}}, kNonZero, false,
         kPlain, true),
    Fill("WholeRectSmooth", {{2, 3, 10, 5}}, kNonZero, true, kPlain, true),
    Fill("HalfEdgeSmoothDeclined", {{2.5f, 3, 10, 5}}, kNonZero, true, kPlain, false),
    Fill("OverlapsNonZero", {{2, 3, 10, 5}, {6, 5, 10, 5}}, kNonZero, false, kPlain, true),
    Fill("OverlapsEvenOdd", {{2, 3, 10, 5}, {6, 5, 10, 5}}, kEvenOdd, false, kPlain, true),
    Fill("OneRectEvenOdd", {{2, 3, 10, 5}}, kEvenOdd, false, kPlain, true),
    Fill("OppositeTurns", {{2, 3, 10, 5}, {14, 3, -8, 5}}, kNonZero, false, kPlain, true),
    Fill("OppositeTurnsEvenOdd", {{2, 3, 10, 5}, {14, 3, -8, 5}}, kEvenOdd, false, kPlain, true),
    Fill("Moved", {{2, 3, 10, 5}}, kNonZero, false, {kMoved, {}, false}, true),
    Fill("HalfMovedDeclined", {{2, 3, 10, 5}}, kNonZero, true, {kHalfMoved, {}, false}, false),
    Fill("ScaledDeclined", {{2, 3, 10, 5}}, kNonZero, false, {kScaled, {}, false}, false),
    Fill("ClippedToTwoRects", {{0, 0, 40, 30}}, kNonZero, false,
         {kMoved, {{1, 4, 9, 6}, {20, 12, 7, 9}}, false}, true),
    Fill("ClipOffPixelsDeclined", {{0, 0, 40, 30}}, kNonZero, true,
         {kIdentity, {{1.5f, 4, 9, 6}}, false}, false),
    Fill("InAGroupAtTheClipsCorner", {{0, 0, 40, 30}, {30, 2, 4, 4}}, kNonZero, false,
         kClippedGroup, true),
    Fill("PastTheSurface", {{-5, -5, 20, 20}, {40, 20, 30, 30}}, kNonZero, false, kPlain, true),
    Outlines("BevelBands", kBevel, kNonZero, false, kPlain, true),
    Outlines("LightBandSmooth", {kLightBand}, kNonZero, true, kPlain, true),
    Outlines("DarkBandSmoothDeclined", {kDarkBand}, kNonZero, true, kPlain, false),
    Outlines("DarkBandOnWholePixels", {kDarkBandOnWholePixels}, kNonZero, false, kPlain, true),
    Outlines("WedgeThroughCentres", {kWedgeThroughCentres}, kNonZero, false, kPlain, true),
    Outlines("DiamondQuarterPixelIn", {kDiamond}, kNonZero, false, {kMoved, {}, false}, true),
    Outlines("WedgeOnACentreColumnDeclined", {kWedgeOnACentreColumn}, kNonZero, false, kPlain,
             false),
    Outlines("WedgeOnACentreRowDeclined", {kWedgeOnACentreRow}, kNonZero, false, kPlain, false),
    Outlines("WedgeBetweenCentres", {kWedgeBetweenCentres}, kEvenOdd, false, kPlain, true),
    Outlines("BevelBandsMovedEvenOdd", kBevel, kEvenOdd, false, {kMoved, {}, false}, true),
    Outlines("BandOnQuarterPixels",
             {{{2.25f, 3.75f}, {30, 3.75f}, {30, 5.5f}, {4.25f, 5.5f}, {4.25f, 20}, {2.25f, 20}}},
             kNonZero, false, kPlain, true),
    Outlines("BandOnHalfPixelsSmoothDeclined",
             {{{2.5f, 3}, {30, 3}, {30, 5}, {4, 5}, {4, 20}, {2.5f, 20}}}, kNonZero, true, kPlain,
             false),
    Outlines("FrameOppositeTurnsNonZero", {kOuter, kInnerOpposite}, kNonZero, false, kPlain, true),
    Outlines("FrameSameTurnsNonZeroFillsTheHole", {kOuter, kInnerSame}, kNonZero, false, kPlain,
             true),
    Outlines("FrameSameTurnsEvenOdd", {kOuter, kInnerSame}, kEvenOdd, true, kPlain, true),
    Outlines("CrossingItselfNonZero", {kCrossing}, kNonZero, false, kPlain, true),
    Outlines("CrossingItselfEvenOdd", {kCrossing}, kEvenOdd, false, kPlain, true),
    Outlines("OpenOutlinesCloseAsAFillDoes", {kLightBand, kInnerSame}, kNonZero, false, kPlain,
             true, true),
    Outlines("BandsPastTheClipDeclined", kBevel, kNonZero, false, kBevelCornerGroup, false),
    Outlines("LightBandClippedInAGroup", {kLightBand}, kNonZero, false, kBevelCornerGroup, true),
    Outlines("DarkBandInsideTheClip", {kDarkBand}, kEvenOdd, false,
             {kMoved, {{1, 2, 32, 25}}, false}, true),
    Outlines("LightBandClippedToTwoRects", {kLightBand}, kNonZero, false,
             {kMoved, {{1, 4, 9, 6}, {20, 12, 7, 9}}, false}, true),
    Outlines("BandsPastTheSurface", {{{-5, -5}, {60, -5}, {60, 2}, {2, 2}, {2, 40}, {-5, 40}}},
             kNonZero, false, kPlain, true),
    Outlines("DarkBandClippedToTwoRectsDeclined", {kDarkBand}, kNonZero, false,
             {kIdentity, {{1, 4, 9, 6}, {20, 12, 7, 9}}, false}, false),
    Outlines("DarkBandPastTheSurfaceDeclined",
             {{{60.25f, 20.25f}, {2.25f, 20.25f}, {4.25f, 18.25f}, {58.25f, 18.25f}}}, kNonZero,
             false, kPlain, false),
    Outlines("DiagonalEdgeDeclined", {{{2, 3}, {30, 3}, {30, 5}, {4, 5}, {2, 20}}}, kNonZero, false,
             kPlain, false),
    Outlines("TooManyCornersDeclined", {Staircase(31)}, kNonZero, false, kPlain, false),
    Outlines("ManyCornersTaken", {Staircase(30)}, kNonZero, false, kPlain, true),
    Stroke("Hairlines", {{{2.5f, 3.5f}, {20.5f, 3.5f}}, {{30.5f, 2.5f}, {30.5f, 20.5f}}}, 1, kBut,
           false, kPlain, true),
    Stroke("HairlinesBackwardsSmooth", {{{20, 3.5f}, {2, 3.5f}}, {{30.5f, 20}, {30.5f, 2}}}, 1,
           kBut, true, kPlain, true),
    Stroke("WideSquareCaps", {{{5.5f, 10.5f}, {15.5f, 10.5f}}, {{40.5f, 4}, {40.5f, 9}}}, 3,
           kSquare, false, {kMoved, {}, false}, true),
    Stroke("EvenWidthOnHalfPixels", {{{5.5f, 10.5f}, {15.5f, 10.5f}}}, 2, kBut, false, kPlain,
           true),
    Stroke("NoLengthButt", {{{5, 5}, {5, 5}}, {{8.5f, 2.5f}, {8.5f, 9.5f}}}, 1, kBut, false, kPlain,
           true),
    Stroke("NoLengthSquareDeclined", {{{5.5f, 5.5f}, {5.5f, 5.5f}}, {{8.5f, 2.5f}, {8.5f, 9.5f}}},
           1, kSquare, false, kPlain, false),
    Stroke("DiagonalDeclined", {{{2.5f, 3.5f}, {20.5f, 9.5f}}}, 1, kBut, false, kPlain, false),
    Stroke("RoundCapsDeclined", {{{2.5f, 3.5f}, {20.5f, 3.5f}}}, 1, CAIRO_LINE_CAP_ROUND, false,
           kPlain, false),
    Stroke("HairlineClippedInAGroup", {{{0.5f, 8.5f}, {45.5f, 8.5f}}, {{9.5f, 0}, {9.5f, 30}}}, 1,
           kBut, false, kClippedGroup, true),
};

class RectangleFill : public testing::TestWithParam<FillCase>
{
  protected:
    // A surface whose every pixel differs from its neighbours, so that a pixel set or missed
    // anywhere shows.
    static cairo_surface_t *Background()
    {
        cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_surface_flush(surface);
        auto *data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++)
            {
                uint32_t pixel = 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 |
                                 uint32_t((x + y) % 3 * 40);
                std::memcpy(data + y * stride + 4 * x, &pixel, 4);
            }
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    static RyGPathRef Shape(const FillCase &c)
    {
        RyGPathRef path = nullptr;
        EXPECT_TRUE(RyGPathCreateMutable(path));
        for (const RyGRectangle &r : c.rects)
            RyGPathAddRectangle(path, r);
        for (const Line &l : c.lines)
            RyGPathAddLine(path, l.from, l.to);
        for (const std::vector<RyGPoint> &outline : c.outlines)
            if (c.open)
                RyGPathAddPolyline(path, outline.data(), uint32_t(outline.size()));
            else
                RyGPathAddPolygon(path, outline.data(), uint32_t(outline.size()));
        return path;
    }

    // Sets up cr as the case asks, runs draw and ends the group; the result of draw.
    template <typename Draw> static bool DrawCase(cairo_t *cr, const FillCase &c, Draw draw)
    {
        cairo_set_antialias(cr, c.smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_matrix(cr, &c.matrix);
        for (const RyGRectangle &r : c.clip)
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        if (!c.clip.empty()) cairo_clip(cr);
        if (c.group) cairo_push_group(cr);
        bool result = draw(cr);
        if (c.group)
        {
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
        return result;
    }

    // The clip in device pixels, as a context that set it knows it: everything without one, the
    // rectangle moved by the transform when it is one on whole pixels under a move by whole
    // pixels; otherwise false, and cairo is asked.
    static bool KnownClip(const FillCase &c, RyGIntegerBounds &r_known)
    {
        if (c.clip.empty())
        {
            r_known = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
            return true;
        }
        const cairo_matrix_t &m = c.matrix;
        const RyGRectangle &r = c.clip[0];
        double x = r.x + m.x0, y = r.y + m.y0;
        bool whole = c.clip.size() == 1 && m.xx == 1 && m.yx == 0 && m.xy == 0 && m.yy == 1 &&
                     x == int32_t(x) && y == int32_t(y) && r.width == int32_t(r.width) &&
                     r.height == int32_t(r.height);
        if (whole) r_known = {int32_t(x), int32_t(y), int32_t(x + r.width), int32_t(y + r.height)};
        return whole;
    }

    static std::vector<uint8_t> Pixels(cairo_surface_t *surface)
    {
        cairo_surface_flush(surface);
        const auto *data = cairo_image_surface_get_data(surface);
        return {data, data + cairo_image_surface_get_stride(surface) * kHeight};
    }

    struct Drawn
    {
        bool shows, taken;
    };

    // Draws the case both ways and compares: the pixels Cairo sets where the direct way takes
    // the shape, none where it declines. Whether Cairo set any, and whether it was taken.
    static Drawn DrawBothWays(const FillCase &c)
    {
        RyGPathRef path = Shape(c);
        cairo_surface_t *direct = Background(), *drawn = Background();
        cairo_t *direct_cr = cairo_create(direct), *drawn_cr = cairo_create(drawn);
        std::vector<uint8_t> before = Pixels(direct);
        bool taken = DrawCase(direct_cr, c,
                              [&](cairo_t *cr)
                              {
                                  RyGIntegerBounds known;
                                  bool is_known = KnownClip(c, known);
                                  const RyGIntegerBounds *clip = is_known ? &known : nullptr;
                                  return c.lines.empty()
                                             ? RyGFillRectanglesDirectly(cr, path, c.rule, kColour,
                                                                         c.smooth, clip)
                                             : RyGStrokeLinesDirectly(cr, path, c.width, c.cap,
                                                                      kColour, c.smooth, clip);
                              });
        DrawCase(drawn_cr, c,
                 [&](cairo_t *cr)
                 {
                     cairo_set_source_rgb(cr, 0x33 / 255.0, 0x66 / 255.0, 0xCC / 255.0);
                     RyGPathEmit(cr, path);
                     if (c.lines.empty())
                     {
                         cairo_set_fill_rule(cr, c.rule);
                         cairo_fill(cr);
                     }
                     else
                     {
                         cairo_set_line_width(cr, c.width);
                         cairo_set_line_cap(cr, c.cap);
                         cairo_stroke(cr);
                     }
                     return true;
                 });
        if (!c.either)
        {
            EXPECT_EQ(taken, c.direct);
        }
        if (taken)
            EXPECT_EQ(Pixels(direct), Pixels(drawn));
        else
            EXPECT_EQ(Pixels(direct), before);
        bool shows = Pixels(drawn) != before;
        cairo_destroy(direct_cr);
        cairo_destroy(drawn_cr);
        cairo_surface_destroy(direct);
        cairo_surface_destroy(drawn);
        RyGPathRelease(path);
        return {shows, taken};
    }
};

TEST_P(RectangleFill, SetsThePixelsCairoWouldOrDeclines)
{
    // The shape must set some pixels, or the comparison shows nothing.
    EXPECT_TRUE(DrawBothWays(GetParam()).shows);
}

// Outlines of random corners joined along rows and columns, crossing themselves and each
// other, under both rules, with and without smoothing, moved and clipped.
class RectangleFillOutlines : public RectangleFill
{
};

TEST_F(RectangleFillOutlines, RandomOutlinesSetThePixelsCairoWould)
{
    std::mt19937 random(69);
    auto coordinate = [&](int low, int high, bool quarters)
    {
        float whole = float(std::uniform_int_distribution<int>(low, high)(random));
        return quarters ? whole + float(std::uniform_int_distribution<int>(0, 3)(random)) / 4
                        : whole;
    };
    const Setting settings[] = {kPlain, kClippedGroup, {kMoved, {}, false}};
    int shown = 0, taken = 0;
    for (int round = 0; round < 300; round++)
    {
        bool smooth = round % 2 == 0;
        std::vector<std::vector<RyGPoint>> outlines;
        int subpaths = 1 + round % 3;
        for (int k = 0; k < subpaths; k++)
        {
            // Each corner is reached from the last along a row, then down or up a column; the
            // outline closes along a row back to its first corner's column, then up it.
            std::vector<RyGPoint> outline;
            RyGPoint first = {coordinate(-3, 50, !smooth), coordinate(-3, 34, !smooth)};
            outline.push_back(first);
            int corners = std::uniform_int_distribution<int>(1, 7)(random);
            for (int i = 0; i < corners; i++)
            {
                RyGPoint next = {coordinate(-3, 50, !smooth), coordinate(-3, 34, !smooth)};
                outline.push_back({next.x, outline.back().y});
                outline.push_back(next);
            }
            outline.push_back({first.x, outline.back().y});
            outlines.push_back(outline);
        }
        FillCase c = Outlines("Random", outlines, round % 4 < 2 ? kNonZero : kEvenOdd, smooth,
                              settings[round % 3], true, round % 5 == 0);
        c.either = true;
        SCOPED_TRACE(testing::Message() << "round " << round);
        Drawn drawn = DrawBothWays(c);
        shown += drawn.shows ? 1 : 0;
        taken += drawn.taken ? 1 : 0;
    }
    // A few outlines may enclose nothing or lie outside the clip; most must show. An outline
    // is declined only when cut into more boxes than the direct way keeps.
    EXPECT_GT(shown, 250);
    EXPECT_GT(taken, 280);
}

// Outlines of random steps along rows, columns and both diagonals, without smoothing, their
// corners on whole pixels, a quarter or three quarters in, so that pixel centres lie on some
// slanted edges but on no column and level with no corner. They keep to the columns of the
// surface, moved or not, so are taken there; in the small clip most are declined.
TEST_F(RectangleFillOutlines, RandomSlantedOutlinesSetThePixelsCairoWould)
{
    std::mt19937 random(45);
    auto step = [&](int low, int high)
    { return float(std::uniform_int_distribution<int>(low, high)(random)); };
    const Setting settings[] = {kPlain, kClippedGroup, {kMoved, {}, false}};
    int shown = 0, taken_outside_the_clip = 0;
    const float grid[] = {0, 0.25f, 0.75f};
    for (int round = 0; round < 300; round++)
    {
        float in = grid[round % 3], down = grid[round / 3 % 3];
        std::vector<std::vector<RyGPoint>> outlines;
        for (int k = 0; k < 1 + round % 3; k++)
        {
            std::vector<RyGPoint> outline = {{step(1, 40) + in, step(0, 30) + down}};
            int steps = std::uniform_int_distribution<int>(2, 8)(random);
            for (int i = 0; i < steps; i++)
            {
                RyGPoint last = outline.back();
                float length = step(-14, 14);
                float slope = step(0, 1) * 2 - 1;
                int kind = std::uniform_int_distribution<int>(0, 2)(random);
                float moved = kind == 0 ? 1.0f : kind == 2 ? slope : 0.0f;
                if (last.x + moved * length < 1 || last.x + moved * length > 41) length = -length;
                switch (kind)
                {
                case 0:
                    outline.push_back({last.x + length, last.y});
                    break;
                case 1:
                    outline.push_back({last.x, last.y + length});
                    break;
                default:
                    outline.push_back({last.x + slope * length, last.y + length});
                }
            }
            // Back along a row to the first corner's column; the close runs up or down it.
            outline.push_back({outline.front().x, outline.back().y});
            outlines.push_back(outline);
        }
        FillCase c = Outlines("RandomSlanted", outlines, round % 4 < 2 ? kNonZero : kEvenOdd, false,
                              settings[round % 3], true, round % 5 == 0);
        c.either = true;
        SCOPED_TRACE(testing::Message() << "round " << round);
        Drawn drawn = DrawBothWays(c);
        shown += drawn.shows ? 1 : 0;
        taken_outside_the_clip += drawn.taken && !c.group ? 1 : 0;
    }
    // The small clip hides some outlines whole; most must show. Outside it an outline is
    // declined only when cut into more boxes than the direct way keeps.
    EXPECT_GT(shown, 200);
    EXPECT_GT(taken_outside_the_clip, 190);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RectangleFill, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FillCase> &info)
                         { return std::string(info.param.name); });

} // namespace

// A surface drawn at a device scale puts a user pixel on several of its own: the direct ways
// leave it to Cairo.
TEST(RectangleFillScaled, ASurfaceWithADeviceScaleIsLeftToCairo)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_surface_set_device_scale(surface, 2, 2);
    cairo_t *cr = cairo_create(surface);
    RyGPathRef path = nullptr;
    ASSERT_TRUE(RyGPathCreateMutable(path));
    RyGPathAddRectangle(path, {2, 2, 6, 4});
    EXPECT_FALSE(RyGFillRectanglesDirectly(cr, path, kNonZero, kColour, false, nullptr));
    cairo_surface_flush(surface);
    const auto *data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> pixels(data, data + cairo_image_surface_get_stride(surface) * kHeight);
    EXPECT_EQ(std::vector<uint8_t>(pixels.size(), 0), pixels) << "nothing written";
    RyGPathRelease(path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
