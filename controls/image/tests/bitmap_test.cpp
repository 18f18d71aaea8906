// Bitmaps: the premultiply arithmetic, the transparency scan, block copies, masks, the raster
// bridge and the signatures of encoded data.
#include <algorithm>

#include "controls/image/tests/image_test_support.h"
#include "graphics/context.h"

namespace
{

// Builds small bitmaps from 0xAARRGGBB words, runs bitmap operations on them and compares the
// resulting pixels, flags or masks with values worked out by hand. Two flags on the bitmap run
// through many of the tests: has_transparency says that some pixel is not opaque, has_alpha that
// some pixel lies strictly between clear and opaque. Operations read these flags as well as set
// them, so a few tests change has_transparency by hand to steer the next call. Tables of rows
// drive the cases that differ only in data, and the row's name is printed on failure. The last
// tests turn from pixels to the leading bytes of encoded images and to size limits.
struct PremultiplyRow
{
    const char *name;
    uint32_t alpha;
    // One value stands for red, green and blue alike, so a single expected number covers all three
    // channels.
    uint32_t channel;
    uint32_t premultiplied;
};

TEST(BitmapPremultiply, ChannelsFollowTheRoundedProduct)
{
    // The expected value is channel * alpha / 255 as a whole number: 100 * 200 / 255 is 78.4,
    // which gives 78, and 1 * 1 / 255 gives 0. Alpha 255 must return the channel unchanged.
    const PremultiplyRow rows[] = {
        {"hundred at two hundred", 200, 100, 78},
        {"full channel at half", 128, 255, 128},
        {"one at one", 1, 1, 0},
        {"opaque untouched", 255, 77, 77},
    };
    for (const PremultiplyRow &row : rows)
    {
        uint32_t pixel = row.alpha << 24 | row.channel << 16 | row.channel << 8 | row.channel;
        BitmapPtr bitmap = MakeBitmap(1, 1, {pixel});
        RyBitmapPremultiply(bitmap.get());
        uint32_t result = RyBitmapGetPixel(bitmap.get(), 0, 0);
        uint32_t c = row.premultiplied;
        EXPECT_EQ(result, row.alpha << 24 | c << 16 | c << 8 | c) << row.name;
    }
}

// Channel 100 at alpha 200 premultiplies to 78, and 78 * 255 / 200 is 99.45, so it comes back as
// 99 (0x63) rather than 0x64. At alpha 0 the colour is lost in the first step and nothing can
// restore it, so the pixel ends as 0.
TEST(BitmapPremultiply, RoundTripLosesOneStepAndTransparentIsZero)
{
    BitmapPtr bitmap = MakeBitmap(2, 1, {0xC8646464, 0x00FFFFFF});
    RyBitmapPremultiply(bitmap.get());
    RyBitmapUnpremultiply(bitmap.get());
    EXPECT_EQ(RyBitmapGetPixel(bitmap.get(), 0, 0), 0xC8636363u);
    EXPECT_EQ(RyBitmapGetPixel(bitmap.get(), 1, 0), 0u);
}

// Red 200 over alpha 100 is not a valid premultiplied pixel: 200 * 255 / 100 is 510, or 0x1FE. The
// plain version keeps the low byte, 0xFE, while the clamped one stops at 0xFF. Callers that cannot
// rule out such pixels get different colours from the two.
TEST(BitmapPremultiply, ChannelAboveAlphaWrapsUnlessClamped)
{
    BitmapPtr plain = MakeBitmap(1, 1, {0x64C80000});
    BitmapPtr clamped = MakeBitmap(1, 1, {0x64C80000});
    RyBitmapUnpremultiply(plain.get());
    RyBitmapUnpremultiplyClamped(clamped.get());
    EXPECT_EQ(RyBitmapGetPixel(plain.get(), 0, 0), 0x64FE0000u);
    EXPECT_EQ(RyBitmapGetPixel(clamped.get(), 0, 0), 0x64FF0000u);
}

TEST(BitmapPremultiply, OpaqueFlagLeavesPixelsAlone)
{
    BitmapPtr bitmap = MakeBitmap(1, 1, {0x80FF0000});
    // The flag is set against the pixel's real alpha of 0x80. Premultiplying goes by the flag and
    // not by the pixels, so a stale false value leaves the colours unscaled.
    bitmap->has_transparency = false;
    RyBitmapPremultiply(bitmap.get());
    EXPECT_EQ(RyBitmapGetPixel(bitmap.get(), 0, 0), 0x80FF0000u);
}

TEST(BitmapPremultiply, SharedWithTheGraphicsLibrary)
{
    // An unpremultiplied raster drawn by the graphics library must store the same bytes.
    BitmapPtr bitmap = MakeBitmap(3, 1, {0xC8646464, 0x80FFFFFF, 0x01010101});
    RyGImageRef image;
    // The image has to be made before the bitmap is premultiplied in place, because it must start
    // from the unpremultiplied pixels. The two results then come from separate conversions.
    ASSERT_TRUE(RyBitmapCopyAsGImage(bitmap.get(), false, image));
    RyBitmapPremultiply(bitmap.get());
    for (uint32_t x = 0; x < 3; x++)
    {
        // Comparing whole words catches a difference of one step in rounding, for example
        // 0x01010101, whose channels must come out as 0 on both sides.
        uint32_t pixel;
        ASSERT_TRUE(RyGImageGetPixel(image, int32_t(x), 0, pixel));
        EXPECT_EQ(pixel, RyBitmapGetPixel(bitmap.get(), x, 0)) << x;
    }
    RyGImageRelease(image);
}

struct TransparencyRow
{
    const char *name;
    std::vector<uint32_t> pixels;
    // True when at least one pixel has an alpha below 255, fully clear ones included.
    bool has_transparency;
    // True only when some pixel has an alpha from 1 to 254; clear pixels alone do not set it.
    bool has_alpha;
};

TEST(BitmapTransparency, ScanSetsBothFlags)
{
    // The second row puts a clear pixel before the partial one: a scan that stopped at the first
    // non-opaque pixel would report has_alpha as false.
    const TransparencyRow rows[] = {
        {"all opaque", {0xFF000000, 0xFF123456}, false, false},
        {"clear before partial", {0xFF000000, 0x00000000, 0x64000000}, true, true},
        {"only clear", {0x00000000, 0xFF000000}, true, false},
    };
    for (const TransparencyRow &row : rows)
    {
        BitmapPtr bitmap = MakeBitmap(uint32_t(row.pixels.size()), 1, row.pixels);
        // Starting from the opposite of the expected value proves that the scan writes the output
        // in both directions, and does not merely leave a lucky initial value.
        bool has_alpha = !row.has_alpha;
        EXPECT_EQ(RyBitmapGetTransparency(bitmap.get(), has_alpha), row.has_transparency)
            << row.name;
        EXPECT_EQ(has_alpha, row.has_alpha) << row.name;
    }
    // With no bitmap the call returns false and does not write the output, so a caller must
    // initialise it.
    bool untouched = true;
    EXPECT_FALSE(RyBitmapGetTransparency(nullptr, untouched));
    EXPECT_TRUE(untouched);
}

TEST(BitmapBlit, ClipsToBothBitmaps)
{
    BitmapPtr source =
        MakeBitmap(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006});
    BitmapPtr target = MakeBitmap(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    // Of the 5 by 5 block asked for, the source has 2 by 2 pixels from (1, 0), and the target has
    // room for 1 by 1 from (1, 1). The smaller extent wins on each axis, so just source pixel (1,
    // 0), 0xFF000002, arrives.
    RyBitmapBlit(source.get(), target.get(), 1, 0, 1, 1, 5, 5);
    EXPECT_EQ(PixelsOf(target.get()),
              (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000002}));
    // A destination point outside the destination copies nothing.
    RyBitmapBlit(source.get(), target.get(), 0, 0, 2, 0, 3, 2);
    EXPECT_EQ(RyBitmapGetPixel(target.get(), 0, 0), 0xFFFFFFFFu);
}

