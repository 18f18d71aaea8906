// Colours, solid paints, patterns, stops and gradients: list forms, the 32-bit form's clamps,
// descriptions, the ramp checks, where a new stop goes, and the gradient's three points.
#include "modules/canvas/canvas_paint.h"

#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// The alpha defaults to 1, so the tests name it only where transparency matters.
Value Color(float r, float g, float b, float a = 1)
{
    Value color;
    EXPECT_TRUE(RyCanvasColorMakeRGBA(r, g, b, a, color.out()));
    return color;
}

// The red component repeats the offset, so stops at different offsets also differ in colour. An
// offset outside 0 to 1 can be made here; it is the ramp that refuses it.
Value Stop(float offset)
{
    Value stop;
    EXPECT_TRUE(RyCanvasGradientStopMake(offset, Color(offset, 0, 0), stop.out()));
    return stop;
}

// Reads the offsets back in ramp order. The cast is unchecked and relies on a gradient's ramp
// holding nothing but stops, which the makers and setters enforce. The elements are used while the
// ramp is still held.
std::vector<float> Offsets(RyCustomValueRef gradient)
{
    RyOwned<RyProperList> ramp;
    EXPECT_TRUE(RyCanvasGradientGetRamp(gradient, ramp.out()));
    std::vector<float> offsets;
    for (uint32_t i = 0; i < RyProperListGetLength(ramp); i++)
    {
        float offset;
        EXPECT_TRUE(RyCanvasGradientStopGetOffset(
            reinterpret_cast<RyCustomValueRef>(RyProperListFetchElementAtIndex(ramp, i)), offset));
        offsets.push_back(offset);
    }
    return offsets;
}

TEST(CanvasColor, ListAndComponentsAgree)
{
    // The list has three numbers and the direct call uses an alpha of 1, so getting one value from
    // both shows that a missing alpha means opaque.
    Value made = Color(1, 0.5f, 0.25f), listed;
    ASSERT_TRUE(RyCanvasColorMakeWithList(Numbers({1, 0.5, 0.25}), listed.out()));
    EXPECT_EQ(made.get(), listed.get());
    float green, blue, alpha;
    ASSERT_TRUE(RyCanvasColorGetGreen(made, green) && RyCanvasColorGetBlue(made, blue) &&
                RyCanvasColorGetAlpha(made, alpha));
    EXPECT_EQ(green, 0.5f);
    EXPECT_EQ(blue, 0.25f);
    EXPECT_EQ(alpha, 1);
}

// The components are kept as a list of three or four numbers, so a row can leave the alpha out.
struct ColorRow
{
    const char *name;
    std::vector<double> components;
    const char *description;
    uint32_t argb;
};

TEST(CanvasColor, DescriptionsAndThe32BitForm)
{
    // The 32-bit form cuts fractions off: 0.5 * 255 = 127.5 gives 7F and 0.25 * 255 = 63.75 gives
    // 3F, where rounding would give 80 and 40. Its order is alpha, red, green, blue. In the last
    // row 2 becomes FF and -1 becomes 00, though the value itself keeps both. An alpha of 1 is
    // left out of the description.
    const ColorRow rows[] = {
        {"opaque", {1, 0.5, 0.25}, "<color: 1, 0.5, 0.25>", 0xFFFF7F3F},
        {"half transparent", {0, 0, 1, 0.5}, "<color: 0, 0, 1, 0.5>", 0x7F0000FF},
        {"out of range is kept, then clamped", {2, -1, 0}, "<color: 2, -1, 0>", 0xFFFF0000},
    };
    for (const ColorRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The number list is written out for each length, and the fourth component is read only
        // where the row has one.
        RyOwned<RyProperList> list =
            row.components.size() == 3
                ? Numbers({row.components[0], row.components[1], row.components[2]})
                : Numbers(
                      {row.components[0], row.components[1], row.components[2], row.components[3]});
        Value color;
        ASSERT_TRUE(RyCanvasColorMakeWithList(list, color.out()));
        EXPECT_EQ(Described(RyValueOf(color.get())), row.description);
        EXPECT_EQ(RyCanvasColorGetARGB(color), row.argb);
    }
}

TEST(CanvasColor, BadListsAndUnchangedComponents)
{
    Value none;
    EXPECT_FALSE(RyCanvasColorMakeWithList(Numbers({1, 2}), none.out()));
    EXPECT_EQ(TakeErrorMessage(),
              "Color parameter must be a list of 3 or 4 numbers between 0 and 1.");
    // The colour's own holder is a temporary that ends with this statement, so the added reference
    // is what keeps the value alive.
    RyCustomValueRef color = RyValueRetain(Color(1, 0, 0).get());
    // Kept for comparing pointers and holds no reference, so it must not be used once the colour
    // has changed.
    RyCustomValueRef before = color;
    // Setting the component to what it already is must hand back the same value. The next call
    // does change it, and the result is the very value that making black directly gives.
    ASSERT_TRUE(RyCanvasColorSetRed(1, color));
    EXPECT_EQ(color, before);
    ASSERT_TRUE(RyCanvasColorSetRed(0, color));
    Value held(color);
    EXPECT_EQ(color, Color(0, 0, 0).get());
}

