// Patterns over real representations: the pattern holds the representation while it lives,
// measures it through its transform and draws its first frame, turned or not.
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/image/image_pattern.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "foundation/collections/data.h"
#include "objects/appearance/patterns.h"

namespace
{

class ImagePattern : public testing::Test
{
  protected:
    void SetUp() override
    {
        RyImageRepCacheInitialize();
        RyImageRepInstallPatternHooks();
        // Four opaque pixels: blue, green, red, alpha bytes.
        const uint8_t bytes[] = {0x99, 0x66, 0x33, 0xFF, 0x99, 0x66, 0x33, 0xFF,
                                 0x99, 0x66, 0x33, 0xFF, 0x99, 0x66, 0x33, 0xFF};
        RyDataRef data = nullptr;
        ASSERT_TRUE(RyDataCreateWithBytes(bytes, sizeof bytes, data));
        ASSERT_TRUE(RyImageRepCreateWithPixels(data, 2, 2, 0, false, rep));
        RyValueRelease(data);
    }
    void TearDown() override
    {
        RyPatternRelease(pattern);
        // The pattern gave its reference back: this release is the last.
        RyImageRepRelease(rep);
        EXPECT_EQ(RyImageRepCacheGetHead(), nullptr);
        RyPatternSetImageRepHooks(nullptr);
        RyImageRepCacheInitialize();
    }

    RyImageRep *rep = nullptr;
    RyPatternRef pattern = nullptr;
};

TEST_F(ImagePattern, AnUnturnedPatternDrawsTheFrameThroughItsTransform)
{
    ASSERT_TRUE(RyPatternCreateWithImageRep(rep, RyGAffineTransformMakeScale(3, 3), 0, pattern));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(RyPatternGetSize(pattern, width, height));
    EXPECT_EQ(width, 6u);
    EXPECT_EQ(height, 6u);
    RyGImageRef image = nullptr;
    RyGAffineTransform transform{};
    ASSERT_TRUE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeIdentity(), image,
                                                 transform));
    EXPECT_EQ(RyGImageGetWidth(image), 2);
    EXPECT_FLOAT_EQ(transform.a, 3);
    EXPECT_FLOAT_EQ(transform.d, 3);
    RyPatternUnlockImage(pattern, image);
}

TEST_F(ImagePattern, ATurnedPatternDrawsTheWholeFrameIntoItsCopy)
{
    ASSERT_TRUE(
        RyPatternCreateWithImageRep(rep,
                                    RyGAffineTransformConcat(RyGAffineTransformMakeRotation(90),
                                                             RyGAffineTransformMakeScale(4, 4)),
                                    0, pattern));
    RyGImageRef image = nullptr;
    RyGAffineTransform transform{};
    ASSERT_TRUE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeIdentity(), image,
                                                 transform));
    // A quarter turn of the 8 x 8 the frame becomes: every pixel of the copy is the frame's.
    ASSERT_EQ(RyGImageGetWidth(image), 8);
    ASSERT_EQ(RyGImageGetHeight(image), 8);
    for (int32_t at : {0, 7})
    {
        uint32_t pixel = 0;
        ASSERT_TRUE(RyGImageGetPixel(image, at, at, pixel));
        EXPECT_EQ(pixel, 0xFF336699u) << at;
    }
    // The copy's left edge lies at x -8 in user space, where the turn puts the frame.
    RyGPoint origin = RyGPointApplyAffineTransform({0, 0}, transform);
    EXPECT_NEAR(origin.x, -8, 1e-3);
    EXPECT_NEAR(origin.y, 0, 1e-3);
    RyPatternUnlockImage(pattern, image);
}

} // namespace
