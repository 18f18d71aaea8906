// Opaque rectangles and straight lines written into the pixels must set the very pixels Cairo
// would: each case draws one shape both ways on two equal surfaces under the same transform,
// clip and group, and where the direct way must decline it leaves the pixels alone.
#include <cstring>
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

FillCase Fill(const char *name, std::vector<RyGRectangle> rects, cairo_fill_rule_t rule,
              bool smooth, const Setting &setting, bool direct)
{
    return {name,         std::move(rects), {},    0, kBut, rule, smooth, setting.matrix,
            setting.clip, setting.group,    direct};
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
    Fill("OverlapsEvenOddDeclined", {{2, 3, 10, 5}, {6, 5, 10, 5}}, kEvenOdd, false, kPlain, false),
    Fill("OneRectEvenOdd", {{2, 3, 10, 5}}, kEvenOdd, false, kPlain, true),
    Fill("OppositeTurnsDeclined", {{2, 3, 10, 5}, {14, 3, -8, 5}}, kNonZero, false, kPlain, false),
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
};

TEST_P(RectangleFill, SetsThePixelsCairoWouldOrDeclines)
{
    const FillCase &c = GetParam();
    RyGPathRef path = Shape(c);
    cairo_surface_t *direct = Background(), *drawn = Background();
    cairo_t *direct_cr = cairo_create(direct), *drawn_cr = cairo_create(drawn);
    std::vector<uint8_t> before = Pixels(direct);
    bool taken = DrawCase(
        direct_cr, c,
        [&](cairo_t *cr)
        {
            RyGIntegerBounds known;
            bool is_known = KnownClip(c, known);
            const RyGIntegerBounds *clip = is_known ? &known : nullptr;
            return c.lines.empty()
                       ? RyGFillRectanglesDirectly(cr, path, c.rule, kColour, c.smooth, clip)
                       : RyGStrokeLinesDirectly(cr, path, c.width, c.cap, kColour, c.smooth, clip);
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
    EXPECT_EQ(taken, c.direct);
    if (taken)
        EXPECT_EQ(Pixels(direct), Pixels(drawn));
    else
        EXPECT_EQ(Pixels(direct), before);
    // The shape must set some pixels, or the comparison shows nothing.
    EXPECT_NE(Pixels(drawn), before);
    cairo_destroy(direct_cr);
    cairo_destroy(drawn_cr);
    cairo_surface_destroy(direct);
    cairo_surface_destroy(drawn);
    RyGPathRelease(path);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RectangleFill, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FillCase> &info)
                         { return std::string(info.param.name); });

} // namespace
