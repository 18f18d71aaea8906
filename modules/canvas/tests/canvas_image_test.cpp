// Canvas images over the tests' representations: one value per representation and its
// description, the makers' errors and the size list, the limit on pixel images, the readers'
// errors, drawing whole images and parts of them, and patterns whose frame follows the drawing
// scale, each compared with the same drawing straight on a context.
#include "modules/canvas/canvas_image.h"

#include <cstring>

#include "foundation/collections/data.h"
#include "modules/canvas/canvas_draw.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/canvas/canvas_path.h"
#include "modules/canvas/tests/canvas_fake_image.h"
#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// An empty vector gives data of length 0. Several tests pass that with a size of their own, so the
// pixel maker must accept data that does not fill the image.
RyOwned<RyData> Bytes(std::vector<uint8_t> bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    return data;
}

// Opaque pixels: red, green, blue, white.
Value Quad()
{
    Value image;
    // Four bytes make a pixel, alpha first, so the 16 bytes are two rows of two: red and green,
    // then blue and white. Later checks rely on this layout, with green at x = 1 in the first row
    // and red in the first corner.
    EXPECT_TRUE(RyCanvasImageMakeWithPixels(
        2, 2, Bytes({0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        image.out()))
        << TakeErrorMessage();
    return image;
}

// A new canvas starts with its bytes at 0, which the tests rely on when they check that a refused
// drawing left no trace.
Value NewCanvas(uint32_t width, uint32_t height)
{
    Value canvas;
    EXPECT_TRUE(RyCanvasNewCanvasWithSize(Numbers({double(width), double(height)}), canvas.out()))
        << TakeErrorMessage();
    return canvas;
}

Value Rect(float left, float top, float right, float bottom)
{
    Value rect;
    EXPECT_TRUE(RyCanvasRectangleMakeWithLTRB(left, top, right, bottom, rect.out()));
    return rect;
}

std::vector<uint8_t> PixelsOf(RyCustomValueRef canvas)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyCanvasGetPixelDataOfCanvas(canvas, data.out()));
    const uint8_t *bytes = RyDataGetBytePtr(data);
    // The bytes are copied into the vector before the data holder goes out of scope, so the result
    // does not point into released memory.
    return {bytes, bytes + RyDataGetLength(data)};
}

// A context's pixels in the canvas's A, R, G, B byte order.
std::vector<uint8_t> PixelsOf(RyGContextRef context, uint32_t count)
{
    // Drawing that is still pending has to reach the pixels before they are read.
    RyGContextFlush(context);
    const auto *words = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    std::vector<uint8_t> bytes;
    // The count is in pixels, so 64 gives 256 bytes. Shifting from the top byte down gives the
    // same order on machines of either byte order: 0xFFFF0000 becomes FF, FF, 00, 00. The words
    // are read as one run, without padding between rows.
    for (uint32_t i = 0; i < count; i++)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(uint8_t(words[i] >> shift));
    return bytes;
}

TEST(CanvasImage, OneRepresentationIsOneValueAndDescribesItsSize)
{
    Value image = Quad();
    Value again;
    // The image's own representation is handed in again, so the call must find the existing value
    // and not wrap the representation a second time.
    ASSERT_TRUE(RyCanvasImageCreateWithImageRep(RyCanvasImageGetImageRep(image), again.out()));
    EXPECT_EQ(image.get(), again.get());
    // The second value was the first one: the reference it added went back.
    EXPECT_EQ(FakeRepOf(image).references, 1);
    EXPECT_EQ(Described(RyValueOf(image.get())), "<image 2x2>");
    // Without a geometry the description drops the size and does not fail.
    FakeRepOf(image).geometry_fails = true;
    EXPECT_EQ(Described(RyValueOf(image.get())), "<image>");
    // The second quad has the same pixels but its own representation. Identity follows the
    // representation, so the two stay different values.
    Value other = Quad();
    EXPECT_NE(image.get(), other.get());
}

TEST(CanvasImage, ARepresentationGoesWithItsLastValue)
{
    // The counter is shared by the whole test program, so the test compares with its value at the
    // start and does not expect 0.
    int alive = g_fake_images_alive;
    {
        Value image = Quad();
        Value pattern;
        ASSERT_TRUE(RyCanvasPatternMakeWithImage(image, pattern.out()));
        // The pattern holds the image and makes no second representation. At the end of the block
        // the pattern goes first and the image after it, and then the representation must be gone.
        EXPECT_EQ(g_fake_images_alive, alive + 1);
    }
    EXPECT_EQ(g_fake_images_alive, alive);
}

