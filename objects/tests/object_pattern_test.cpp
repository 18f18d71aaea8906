// Patterns objects paint with while open: acquired from the engine-wide cache on the first
// open, shared by every open object naming the same image, given back on the last close or
// when the pattern changes, and none when the image is missing or makes no pattern.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/object.h"
#include "objects/object_patterns.h"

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

} // namespace
