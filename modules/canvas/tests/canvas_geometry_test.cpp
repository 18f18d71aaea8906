// Rectangles, points and transforms: edges and setters, the list forms and their errors, the
// decomposition of a transform into its parts, composition order, and interning.
#include "modules/canvas/canvas_geometry.h"

#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// Returns the raw origin and size behind a rectangle value, so the tests can see how it is stored
// as well as what its edge getters report.
RyGRectangle RectOf(RyCustomValueRef rect)
{
    return RyCanvasRectangleGetGRectangle(rect);
}

// Compares the four stored fields exactly. A negative width or height therefore fails against its
// normalised form, and no tolerance is needed because the tests use small whole numbers, which
// floats hold exactly.
void ExpectRect(RyCustomValueRef rect, RyGRectangle expected)
{
    RyGRectangle r = RectOf(rect);
    EXPECT_EQ(r.x, expected.x);
    EXPECT_EQ(r.y, expected.y);
    EXPECT_EQ(r.width, expected.width);
    EXPECT_EQ(r.height, expected.height);
}

TEST(CanvasRectangle, LtrbKeepsANegativeSize)
{
    Value rect;
    // The right and bottom edges lie before the left and top ones, so the size is 0 - 10 = -10
    // both ways. The edges must survive this: right is read back as 10 + -10 = 0, and the
    // description prints the two corners in the order given.
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(10, 10, 0, 0, rect.out()));
    ExpectRect(rect, {10, 10, -10, -10});
    float right;
    ASSERT_TRUE(RyCanvasRectangleGetRight(rect, right));
    EXPECT_EQ(right, 0);
    EXPECT_EQ(Described(RyValueOf(rect.get())), "<rectangle (10, 10) - (0, 0)>");
}

// The setter receives the reference itself and may put another value in it, which is why the row's
// function type takes it by reference.
struct RectSetterRow
{
    const char *name;
    bool (*set)(float, RyCustomValueRef &);
    RyGRectangle expected;
};

TEST(CanvasRectangle, SettersMoveTheRectangleOrOneEdge)
{
    // The start is a 10 by 10 rectangle at the origin and the new number is 5. Setting left gives
    // x = 5 and keeps the width of 10, while setting right keeps x and gives a width of 5 - 0 = 5.
    // Width and right agree here because the left edge is at 0.
    const RectSetterRow rows[] = {
        {"left moves", RyCanvasRectangleSetLeft, {5, 0, 10, 10}},
        {"top moves", RyCanvasRectangleSetTop, {0, 5, 10, 10}},
        {"right moves the edge", RyCanvasRectangleSetRight, {0, 0, 5, 10}},
        {"bottom moves the edge", RyCanvasRectangleSetBottom, {0, 0, 10, 5}},
        {"width", RyCanvasRectangleSetWidth, {0, 0, 5, 10}},
        {"height", RyCanvasRectangleSetHeight, {0, 0, 10, 5}},
    };
    for (const RectSetterRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCustomValueRef rect = nullptr;
        ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(0, 0, 10, 10, rect));
        ASSERT_TRUE(row.set(5, rect));
        // Ownership is taken after the setter has run, since the setter can exchange the
        // reference. A holder made earlier would still point at the value from before the change.
        Value held(rect);
        ExpectRect(rect, row.expected);
    }
}

TEST(CanvasRectangle, EqualRectanglesAreOneValue)
{
    // Equal contents must give the same pointer, whichever maker was used. The third rectangle
    // differs in its bottom edge alone, which is enough to make it another value.
    Value a, b, c;
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(1, 2, 3, 4, a.out()));
    ASSERT_TRUE(RyCanvasRectangleMakeWithList(Numbers({1, 2, 3, 4}), b.out()));
    ASSERT_TRUE(RyCanvasRectangleMakeWithLTRB(1, 2, 3, 5, c.out()));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
}

