// Arcs and pie slices from angles, probed on the pixels of a 1-pixel black pen over white.
#include <gtest/gtest.h>

#include "graphics/draw_arc.h"

namespace
{

struct Probe
{
    int32_t x, y;
    bool inked;
};

class DrawArcTest : public testing::Test
{
  protected:
    RyGContextRef context = nullptr;
    void SetUp() override { Fresh(); }
    void TearDown() override { RyGContextRelease(context); }
    // A white canvas, a black pen and a red brush.
    void Fresh()
    {
        RyGContextRelease(context);
        ASSERT_TRUE(RyGContextCreate(64, 64, false, context));
        RyGContextSetFillRGBAColor(context, 1, 1, 1, 1);
        RyGContextAddRectangle(context, {0, 0, 64, 64});
        RyGContextFill(context);
        RyGContextSetStrokeRGBAColor(context, 0, 0, 0, 1);
        RyGContextSetStrokeWidth(context, 1);
        RyGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    }
    uint32_t At(int32_t x, int32_t y)
    {
        auto *pixels = static_cast<const uint8_t *>(RyGContextGetPixels(context));
        return reinterpret_cast<const uint32_t *>(pixels + size_t(y) * 64 * 4)[x] & 0xFFFFFF;
    }
    // Whether the pen darkened the pixel.
    bool Inked(int32_t x, int32_t y) { return (At(x, y) & 0xFF00) < 0x8000; }
};

TEST_F(DrawArcTest, TheArcRunsCounterClockwiseBetweenItsAngles)
{
    // The box is 10..51, so the ellipse's top is y 10, its bottom 50, its left x 10, its right 50.
    const struct
    {
        const char *name;
        int32_t start, end;
        Probe probes[4];
    } rows[] = {
        {"450 to 90 is the whole ellipse",
         450,
         90,
         {{30, 10, true}, {30, 50, true}, {10, 30, true}, {50, 30, true}}},
        {"0 to 180 is the upper half",
         0,
         180,
         {{30, 10, true}, {30, 50, false}, {20, 13, true}, {20, 47, false}}},
        {"180 to 0 is the lower half",
         180,
         0,
         {{30, 10, false}, {30, 50, true}, {20, 13, false}, {20, 47, true}}},
        {"90 to 180 is the upper left quarter",
         90,
         180,
         {{16, 16, true}, {44, 16, false}, {16, 44, false}, {44, 44, false}}},
        {"equal angles draw nothing",
         45,
         45,
         {{30, 10, false}, {30, 50, false}, {10, 30, false}, {50, 30, false}}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Fresh();
        RyDrawArc(context, false, 10, 10, 51, 51, row.start, row.end);
        for (const Probe &probe : row.probes)
            EXPECT_EQ(Inked(probe.x, probe.y), probe.inked) << probe.x << "," << probe.y;
    }
}

TEST_F(DrawArcTest, APieFillsItsSliceAndAFullTurnFillsTheEllipse)
{
    RyDrawArc(context, true, 10, 10, 51, 51, 0, 90);
    EXPECT_EQ(At(38, 22), 0xFF0000u) << "inside the upper right quarter";
    EXPECT_EQ(At(22, 22), 0xFFFFFFu) << "the upper left stays";
    EXPECT_EQ(At(38, 38), 0xFFFFFFu) << "the lower right stays";
    Fresh();
    RyDrawArc(context, false, 10, 10, 51, 51, 360, 0);
    EXPECT_EQ(At(22, 38), 0xFF0000u) << "the whole ellipse is filled";
    EXPECT_EQ(At(3, 3), 0xFFFFFFu);
    Fresh();
    // The widest box's edges still move in for a pie, without overflowing.
    RyDrawArc(context, true, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 90, 180);
    EXPECT_TRUE(RyGContextIsValid(context));
}

} // namespace
