// A stack rendered through its tile cache: the settings that make and size the cache, and a card
// of controls composited from tiles against the same card drawn directly, also after a control
// is recoloured (only the tiles under it are drawn again), with a budget too small for one
// texture (the card is drawn directly), and a menu's card under a look that draws menus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graphics/context.h"
#include "graphics/region.h"
#include "platform/interface/native_theme.h"
#include "stack/compositing/tile_cache_internal.h"
#include "stack/group/group.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/engine_view.h"
#include "stack/window/memory_surface.h"

namespace
{

// Renders one small card twice, once drawn straight into a memory surface and once composited from
// cached tiles, and compares the pixels. RenderDirectly drops the cache and then switches a new
// one on, so it comes before the first frame from tiles, and any tiles, counters or cache pointer
// needed from the old cache must be used before it is called. RenderFromTiles first brings the
// tiles up to date and then draws through them. Beside the pictures, the tests read the cache's
// new_scenery and new_sprites counts to see how much the last frame had to render.
constexpr uint8_t kInkBlendSrcOver = 29;
constexpr uint8_t kInkBlendMultiply = 39;

// A rectangle of one colour, drawn with its own ink and blend level unless it draws into its
// sprite, whose layer composites with them instead.
class BlendControl : public TestControl
{
  public:
    // The colour is only stored, here and in SetColor. Whoever changes it must also call
    // RedrawAll, or tiles already rendered keep the old colour.
    explicit BlendControl(const RyColor &color) : m_color(color) {}
    void SetColor(const RyColor &color) { m_color = color; }
    void Draw(RyContext &context, const RyRectangle &, bool, bool sprite) override
    {
        if (!sprite)
        {
            context.SetInk(GetInk());
            // The blend level runs from 0 to 100 and the context takes 0 to 255, rounded down: 50
            // gives 12750 / 100 = 127, and 100 gives 255.
            context.SetOpacity(uint8_t(uint32_t(GetOpacity()) * 255 / 100));
        }
        context.SetForeground(m_color);
        context.FillRect(GetRect(), false);
    }

  private:
    RyColor m_color;
};

class StackTileCacheTest : public StackFixture
{
  protected:
    // Neither side is a multiple of the 32 pixel tile, so the last column and row are cut: 120 is
    // three tiles and 24 pixels, 90 is two tiles and 26 pixels.
    static constexpr uint16_t kWidth = 120, kHeight = 90;

    void SetUp() override
    {
        StackFixture::SetUp();
        stack->SetCurrentCard(card);
        stack->SetRequestedRect({0, 0, kWidth, kHeight});
    }
    void TearDown() override
    {
        // The card stops being the current one before the base fixture takes its objects down.
        stack->SetCurrentCard(nullptr);
        StackFixture::TearDown();
    }
    // Puts a control on top of those already on the card, so the order of the calls is the order
    // of the layers. Colour, rectangle, ink and blend level are all set before the control is
    // attached and opened.
    BlendControl *Place(const RyColor &color, const RyRectangle &rect, uint8_t ink = kRyInkSrcCopy,
                        uint8_t blend = 100)
    {
        auto *control = new BlendControl(color);
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        control->SetInk(ink);
        control->SetOpacity(blend);
        card->AttachControl(control, nullptr);
        control->Open();
        return control;
    }
    // Returns the picture row by row, so the pixel at x, y has index y * kWidth + x. A pixel holds
    // alpha in its top byte, then red, green and blue: opaque red is 0xFFFF0000. The whole card is
    // in the region, so nothing is left out of a comparison.
    std::vector<uint32_t> Render()
    {
        RyMemoryStackSurface surface;
        RyGRegionRef region;
        EXPECT_TRUE(surface.Create(kWidth, kHeight, false));
        EXPECT_TRUE(RyGRegionCreate(region));
        EXPECT_TRUE(RyGRegionSetRect(region, {0, 0, kWidth, kHeight}));
        EXPECT_TRUE(surface.Lock());
        stack->Render(surface, region);
        surface.Unlock();
        RyGRegionDestroy(region);
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++)
                pixels.push_back(surface.GetPixel(x, y));
        return pixels;
    }
    std::vector<uint32_t> RenderDirectly()
    {
        // Without a cache the card is drawn straight into the window.
        stack->SetCompositorType(0);
        std::vector<uint32_t> pixels = Render();
        // This is a new cache with the default tile size and limit. Sizes set earlier are gone,
        // and the next frame has to render its tiles afresh.
        stack->SetTileCacheEnabled(true);
        return pixels;
    }
    // An invalid cache makes Render fall back to drawing directly. The check in between keeps a
    // comparison from passing without any tile having been used.
    std::vector<uint32_t> RenderFromTiles()
    {
        stack->RenderTileCacheFrame();
        EXPECT_TRUE(RyTileCacheIsValid(stack->GetTileCache()));
        return Render();
    }
};

