// How a group puts its children into one layer: its blend level and ink apply once, to the
// layer (not again when it is drawn as a sprite, whose layer the tile cache blends); an ink other
// than copy always takes a layer; bitmap effects draw through a layer of their own, and a layer
// that cannot begin draws nothing; an opaque group's children draw on an opaque surface.
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/layer.h"
#include "graphics/library.h"
#include "group_test_support.h"
#include "objects/engine/predefined_names.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/logging_context.h"

namespace
{

using Lines = std::vector<std::string>;

class LayerLog : public LoggingContext
{
  public:
    bool begins = true;
    bool opaque = false;
    bool Begin(bool force) override
    {
        log.push_back(force ? "begin forced" : "begin");
        return true;
    }
    bool BeginWithEffects(const RyBitmapEffects &, const RyRectangle &) override
    {
        log.push_back("begin with effects");
        return begins;
    }
    void End() override { log.push_back("end"); }
    bool ChangeOpaque(bool on) override
    {
        log.push_back(on ? "opaque" : "not opaque");
        bool before = opaque;
        opaque = on;
        return before;
    }
};

class GroupLayerTest : public GroupFixture
{
  protected:
    RyGroup *group = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        GroupFixture::SetUp();
        group = AddGroup();
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({0, 0, 100, 100});
        (void)AddChild(group, {10, 10, 20, 20});
        // Only open children draw.
        stack->OpenWindow(kRyStackModeTopLevel);
    }
    void TearDown() override
    {
        stack->CloseWindow();
        GroupFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // The lines about layers, opacity, inks and fills, in order.
    static Lines Layering(const LayerLog &context)
    {
        Lines lines;
        for (const std::string &line : context.log)
            if (line.rfind("begin", 0) == 0 || line == "end" || line.rfind("opacity", 0) == 0 ||
                line.rfind("ink", 0) == 0 || line.rfind("opaque", 0) == 0 ||
                line.rfind("not opaque", 0) == 0 || line.rfind("fill", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(GroupLayerTest, TheBlendAndInkApplyOnceToTheLayer)
{
    struct Row
    {
        const char *name;
        uint8_t opacity;
        uint8_t ink;
        bool sprite;
        Lines expected;
    };
    // The child's own drawing resets opacity and ink, and fills its rectangle.
    const Lines child = {"opacity 255", "ink 3", "fill 10,10,20,20"};
    auto with = [&](Lines head, Lines tail)
    {
        head.insert(head.end(), child.begin(), child.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Lines close = {"opacity 255", "ink 3", "end"};
    const Row rows[] = {
        {"half blended", 50, 3, false, with({"opacity 127", "ink 3", "begin"}, close)},
        {"as a sprite the cache blends it", 50, 3, true, with({"begin"}, close)},
        {"another ink forces a layer", 100, 29, false,
         with({"opacity 255", "ink 29", "begin forced"}, close)},
        {"a sprite's ink is the cache's", 100, 29, true, with({"begin"}, close)},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        group->SetOpacity(row.opacity);
        group->SetInk(row.ink);
        LayerLog context;
        group->Draw(context, {0, 0, 100, 100}, false, row.sprite);
        EXPECT_EQ(Layering(context), row.expected);
    }
}

TEST_F(GroupLayerTest, ALayerWithEffectsThatCannotBeginDrawsNothing)
{
    group->SetBitmapEffects(new RyBitmapEffects);
    LayerLog context;
    context.begins = false;
    group->Draw(context, {0, 0, 100, 100}, false, false);
    EXPECT_EQ(Layering(context), (Lines{"opacity 255", "ink 3", "begin with effects"}));
}

TEST_F(GroupLayerTest, AnOpaqueGroupsChildrenDrawOnAnOpaqueSurface)
{
    group->SetFlag(true, kRyObjectFlagOpaque);
    LayerLog context;
    group->Draw(context, {0, 0, 100, 100}, true, false);
    EXPECT_EQ(Layering(context), (Lines{"fill 0,0,100,100", "opaque", "opacity 255", "ink 3",
                                        "fill 10,10,20,20", "not opaque", "opacity 255", "ink 3"}));
    EXPECT_FALSE(context.opaque) << "the setting before is restored";
}

// A child that fills its rectangle in red.
class RedChild final : public TestControl
{
  public:
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground({0xFFFF, 0, 0});
        context.FillRect(GetRect(), false);
    }
};

// A group with a drop shadow draws the pixels the graphics library's own layer with that
// shadow gives: the children's drawing, and the shadow at its offset, blurred by its size.
TEST_F(GroupLayerTest, ADropShadowDrawsWhatTheLibrarysLayerDraws)
{
    constexpr uint32_t kSize = 100;
    ASSERT_TRUE(RyGInitialize());
    RyGroup *shadowed = AddGroup();
    shadowed->SetFlag(true, kRyGroupFlagLockLocation);
    shadowed->SetRect({0, 0, kSize, kSize});
    auto *child = new RedChild;
    child->SetId(stack->NextObjectId());
    child->SetRect({20, 20, 30, 30});
    shadowed->AppendControl(child);
    child->Open();
    auto *effects = new RyBitmapEffects;
    effects->mask = 1u << kRyEffectDropShadow;
    // Opaque black, source over, size 4, no spread, at 0 degrees and 6 pixels away.
    effects->effects[kRyEffectDropShadow] = {0xFF000000, 4u << 7, 6, 0};
    shadowed->SetBitmapEffects(effects);

    std::vector<uint32_t> drawn(kSize * kSize, 0), expected(kSize * kSize, 0);
    {
        RyGContextRef target = nullptr;
        ASSERT_TRUE(
            RyGContextCreateWithPixels(kSize, kSize, kSize * 4, drawn.data(), false, target));
        RyGraphicsContext context(target, 32);
        RyGContextRelease(target);
        shadowed->Draw(context, {0, 0, kSize, kSize}, false, false);
    }
    {
        RyGContextRef target = nullptr;
        ASSERT_TRUE(
            RyGContextCreateWithPixels(kSize, kSize, kSize * 4, expected.data(), false, target));
        RyGBitmapEffects shadow = {};
        shadow.has_drop_shadow = true;
        shadow.drop_shadow_colour = 0xFF000000;
        shadow.drop_shadow_blend_mode = kRyGBlendModeSourceOver;
        shadow.drop_shadow_size = 4;
        shadow.drop_shadow_x_offset = 6;
        shadow.drop_shadow_y_offset = 0;
        RyGContextBeginWithEffects(target, {0, 0, float(kSize), float(kSize)}, shadow);
        RyGContextSetFillRGBAColor(target, 1, 0, 0, 1);
        RyGContextAddRectangle(target, {20, 20, 30, 30});
        RyGContextFill(target);
        RyGContextEnd(target);
        RyGContextRelease(target);
    }
    // The shadow shows to the right of the red square.
    EXPECT_EQ(expected[35 * kSize + 35], 0xFFFF0000u);
    EXPECT_NE(expected[35 * kSize + 53], 0u);
    size_t first = 0;
    while (first < drawn.size() && drawn[first] == expected[first])
        first++;
    EXPECT_EQ(first, drawn.size())
        << "first differing pixel at " << first % kSize << "," << first / kSize;
    RyGFinalize();
}

} // namespace