TEST(CanvasPoint, MakesReadsAndDescribes)
{
    Value point;
    ASSERT_TRUE(RyCanvasPointMakeWithList(Numbers({1.5, -2}), point.out()));
    EXPECT_EQ(Described(RyValueOf(point.get())), "(1.5, -2)");
    // The setter replaces the value through the reference it is given, so it works on an extra
    // reference and the one held by the first holder stays whole.
    RyCustomValueRef changed = RyValueRetain(point.get());
    ASSERT_TRUE(RyCanvasPointSetY(7, changed));
    Value held(changed);
    float x, y;
    ASSERT_TRUE(RyCanvasPointGetX(changed, x) && RyCanvasPointGetY(changed, y));
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, 7);
}

TEST(CanvasPoint, MillionEqualPointsLeaveOneValue)
{
    Value first;
    ASSERT_TRUE(RyCanvasPointMake(3, 4, first.out()));
    // The count is noted while one holder exists. Making an equal point adds a reference that the
    // holder in the loop gives back at the end of its turn, so a reference leaked per turn would
    // leave the count a million too high.
    uint32_t references = RyValueGetRetainCount(RyValueOf(first.get()));
    for (int i = 0; i < 1000000; i++)
    {
        Value again;
        ASSERT_TRUE(RyCanvasPointMake(3, 4, again.out()));
        // An assertion ends the test at the first mismatch; an expectation could print up to a
        // million failures.
        ASSERT_EQ(again.get(), first.get());
    }
    EXPECT_EQ(RyValueGetRetainCount(RyValueOf(first.get())), references);
}

// A list argument of the wrong shape raises the list's own format error, also for a string,
// nothing or a nested list among its numbers.
struct ListErrorRow
{
    const char *name;
    bool (*make)(RyProperListRef, RyCustomValueRef &);
    RyOwned<RyProperList> list;
    const char *message;
};

TEST(CanvasGeometry, MalformedListsRaiseTheirFormatErrors)
{
    const char *scale = "Scale parameter must be a list of 1 or 2 numbers.";
    // The strings and inner lists built in these rows are temporaries that are gone when the loop
    // runs, so the rows depend on the outer list holding its elements itself.
    ListErrorRow rows[] = {
        {"rectangle of 3", RyCanvasRectangleMakeWithList, Numbers({1, 2, 3}),
         "Rectangle parameter must be a list of 4 numbers."},
        {"rectangle holding a string", RyCanvasRectangleMakeWithList,
         ListOf({Number(1), Number(2), RyValueOf(Text("3").get()), Number(4)}),
         "Rectangle parameter must be a list of 4 numbers."},
        {"point of 1", RyCanvasPointMakeWithList, Numbers({1}),
         "Point parameter must be a list of 2 numbers."},
        {"point holding nothing", RyCanvasPointMakeWithList, ListOf({Number(1), kRyNull}),
         "Point parameter must be a list of 2 numbers."},
        {"point holding a list", RyCanvasPointMakeWithList,
         ListOf({Number(1), RyValueOf(Numbers({2}).get())}),
         "Point parameter must be a list of 2 numbers."},
        {"empty scale", RyCanvasTransformMakeScaleWithList, Numbers({}), scale},
        {"scale of 3", RyCanvasTransformMakeScaleWithList, Numbers({1, 2, 3}), scale},
        {"scale holding a string", RyCanvasTransformMakeScaleWithList,
         ListOf({RyValueOf(Text("2").get())}), scale},
        {"translation of 3", RyCanvasTransformMakeTranslationWithList, Numbers({1, 2, 3}),
         "Translation parameter must be a list of 2 numbers."},
        {"skew of 1", RyCanvasTransformMakeSkewWithList, Numbers({1}),
         "Skew parameter must be a list of 2 numbers."},
        {"matrix of 5", RyCanvasTransformMakeWithMatrixAsList, Numbers({1, 0, 0, 1, 0}),
         "transform matrix parameter must be a list of 6 numbers."},
    };
    for (ListErrorRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Starting from null lets the check after the call show that a failed maker hands out no
        // value.
        RyCustomValueRef made = nullptr;
        EXPECT_FALSE(row.make(row.list, made));
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(TakeErrorMessage(), row.message);
    }
}

