// The canvas module through the VM: a rectangle variable changed in place by a setter, list
// arguments with their format errors, a decomposition error raised to the caller, and a ramp
// that gains a stop in its place, path data with its parse error, and a canvas that draws as
// the graphics context does.
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "graphics/context.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_paint.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// The vector holds plain references, and temporaries such as Integer(2) are gone once the full
// expression ends. A list kept in a variable, like the ramp further down, is built from a value
// that has its own owner in the test.
RyOwned<RyValue> List(std::vector<RyValueRef> elements)
{
    RyProperListRef list = nullptr;
    EXPECT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), list));
    return RyOwned<RyValue>(RyValueOf(list));
}

// A bare cast with no check of the type code, so the caller must already know that the value is a
// custom one.
RyCustomValueRef Custom(RyValueRef value)
{
    return reinterpret_cast<RyCustomValueRef>(value);
}

class LibraryCanvasTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("library_canvas.vma")); }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(LibraryCanvasTest, ASetterChangesTheVariableInPlace)
{
    RyOwned<RyValue> right;
    ASSERT_TRUE(Call(m_module, "RightAfterMovingLeft", {Real(5), Real(10)}, right))
        << TakeErrorMessage();
    // The expected edge is the sum of the two arguments, 5 + 10 = 15.
    EXPECT_EQ(RealOf(right), 15);
}

TEST_F(LibraryCanvasTest, ListsAreReadOrRefused)
{
    RyOwned<RyValue> one, two;
    ASSERT_TRUE(Call(m_module, "Scale", {List({Integer(2)})}, one)) << TakeErrorMessage();
    ASSERT_TRUE(Call(m_module, "Scale", {List({Integer(2), Real(2)})}, two)) << TakeErrorMessage();
    // Compares the references, not the contents: a single 2 and the pair 2 and 2.0 must yield the
    // very same object. The pair also mixes an integer with a real, so both kinds of number are
    // accepted.
    EXPECT_EQ(one.get(), two.get());
    RyGAffineTransform m = RyCanvasTransformGetGTransform(Custom(one));
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(m.d, 2);

    RyOwned<RyValue> none;
    // The text "2" is refused although it could be parsed, so list elements are not converted from
    // strings.
    EXPECT_FALSE(Call(m_module, "Scale", {List({String("2")})}, none));
    CaughtError error = TakeError();
    EXPECT_EQ(error.type, "com.vantrel.canvas.ScaleListFormatError");
    EXPECT_EQ(error.message, "Scale parameter must be a list of 1 or 2 numbers.");
}

TEST_F(LibraryCanvasTest, AnUndecomposableTransformRaisesItsError)
{
    RyOwned<RyValue> parts;
    ASSERT_TRUE(Call(
        m_module, "Translation",
        {List({Integer(1), Integer(0), Integer(0), Integer(1), Integer(5), Integer(7)})}, parts))
        << TakeErrorMessage();
    // This reference is borrowed from `parts`, so both elements are read before the next call
    // reuses `parts` for its result.
    RyProperListRef list = RyValueAs<RyProperList>(parts.get());
    EXPECT_EQ(RealOf(RyProperListFetchElementAtIndex(list, 0)), 5);
    EXPECT_EQ(RealOf(RyProperListFetchElementAtIndex(list, 1)), 7);
    // The first four numbers are the linear part of the matrix. With 0, 0, 1, 1 the determinant is
    // 0 * 1 - 0 * 1 = 0, so the transform flattens the plane and cannot be decomposed, whatever
    // its translation.
    EXPECT_FALSE(Call(
        m_module, "Translation",
        {List({Integer(0), Integer(0), Integer(1), Integer(1), Integer(5), Integer(7)})}, parts));
    EXPECT_EQ(TakeError().type, "com.vantrel.canvas.TransformDecomposeError");
}

TEST_F(LibraryCanvasTest, ColoursDescribeThemselves)
{
    RyOwned<RyValue> color;
    // Halves and quarters are exact in binary, so the description can be compared as text without
    // rounding digits in it.
    ASSERT_TRUE(
        Call(m_module, "Colour", {List({Integer(1), Real(0.5), Real(0.25), Real(0.5)})}, color))
        << TakeErrorMessage();
    RyOwned<RyString> description;
    ASSERT_TRUE(RyValueCopyDescription(color, description.out()));
    EXPECT_EQ(StringOf(RyValueOf(description.get())), "<color: 1, 0.5, 0.25, 0.5>");
}

TEST_F(LibraryCanvasTest, ARampGainsAStopInItsPlace)
{
    RyOwned<RyValue> gradient;
    ASSERT_TRUE(Call(m_module, "GradientWithStopAt",
                     {Real(0.5), List({Integer(0), Integer(0), Integer(0)})}, gradient))
        << TakeErrorMessage();
    RyOwned<RyProperList> ramp;
    ASSERT_TRUE(RyCanvasGradientGetRamp(Custom(gradient), ramp.out()));
    // Fatal on purpose, because the fetch below reads index 1. The new stop at 0.5 must lie
    // between two others, which puts it in the middle of three.
    ASSERT_EQ(RyProperListGetLength(ramp), 3u);
    float middle;
    ASSERT_TRUE(
        RyCanvasGradientStopGetOffset(Custom(RyProperListFetchElementAtIndex(ramp, 1)), middle));
    EXPECT_EQ(middle, 0.5f);
    // An offset of 1.5 lies outside the range from 0 to 1, so the call fails before a gradient is
    // answered.
    EXPECT_FALSE(Call(m_module, "GradientWithStopAt",
                      {Real(1.5), List({Integer(0), Integer(0), Integer(0)})}, gradient));
    EXPECT_EQ(TakeError().message, "Gradient stop offset must be between 0 and 1.");
}