// A path that the tests' representations refuse, with the message expected from both the path
// maker and the resource file maker.
struct MakerCase
{
    const char *path;
    const char *error;
};

// The fixture has no state; it exists to carry the parameter type.
class CanvasImageMakers : public testing::TestWithParam<MakerCase>
{
};

TEST_P(CanvasImageMakers, AFailureRaisesItsOwnReasonOrTheMakersError)
{
    Value image;
    EXPECT_FALSE(RyCanvasImageMakeWithPath(Text(GetParam().path), image.out()));
    EXPECT_EQ(TakeErrorMessage(), GetParam().error);
    EXPECT_FALSE(RyCanvasImageMakeWithResourceFile(Text(GetParam().path), image.out()));
    EXPECT_EQ(TakeErrorMessage(), GetParam().error);
    EXPECT_EQ(image.get(), nullptr);
}

// For "missing" the maker supplies its general message. For "stackless" a more exact error has
// been raised already, and the maker must leave it standing and not cover it with the general one.
INSTANTIATE_TEST_SUITE_P(Paths, CanvasImageMakers,
                         testing::Values(MakerCase{"missing",
                                                   "Unable to create image from reference."},
                                         MakerCase{"stackless", "no default stack"}));

TEST(CanvasImage, DataThatIsNoImageRaisesTheDataError)
{
    Value image;
    // Two bytes are refused, while the four bytes further down are enough for one pixel and give a
    // width of 1.
    EXPECT_FALSE(RyCanvasImageMakeWithData(Bytes({1, 2}), image.out()));
    EXPECT_EQ(TakeErrorType(), "com.vantrel.canvas.ImageRepDataError");
    ASSERT_TRUE(RyCanvasImageMakeWithData(Bytes({0xFF, 1, 2, 3}), image.out()));
    uint32_t width = 0;
    ASSERT_TRUE(RyCanvasImageGetWidth(image, width));
    EXPECT_EQ(width, 1u);
}

TEST(CanvasImage, TheSizeListTakesTwoNumbers)
{
    Value image;
    ASSERT_TRUE(
        RyCanvasImageMakeWithPixelsWithSizeAsList(Numbers({3, 1.9}), Bytes({}), image.out()))
        << TakeErrorMessage();
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(RyCanvasImageGetWidth(image, width) && RyCanvasImageGetHeight(image, height));
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 1u);

    RyOwned<RyValue> two = Number(2);
    RyOwned<RyString> word = Text("2");
    // A string that reads as a number is still not a number here, so the last list is refused
    // although it has two elements.
    RyOwned<RyProperList> lists[] = {Numbers({}), Numbers({2}), Numbers({2, 2, 2}),
                                     ListOf({RyValueOf(word.get()), two.get()})};
    for (const RyOwned<RyProperList> &list : lists)
    {
        Value none;
        EXPECT_FALSE(RyCanvasImageMakeWithPixelsWithSizeAsList(list, Bytes({}), none.out()));
        EXPECT_EQ(TakeErrorMessage(),
                  "image size parameter must be a list of 2 integers greater than 0.");
    }
}

TEST(CanvasImage, HugePixelImagesAreRefusedBeforeAnythingIsMade)
{
    int makes = g_fake_image_calls.makes;
    // The first two sizes fail on one long side. In the third, both sides are shorter than the
    // refused 32768, but together they make 400,000,000 pixels, so the total is limited too. The
    // accepted 16384 by 16384 at the end has 268,435,456.
    const uint32_t sizes[][2] = {{32768, 1}, {1, 40000}, {20000, 20000}};
    for (const auto &size : sizes)
    {
        Value image;
        EXPECT_FALSE(RyCanvasImageMakeWithPixels(size[0], size[1], Bytes({}), image.out()));
        EXPECT_EQ(TakeErrorType(), "com.vantrel.canvas.ImageRepPixelsError");
    }
    Value negative;
    // Neither number fits an unsigned 32-bit side. They must be refused as a bad size and not wrap
    // round to a small one that would pass; as the list does hold two numbers, its format error is
    // not the one raised.
    EXPECT_FALSE(
        RyCanvasImageMakeWithPixelsWithSizeAsList(Numbers({-5, 1e12}), Bytes({}), negative.out()));
    EXPECT_EQ(TakeErrorType(), "com.vantrel.canvas.ImageRepPixelsError");
    // The count of makes is compared before the accepted size is tried, so what that one adds does
    // not disturb it.
    EXPECT_EQ(g_fake_image_calls.makes, makes);
    Value largest;
    EXPECT_TRUE(RyCanvasImageMakeWithPixels(16384, 16384, Bytes({}), largest.out()));
}