TEST(CanvasTransform, OneScaleNumberScalesBothWays)
{
    // A single 2 stands for (2, 2). Since equal transforms are one value, comparing the pointers
    // compares the whole matrix.
    Value one, two;
    ASSERT_TRUE(RyCanvasTransformMakeScaleWithList(Numbers({2}), one.out()));
    ASSERT_TRUE(RyCanvasTransformMakeScaleWithList(Numbers({2, 2}), two.out()));
    EXPECT_EQ(one.get(), two.get());
}

// The three list getters share this signature, so one loop can check parts that differ only in
// their expected numbers.
struct PartRow
{
    const char *name;
    bool (*get)(RyCustomValueRef, RyProperListRef &);
    std::vector<double> expected;
};

TEST(CanvasTransform, DecomposesARotationAndTranslation)
{
    Value t;
    // The values are a, b, c, d, tx, ty. The x axis goes to (0, 1) and the y axis to (-1, 0), a
    // quarter turn with both axes still of length 1 and at right angles. Hence scale (1, 1), skew
    // (0, 0) and a rotation of 90, which is in degrees.
    ASSERT_TRUE(RyCanvasTransformMakeWithMatrixValues(0, 1, -1, 0, 5, 7, t.out()));
    const PartRow rows[] = {
        {"scale", RyCanvasTransformGetScaleAsList, {1, 1}},
        {"skew", RyCanvasTransformGetSkewAsList, {0, 0}},
        {"translation", RyCanvasTransformGetTranslationAsList, {5, 7}},
    };
    for (const PartRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyProperList> list;
        ASSERT_TRUE(row.get(t, list.out()));
        std::vector<double> got = NumbersOf(list);
        // The sizes must agree before the loop, which indexes the expected numbers by the length
        // of the list it got.
        ASSERT_EQ(got.size(), row.expected.size());
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], row.expected[i], 1e-6);
    }
    float rotation;
    ASSERT_TRUE(RyCanvasTransformGetRotation(t, rotation));
    EXPECT_NEAR(rotation, 90, 1e-5);
}

TEST(CanvasTransform, AZeroFirstColumnCannotBeDecomposed)
{
    Value t;
    // With a = b = 0 the x axis shrinks to a point, leaving no direction to take a rotation from.
    // Even the translation is refused, although 3 and 4 stand plainly in the matrix, because it is
    // read through the same decomposition.
    ASSERT_TRUE(RyCanvasTransformMakeWithMatrixValues(0, 0, 1, 1, 3, 4, t.out()));
    RyOwned<RyProperList> list;
    EXPECT_FALSE(RyCanvasTransformGetTranslationAsList(t, list.out()));
    EXPECT_EQ(TakeErrorMessage(), "Unable to decompose transform matrix.");
    // The decomposition is checked before the list is read.
    RyCustomValueRef changed = RyValueRetain(t.get());
    EXPECT_FALSE(RyCanvasTransformSetScaleAsList(Numbers({}), changed));
    // A failed setter leaves the reference as it was, so the release below gives back exactly the
    // one added for this call.
    EXPECT_EQ(changed, t.get());
    RyValueRelease(changed);
    EXPECT_EQ(TakeErrorMessage(), "Unable to decompose transform matrix.");
}

