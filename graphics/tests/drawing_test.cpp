/*
 * Builds compiled drawings by hand, plays them into a 40 by 40 area of a bitmap context and probes
 * single pixels. Opcodes take their numbers from one shared run of arguments, in order, so a
 * miscounted argument shifts everything after it; several tests rely on this to expose a wrong
 * read. Each drawing goes through the fixture's Draw, which also checks that the context comes
 * back valid, with its state stack unwound and no path left over. Tests that draw more than once
 * wipe the canvas in between with the clear blend mode and then put source-over back.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "graphics/context_internal.h"
#include "graphics/drawing.h"
#include "graphics/tests/drawing_test_support.h"
#include "graphics/tests/test_support.h"

namespace
{

// The components run alpha, red, green, blue.
const Argb kClear{0, 0, 0, 0};
const Argb kRed{255, 255, 0, 0};
const Argb kBlue{255, 0, 0, 255};

// Fill red, stroke none, then the shapes the caller adds.
DrawingBytes RedFill()
{
    // Opcode 2 with 1 takes four numbers as a solid fill colour, and 5 with 0 turns the stroke
    // off. The final 0 that ends a drawing is left to the caller.
    DrawingBytes d;
    d.Op({2, 1}).Args({1, 0, 0, 1});
    d.Op({5, 0});
    return d;
}

class GraphicsDrawing : public ContextTest
{
  protected:
    // With the default rectangles one drawing unit is one pixel. A null current paint means the
    // caller offers no colour of its own.
    void Draw(const std::vector<uint8_t> &bytes, RyGRectangle source = {0, 0, 40, 40},
              RyGRectangle destination = {0, 0, 40, 40}, RyGPaintRef current = nullptr)
    {
        RyGContextDrawDrawing(m_context, bytes.data(), bytes.size(), source, destination, current);
        EXPECT_TRUE(RyGContextIsValid(m_context));
        // Checked after malformed drawings too: an early stop must still undo each state that was
        // saved.
        EXPECT_EQ(m_context->state->previous, nullptr) << "both states are restored";
        EXPECT_EQ(m_context->path, nullptr);
    }
};

TEST_F(GraphicsDrawing, APathFillsAndStrokesATriangle)
{
    DrawingBytes d;
    d.Op({2, 1}).Args({1, 0, 0, 1});
    d.Op({5, 1}).Args({0, 0, 1, 1});
    // A stroke 2 wide along y 4 covers y 3 to 5, so pixel row 4 is wholly blue.
    d.Op({7}).Arg(2);
    d.Op({20, 1}).Args({4, 4});
    // Inside a path the opcodes have other meanings: 2 is a line and 13 closes the figure, where
    // outside it they set the fill and add a rectangle. The 0 here ends the path; the next one
    // ends the drawing.
    d.Op({2}).Args({34, 4}).Op({2}).Args({34, 34}).Op({13, 0});
    d.Op({0});
    Draw(d.Bytes());
    // The triangle's corners are (4, 4), (34, 4) and (34, 34), so its inside is where x exceeds y.
    EXPECT_EQ(Pixel(28, 10), kRed) << "inside";
    EXPECT_EQ(Pixel(10, 28), kClear) << "beyond the diagonal";
    EXPECT_EQ(Pixel(20, 4), kBlue) << "on the top edge";
    EXPECT_EQ(Pixel(34, 20), kBlue) << "on the right edge";
}

TEST_F(GraphicsDrawing, MalformedDataDrawsWhatCameBefore)
{
    // Most rows share this plan: a valid square at 0 to 10, then the fault, then something that
    // would ink (25, 5) if playing went on.
    DrawingBytes good = RedFill();
    good.Op({13}).Args({0, 0, 10, 10}).Op({0});
    std::vector<uint8_t> extra = good.Bytes();
    extra.push_back(0);

    DrawingBytes unclosed = RedFill();
    unclosed.Op({13}).Args({0, 0, 10, 10});
    unclosed.Op({13}).Args({20, 0, 10});

    // The rectangle after the unknown opcode is well formed, so only stopping at 21 keeps it off
    // the canvas.
    DrawingBytes bad_op = RedFill();
    bad_op.Op({13}).Args({0, 0, 10, 10}).Op({21}).Op({13}).Args({20, 0, 10, 10});

    DrawingBytes not_finite = RedFill();
    not_finite.Op({13}).Args({0, 0, 10, 10});
    not_finite.Op({13}).Args({20, 0, 10, std::numeric_limits<float>::infinity()}).Op({0});

    DrawingBytes odd_points = RedFill();
    odd_points.Op({13}).Args({0, 0, 10, 10});
    // The count is of single numbers, not of points, so 3 leaves an x without its y.
    odd_points.Op({19, 3}).Args({20, 0, 30}).Op({0});

    DrawingBytes too_many = RedFill();
    too_many.Op({13}).Args({0, 0, 10, 10});
    // The last count byte has bit six clear and ends the count. The colour and the square have
    // used up the arguments by then, so the count has to be refused before it is used to read or
    // allocate.
    too_many.Op({10, 0x7F, 0x7F, 0x7F, 0x7F, 0x3F}).Op({0});

    DrawingBytes open_path = RedFill();
    open_path.Op({13}).Args({0, 0, 10, 10});
    open_path.Op({20, 1}).Args({20, 0}).Op({2}).Args({30, 10}).Op({2});

    // Gradients whose matrix from device pixels the back end cannot hold, and a transform that
    // makes the current gradient so: drawing with them would leave the context unusable.
    auto gradient_then_square =
        [](std::initializer_list<float> transform, std::initializer_list<float> square)
    {
        DrawingBytes d = RedFill();
        d.Op({13}).Args({0, 0, 10, 10});
        d.Op({2, 2, 0, 1}).Args(transform).Op({2}).Args({1, 0, 0, 1, 0, 0, 1, 1}).Args({0, 1});
        d.Op({13}).Args(square).Op({0});
        return d.Bytes();
    };
    DrawingBytes shrunk = RedFill();
    shrunk.Op({13}).Args({0, 0, 10, 10});
    shrunk.Op({2, 2, 0, 1}).Args({1, 0, 0, 1, 0, 0}).Op({2});
    shrunk.Args({1, 0, 0, 1, 0, 0, 1, 1}).Args({0, 1});
    // The scale brings the next square back into view: 2e6 * 1e-5 is 20 and 1e6 * 1e-5 is 10. It
    // would cover (25, 5) if it were drawn.
    shrunk.Op({1, 1}).Args({1e-5f, 0, 0, 1e-5f, 0, 0});
    shrunk.Op({13}).Args({2e6f, 0, 1e6f, 1e6f}).Op({0});

    struct Row
    {
        const char *name;
        std::vector<uint8_t> bytes;
        // False where the data is refused as a whole before anything is played, so that even the
        // first square is absent.
        bool first_drawn;
    };
    const Row rows[] = {
        {"a gradient far smaller than a pixel",
         gradient_then_square({1e-5f, 0, 0, 1e-5f, 0, 0}, {20, 0, 10, 10}), true},
        {"a gradient all but singular",
         gradient_then_square({1, 1, 1, 1.0000001f, 0, 0}, {20, 0, 10, 10}), true},
        {"a gradient far beyond the origin",
         gradient_then_square({0.1f, 0, 0, 0.1f, 1e6f, 1e6f}, {20, 0, 10, 10}), true},
        {"a transform that shrinks the gradient", shrunk.Bytes(), true},
        {"one byte beyond the opcodes", extra, false},
        {"no closing end", unclosed.Bytes(), true},
        {"an opcode above 20", bad_op.Bytes(), true},
        {"a non-finite argument", not_finite.Bytes(), true},
        {"a point list of odd count", odd_points.Bytes(), true},
        {"a count beyond the arguments", too_many.Bytes(), true},
        {"a path cut short", open_path.Bytes(), true},
        {"another magic",
         std::vector<uint8_t>{'V', 'N', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        Draw(row.bytes);
        EXPECT_EQ(Pixel(5, 5), row.first_drawn ? kRed : kClear);
        EXPECT_EQ(Pixel(25, 5), kClear);
        // Source-over must be restored after the wipe, or the next row's drawing would erase
        // instead of paint.
        RyGContextSetBlendMode(m_context, kRyGBlendModeClear);
        FillRect({0, 0, 40, 40});
        RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
    }
    // Later drawing starts from no path.
    FillRect({30, 30, 4, 4});
    EXPECT_EQ(Alpha(31, 31), 255u);
}

TEST_F(GraphicsDrawing, CountsReadSevenBitsABytePlusMoreWhileBitSixIsSet)
{
    struct Row
    {
        const char *name;
        std::vector<uint8_t> count;
        uint32_t lengths;
    };
    // The first byte is the high one and keeps its continuation bit: 0x41 * 256 + 0x02 is 0x4102,
    // or 16642 lengths.
    const Row rows[] = {{"one byte", {0x05}, 5}, {"two bytes", {0x41, 0x02}, 0x4102}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        DrawingBytes d = RedFill();
        d.Op({10});
        for (uint8_t byte : row.count)
            d.Op({byte});
        for (uint32_t i = 0; i < row.lengths; i++)
            d.Arg(1);
        // The rectangle reads the arguments after exactly that many lengths.
        d.Op({13}).Args({2, 2, 6, 6}).Op({0});
        Draw(d.Bytes());
        // A count read too short would give the rectangle 1, 1, 1, 1 from the leftover lengths,
        // and one read too long would run out of arguments. Either way this pixel stays clear.
        EXPECT_EQ(Pixel(4, 4), kRed);
        EXPECT_EQ(Pixel(9, 9), kClear);
        RyGContextSetBlendMode(m_context, kRyGBlendModeClear);
        FillRect({0, 0, 40, 40});
        RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
    }
}

TEST_F(GraphicsDrawing, SmoothQuadraticsReflectTheControlPointBeforeThem)
{
    DrawingBytes smooth = RedFill();
    smooth.Op({20, 1}).Args({2, 20}).Op({7}).Args({8, 2, 14, 20});
    smooth.Op({8}).Args({26, 20}).Op({8}).Args({38, 20}).Op({13, 0, 0});
    // The second control is (20, 38), reflected about (14, 20); the third (32, 2).
    DrawingBytes spelled = RedFill();
    spelled.Op({20, 1}).Args({2, 20}).Op({7}).Args({8, 2, 14, 20});
    spelled.Op({7}).Args({20, 38, 26, 20}).Op({7}).Args({32, 2, 38, 20}).Op({13, 0, 0});
    Draw(smooth.Bytes());
    std::vector<uint32_t> first(kSize * kSize);
    // The pixels are copied out because the second drawing goes into the same bitmap.
    std::memcpy(first.data(), RyGContextGetPixels(m_context), first.size() * 4);
    RyGContextSetBlendMode(m_context, kRyGBlendModeClear);
    FillRect({0, 0, 40, 40});
    RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
    Draw(spelled.Bytes());
    EXPECT_EQ(std::memcmp(first.data(), RyGContextGetPixels(m_context), first.size() * 4), 0);
    // Guards against two equally empty results. The arc from (14, 20) by way of (20, 38) to (26,
    // 20) reaches y 29 at its middle, so row 26 lies inside.
    EXPECT_EQ(Alpha(20, 26), 255u) << "the second arc bulges down";
}

TEST_F(GraphicsDrawing, TheSourceRectangleFillsTheDestination)
{
    DrawingBytes d = RedFill();
    d.Op({13}).Args({0, 0, 60, 60}).Op({0});
    // 0 0 100 100 into 0 0 50 50 halves every coordinate.
    Draw(d.Bytes(), {0, 0, 100, 100}, {0, 0, 50, 50});
    // The square's edge lands at 60 / 2 = 30, making 29 the last inked row and column.
    EXPECT_EQ(Pixel(29, 29), kRed);
    EXPECT_EQ(Pixel(30, 30), kClear);
    EXPECT_EQ(Pixel(30, 5), kClear);
}

TEST_F(GraphicsDrawing, CurrentColourIsTheCallersPaintOrNone)
{
    DrawingBytes d;
    // Opcode 2 with 5 fills with the paint passed to Draw instead of a colour from the data.
    d.Op({2, 5}).Op({5, 0}).Op({13}).Args({0, 0, 10, 10}).Op({0});
    RyGPaintRef blue;
    ASSERT_TRUE(RyGPaintCreateWithSolidColor(0, 0, 1, 1, blue));
    Draw(d.Bytes(), {0, 0, 40, 40}, {0, 0, 40, 40}, blue);
    EXPECT_EQ(Pixel(5, 5), kBlue);
    RyGPaintRelease(blue);
    RyGContextSetBlendMode(m_context, kRyGBlendModeClear);
    FillRect({0, 0, 40, 40});
    RyGContextSetBlendMode(m_context, kRyGBlendModeSourceOver);
    // With no paint passed, the fill draws nothing; it does not fall back to a default colour.
    Draw(d.Bytes());
    EXPECT_EQ(Pixel(5, 5), kClear);
}

TEST_F(GraphicsDrawing, ACallersGradientTheDrawingShrinksIsAFault)
{
    const float offsets[] = {0, 1};
    const float colours[] = {1, 0, 0, 1, 0, 0, 1, 1};
    RyGGradientRampRef ramp;
    ASSERT_TRUE(RyGGradientRampCreateWithComponents(offsets, colours, 2, ramp));
    RyGPaintRef gradient;
    ASSERT_TRUE(RyGLinearGradientPaintCreate({0, 0}, {1, 0}, ramp, kRyGGradientTileModeClamp,
                                             RyGAffineTransformMakeIdentity(), gradient));
    // Released before the paint is used, so the paint must not depend on the caller's reference to
    // the ramp.
    RyGGradientRampRelease(ramp);
    DrawingBytes d = RedFill();
    d.Op({13}).Args({0, 0, 10, 10});
    // The caller's gradient is valid when made, one unit long; this scale shrinks it to 1e-5 of a
    // pixel. The fault therefore shows only when the drawing selects the paint, after the first
    // square is down.
    d.Op({1, 1}).Args({1e-5f, 0, 0, 1e-5f, 0, 0});
    d.Op({2, 5}).Op({13}).Args({2e6f, 0, 1e6f, 1e6f}).Op({0});
    Draw(d.Bytes(), {0, 0, 40, 40}, {0, 0, 40, 40}, gradient);
    RyGPaintRelease(gradient);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(25, 5), kClear);
}

TEST_F(GraphicsDrawing, AGradientPaintIsMadeFromItsStops)
{
    DrawingBytes d;
    // Linear from red at 0 to blue at 1 across x 0..40, clamped.
    d.Op({2, 2, 0, 1}).Args({40, 0, 0, 40, 0, 0}).Op({2});
    // The 2 before this is the number of stops: eight colour components come first, four to a
    // stop, then the two offsets.
    d.Args({1, 0, 0, 1, 0, 0, 1, 1}).Args({0, 1});
    d.Op({5, 0}).Op({13}).Args({0, 0, 40, 40}).Op({0});
    Draw(d.Bytes());
    // Pixels are sampled inside the ramp, not at its ends: the centre of column 0 is at 0.5 / 40,
    // where red is about 252, hence the limit of 240.
    Argb left = Pixel(0, 5), right = Pixel(39, 5);
    EXPECT_GT(left.r, 240u);
    EXPECT_GT(right.b, 240u);
}

} // namespace
