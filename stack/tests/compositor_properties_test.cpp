// The stack properties over its tile cache, written and read as a script would: what makes and
// removes the cache, the compositor types there are, and the settings refused.
#include <gtest/gtest.h>

#include <string>

#include "foundation/collections/array.h"
#include "script/property_ids.h"
#include "stack/compositing/tile_cache.h"
#include "stack/tests/property_test_support.h"

namespace
{

class RedControl : public TestControl
{
  public:
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground({0xFFFF, 0, 0});
        context.FillRect(GetRect(), false);
    }
};

class CompositorPropertiesTest : public PropertyFixture
{
  protected:
    // The property set to empty itself, as "set ... to empty" does.
    bool WriteEmpty(uint32_t property)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(kRyEmptyString);
        value.type = kRyExecValueTypeValueRef;
        return stack->SetProperty(context, 0, property, nullptr, false, value);
    }
};

TEST_F(CompositorPropertiesTest, TheCacheIsMadeSizedAndRemovedByItsProperties)
{
    constexpr uint32_t kAccelerated = kRyPropertyAcceleratedRendering,
                       kType = kRyPropertyCompositorType, kLimit = kRyPropertyCompositorCacheLimit,
                       kTileSize = kRyPropertyCompositorTileSize;
    const struct
    {
        const char *name;
        uint32_t property;
        // Null for empty itself.
        const char *value;
        bool taken;
        const char *errors;
        // Then read: acceleratedrendering, compositortype, cache limit, tile size.
        const char *state;
    } rows[] = {
        {"a tile size without a cache is taken", kTileSize, "64", true, "", "false,,,"},
        {"accelerated rendering", kAccelerated, "true", true, "", "true,Software,33554432,32"},
        {"tile size 48", kTileSize, "48", false, "744,0,0", "true,Software,33554432,32"},
        {"tile size 512", kTileSize, "512", false, "744,0,0", "true,Software,33554432,32"},
        {"tile size 64", kTileSize, "64", true, "", "true,Software,33554432,64"},
        {"an empty tile size", kTileSize, nullptr, false, "354,0,0", "true,Software,33554432,64"},
        {"an empty cache limit", kLimit, nullptr, false, "354,0,0", "true,Software,33554432,64"},
        {"a cache limit", kLimit, "1000000", true, "", "true,Software,1000000,64"},
        {"accelerated again keeps the cache", kAccelerated, "true", true, "",
         "true,Software,1000000,64"},
        {"opengl is not here", kType, "opengl", false, "746,0,0", "true,Software,1000000,64"},
        {"nor CoreGraphics", kType, "CoreGraphics", false, "746,0,0", "true,Software,1000000,64"},
        {"the empty type removes the cache", kType, "", true, "", "false,,,"},
        {"the software compositor makes a smaller cache", kType, "Software", true, "",
         "true,Software,4194304,32"},
        {"accelerated rendering off", kAccelerated, "false", true, "", "false,,,"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value != nullptr ? Write(*stack, row.property, row.value)
                                       : WriteEmpty(row.property),
                  row.taken);
        EXPECT_EQ(Errors(), row.errors);
        std::string state = Read(*stack, kAccelerated) + "," + Read(*stack, kType) + "," +
                            Read(*stack, kLimit) + "," + Read(*stack, kTileSize);
        EXPECT_EQ(state, row.state);
    }
}

// The cache's counts by name: what a frame rendered and what the cache keeps, agreeing with the
// cache's own byte count; empty without a cache and for a name that is none of them.
TEST_F(CompositorPropertiesTest, TheStatisticsCountWhatTheCacheHoldsAndTheLastFrameRendered)
{
    constexpr uint32_t kStatistics = kRyPropertyCompositorStatistics;
    EXPECT_EQ(Read(*stack, kStatistics), "");
    EXPECT_EQ(Read(*stack, kStatistics, false, "textures"), "");
    stack->SetCurrentCard(card);
    // Three columns and two rows of 32-pixel tiles.
    stack->SetRequestedRect({0, 0, 96, 64});
    ASSERT_TRUE(Write(*stack, kRyPropertyAcceleratedRendering, "true"));
    auto *control = new RedControl;
    control->SetId(stack->NextObjectId());
    control->SetRect({24, 8, 16, 16});
    card->AttachControl(control, nullptr);
    control->Open();

    auto counts = [&]
    {
        std::string line;
        for (const char *key : {"tileSize", "cacheLimit", "cachedTiles", "textures", "solidTiles",
                                "renderedSceneryTiles", "renderedSpriteTiles", "sprites"})
            line += Read(*stack, kStatistics, false, key) + ",";
        return line;
    };
    EXPECT_EQ(counts(), "32,33554432,0,0,0,0,0,0,");
    stack->RenderTileCacheFrame();
    // The tiles the control crosses hold pixels; the rest of the card is one colour.
    EXPECT_EQ(counts(), "32,33554432,6,2,4,6,0,0,");
    EXPECT_EQ(Read(*stack, kStatistics, false, "textureBytes"), std::to_string(2 * 32 * 32 * 4));
    EXPECT_EQ(Read(*stack, kStatistics, false, "textureBytes"),
              std::to_string(RyTileCacheGetTextureBytes(stack->GetTileCache())));
    stack->RenderTileCacheFrame();
    EXPECT_EQ(counts(), "32,33554432,6,2,4,0,0,0,") << "an unchanged frame renders nothing";
    EXPECT_EQ(Read(*stack, kStatistics, false, "no such count"), "");

    context.SetStatus(kRyExecStatusNormal);
    RyExecValue value = RyExecValueEmpty();
    ASSERT_TRUE(stack->GetProperty(context, 0, kStatistics, nullptr, false, value));
    bool array = value.value != nullptr && RyValueGetTypeCode(value.value) == kRyValueTypeCodeArray;
    EXPECT_TRUE(array);
    EXPECT_EQ(array ? RyArrayGetCount(RyValueAs<RyArray>(value.value)) : 0u, 12u);
    RyExecValueRelease(value);
    stack->SetCurrentCard(nullptr);
}

} // namespace