TEST(CanvasTransform, SettingAPartKeepsTheOthers)
{
    RyCustomValueRef t = nullptr;
    ASSERT_TRUE(RyCanvasTransformMakeWithMatrixValues(0, 1, -1, 0, 5, 7, t));
    ASSERT_TRUE(RyCanvasTransformSetScaleAsList(Numbers({2, 3}), t));
    Value held(t);
    // The old scale (1, 1) is replaced by (2, 3), not multiplied into the rest. With a 90 degree
    // turn a = 2 cos 90 = 0, b = 2 sin 90 = 2, c = -3 sin 90 = -3 and d = 3 cos 90 = 0. The cosine
    // of a float angle is not exactly 0, hence the tolerance; the translation must come through
    // exactly.
    RyGAffineTransform m = RyCanvasTransformGetGTransform(t);
    // Rotation by 90 after a scale by (2, 3), then the translation.
    EXPECT_NEAR(m.a, 0, 1e-6);
    EXPECT_NEAR(m.b, 2, 1e-6);
    EXPECT_NEAR(m.c, -3, 1e-6);
    EXPECT_NEAR(m.d, 0, 1e-6);
    EXPECT_EQ(m.tx, 5);
    EXPECT_EQ(m.ty, 7);
}

TEST(CanvasTransform, ScalingATranslationScalesFirst)
{
    RyCustomValueRef t = nullptr;
    ASSERT_TRUE(RyCanvasTransformMakeTranslation(10, 20, t));
    ASSERT_TRUE(RyCanvasTransformScale(t, 2, 2));
    Value held(t);
    // The point is scaled before it is moved: (1, 1) becomes (2, 2), then (12, 22). Scaling after
    // the translation would give (22, 42) instead.
    RyGPoint p = RyGPointApplyAffineTransform({1, 1}, RyCanvasTransformGetGTransform(t));
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 22);
    EXPECT_EQ(Described(RyValueOf(t)), "<none>");
}

TEST(CanvasTransform, TheInverseUndoesAndASingularOneIsRefused)
{
    Value t, inverse, product, identity;
    // The transform is 2x + 1 and 4y + 1, whose inverse has the parts 0.5, 0.25, -0.5 and -0.25.
    // Floats hold these exactly, so the product is exactly the identity and can be compared by
    // pointer; a factor such as 3 could leave a rounding error.
    ASSERT_TRUE(RyCanvasTransformMakeWithMatrixValues(2, 0, 0, 4, 1, 1, t.out()));
    ASSERT_TRUE(RyCanvasTransformGetInverse(t, inverse.out()));
    ASSERT_TRUE(RyCanvasTransformMultiply(t, inverse, product.out()));
    ASSERT_TRUE(RyCanvasTransformMakeIdentity(identity.out()));
    EXPECT_EQ(product.get(), identity.get());

    Value singular, none;
    // A horizontal scale of 0 makes the determinant 0 * 1 = 0, so there is nothing to invert and
    // the output stays null.
    ASSERT_TRUE(RyCanvasTransformMakeScale(0, 1, singular.out()));
    EXPECT_FALSE(RyCanvasTransformGetInverse(singular, none.out()));
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(TakeErrorMessage(), "transform is not invertible");
}

TEST(CanvasTransform, ANumberListOfForeignFloatsIsRead)
{
    RyForeignValueRef x = nullptr, y = nullptr;
    float two = 2, three = 3;
    // These elements wrap plain C floats instead of being number values, so the list reader has to
    // convert them by their type.
    ASSERT_TRUE(RyForeignValueCreate(kRyFloatTypeInfo, &two, x));
    ASSERT_TRUE(RyForeignValueCreate(kRyFloatTypeInfo, &three, y));
    // The two holders take over the references from creation, and must outlive the building of the
    // list from them.
    RyOwned<RyValue> hx(RyValueOf(x)), hy(RyValueOf(y));
    Value t;
    ASSERT_TRUE(RyCanvasTransformMakeTranslationWithList(ListOf({hx, hy}), t.out()));
    RyGAffineTransform m = RyCanvasTransformGetGTransform(t);
    EXPECT_EQ(m.tx, 2);
    EXPECT_EQ(m.ty, 3);
}

} // namespace