TEST(CanvasSolidPaint, HoldsItsColour)
{
    // Two paints of one colour are one value, and the colour read back is the same object as the
    // one put in.
    Value red = Color(1, 0, 0), paint, again, color;
    ASSERT_TRUE(RyCanvasSolidPaintMakeWithColor(red, paint.out()));
    ASSERT_TRUE(RyCanvasSolidPaintMakeWithColor(red, again.out()));
    EXPECT_EQ(paint.get(), again.get());
    ASSERT_TRUE(RyCanvasSolidPaintGetColor(paint, color.out()));
    EXPECT_EQ(color.get(), red.get());
    EXPECT_TRUE(
        RyTypeInfoConforms(RyValueGetTypeInfo(RyValueOf(paint.get())), RyCanvasPaintTypeInfo()));
}

TEST(CanvasPattern, DifferentTransformsAreDifferentValues)
{
    // Any value stands in for the image: a pattern only holds it.
    Value image = Color(0, 1, 0), plain, scaled, scaled_again;
    ASSERT_TRUE(RyCanvasPatternMakeWithImage(image, plain.out()));
    ASSERT_TRUE(RyCanvasPatternMakeWithScaledImage(image, 2, 2, scaled.out()));
    // The list with a single 2 means the same as scaling by (2, 2), so both makers must arrive at
    // one pattern.
    ASSERT_TRUE(
        RyCanvasPatternMakeWithImageScaledWithList(image, Numbers({2}), scaled_again.out()));
    EXPECT_NE(plain.get(), scaled.get());
    EXPECT_EQ(scaled.get(), scaled_again.get());
    Value none;
    EXPECT_FALSE(RyCanvasPatternMakeWithImageTranslatedWithList(image, Numbers({1}), none.out()));
    EXPECT_EQ(TakeErrorMessage(), "Translation parameter must be a list of 2 numbers.");
}

// An empty message marks a ramp that must be accepted.
struct RampRow
{
    const char *name;
    std::vector<float> offsets;
    const char *message;
};

TEST(CanvasGradient, RampsAreChecked)
{
    // The ends 0 and 1 are inside the range, and equal neighbours are in order: an offset must not
    // be lower than the one before it, but need not be higher.
    const RampRow rows[] = {
        {"in order", {0, 0.5f, 1}, ""},
        {"equal offsets", {0.2f, 0.2f}, ""},
        {"out of order",
         {0.5f, 0.2f},
         "Gradient stops must be provided in order of increasing offset."},
        {"out of range", {1.5f}, "Gradient stop offset must be between 0 and 1."},
        {"below range", {-0.1f}, "Gradient stop offset must be between 0 and 1."},
        {"empty", {}, "Gradient ramps must have at least one stop."},
    };
    for (const RampRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<Value> stops;
        std::vector<RyValueRef> elements;
        for (float offset : row.offsets)
        {
            // The holders keep the stops alive while the second vector passes plain references to
            // the list. Growth of the first vector may move the holders but not the stops they
            // point to, so the references already collected stay good.
            stops.push_back(Stop(offset));
            elements.push_back(RyValueOf(stops.back().get()));
        }
        RyOwned<RyProperList> ramp;
        ASSERT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), ramp.out()));
        Value gradient;
        bool made = RyCanvasGradientMakeWithRamp(0, ramp, gradient.out());
        EXPECT_EQ(made, *row.message == 0);
        // Checked for accepted ramps as well, where the empty text shows that success leaves no
        // error behind.
        EXPECT_EQ(TakeErrorMessage(), row.message);
        if (made)
        {
            EXPECT_EQ(Offsets(gradient), row.offsets);
        }
    }
}

TEST(CanvasGradient, SomethingElseInARampIsRefusedAndChangesNothing)
{
    Value first = Stop(0), gradient;
    ASSERT_TRUE(RyCanvasGradientMakeWithRamp(1, ListOf({RyValueOf(first.get())}), gradient.out()));
    // The bad element follows a good stop, so checking the first element alone would not catch it.
    RyOwned<RyProperList> bad = ListOf({RyValueOf(first.get()), RyValueOf(Text("stop").get())});
    Value none;
    EXPECT_FALSE(RyCanvasGradientMakeWithRamp(0, bad, none.out()));
    EXPECT_EQ(TakeErrorMessage(), "invalid gradient ramp");
    RyCustomValueRef changing = RyValueRetain(gradient.get());
    EXPECT_FALSE(RyCanvasGradientSetRamp(bad, changing));
    EXPECT_EQ(TakeErrorMessage(), "invalid gradient ramp");
    // The refused ramp leaves the gradient in place, and with it the reference that is released
    // next.
    EXPECT_EQ(changing, gradient.get());
    RyValueRelease(changing);
}