TEST(BitmapBlit, OnlyTheCopiedPixelsAddToTheDestinationsTransparency)
{
    struct Row
    {
        const char *name;
        uint32_t copied, elsewhere;
        bool transparency, alpha;
    };
    // The source's other pixels lie outside the copied rectangle and do not count.
    const Row rows[] = {
        {"opaque copied, clear elsewhere", 0xFF102030, 0, false, false},
        {"clear copied", 0, 0xFF102030, true, false},
        {"translucent copied", 0x80102030, 0, true, true},
    };
    for (const Row &row : rows)
    {
        BitmapPtr source = MakeBitmap(4, 4, std::vector<uint32_t>(16, row.elsewhere));
        RyBitmapSetPixel(source.get(), 1, 1, row.copied);
        // Brings the source's own flags up to date after the single pixel was set. In the first
        // row they then report transparency, which must not reach the target, since the copied
        // pixel is opaque.
        RyBitmapCheckTransparency(source.get());
        BitmapPtr target = MakeBitmap(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
        // A one-pixel block from (1, 1) to (5, 6); the differing coordinates would show up a
        // mix-up of source and destination or of x and y.
        RyBitmapBlit(source.get(), target.get(), 1, 1, 5, 6, 1, 1);
        EXPECT_EQ(RyBitmapGetPixel(target.get(), 5, 6), row.copied) << row.name;
        EXPECT_EQ(target->has_transparency, row.transparency) << row.name;
        EXPECT_EQ(target->has_alpha, row.alpha) << row.name;
    }
}

TEST(BitmapBlit, CopyRectOutsideTheSourceIsTransparent)
{
    BitmapPtr source = MakeBitmap(2, 2, {0xFF0000AA, 0xFF0000BB, 0xFF0000CC, 0xFF0000DD});
    RyBitmap *copy;
    // The rectangle is x, y, width, height. Its 3 by 2 area overlaps the source only at (1, 1), so
    // the copy keeps the full requested size with 0xFF0000DD first and clear pixels elsewhere. An
    // opaque source can therefore yield a copy with transparency.
    ASSERT_TRUE(RyBitmapCopyRect(source.get(), {1, 1, 3, 2}, copy));
    // The copy belongs to the caller; wrapping it at once frees it at the end of the test even
    // when a later assertion returns early.
    BitmapPtr owned(copy);
    EXPECT_EQ(PixelsOf(copy), (std::vector<uint32_t>{0xFF0000DD, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(copy->has_transparency);
    RyBitmap *whole;
    ASSERT_TRUE(RyBitmapCopyRect(source.get(), {0, 0, 2, 2}, whole));
    BitmapPtr owned_whole(whole);
    EXPECT_EQ(PixelsOf(whole), PixelsOf(source.get()));
}

TEST(BitmapBlit, BlitRectClipsTheSourceAndMovesTheDestinationWithIt)
{
    BitmapPtr source = MakeBitmap(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    BitmapPtr target = MakeBitmap(3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF));
    // The rectangle starts left of the source: its first column falls away and the copy
    // lands one column further right.
    RyBitmapBlitRect(target.get(), source.get(), 0, 0, {-1, 0, 3, 1});
    EXPECT_EQ(PixelsOf(target.get()), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000001, 0xFF000002,
                                                             0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
}

TEST(BitmapBlit, RectanglesAreClippedToTheBitmap)
{
    BitmapPtr bitmap = MakeBitmap(3, 2, std::vector<uint32_t>(6, 0xFF0000FF));
    // Columns 2 to 6 and rows -1 to 0 shrink to the single pixel (2, 0). Clearing it must also
    // raise has_transparency, which the later drawing steps depend on.
    RyBitmapClearRect(bitmap.get(), {2, -1, 5, 2});
    EXPECT_EQ(PixelsOf(bitmap.get()), (std::vector<uint32_t>{0xFF0000FF, 0xFF0000FF, 0, 0xFF0000FF,
                                                             0xFF0000FF, 0xFF0000FF}));
    EXPECT_TRUE(bitmap->has_transparency);
    const uint32_t patch[2] = {0xFF00FF00, 0x80FF0000};
    // The last argument is the distance between rows in bytes, 8 for two pixels. Writing the 0x80
    // pixel has to raise has_alpha as well.
    RyBitmapSetRect(bitmap.get(), {0, 1, 2, 1}, patch, 8);
    EXPECT_TRUE(bitmap->has_alpha);
    uint32_t copied[2] = {};
    RyBitmapGetRect(bitmap.get(), 0, 1, 2, 1, copied, 8);
    EXPECT_EQ(copied[1], 0x80FF0000u);
    // Only the part inside the bitmap is written, premultiplied.
    uint32_t buffer[4] = {7, 7, 7, 7};
    // Four pixels are requested from x 1 in a bitmap three wide, so two are written. The first
    // turns 0x80FF0000 into 0x80800000, the opaque one stays as it is, and the third slot keeps
    // its filler 7: callers must not expect the clipped part to be cleared.
    RyBitmapCopyRectPremultiplied(bitmap.get(), 1, 1, 4, 1, buffer, 16);
    EXPECT_EQ(buffer[0], 0x80800000u);
    EXPECT_EQ(buffer[1], 0xFF0000FFu);
    EXPECT_EQ(buffer[2], 7u);
}

TEST(BitmapPremultiply, ClampToAlphaLowersChannels)
{
    BitmapPtr bitmap = MakeBitmap(2, 1, {0x80FF4010, 0x00FFFFFF});
    // Unlike premultiplying, this only caps channels at alpha: red 0xFF falls to 0x80, while 0x40
    // and 0x10 are already below and stay. Alpha 0 forces the whole pixel to 0.
    RyBitmapClampToAlpha(bitmap.get());
    EXPECT_EQ(PixelsOf(bitmap.get()), (std::vector<uint32_t>{0x80804010, 0}));
}

TEST(BitmapMask, AlphaToMaskPadsTheLastByte)
{
    std::vector<uint32_t> pixels(9, 0x01000000);
    pixels[1] = 0;
    BitmapPtr bitmap = MakeBitmap(9, 1, pixels);
    uint8_t mask[3] = {0xAA, 0xAA, 0xAA};
    // Nine pixels fill one byte and one bit of the next, high bit first. The clear second pixel
    // gives 1011 1111, or 0xBF; even alpha 1 counts as set. The seven spare bits of the second
    // byte are zeroed, but the third byte keeps its 0xAA.
    RyBitmapExtractMask(bitmap.get(), mask, 3, 0);
    EXPECT_EQ(mask[0], 0xBF);
    EXPECT_EQ(mask[1], 0x80);
    EXPECT_EQ(mask[2], 0xAA);
}

TEST(BitmapMask, MaskToAlphaReadsFromTheOffsetBit)
{
    // Offset 3: the first pixel reads bit 4 of the first byte; the sixth moves to the next byte.
    uint8_t mask[2] = {0x12, 0x80};
    std::vector<uint32_t> pixels(6, 0x00112233);
    // From the fourth bit on, 0x12 gives 1, 0, 0, 1, 0 and the next byte gives 1. A set bit makes
    // the pixel opaque and keeps its colour; a clear bit zeroes the whole word, colour included.
    RyMaskToAlpha(pixels.data(), 24, mask, 2, 3, 6, 1);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF112233, 0, 0, 0xFF112233, 0, 0xFF112233}));
}

TEST(BitmapMask, ApplyMaskKeepsColourAndSetsFlags)
{
    BitmapPtr bitmap = MakeBitmap(2, 1, {0x80102030, 0x80405060});
    uint8_t mask[1] = {0x80};
    // The mask replaces the alpha instead of combining with it: bit 1 gives 255 and bit 0 gives 0,
    // whatever the old 0x80 was. No partial alpha is left, so has_alpha must drop to false.
    RyBitmapApplyMask(bitmap.get(), mask, 1);
    EXPECT_EQ(PixelsOf(bitmap.get()), (std::vector<uint32_t>{0xFF102030, 0x00405060}));
    EXPECT_TRUE(bitmap->has_transparency);
    EXPECT_FALSE(bitmap->has_alpha);
}

TEST(BitmapMask, AlphaPlaneApplyPremultiplies)
{
    uint32_t pixels[3] = {0xFF646464, 0x00FFFFFF, 0x12345678};
    uint8_t plane[3] = {200, 255, 0};
    // The plane's value replaces the old alpha, then the colour is scaled: 100 at 200 gives 78
    // (0x4E). The second pixel's former alpha of 0 has no influence, and plane value 0 clears the
    // word.
    RyAlphaPlaneApply(pixels, 12, plane, 3, 3, 1);
    EXPECT_EQ(pixels[0], 0xC84E4E4Eu);
    EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2], 0u);
    uint8_t extracted[3];
    RyAlphaPlaneExtract(pixels, 12, extracted, 3, 3, 1);
    EXPECT_EQ(extracted[0], 200);
}