// The largest difference of one channel between the two pictures.
int Distance(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    // Pictures of different sizes score 256, one more than two channels can differ by, so they
    // fail whatever tolerance the caller allows.
    int worst = a.size() == b.size() ? 0 : 256;
    // Takes the four bytes of a pixel in turn, alpha included. 0xFF8000FF against 0xFF7F00FF gives
    // 1, from the red channel alone.
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        for (int shift = 0; shift < 32; shift += 8)
            worst =
                std::max(worst, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
    return worst;
}

// The two ways to turn the cache on both report type 1 but differ in their limit:
// SetCompositorType gives 4 MiB and SetTileCacheEnabled gives 32 MiB. Both start with tiles of 32.
TEST_F(StackTileCacheTest, SettingsMakeAndSizeTheCache)
{
    EXPECT_EQ(stack->GetCompositorType(), 0u);
    EXPECT_EQ(stack->GetCompositorCacheLimit(), 0u);
    // A size set while there is no cache is not remembered: the cache made next starts at 32, not
    // 64.
    stack->SetCompositorTileSize(64);
    EXPECT_EQ(stack->GetCompositorTileSize(), 0u) << "nothing without a cache";

    stack->SetCompositorType(1);
    EXPECT_EQ(stack->GetCompositorCacheLimit(), 4194304u);
    EXPECT_EQ(stack->GetCompositorTileSize(), 32u);
    stack->SetCompositorType(0);
    EXPECT_FALSE(stack->HasTileCache());

    stack->SetTileCacheEnabled(true);
    EXPECT_EQ(stack->GetCompositorType(), 1u);
    EXPECT_EQ(stack->GetCompositorCacheLimit(), 33554432u);
    EXPECT_EQ(stack->GetCompositorTileSize(), 32u);
    // The new cache already covers the stack's requested rectangle, at a pixel scale of 1.
    RyRectangle viewport = RyTileCacheGetViewport(stack->GetTileCache());
    EXPECT_EQ(viewport.width, kWidth);
    EXPECT_EQ(viewport.height, kHeight);

    // Valid sizes are the powers of two from 16 to 256. 8 and 512 lie just outside that range, and
    // 48 lies inside it without being a power of two.
    for (uint32_t size : {8u, 16u, 32u, 48u, 64u, 128u, 256u, 512u})
        EXPECT_EQ(RyStack::IsValidCompositorTileSize(size),
                  size == 16 || size == 32 || size == 64 || size == 128 || size == 256)
            << size;
    // A refused size leaves the one in use as it was.
    stack->SetCompositorTileSize(48);
    EXPECT_EQ(stack->GetCompositorTileSize(), 32u);
    stack->SetCompositorTileSize(64);
    EXPECT_EQ(stack->GetCompositorTileSize(), 64u);

    // A frame is drawn first, so that the new pixel scale meets a cache that holds something. The
    // viewport is counted in device pixels and doubles to 240 by 180.
    stack->RenderTileCacheFrame();
    ASSERT_FALSE(RyTileCacheIsFlushed(stack->GetTileCache()));
    stack->SetPixelScale(2);
    viewport = RyTileCacheGetViewport(stack->GetTileCache());
    EXPECT_EQ(viewport.width, 2 * kWidth);
    EXPECT_EQ(viewport.height, 2 * kHeight);
    stack->SetTileCacheEnabled(false);
    EXPECT_FALSE(stack->HasTileCache());
}

// With nothing but scenery the tiles must give exactly the directly drawn pixels, also where
// controls are half blended, wholly clear or hidden.
TEST_F(StackTileCacheTest, ACardOfStaticControlsComposesAsItDrawsDirectly)
{
    Place({0xFFFF, 0, 0}, {5, 5, 60, 40});
    Place({0, 0x8000, 0xFFFF}, {30, 20, 70, 50}, kInkBlendSrcOver, 50);
    Place({0, 0xFFFF, 0}, {50, 10, 40, 20}, kRyInkSrcCopy, 0);
    BlendControl *hidden = Place({0x4000, 0x4000, 0x4000}, {0, 60, 120, 20});
    hidden->SetFlags(hidden->GetFlags() & ~kRyObjectFlagVisible);
    BlendControl *top = Place({0xFFFF, 0xFFFF, 0}, {70, 60, 33, 17}, kRyInkSrcCopy, 50);

    std::vector<uint32_t> direct = RenderDirectly();
    // These three pixels show that the direct picture is itself right before it serves as the
    // reference. The first, at 10, 10, lies in the red control and left of the blended one, which
    // starts at x 30.
    ASSERT_EQ(direct[10 * kWidth + 10], 0xFFFF0000u) << "the red control, drawn";
    EXPECT_NE(direct[40 * kWidth + 40], 0xFFFF0000u) << "under the half-blended one";
    // The pixel at x 2, y 70 lies in the hidden control's rectangle and in no other control's, so
    // its grey could come from nowhere else.
    EXPECT_NE(direct[70 * kWidth + 2], 0xFF404040u) << "the hidden control is not drawn";
    EXPECT_EQ(RenderFromTiles(), direct);
    RyTileCache *cache = stack->GetTileCache();
    EXPECT_EQ(cache->new_sprites.count, 0u) << "every control is scenery";

    // The counts are those of the last frame, so a second frame with no change in between must
    // bring the count of new scenery down to 0.
    stack->RenderTileCacheFrame();
    EXPECT_EQ(cache->new_scenery.count, 0u) << "an unchanged card renders no tile";

    top->SetColor({0, 0x2000, 0x9000});
    top->RedrawAll();
    stack->RenderTileCacheFrame();
    // The control covers x 70 to 103 and y 60 to 77: two columns and two rows of tiles.
    EXPECT_EQ(cache->new_scenery.count, 4u) << "only the tiles under the recoloured control";
    // The picture from tiles is taken first, because the direct drawing throws away the cache
    // whose partial redraw is being tested.
    std::vector<uint32_t> cached = Render();
    EXPECT_EQ(cached, RenderDirectly());
}

// The sprite lies between two static controls and the upper one overlaps it at x 60 to 70, y 40 to
// 55, so the layers have to be composited in their order. Its ink alone makes it a sprite, as no
// layer mode is set. A channel may differ by 1 here, where static controls must match exactly.
TEST_F(StackTileCacheTest, AMultiplyControlBecomesASpriteThatComposesWithinOneStep)
{
    Place({0xFFFF, 0x8000, 0}, {0, 0, 120, 90});
    BlendControl *sprite =
        Place({0x8000, 0xFFFF, 0x4000}, {20, 15, 50, 40}, kInkBlendMultiply, 100);
    Place({0, 0, 0xFFFF}, {60, 40, 30, 30});
    std::vector<uint32_t> direct = RenderDirectly();
    std::vector<uint32_t> cached = RenderFromTiles();
    EXPECT_LE(Distance(cached, direct), 1);
    EXPECT_TRUE(sprite->IsLayerSprite());
    EXPECT_GT(stack->GetTileCache()->new_sprites.count, 0u);
}

TEST_F(StackTileCacheTest, ABudgetBelowOneTileDrawsTheCardDirectly)
{
    Place({0xFFFF, 0, 0}, {5, 5, 60, 40});
    Place({0, 0x8000, 0xFFFF}, {30, 20, 70, 50}, kInkBlendSrcOver, 50);
    std::vector<uint32_t> direct = RenderDirectly();
    // A tile of 32 by 32 pixels at 4 bytes each takes 4096 bytes, and the limit is one byte less.
    // It is set after the direct drawing, which would otherwise replace it with the default.
    stack->SetCompositorCacheLimit(32 * 32 * 4 - 1);
    // RenderFromTiles would not do here, as it expects a valid cache. This frame must leave the
    // cache in place but invalid, and Render then draws without it.
    stack->RenderTileCacheFrame();
    EXPECT_FALSE(RyTileCacheIsValid(stack->GetTileCache()));
    EXPECT_EQ(Render(), direct);
}

// A look whose pop-up menu background, frame and all, is opaque green.
class GreenMenuLook : public RyNativeTheme
{
  public:
    // Fills the whole rectangle it is given, so green in the card's corner pixels shows that
    // nothing else was drawn there. Returning true reports the background as drawn.
    bool DrawMenuBackground(RyGContext *context, const RyRectangle &rect, bool) override
    {
        RyGContextSetFillRGBAColor(context, 0, 1, 0, 1);
        RyGContextAddRectangle(
            context, {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
        RyGContextFill(context);
        return true;
    }
};

// A menu's card under the look is the look's menu in both ways of drawing it: no background or
// border of the card's own over or around it.
TEST_F(StackTileCacheTest, AMenuCardUnderTheLookComposesAsItDrawsDirectly)
{
    GreenMenuLook look;
    // The theme and the emulated look are global. Both are put back once the pictures are taken,
    // so that later tests do not draw with a look that ended with this one.
    uint32_t emulated = RyThemeEmulatedLook;
    RyNativeThemeSet(&look);
    RyThemeEmulatedLook = 5;
    stack->SetMenu(true);
    // The card fills the window, which is why the look's background is expected in the first and
    // the last pixel.
    card->SetRect({0, 0, kWidth, kHeight});
    Place({0xFFFF, 0, 0}, {20, 20, 60, 30});
    std::vector<uint32_t> direct = RenderDirectly();
    std::vector<uint32_t> cached = RenderFromTiles();
    stack->SetMenu(false);
    RyThemeEmulatedLook = emulated;
    RyNativeThemeSet(nullptr);
    EXPECT_EQ(direct[0], 0xFF00FF00u) << "the look's menu reaches the corner";
    EXPECT_EQ(direct[size_t(kHeight - 1) * kWidth + kWidth - 1], 0xFF00FF00u);
    EXPECT_EQ(direct[30 * kWidth + 30], 0xFFFF0000u) << "the item over it";
    EXPECT_EQ(cached, direct);
}

} // namespace

namespace
{

// Adds groups to the tile cache tests. Unlike Place, its helpers do not open what they add: a test
// adds the children, sets the group's layer mode and then opens the group.
class StackGroupTileCacheTest : public StackTileCacheTest
{
  protected:
    RyGroup *AddGroup(const RyRectangle &rect)
    {
        auto *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        group->SetRect(rect);
        card->AttachControl(group, nullptr);
        return group;
    }
    // The child's rectangle is in the card's coordinates, not relative to the group.
    BlendControl *AddChild(RyGroup *group, const RyColor &color, const RyRectangle &rect)
    {
        auto *control = new BlendControl(color);
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        group->AppendControl(control);
        return control;
    }
};

TEST_F(StackGroupTileCacheTest, AScrollingGroupMovesItsTilesAndMatchesTheDirectDrawing)
{
    Place({0xFFFF, 0x8000, 0}, {0, 0, 120, 90});
    RyGroup *group = AddGroup({10, 10, 80, 60});
    AddChild(group, {0, 0, 0xFFFF}, {10, 10, 40, 100});
    AddChild(group, {0, 0xFFFF, 0}, {50, 30, 60, 20});
    AddChild(group, {0xFFFF, 0, 0xFFFF}, {20, 90, 50, 30});
    // A group that keeps its rectangle scrolls its children under it.
    group->SetFlags(group->GetFlags() | kRyGroupFlagLockLocation);
    // Set again now that the location is locked. The children reach down to y 120 and the group
    // ends at y 70, which leaves content to scroll to.
    group->SetRect({10, 10, 80, 60});
    (void)group->ComputeRect(false);
    group->SetStoredLayerMode(kRyLayerModeScrolling);
    group->Open();
    std::vector<uint32_t> direct = RenderDirectly();
    EXPECT_LE(Distance(RenderFromTiles(), direct), 1);
    // The stored mode is what was asked for and the effective one is what the group got. Without
    // this check the test could pass on a group drawn as plain scenery.
    ASSERT_EQ(group->GetEffectiveLayerMode(), kRyLayerModeScrolling);
    RyTileCache *cache = stack->GetTileCache();
    uint32_t first = cache->new_sprites.count;
    ASSERT_GT(first, 0u);

    // Scrolled by 10 the content moves up; its tiles move with it.
    (void)group->SetVScroll(10);
    // Makes sure that the whole distance was accepted before the pictures are compared.
    ASSERT_EQ(group->GetVScroll(), 10);
    // The frame and its counts come before the next direct drawing, which drops this cache and its
    // tiles.
    std::vector<uint32_t> cached = RenderFromTiles();
    EXPECT_LT(cache->new_sprites.count, first) << "only places that came into view";
    EXPECT_EQ(cache->new_scenery.count, 0u);
    std::vector<uint32_t> scrolled = RenderDirectly();
    // If the direct picture had not changed, stale tiles would match it too and the comparison
    // below would prove nothing.
    EXPECT_GT(Distance(scrolled, direct), 1) << "the content moved";
    EXPECT_LE(Distance(cached, scrolled), 1);
}

// The control and the group's child overlap at x 65 to 70, y 45 to 50, so a layer composited in
// the wrong order would show.
TEST_F(StackGroupTileCacheTest, LayerModeChangesMoveAControlBetweenSceneryAndSprite)
{
    Place({0xFFFF, 0x8000, 0}, {0, 0, 120, 90});
    BlendControl *control = Place({0, 0, 0xFFFF}, {20, 20, 50, 30});
    RyGroup *group = AddGroup({60, 40, 50, 40});
    AddChild(group, {0, 0xFFFF, 0}, {65, 45, 20, 20});
    group->SetStoredLayerMode(kRyLayerModeContainer);
    group->Open();
    EXPECT_EQ(RenderFromTiles(), RenderDirectly());
    ASSERT_EQ(group->GetEffectiveLayerMode(), kRyLayerModeContainer);
    ASSERT_FALSE(control->IsLayerSprite());

    // The rows act on the same control and group one after the other, so each starts from the
    // modes the row before it left.
    const struct
    {
        const char *name;
        uint8_t control_mode, group_mode;
        bool sprite;
    } rows[] = {
        {"static to dynamic", kRyLayerModeDynamic, kRyLayerModeContainer, true},
        {"dynamic to static", kRyLayerModeStatic, kRyLayerModeContainer, false},
        {"a container group made static draws its children itself", kRyLayerModeStatic,
         kRyLayerModeStatic, false},
        {"and a container again", kRyLayerModeStatic, kRyLayerModeContainer, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        control->SetStoredLayerMode(row.control_mode);
        group->SetStoredLayerMode(row.group_mode);
        control->RedrawAll();
        group->RedrawAll();
        std::vector<uint32_t> cached = RenderFromTiles();
        EXPECT_EQ(control->IsLayerSprite(), row.sprite);
        // A sprite may be off by 1 in a channel, while scenery must match exactly.
        EXPECT_LE(Distance(cached, RenderDirectly()), row.sprite ? 1 : 0);
        // The direct drawing has just put in a new cache, so this frame renders from nothing. It
        // also leaves tiles behind for the next row's mode change to work on.
        EXPECT_EQ(cached, RenderFromTiles()) << "a second frame shows the same";
    }
}

// What leaves the card hands its place in the layer order on: layers above it that have no id
// yet (a control put on top after the last frame) take the id of the layer below, and a group
// leaves with its children, none of which keeps an id.
TEST_F(StackGroupTileCacheTest, ARemovedLayerHandsItsPlaceToTheLayersAboveWithoutAnId)
{
    for (bool remove_group : {false, true})
    {
        SCOPED_TRACE(remove_group ? "a container group" : "a control");
        BlendControl *bottom = Place({0xFFFF, 0x8000, 0}, {0, 0, 120, 90});
        RyControl *removed = nullptr;
        std::vector<RyControl *> children;
        if (remove_group)
        {
            RyGroup *group = AddGroup({10, 10, 80, 60});
            children = {AddChild(group, {0, 0, 0xFFFF}, {10, 10, 40, 30}),
                        AddChild(group, {0, 0xFFFF, 0}, {40, 30, 40, 30})};
            group->SetStoredLayerMode(kRyLayerModeContainer);
            group->Open();
            removed = group;
        }
        else
            removed = Place({0, 0, 0xFFFF}, {20, 20, 50, 30});
        EXPECT_EQ(RenderFromTiles(), RenderDirectly());
        // A frame has given the layers their ids. The control placed next has seen no frame and so
        // still has 0, which means none.
        ASSERT_NE(bottom->GetLayerId(), 0u);
        for (RyControl *child : children)
            ASSERT_NE(child->GetLayerId(), 0u);
        BlendControl *top = Place({0xFFFF, 0, 0xFFFF}, {30, 40, 60, 30});
        ASSERT_EQ(top->GetLayerId(), 0u);

        // A detached control belongs to the test, which deletes it below. The ids are checked
        // before another frame, so they show what detaching did by itself.
        card->DetachControl(removed);
        EXPECT_EQ(removed->GetLayerId(), 0u);
        for (RyControl *child : children)
            EXPECT_EQ(child->GetLayerId(), 0u);
        EXPECT_EQ(top->GetLayerId(), bottom->GetLayerId());
        EXPECT_EQ(RenderFromTiles(), RenderDirectly());
        delete removed;
        // Takes this pass's controls off the card, so that the second pass starts without them.
        card->DetachControl(top);
        card->DetachControl(bottom);
        delete top;
        delete bottom;
    }
}

} // namespace