TEST(CanvasImage, ReadersRaiseTheirErrors)
{
    Value image = Quad();
    RyOwned<RyData> pixels;
    ASSERT_TRUE(RyCanvasImageGetPixels(image, pixels.out()));
    // 2 * 2 pixels of 4 bytes each.
    EXPECT_EQ(RyDataGetLength(pixels), 16u);
    double density = 0;
    ASSERT_TRUE(RyCanvasImageGetDensity(image, density));
    EXPECT_EQ(density, 72);

    // The failures are switched on one after the other: first the lock, which the pixel reader
    // needs, then the geometry, which the width and height readers need.
    FakeRepOf(image).lock_fails = true;
    EXPECT_FALSE(RyCanvasImageGetPixels(image, pixels.out()));
    EXPECT_EQ(TakeErrorType(), "com.vantrel.canvas.ImageRepLockError");
    FakeRepOf(image).geometry_fails = true;
    uint32_t side = 0;
    EXPECT_FALSE(RyCanvasImageGetWidth(image, side));
    EXPECT_EQ(TakeErrorMessage(), "Unable to get image geometry.");
    EXPECT_FALSE(RyCanvasImageGetHeight(image, side));
    EXPECT_EQ(TakeErrorType(), "com.vantrel.canvas.ImageRepGetGeometryError");
}

TEST(CanvasImage, AnImageOfUnknownSizeRaisesAndIsNotDrawn)
{
    Value canvas = NewCanvas(4, 4), image = Quad();
    FakeRepOf(image).geometry_fails = true;
    // Noting the renders shows that drawing stopped before it reached the representation, besides
    // the canvas staying blank.
    int renders = g_fake_image_calls.renders;
    EXPECT_FALSE(RyCanvasDrawImage(image, Rect(0, 0, 4, 4), canvas));
    EXPECT_EQ(TakeErrorType(), "com.vantrel.canvas.ImageRepGetGeometryError");
    EXPECT_EQ(g_fake_image_calls.renders, renders);
    for (uint8_t byte : PixelsOf(canvas))
        EXPECT_EQ(byte, 0);
}

TEST(CanvasImage, DrawingTakesTheWholeImageOrTheSourceWithTheResizeQuality)
{
    Value canvas = NewCanvas(8, 8), image = Quad();
    // The quality is set before each drawing and must be the one passed on, and its name is
    // matched whatever its case. Without a source rectangle the source is the full 2 by 2 image.
    ASSERT_TRUE(RyCanvasSetImageResizeQualityAsString(Text("None"), canvas));
    ASSERT_TRUE(RyCanvasDrawImage(image, Rect(0, 0, 8, 8), canvas));
    EXPECT_EQ(g_fake_image_calls.source.width, 2);
    EXPECT_EQ(g_fake_image_calls.source.height, 2);
    EXPECT_EQ(g_fake_image_calls.quality, kRyGImageFilterNone);
    ASSERT_TRUE(RyCanvasSetImageResizeQualityAsString(Text("high"), canvas));
    // The helper takes edges while the recorded rectangles hold an origin and a size, so (1, 0, 2,
    // 1) is seen as x = 1 with a width of 1. That picks the green pixel for the lower right
    // quarter.
    ASSERT_TRUE(RyCanvasDrawRectOfImage(Rect(1, 0, 2, 1), image, Rect(4, 4, 8, 8), canvas));
    EXPECT_EQ(g_fake_image_calls.source.x, 1);
    EXPECT_EQ(g_fake_image_calls.source.width, 1);
    EXPECT_EQ(g_fake_image_calls.destination.x, 4);
    EXPECT_EQ(g_fake_image_calls.quality, kRyGImageFilterHigh);

    RyGContextRef context;
    ASSERT_TRUE(RyGContextCreate(8, 8, false, context));
    RyGImageRef frame = FakeRepOf(image).image;
    // The same two drawings in the same order, since the second covers part of the first. These
    // rectangles are origin and size: the edges (4, 4, 8, 8) become {4, 4, 4, 4}.
    RyGContextDrawRectOfImage(context, frame, {0, 0, 2, 2}, {0, 0, 8, 8}, kRyGImageFilterNone);
    RyGContextDrawRectOfImage(context, frame, {1, 0, 1, 1}, {4, 4, 4, 4}, kRyGImageFilterHigh);
    EXPECT_EQ(PixelsOf(canvas), PixelsOf(context, 64));
    RyGContextRelease(context);
}