TEST(BitmapGraphics, OpaqueFlagGivesAnOpaqueRaster)
{
    BitmapPtr bitmap = MakeBitmap(1, 1, {0x10FF0000});
    // The pixel's alpha of 0x10 would make it nearly invisible; the flag alone must select the
    // format that ignores alpha.
    bitmap->has_transparency = false;
    RyGRaster raster = RyBitmapGetRaster(bitmap.get(), false);
    EXPECT_EQ(raster.format, kRyGRasterFormatXRGB);
    RyGImageRef image;
    ASSERT_TRUE(RyBitmapCopyAsGImage(bitmap.get(), false, image));
    EXPECT_TRUE(RyGImageIsOpaque(image));
    RyGImageRelease(image);
}

TEST(BitmapGraphics, ConversionHandsTheBufferOver)
{
    // Ownership leaves the smart pointer because the conversion consumes the bitmap and sets the
    // raw pointer to null. Keeping the smart pointer would free it a second time.
    RyBitmap *bitmap = MakeBitmap(4, 3, std::vector<uint32_t>(12, 0x80FF0000)).release();
    const void *buffer = bitmap->pixels;
    RyGImageRef image;
    ASSERT_TRUE(RyBitmapConvertToGImage(bitmap, false, image));
    EXPECT_EQ(bitmap, nullptr);
    RyGRaster raster;
    ASSERT_TRUE(RyGImageGetRaster(image, raster));
    // The same address shows that the pixels were not copied. They were premultiplied within that
    // buffer, as the next check of 0x80800000 shows.
    EXPECT_EQ(raster.pixels, buffer);
    uint32_t pixel;
    ASSERT_TRUE(RyGImageGetPixel(image, 0, 0, pixel));
    EXPECT_EQ(pixel, 0x80800000u);
    RyGImageRelease(image);
}