TEST(CanvasGradient, AStopGoesAfterThoseOfItsOffset)
{
    Value low = Stop(0), high = Stop(1), gradient;
    ASSERT_TRUE(RyCanvasGradientMakeWithRamp(
        0, ListOf({RyValueOf(low.get()), RyValueOf(high.get())}), gradient.out()));
    RyCustomValueRef g = RyValueRetain(gradient.get());
    // 0.5 falls between the stops at 0 and 1 and goes there, so a caller need not add stops in
    // order.
    ASSERT_TRUE(RyCanvasGradientAddStop(Stop(0.5f), g));
    EXPECT_EQ(Offsets(g), (std::vector<float>{0, 0.5f, 1}));
    Value last;
    // This blue stop shares offset 1 with one already there. After the insertion the ramp is 0,
    // 0.5, 1, 1, and index 3 must hold the new stop, not the old one; offsets alone could not tell
    // them apart.
    ASSERT_TRUE(RyCanvasGradientStopMake(1, Color(0, 0, 1), last.out()));
    ASSERT_TRUE(RyCanvasGradientAddStop(last, g));
    RyOwned<RyProperList> ramp;
    ASSERT_TRUE(RyCanvasGradientGetRamp(g, ramp.out()));
    EXPECT_EQ(RyProperListFetchElementAtIndex(ramp, 3), RyValueOf(last.get()));
    // A refused stop leaves the gradient usable, so its reference is still released below.
    EXPECT_FALSE(RyCanvasGradientAddStop(Stop(2), g));
    EXPECT_EQ(TakeErrorMessage(), "Gradient stop offset must be between 0 and 1.");
    RyValueRelease(g);
}

TEST(CanvasGradient, FromToAndViaShapeTheTransform)
{
    Value gradient, to, from, via;
    ASSERT_TRUE(
        RyCanvasGradientMakeWithRamp(0, ListOf({RyValueOf(Stop(0).get())}), gradient.out()));
    ASSERT_TRUE(RyCanvasGradientGetFrom(gradient, from.out()));
    ASSERT_TRUE(RyCanvasGradientGetVia(gradient, via.out()));
    EXPECT_EQ(Described(RyValueOf(from.get())), "(0, 0)");
    EXPECT_EQ(Described(RyValueOf(via.get())), "(0, 1)");
    RyCustomValueRef g = RyValueRetain(gradient.get());
    ASSERT_TRUE(RyCanvasPointMake(100, 0, to.out()));
    // Moving one point must leave the other two alone. From is (0, 0) and via is (0, 1). The first
    // column is to minus from, (100, 0), the second is via minus from, (0, 1), and the translation
    // is from itself.
    ASSERT_TRUE(RyCanvasGradientSetTo(to, g));
    Value held(g), transform;
    ASSERT_TRUE(RyCanvasGradientGetTransform(g, transform.out()));
    RyGAffineTransform m = RyCanvasTransformGetGTransform(transform);
    EXPECT_EQ(m.a, 100);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.c, 0);
    EXPECT_EQ(m.d, 1);
    EXPECT_EQ(m.tx, 0);
    EXPECT_EQ(m.ty, 0);
}

TEST(CanvasGradient, TypeNamesRepeatAndFlags)
{
    Value gradient;
    ASSERT_TRUE(
        RyCanvasGradientMakeWithRamp(0, ListOf({RyValueOf(Stop(0).get())}), gradient.out()));
    RyCustomValueRef g = RyValueRetain(gradient.get());
    // Takes over the reference once the setters are done, because they may exchange it until then.
    Value held_later;
    ASSERT_TRUE(RyCanvasGradientSetTypeAsString(Text("RADIAL"), g));
    // The refused name must leave the type as it was, which the name read back below confirms.
    // That one is "radial", the table's spelling and not the capitals passed in.
    EXPECT_FALSE(RyCanvasGradientSetTypeAsString(Text("radial gradient"), g));
    EXPECT_EQ(TakeErrorMessage(), "Unrecognised gradient type.");
    // The largest 32-bit count must come back unchanged, neither clamped nor taken as negative.
    ASSERT_TRUE(RyCanvasGradientSetRepeat(UINT32_MAX, g));
    ASSERT_TRUE(RyCanvasGradientSetMirror(true, g));
    held_later.reset(g);
    RyOwned<RyString> name;
    ASSERT_TRUE(RyCanvasGradientGetTypeAsString(g, name.out()));
    EXPECT_EQ(TextOf(name), "radial");
    uint32_t repeat;
    bool mirror, wrap;
    ASSERT_TRUE(RyCanvasGradientGetRepeat(g, repeat) && RyCanvasGradientGetMirror(g, mirror) &&
                RyCanvasGradientGetWrap(g, wrap));
    EXPECT_EQ(repeat, UINT32_MAX);
    EXPECT_TRUE(mirror);
    // Wrap was not set here, so it shows both its starting value and that setting mirror did not
    // touch it.
    EXPECT_FALSE(wrap);
    // The setters moved on to another value, so other holders of the first gradient do not see the
    // changes.
    EXPECT_NE(g, gradient.get());
}

} // namespace
