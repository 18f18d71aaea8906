// Patterns objects paint with while open: acquired from the engine-wide cache on the first
// open, shared by every open object naming the same image, given back on the last close or
// when the pattern changes, and none when the image is missing or makes no pattern. Patterns
// over a representation lock the frame made for the device's density, and keep a turned copy
// of it while the density stays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "objects/appearance/patterns.h"
#include "objects/object/object.h"

namespace
{

// Image objects the tests stand up: id 1001 and 1002 make patterns, 1003 makes none.
struct Images
{
    RyObject first, second, barren;
    uint32_t made = 0;
};
Images *s_images = nullptr;

RyObject *FindImage(RyObject *, uint32_t id)
{
    switch (id)
    {
    case 1001:
        return &s_images->first;
    case 1002:
        return &s_images->second;
    case 1003:
        return &s_images->barren;
    default:
        return nullptr;
    }
}

RyPatternRef MakePattern(RyObject *image)
{
    if (image == &s_images->barren) return nullptr;
    uint32_t pixel = 0xFF336699;
    RyGRaster raster{};
    raster.width = 1;
    raster.height = 1;
    raster.stride = 4;
    raster.pixels = &pixel;
    RyPatternRef pattern = nullptr;
    EXPECT_TRUE(RyPatternCreateWithImage(raster, 0.5f, 2, pattern));
    s_images->made += 1;
    return pattern;
}

class ObjectPattern : public testing::Test
{
  protected:
    void SetUp() override
    {
        s_images = &m_images;
        RyPatternCacheSetImageHooks(FindImage, MakePattern);
    }
    void TearDown() override
    {
        for (RyObject *object : {&a, &b})
            while (object->GetOpenCount() != 0)
                (void)object->Close();
        EXPECT_EQ(RyPatternCacheCount(), 0u) << "every use was given back";
        RyPatternCacheSetImageHooks(nullptr, nullptr);
        RyPatternCacheClear();
        s_images = nullptr;
    }