TEST_F(LibraryCanvasTest, PathDataReadsWritesAndReportsItsMistakes)
{
    RyOwned<RyValue> text;
    // The input uses a comma as one separator and the minus sign as another, so "10-5" reads as 10
    // and -5. The output writes six decimals and puts a space before a second number only when no
    // minus sign separates it already.
    ASSERT_TRUE(Call(m_module, "PathData", {String("M0,0L10-5")}, text)) << TakeErrorMessage();
    EXPECT_EQ(StringOf(text), "M0.000000 0.000000L10.000000-5.000000");
    // The text has ten characters and ends where the second coordinate of the line should begin.
    // The reported position 11 therefore counts from 1 and points just past the end.
    EXPECT_FALSE(Call(m_module, "PathData", {String("M 0 0 L 10")}, text));
    CaughtError error = TakeError();
    EXPECT_EQ(error.type, "com.vantrel.canvas.SVGPathParseError");
    EXPECT_EQ(error.message, "Unable to parse path data: \"Expected number value\" at position 11");
}

// Each kind of paint, though none is of the parameter's own type, is taken by the paint setter
// on every call, the same value coming back; a colour is refused on every call alike.
TEST_F(LibraryCanvasTest, ThePaintSetterTakesEachKindOfPaintAndRefusesAColour)
{
    // Built in order of need: the solid paint and the stop each take the colour, and the gradient
    // takes a ramp holding that one stop. The owners live to the end of the test, so the plain
    // references passed below stay valid.
    RyOwned<RyCustomValue> color, solid, stop, gradient;
    ASSERT_TRUE(RyCanvasColorMakeRGBA(1, 0, 0, 1, color.out()));
    ASSERT_TRUE(RyCanvasSolidPaintMakeWithColor(color, solid.out()));
    ASSERT_TRUE(RyCanvasGradientStopMake(0, color, stop.out()));
    RyOwned<RyValue> ramp = List({RyValueOf(stop.get())});
    ASSERT_TRUE(
        RyCanvasGradientMakeWithRamp(0, RyValueAs<RyProperList>(ramp.get()), gradient.out()));
    for (RyCustomValueRef paint : {solid.get(), gradient.get()})
    {
        RyOwned<RyValue> back;
        ASSERT_TRUE(Call(m_module, "PaintAfterSetting", {RyValueOf(paint)}, back))
            << TakeErrorMessage();
        EXPECT_EQ(back.get(), RyValueOf(paint));
    }
    for (int pass = 0; pass < 2; pass++)
    {
        RyOwned<RyValue> back;
        EXPECT_FALSE(Call(m_module, "PaintAfterSetting", {RyValueOf(color.get())}, back));
        std::string message = TakeErrorMessage();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The text between the two checked pieces is left open.
        EXPECT_EQ(message.rfind("Value is not of correct type for passing as argument", 0), 0u)
            << message;
        EXPECT_NE(message.find("to parameter paint of com.vantrel.canvas.SetPaint"),
                  std::string::npos)
            << message;
    }
}

TEST_F(LibraryCanvasTest, ACanvasDrawsAsTheContextDoes)
{
    RyOwned<RyValue> width;
    ASSERT_TRUE(Call(m_module, "Width", {List({Real(10.2), Integer(3)})}, width))
        << TakeErrorMessage();
    // A width of 10.2 is rounded up to whole pixels, giving 11.
    EXPECT_EQ(IntegerOf(width), 11);

    RyOwned<RyValue> pixels;
    // The last list gives the rectangle by its edges, 1, 1, 3, 3. The direct drawing below gives
    // the same one as origin and size, {1, 1, 2, 2}.
    ASSERT_TRUE(Call(m_module, "Drawn",
                     {List({Integer(4), Integer(4)}), List({Integer(1), Integer(0), Integer(0)}),
                      List({Integer(1), Integer(1), Integer(3), Integer(3)})},
                     pixels))
        << TakeErrorMessage();
    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(4, 4, false, context));
    RyGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    RyGContextAddRectangle(context, {1, 1, 2, 2});
    RyGContextFill(context);
    // Flushed before the pixels are read, so that the drawing is finished in the buffer being
    // compared.
    RyGContextFlush(context);
    const uint32_t *direct = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    RyDataRef data = RyValueAs<RyData>(pixels.get());
    // 4 by 4 pixels of 4 bytes each make 64, which keeps the byte indexes in the loop within the
    // data.
    ASSERT_EQ(RyDataGetLength(data), 64u);
    const uint8_t *bytes = RyDataGetBytePtr(data);
    // In the module's data, bytes 1 to 3 of a pixel are red, green and blue. They are packed to
    // match the low 24 bits of the context's pixel, so FF 00 00 becomes 0xFF0000. The first byte
    // and the top 8 bits are left out of the comparison.
    for (uint32_t i = 0; i < 16; i++)
        EXPECT_EQ(uint32_t(bytes[i * 4 + 1]) << 16 | uint32_t(bytes[i * 4 + 2]) << 8 |
                      bytes[i * 4 + 3],
                  direct[i] & 0xFFFFFF)
            << i;
    // Pixel 5 is row 1, column 1 of the four-wide canvas, inside the rectangle. Without this
    // check, two blank canvases would also agree.
    EXPECT_EQ(direct[5] & 0xFFFFFF, 0xFF0000u);
    RyGContextRelease(context);
}

} // namespace
