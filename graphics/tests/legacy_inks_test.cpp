// Draws under the legacy inks' blend modes: over a premultiplied bitmap each covered pixel is the
// ink's combiner applied to what the draw would lay down and what was there, and nothing outside
// the shape changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/combiners.h"
#include "graphics/context.h"
#include "graphics/layer.h"
#include "graphics/legacy_inks.h"
#include "graphics/tests/test_support.h"

namespace
{

constexpr uint32_t kWidth = 16, kHeight = 8;
// The filled rectangle, on whole pixels so that coverage is all or nothing.
constexpr RyGRectangle kShape{2, 1, 9, 5};

bool Inside(uint32_t x, uint32_t y)
{
    return x >= 2 && x < 11 && y >= 1 && y < 6;
}

std::vector<uint32_t> RandomPremultiplied(uint32_t seed)
{
    std::mt19937 random(seed);
    const uint32_t boundary[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (uint32_t i = 0; i < pixels.size(); i++)
    {
        uint32_t a = i < 6 ? boundary[i] : random() & 0xFF;
        auto channel = [&] { return a == 0 ? 0u : uint32_t(random() % (a + 1)); };
        uint32_t r = channel(), g = channel(), b = channel();
        pixels[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return pixels;
}

// A context over the caller's pixels with antialiasing off, drawing one colour.
struct Canvas
{
    explicit Canvas(std::vector<uint32_t> &pixels, bool alpha = true)
    {
        EXPECT_TRUE(
            RyGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, pixels.data(), alpha, context));
        RyGContextSetShouldAntialias(context, false);
    }
    ~Canvas() { RyGContextRelease(context); }
    void Fill(float red, float green, float blue, float alpha)
    {
        RyGPaintRef paint;
        ASSERT_TRUE(RyGPaintCreateWithSolidColor(red, green, blue, alpha, paint));
        RyGContextSetFillPaint(context, paint);
        RyGPaintRelease(paint);
        RyGContextAddRectangle(context, kShape);
        RyGContextFill(context);
    }
    RyGContextRef context = nullptr;
};

// The pixel the fill lays down over nothing with source-over: the combiners' source.
uint32_t SourceOfFill(float red, float green, float blue, float alpha)
{
    std::vector<uint32_t> pixels(kWidth * kHeight, 0);
    Canvas canvas(pixels);
    canvas.Fill(red, green, blue, alpha);
    return pixels[3 * kWidth + 4];
}

void ExpectCombined(const std::vector<uint32_t> &before, const std::vector<uint32_t> &after,
                    uint32_t ink, uint32_t source, uint32_t opacity)
{
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            uint32_t expected = before[y * kWidth + x];
            if (Inside(x, y)) RyCombinerTable[ink](&expected, 4, &source, 4, 1, 1, opacity);
            ASSERT_EQ(Unpack(after[y * kWidth + x]), Unpack(expected))
                << "ink " << ink << " at (" << x << ", " << y << ") over "
                << Unpack(before[y * kWidth + x]);
        }
}

struct FillRow
{
    float red, green, blue, alpha;
};

const FillRow kFills[] = {
    {1, 0.5f, 0, 1}, {0.2f, 0.8f, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 0.5f}, {0.6f, 0.3f, 0.9f, 0.25f},
};

class LegacyInkTest : public testing::TestWithParam<int32_t>
{
};

TEST_P(LegacyInkTest, FillsCombineByTheInkInsideTheShapeOnly)
{
    const RyGBlendMode mode = RyGBlendMode(GetParam());
    const int32_t ink = RyGLegacyBlendModeInk(mode);
    ASSERT_GE(ink, 0);
    uint32_t seed = 1;
    for (const FillRow &f : kFills)
    {
        std::vector<uint32_t> pixels = RandomPremultiplied(seed++);
        const std::vector<uint32_t> before = pixels;
        {
            Canvas canvas(pixels);
            RyGContextSetBlendMode(canvas.context, mode);
            canvas.Fill(f.red, f.green, f.blue, f.alpha);
            EXPECT_TRUE(RyGContextIsValid(canvas.context));
        }
        ExpectCombined(before, pixels, uint32_t(ink), SourceOfFill(f.red, f.green, f.blue, f.alpha),
                       255);
    }
}

// A layer ended under a legacy ink is combined at the layer's opacity, as the compositor does.
TEST_P(LegacyInkTest, LayersCombineAtTheirOpacity)
{
    const RyGBlendMode mode = RyGBlendMode(GetParam());
    const int32_t ink = RyGLegacyBlendModeInk(mode);
    for (float opacity : {1.0f, 0.5f})
    {
        std::vector<uint32_t> pixels = RandomPremultiplied(7);
        const std::vector<uint32_t> before = pixels;
        {
            Canvas canvas(pixels);
            RyGContextSetBlendMode(canvas.context, mode);
            RyGContextSetOpacity(canvas.context, opacity);
            RyGContextBegin(canvas.context, false);
            canvas.Fill(0.2f, 0.8f, 1, 1);
            RyGContextEnd(canvas.context);
            EXPECT_TRUE(RyGContextIsValid(canvas.context));
        }
        ExpectCombined(before, pixels, uint32_t(ink), SourceOfFill(0.2f, 0.8f, 1, 1),
                       uint32_t(int(opacity * 255)));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LegacyInkTest,
                         testing::Range(kRyGLegacyBlendModeFirst, kRyGLegacyBlendModeLast + 1));

// The inks the modes carry: 29 to 43 inks 1 to 15, 44 to 51 inks 18 to 25, 52 and 53 inks 27 and
// 28; no other mode is one.
TEST(LegacyInkModesTest, ModesCarryTheirInks)
{
    const struct
    {
        int32_t mode, ink;
    } rows[] = {{29, 1},  {31, 3},  {34, 6},  {43, 15}, {44, 18}, {51, 25},
                {52, 27}, {53, 28}, {28, -1}, {27, -1}, {2, -1},  {54, -1}};
    for (const auto &row : rows)
        EXPECT_EQ(RyGLegacyBlendModeInk(RyGBlendMode(row.mode)), row.ink) << "mode " << row.mode;
}

// Over an opaque bitmap, which has no alpha for the combiners to read, the modes draw as
// source-over.
TEST(LegacyInkModesTest, OpaqueBitmapsDrawAsSourceOver)
{
    std::vector<uint32_t> pixels(kWidth * kHeight, 0xFF102030);
    {
        Canvas canvas(pixels, false);
        RyGContextSetBlendMode(canvas.context, RyGBlendMode(kRyGLegacyBlendModeFirst));
        canvas.Fill(1, 0, 0, 1);
    }
    EXPECT_EQ(pixels[3 * kWidth + 4] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x102030u);
}

} // namespace
