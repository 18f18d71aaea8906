/*
 * Checks the rectangle, transform and linear-solving helpers against small cases worked by hand.
 * Rectangles are compared exactly, since their inputs are chosen to come out exact in float, while
 * transformed points get a small tolerance. Several tests fix conventions that callers depend on:
 * which operand of a concatenation acts first, which way a positive angle turns, and what empty or
 * unsolvable input gives back.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/geometry.h"

namespace
{

void ExpectRect(RyGRectangle r, float x, float y, float w, float h)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

// The tolerance absorbs rounding from sines and cosines; a quarter turn does not give an exact
// zero in float.
void ExpectPoint(RyGPoint p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-5);
    EXPECT_NEAR(p.y, y, 1e-5);
}

TEST(GraphicsGeometry, UnionSkipsEmptyOperands)
{
    // A width of 0 makes the operand empty whatever its height, so its origin at 5, 5 must not
    // stretch the result.
    ExpectRect(RyGRectangleUnion({5, 5, 0, 10}, {1, 2, 3, 4}), 1, 2, 3, 4);
    // The empty operand is given back even with a negative width.
    ExpectRect(RyGRectangleUnion({1, 2, 3, 4}, {9, 9, -5, 0}), 1, 2, 3, 4);
    ExpectRect(RyGRectangleUnion({9, 9, -5, 0}, {1, 2, 3, 4}), 1, 2, 3, 4);
    // Neither operand is empty, so the gap between them is covered too: 0 to 6 across and 0 to 7
    // down.
    ExpectRect(RyGRectangleUnion({0, 0, 2, 2}, {5, 6, 1, 1}), 0, 0, 6, 7);
}

TEST(GraphicsGeometry, IntersectionOfDisjointRectanglesIsEmptyNotNegative)
{
    // The origin is the larger of the two left and top edges, 5 and 6; the sizes 2 - 5 and 2 - 6
    // are raised to 0.
    ExpectRect(RyGRectangleIntersection({0, 0, 2, 2}, {5, 6, 1, 1}), 5, 6, 0, 0);
    ExpectRect(RyGRectangleIntersection({0, 0, 4, 4}, {2, 1, 4, 4}), 2, 1, 2, 3);
    RyGIntegerRectangle i = RyGIntegerRectangleIntersection({0, 0, 2, 2}, {5, 6, 1, 1});
    EXPECT_EQ(i.x, 5);
    EXPECT_EQ(i.y, 6);
    EXPECT_EQ(i.width, 0);
    EXPECT_EQ(i.height, 0);
}

TEST(GraphicsGeometry, IntegerBoundsOfRectangles)
{
    struct Case
    {
        RyGRectangle rect;
        RyGIntegerRectangle expected;
    };
    // Edges are rounded outwards, not the size: -1.5 to 1.5 becomes -2 to 2, a width of 4. An
    // empty rectangle gives all zeros, not the cell around its origin.
    const Case cases[] = {
        {{0.5f, 0.5f, 1, 1}, {0, 0, 2, 2}},
        {{0.5f, 0.5f, 0, 3}, {0, 0, 0, 0}},
        {{-1.5f, 2.25f, 3, 0.5f}, {-2, 2, 4, 1}},
    };
    for (const Case &c : cases)
    {
        RyGIntegerRectangle r = RyGRectangleGetIntegerBounds(c.rect);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
    // Bounds hold edges where rectangles hold sizes: the left is max(0, 5) and the right is min(2,
    // 9).
    RyGIntegerBounds b = RyGIntegerBoundsIntersection({0, 0, 2, 2}, {5, 5, 9, 9});
    // Not normalised: the caller tests for inversion.
    EXPECT_EQ(b.left, 5);
    EXPECT_EQ(b.right, 2);
}

TEST(GraphicsGeometry, MirroredScaleMapsLikeTheCorners)
{
    // x becomes 10 - x, so the edges 0 and 4 land on 10 and 6. The result must be put back in
    // order to keep its width positive.
    RyGAffineTransform mirror{-1, 0, 0, 1, 10, 0};
    ExpectRect(RyGRectangleApplyAffineTransform({0, 0, 4, 2}, mirror), 6, 0, 4, 2);
    // A tiny skew takes the corner route; the box must agree.
    RyGRectangle skewed = RyGRectangleApplyAffineTransform({0, 0, 4, 2}, {-1, 0, 1e-30f, 1, 10, 0});
    EXPECT_FLOAT_EQ(skewed.x, 6);
    EXPECT_FLOAT_EQ(skewed.width, 4);
    // y becomes -2y, taking 0 to 2 onto 0 to -4: the origin moves to -4 and the height stays
    // positive.
    ExpectRect(RyGRectangleApplyAffineTransform({0, 0, 4, 2}, {1, 0, 0, -2, 0, 0}), 0, -4, 4, 4);
}

TEST(GraphicsGeometry, ConcatAppliesTheSecondTransformFirst)
{
    // The scale acts first: (1, 1) goes to (2, 2), then moves to (12, 2). In the other order
    // below, 1 + 10 = 11 is doubled to 22.
    RyGAffineTransform t = RyGAffineTransformConcat(RyGAffineTransformMakeTranslation(10, 0),
                                                    RyGAffineTransformMakeScale(2, 2));
    ExpectPoint(RyGPointApplyAffineTransform({1, 1}, t), 12, 2);
    t = RyGAffineTransformConcat(RyGAffineTransformMakeScale(2, 2),
                                 RyGAffineTransformMakeTranslation(10, 0));
    ExpectPoint(RyGPointApplyAffineTransform({1, 1}, t), 22, 2);
}

TEST(GraphicsGeometry, PreAndPostOperationsComposeOnTheirSide)
{
    // All six values differ and the linear part is no plain scale, so composing on the wrong side
    // changes the result.
    const RyGAffineTransform t{1, 2, 3, 4, 5, 6};
    struct Case
    {
        RyGAffineTransform actual;
        RyGAffineTransform expected;
    };
    // A Pre operation is the second operand of the concatenation and so reaches points before t
    // does; a Post operation is the first and acts after it.
    const Case cases[] = {
        {RyGAffineTransformPreTranslate(t, 7, 8),
         RyGAffineTransformConcat(t, RyGAffineTransformMakeTranslation(7, 8))},
        {RyGAffineTransformPostTranslate(t, 7, 8),
         RyGAffineTransformConcat(RyGAffineTransformMakeTranslation(7, 8), t)},
        {RyGAffineTransformPreScale(t, 2, 3),
         RyGAffineTransformConcat(t, RyGAffineTransformMakeScale(2, 3))},
        {RyGAffineTransformPostScale(t, 2, 3),
         RyGAffineTransformConcat(RyGAffineTransformMakeScale(2, 3), t)},
        {RyGAffineTransformPreSkew(t, 2, 3),
         RyGAffineTransformConcat(t, RyGAffineTransformMakeSkew(2, 3))},
        {RyGAffineTransformPostSkew(t, 2, 3),
         RyGAffineTransformConcat(RyGAffineTransformMakeSkew(2, 3), t)},
        {RyGAffineTransformPreRotate(t, 30),
         RyGAffineTransformConcat(t, RyGAffineTransformMakeRotation(30))},
        {RyGAffineTransformPostRotate(t, 30),
         RyGAffineTransformConcat(RyGAffineTransformMakeRotation(30), t)},
    };
    for (const Case &c : cases)
    {
        EXPECT_FLOAT_EQ(c.actual.a, c.expected.a);
        EXPECT_FLOAT_EQ(c.actual.b, c.expected.b);
        EXPECT_FLOAT_EQ(c.actual.c, c.expected.c);
        EXPECT_FLOAT_EQ(c.actual.d, c.expected.d);
        EXPECT_FLOAT_EQ(c.actual.tx, c.expected.tx);
        EXPECT_FLOAT_EQ(c.actual.ty, c.expected.ty);
    }
}

TEST(GraphicsGeometry, PositiveRotationTurnsXTowardsY)
{
    // Angles are in degrees.
    ExpectPoint(RyGPointApplyAffineTransform({1, 0}, RyGAffineTransformMakeRotation(90)), 0, 1);
    // The skew puts kx on x and ky on y.
    ExpectPoint(RyGPointApplyAffineTransform({1, 1}, RyGAffineTransformMakeSkew(2, 3)), 3, 4);
    // A size is a distance and not a place, so the translation of 50 must not touch it.
    RyGSize s = RyGSizeApplyAffineTransform({1, 0}, {1, 0, 0, 1, 50, 50});
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 0);
}

TEST(GraphicsGeometry, InversionUndoesTheTransform)
{
    RyGAffineTransform t = RyGAffineTransformConcat(RyGAffineTransformMakeRotation(30),
                                                    RyGAffineTransform{2, 0, 1, 3, 4, -5});
    RyGPoint p = RyGPointApplyAffineTransform({7, -3}, t);
    ExpectPoint(RyGPointApplyAffineTransform(p, RyGAffineTransformInvert(t)), 7, -3);

    // The determinant is 1 * 4 - 2 * 2 = 0. The inverse reports no failure and gives non-finite
    // values, so a caller who may hold a singular transform has to test for them.
    RyGAffineTransform singular = RyGAffineTransformInvert({1, 2, 2, 4, 0, 0});
    EXPECT_FALSE(std::isfinite(singular.a));
}

TEST(GraphicsGeometry, RectanglesGiveTheirScaleAndTranslation)
{
    // The scales are 5 / 10 across and 40 / 20 down. The source origin is taken off before
    // scaling, which is why (1, 2) lands on 0, 0.
    RyGAffineTransform t = RyGAffineTransformFromRectangles({1, 2, 10, 20}, {0, 0, 5, 40});
    ExpectPoint(RyGPointApplyAffineTransform({1, 2}, t), 0, 0);
    ExpectPoint(RyGPointApplyAffineTransform({11, 22}, t), 5, 40);
}

TEST(GraphicsGeometry, ThreePointSolve)
{
    struct Case
    {
        RyGPoint from[3];
        RyGPoint to[3];
        bool solvable;
        RyGAffineTransform expected;
    };
    // The second case is a quarter turn with a shift, x' = 6 - y and y' = x + 4, taking (2, 1) to
    // (5, 6). It catches swapped b and c, which the plain scale above it cannot.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {2, 0}, {0, 2}}, true, {2, 0, 0, 2, 0, 0}},
        {{{1, 1}, {2, 1}, {1, 2}}, {{5, 5}, {5, 6}, {4, 5}}, true, {0, 1, -1, 0, 6, 4}},
        // Collinear sources cannot be solved.
        {{{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}}, false, {}},
        {{{0, 0}, {0, 1}, {0, 2}}, {{0, 0}, {1, 0}, {0, 1}}, false, {}},
    };
    for (const Case &c : cases)
    {
        // Filled with nines so that a field the solver leaves unwritten cannot pass for an
        // expected 0.
        RyGAffineTransform t{9, 9, 9, 9, 9, 9};
        ASSERT_EQ(RyGAffineTransformFromPoints(c.from, c.to, t), c.solvable);
        // Nothing is asserted about the transform after a failed solve, so callers should not read
        // it.
        if (!c.solvable) continue;
        EXPECT_EQ(t.a, c.expected.a);
        EXPECT_EQ(t.b, c.expected.b);
        EXPECT_EQ(t.c, c.expected.c);
        EXPECT_EQ(t.d, c.expected.d);
        EXPECT_EQ(t.tx, c.expected.tx);
        EXPECT_EQ(t.ty, c.expected.ty);
    }
}

TEST(GraphicsGeometry, LinearPairWithZeroFirstCoefficient)
{
    // 0·u + 2·w − 4 = 0 and 1·u + 1·w − 5 = 0: w = 2, u = 3.
    const float e1[3] = {0, 2, -4}, e2[3] = {1, 1, -5};
    float u, w;
    // The first equation has no u term, so a solver that divided by that coefficient would fail on
    // a pair that has a solution.
    ASSERT_TRUE(RyGSolveLinearPair(e1, e2, u, w));
    EXPECT_EQ(u, 3);
    EXPECT_EQ(w, 2);
    // The u and w coefficients are proportional, 1 * 4 - 2 * 2 = 0, so the lines are parallel and
    // share no single point.
    const float p1[3] = {1, 2, 3}, p2[3] = {2, 4, 1};
    EXPECT_FALSE(RyGSolveLinearPair(p1, p2, u, w));
}

} // namespace