// A pattern scaled 2× over the quad, filling the canvas, beside the same paint made on the
// context; the frame is locked at the scale the drawing reaches.
TEST(CanvasImage, APatternFollowsItsTransformAndTheDrawingScale)
{
    struct Case
    {
        float canvas_scale;
        float frame_scale;
    };
    for (Case c : {Case{1, 1}, Case{2, 2}})
    {
        Value canvas = NewCanvas(12, 12), image = Quad(), pattern;
        FakeRepOf(image).frame_scale = c.frame_scale;
        ASSERT_TRUE(RyCanvasPatternMakeWithScaledImage(image, 2, 2, pattern.out()));
        ASSERT_TRUE(RyCanvasSetPaint(pattern, canvas));
        // The scale changes after the paint is set, yet the density checked below includes it. The
        // frame therefore has to be locked for the scale in force at the fill: 2 * 1 = 2 in the
        // first case and 2 * 2 = 4 in the second.
        ASSERT_TRUE(RyCanvasScale(canvas, c.canvas_scale, c.canvas_scale));
        Value path;
        ASSERT_TRUE(RyCanvasPathMakeWithRectangle(Rect(0, 0, 6, 6), path.out()));
        ASSERT_TRUE(RyCanvasFillPath(path, canvas));
        EXPECT_EQ(g_fake_image_calls.locked_density, 2 * c.canvas_scale);

        RyGContextRef context;
        ASSERT_TRUE(RyGContextCreate(12, 12, false, context));
        RyGContextConcatCTM(context, RyGAffineTransformMakeScale(c.canvas_scale, c.canvas_scale));
        // A frame with 2 image pixels per logical pixel would come out twice as large, so its
        // scale is divided out: 2 / 1 = 2 in the first case, 2 / 2 = 1 in the second.
        float s = 2 / c.frame_scale;
        // No resize quality was set on the canvas, and its pattern must then match a medium
        // filter.
        RyGContextSetFillPattern(context, FakeRepOf(image).image, RyGAffineTransformMakeScale(s, s),
                                 kRyGImageFilterMedium);
        // At scale 2 the 6 by 6 rectangle fills the 12 by 12 pixels. At scale 1 it covers a
        // quarter of them, so the comparison also checks that the rest stayed clear.
        RyGContextAddRectangle(context, {0, 0, 6, 6});
        RyGContextFill(context);
        std::vector<uint8_t> drawn = PixelsOf(canvas);
        EXPECT_EQ(drawn, PixelsOf(context, 144)) << "scale " << c.canvas_scale;
        // The image's red corner covers the pattern's first 2 × 2 user units.
        size_t inside = (12 + 1) * 4;
        // Pixel (1, 1) starts at byte 52, with alpha there, red at 53 and green at 54. Red need
        // only exceed green, because the filter may blend in the neighbouring colours.
        EXPECT_GT(drawn[inside + 1], drawn[inside + 2]);
        EXPECT_EQ(drawn[inside], 0xFF);
        RyGContextRelease(context);
    }
}

TEST(CanvasImage, APatternWhoseFrameCannotBeLockedPaintsNothing)
{
    Value canvas = NewCanvas(4, 4), image = Quad(), pattern, path;
    FakeRepOf(image).lock_fails = true;
    // A failing lock does not disturb making or setting the pattern, and even the fill reports
    // success. This differs from drawing an image of unknown size, which raises an error.
    ASSERT_TRUE(RyCanvasPatternMakeWithImage(image, pattern.out()));
    ASSERT_TRUE(RyCanvasSetPaint(pattern, canvas));
    ASSERT_TRUE(RyCanvasPathMakeWithRectangle(Rect(0, 0, 4, 4), path.out()));
    ASSERT_TRUE(RyCanvasFillPath(path, canvas));
    for (uint8_t byte : PixelsOf(canvas))
        EXPECT_EQ(byte, 0);
}

} // namespace