    Images m_images;
    RyObject a, b;
};

TEST_F(ObjectPattern, OpenObjectsShareTheirImagesPattern)
{
    a.SetPatternId(1, 1001);
    b.SetPatternId(3, 1001);
    EXPECT_EQ(a.GetPatternObject(1), nullptr) << "closed";
    (void)a.Open();
    (void)b.Open();
    ASSERT_NE(a.GetPatternObject(1), nullptr);
    EXPECT_EQ(a.GetPatternObject(1), b.GetPatternObject(3));
    EXPECT_EQ(m_images.made, 1u);
    EXPECT_EQ(RyPatternCacheCount(), 1u);
    uint32_t filter = 0;
    ASSERT_TRUE(RyPatternGetFilter(a.GetPatternObject(1), filter));
    EXPECT_EQ(filter, 2u);
    EXPECT_EQ(RyPatternGetTransform(a.GetPatternObject(1)).a, 0.5f);
    EXPECT_TRUE(RyPatternIsOpaque(a.GetPatternObject(1)));

    // A second open changes nothing; the last close of the last user frees the entry.
    (void)a.Open();
    (void)a.Close();
    EXPECT_NE(a.GetPatternObject(1), nullptr);
    (void)a.Close();
    EXPECT_EQ(a.GetPatternObject(1), nullptr);
    EXPECT_EQ(RyPatternCacheCount(), 1u) << "b still uses it";
    (void)b.Close();
    EXPECT_EQ(RyPatternCacheCount(), 0u);
}

TEST_F(ObjectPattern, ChangingAPatternWhileOpenSwapsItsUse)
{
    a.SetPatternId(0, 1001);
    (void)a.Open();
    RyPattern *before = a.GetPatternObject(0);
    ASSERT_NE(before, nullptr);
    a.SetPatternId(0, 1002);
    ASSERT_NE(a.GetPatternObject(0), nullptr);
    EXPECT_NE(a.GetPatternObject(0), before);
    EXPECT_EQ(RyPatternCacheCount(), 1u) << "the first image's entry went with its last use";

    uint32_t index = 0;
    ASSERT_TRUE(a.GetPatternIndex(0, index));
    a.RemovePattern(0, index);
    EXPECT_EQ(a.GetPatternObject(0), nullptr);
    EXPECT_EQ(RyPatternCacheCount(), 0u);
}

TEST_F(ObjectPattern, AMissingImageOrOneWithoutAPatternGivesNone)
{
    const struct
    {
        const char *name;
        uint32_t id;
    } rows[] = {{"no such image", 77}, {"an image that makes no pattern", 1003}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        a.SetPatternId(2, row.id);
        (void)a.Open();
        EXPECT_EQ(a.GetPatternObject(2), nullptr);
        EXPECT_EQ(RyPatternCacheCount(), 0u) << "nothing is kept for it";
        (void)a.Close();
    }
    // Without the image library's hooks no image is ever found.
    RyPatternCacheSetImageHooks(nullptr, nullptr);
    a.SetPatternId(2, 1001);
    (void)a.Open();
    EXPECT_EQ(a.GetPatternObject(2), nullptr);
}

// A solid image of the size, each pixel the colour.
RyGImageRef SolidImage(uint32_t width, uint32_t height, uint32_t colour = 0xFF336699)
{
    std::vector<uint32_t> pixels(size_t(width) * height, colour);
    RyGRaster raster = {kRyGRasterFormatARGB, width, height, width * 4, pixels.data()};
    RyGImageRef image = nullptr;
    EXPECT_TRUE(RyGImageCreateWithRaster(raster, image));
    return image;
}

// A representation of a 10 x 10 picture whose frames come at whole densities: asked for 1.3
// it gives the frame of density 2, 20 x 20 pixels. It counts references, locks and frames made.
struct FakeRep
{
    uint32_t references = 1;
    uint32_t locked = 0;
    uint32_t frames_made = 0;
    bool knows_size = true;
    bool gives_frames = true;
    std::vector<float> densities;
};

FakeRep &Fake(RyImageRep *rep)
{
    return *reinterpret_cast<FakeRep *>(rep);
}

const RyPatternImageRepHooks kFakeHooks = {
    [](RyImageRep *rep) -> RyImageRep *
    {
        Fake(rep).references += 1;
        return rep;
    },
    [](RyImageRep *rep) { Fake(rep).references -= 1; },
    [](RyImageRep *rep, uint32_t &r_width, uint32_t &r_height)
    {
        r_width = r_height = 10;
        return Fake(rep).knows_size;
    },
    [](RyImageRep *rep, float density, RyPatternFrame &r_frame)
    {
        FakeRep &fake = Fake(rep);
        fake.densities.push_back(density);
        if (!fake.gives_frames) return false;
        float scale = std::ceil(density);
        r_frame = {SolidImage(uint32_t(10 * scale), uint32_t(10 * scale)), scale, scale};
        fake.frames_made += 1;
        fake.locked += 1;
        return true;
    },
    [](RyImageRep *rep, RyPatternFrame &frame)
    {
        Fake(rep).locked -= 1;
        RyGImageRelease(frame.image);
    },
};

class RepPattern : public testing::Test
{
  protected:
    void SetUp() override { RyPatternSetImageRepHooks(&kFakeHooks); }
    void TearDown() override
    {
        RyPatternRelease(pattern);
        EXPECT_EQ(rep.references, 1u) << "the pattern gave its reference back";
        EXPECT_EQ(rep.locked, 0u) << "every frame was unlocked";
        RyPatternSetImageRepHooks(nullptr);
    }
    RyPatternRef Make(RyGAffineTransform transform)
    {
        EXPECT_TRUE(RyPatternCreateWithImageRep(reinterpret_cast<RyImageRep *>(&rep), transform, 2,
                                                pattern));
        return pattern;
    }

    FakeRep rep;
    RyPatternRef pattern = nullptr;
};

TEST(PatternSize, TheImageSizeMappedThroughTheTransformRoundsUp)
{
    const struct
    {
        const char *name;
        float scale;
        uint32_t side;
    } rows[] = {
        {"scale 1", 1.0f, 10},
        {"scale 1.5", 1.5f, 15},
        {"scale 1.55", 1.55f, 16},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<uint32_t> pixels(100, 0xFF000000);
        RyGRaster raster = {kRyGRasterFormatARGB, 10, 10, 40, pixels.data()};
        RyPatternRef pattern = nullptr;
        ASSERT_TRUE(RyPatternCreateWithImage(raster, row.scale, 0, pattern));
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(RyPatternGetSize(pattern, width, height));
        EXPECT_EQ(width, row.side);
        EXPECT_EQ(height, row.side);
        RyPatternRelease(pattern);
    }
    uint32_t width, height;
    EXPECT_FALSE(RyPatternGetSize(nullptr, width, height));
}

TEST(PatternLock, AFixedImageIsHandedOutWithItsTransform)
{
    uint32_t pixel = 0xFF102030;
    RyGRaster raster = {kRyGRasterFormatARGB, 1, 1, 4, &pixel};
    RyPatternRef pattern = nullptr;
    ASSERT_TRUE(RyPatternCreateWithImage(raster, 0.5f, 0, pattern));
    RyGImageRef image = nullptr;
    RyGAffineTransform transform{};
    ASSERT_TRUE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeScale(3, 3), image,
                                                 transform));
    EXPECT_EQ(image, RyPatternGetImage(pattern));
    EXPECT_EQ(transform.a, 0.5f);
    EXPECT_EQ(transform.d, 0.5f);
    RyPatternUnlockImage(pattern, image);
    RyPatternRelease(pattern);

    EXPECT_FALSE(RyPatternLockForContextTransform(nullptr, RyGAffineTransformMakeIdentity(), image,
                                                  transform));
}