struct SignatureRow
{
    const char *name;
    std::vector<uint8_t> bytes;
    // The expected answer of each recogniser; all four run on every row, so a signature must also
    // be refused by the other three.
    bool png, gif, jpeg, bmp;
};

TEST(ImageSignature, RecognisesEachFormat)
{
    // The near misses mark the limits: a PNG needs all eight signature bytes, a GIF version must
    // be a known one, and a JPEG start is accepted at nine bytes but not at eight. A fourth byte
    // of 0xFF is refused for JPEG.
    const SignatureRow rows[] = {
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, true, false, false, false},
        {"png cut short", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, false, false, false, false},
        {"gif 89a", {'G', 'I', 'F', '8', '9', 'a'}, false, true, false, false},
        {"gif 88a", {'G', 'I', 'F', '8', '8', 'a'}, false, false, false, false},
        {"jfif", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I'}, false, false, true, false},
        {"exif", {0xFF, 0xD8, 0xFF, 0xE1, 0, 0x10, 'E', 'x', 'i'}, false, false, true, false},
        {"adobe", {0xFF, 0xD8, 0xFF, 0xEE, 0, 0x0E, 'A', 'd', 'o'}, false, false, true, false},
        {"jpeg of eight bytes",
         {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F'},
         false,
         false,
         false,
         false},
        {"fill byte after start",
         {0xFF, 0xD8, 0xFF, 0xFF, 0, 0, 0, 0, 0},
         false,
         false,
         false,
         false},
        {"bmp", {'B', 'M'}, false, false, false, true},
    };
    for (const SignatureRow &row : rows)
    {
        RyDataRef data;
        ASSERT_TRUE(RyDataCreateWithBytes(row.bytes.data(), uint32_t(row.bytes.size()), data));
        EXPECT_EQ(RyImageDataIsPNG(data), row.png) << row.name;
        EXPECT_EQ(RyImageDataIsGIF(data), row.gif) << row.name;
        EXPECT_EQ(RyImageDataIsJPEG(data), row.jpeg) << row.name;
        EXPECT_EQ(RyImageDataIsBMP(data), row.bmp) << row.name;
        RyValueRelease(data);
    }
}

TEST(BitmapLimits, SidesAndBytesAreBounded)
{
    RyBitmap *bitmap = nullptr;
    // A side one past the limit fails even though the bitmap would be a single row, and the output
    // pointer stays null.
    EXPECT_FALSE(RyBitmapCreate(kRyImageMaxSide + 1, 1, bitmap));
    EXPECT_FALSE(RyImageSizeIsAllowed(kRyImageMaxSide, kRyImageMaxSide, 1));
    // 16384 by 16384 pixels at four bytes each come to 1 GiB, which is allowed. Doubling the third
    // argument doubles the total and is refused, so the limit covers the product and not just the
    // sides.
    EXPECT_TRUE(RyImageSizeIsAllowed(16384, 16384, 1));
    EXPECT_FALSE(RyImageSizeIsAllowed(16384, 16384, 2));
    EXPECT_EQ(bitmap, nullptr);
}

} // namespace