TEST_F(RepPattern, TheRepresentationKnowsTheSizeOrNoneIsGiven)
{
    Make(RyGAffineTransformMakeScale(2, 3));
    EXPECT_EQ(rep.references, 2u);
    EXPECT_EQ(RyPatternGetImageRep(pattern), reinterpret_cast<RyImageRep *>(&rep));
    EXPECT_EQ(RyPatternGetImage(pattern), nullptr);
    EXPECT_FALSE(RyPatternIsOpaque(pattern)) << "only a fixed image can say";
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(RyPatternGetSize(pattern, width, height));
    EXPECT_EQ(width, 20u);
    EXPECT_EQ(height, 30u);
    rep.knows_size = false;
    EXPECT_FALSE(RyPatternGetSize(pattern, width, height));
}

TEST_F(RepPattern, AnUnturnedPatternDrawsTheFrameForTheDeviceDensity)
{
    Make(RyGAffineTransformMakeScale(0.5f, 0.5f));
    RyGImageRef image = nullptr;
    RyGAffineTransform transform{};
    // A device scale of 2.6 under the pattern's half scale asks for density 1.3.
    ASSERT_TRUE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeScale(2.6f, 2.6f),
                                                 image, transform));
    ASSERT_EQ(rep.densities.size(), 1u);
    EXPECT_FLOAT_EQ(rep.densities[0], 1.3f);
    EXPECT_EQ(RyGImageGetWidth(image), 20) << "the frame of density 2";
    // Frame pixels to user space: the frame's half, then the pattern's half.
    EXPECT_FLOAT_EQ(transform.a, 0.25f);
    EXPECT_FLOAT_EQ(transform.d, 0.25f);
    EXPECT_EQ(transform.b, 0.0f);
    EXPECT_EQ(rep.locked, 0u) << "the frame is unlocked before the answer";
    RyPatternUnlockImage(pattern, image);
}

TEST_F(RepPattern, ATurnedPatternKeepsItsCopyUntilTheDensityChanges)
{
    // An eighth of a turn, in degrees.
    Make(RyGAffineTransformMakeRotation(45));
    RyGImageRef first = nullptr, again = nullptr, denser = nullptr;
    RyGAffineTransform transform{};
    ASSERT_TRUE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeIdentity(), first,
                                                 transform));
    // The density of a turned unit is its reach across: |cos| + |sin|.
    EXPECT_NEAR(rep.densities[0], std::sqrt(2.0f), 1e-5);
    // The whole turned 20 x 20 frame fits the copy, whose centre maps back to where the
    // picture's centre (5, 5) turns to.
    int32_t side = RyGImageGetWidth(first);
    EXPECT_GE(side, 28);
    EXPECT_LE(side, 30);
    RyGPoint centre = RyGPointApplyAffineTransform({side / 2.0f, side / 2.0f}, transform);
    EXPECT_NEAR(centre.x, 0.0f, 0.5f);
    EXPECT_NEAR(centre.y, 5 * std::sqrt(2.0f), 0.5f);
    uint32_t pixel = 0;
    ASSERT_TRUE(RyGImageGetPixel(first, side / 2, side / 2, pixel));
    EXPECT_EQ(pixel, 0xFF336699u) << "the frame drawn in the middle";
    RyPatternUnlockImage(pattern, first);

    ASSERT_TRUE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeIdentity(), again,
                                                 transform));
    EXPECT_EQ(again, first) << "the same frame scale reuses the copy";
    RyPatternUnlockImage(pattern, again);

    // A screen of twice the pixels asks for density 2.83: frames of scale 3, a new copy.
    ASSERT_TRUE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeScale(2, 2), denser,
                                                 transform));
    EXPECT_NE(denser, first);
    EXPECT_GT(RyGImageGetWidth(denser), side);
    RyPatternUnlockImage(pattern, denser);
}

TEST_F(RepPattern, NoFrameMeansNoImageAndTheCallerKeepsItsPaint)
{
    Make(RyGAffineTransformMakeIdentity());
    rep.gives_frames = false;
    RyGImageRef image = nullptr;
    RyGAffineTransform transform = RyGAffineTransformMakeIdentity();
    EXPECT_FALSE(RyPatternLockForContextTransform(pattern, RyGAffineTransformMakeIdentity(), image,
                                                  transform));
    EXPECT_EQ(image, nullptr);
}

} // namespace
