// The recording context: what it records and shares, how groups nest, and its replay, checked
// against the same drawing done straight into a raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/strings/strings.h"
#include "graphics/context.h"
#include "platform/linux/recording_context.h"
#include "platform/linux/tests/page_renderer.h"
#include "stack/control/control.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/null_context.h"

namespace
{

// Records the lines and polylines replayed into it.
class PolylineLog : public NullContext
{
  public:
    // One entry for each call, in replay order. The tests compare the whole list, so a missing,
    // extra or reordered call shows up.
    std::vector<std::string> log;
    void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        log.push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + " " +
                      std::to_string(x2) + "," + std::to_string(y2));
    }
    // Keeps the point count and whether the shape is closed: a triangle logs "3 closed" if the
    // closing edge survived the recording and "3 open" if not.
    void DrawLines(const RyPoint *, uint16_t count, bool closed) override
    {
        log.push_back(std::to_string(count) + (closed ? " closed" : " open"));
    }
    // Logs the left edge, so a fill that should have been skipped betrays itself in the list, for
    // example as "fill 60".
    void FillRect(const RyRectangle &rect, bool) override
    {
        log.push_back("fill " + std::to_string(rect.x));
    }
};

// Copies the first count bytes of the context's raster. The copy is made between lock and unlock,
// so the result stays valid afterwards. A failed lock gives an empty vector; count is in bytes,
// four to a pixel, and must not exceed the raster.
std::vector<uint8_t> Pixels(RyContext &context, size_t count)
{
    RyGContext *locked = nullptr;
    if (!context.LockGraphicsContext(locked)) return {};
    const auto *bytes = static_cast<const uint8_t *>(RyGContextGetPixels(locked));
    std::vector<uint8_t> pixels(bytes, bytes + count);
    context.UnlockGraphicsContext(locked);
    return pixels;
}

// Counts the group's direct children only: a nested group is one item, whatever it holds.
size_t Count(const RyDisplayGroup &group)
{
    size_t count = 0;
    for (const RyDisplayItem *item = group.first; item != nullptr; item = item->next)
        count++;
    return count;
}

TEST(RecordingContext, RecordsSharedStatesAndOnlyTheGroupsThatAreNeeded)
{
    PageRenderer context(100, 100, true);
    RyStringRef empty = nullptr;
    ASSERT_TRUE(RyStringCreateWithCString("", empty));
    context.DrawText(0, 10, empty, nullptr, false, false, false, false);
    RyValueRelease(empty);
    EXPECT_EQ(context.Root().first, nullptr);
    context.SetForeground({0xFFFF, 0, 0});
    context.FillRect({0, 0, 10, 10}, false);
    context.FillRect({20, 0, 10, 10}, false);
    EXPECT_EQ(context.GetFillStateCount(), 1u);
    // Setting the same colour again must not make a new state: the third fill shares the one the
    // first two use, so the count stays at 1.
    context.SetForeground({0xFFFF, 0, 0});
    context.FillRect({40, 0, 10, 10}, false);
    EXPECT_EQ(context.GetFillStateCount(), 1u);
    context.SetForeground({0, 0xFFFF, 0});
    context.FillRect({60, 0, 10, 10}, false);
    EXPECT_EQ(context.GetFillStateCount(), 2u);
    // Filling needs no pen: no stroke state yet.
    EXPECT_EQ(context.GetStrokeStateCount(), 0u);

    // This group changes nothing about how its content looks, so none is recorded: the fill lands
    // in the root as its fifth item, after the four above.
    ASSERT_TRUE(context.Begin(false));
    context.FillRect({80, 0, 10, 10}, false);
    context.End();
    EXPECT_EQ(Count(context.Root()), 5u);
    // At opacity 128 the group has to be kept, because its content is blended as a whole. The root
    // grows from five items to six, and the sixth is a group holding the single fill.
    context.SetOpacity(128);
    ASSERT_TRUE(context.Begin(false));
    context.FillRect({0, 20, 10, 10}, false);
    context.End();
    context.SetOpacity(255);
    ASSERT_EQ(Count(context.Root()), 6u);
    EXPECT_EQ(context.Root().last->kind, uint32_t(kRyDisplayGroup));
    EXPECT_EQ(Count(*static_cast<const RyDisplayGroup *>(context.Root().last)), 1u);
    EXPECT_FALSE(context.Failed());
}

TEST(RecordingContext, ReplaySkipsItemsOutsideTheBoundsAndKeepsPolygonsClosed)
{
    PageRenderer context(100, 100, true);
    const RyPoint points[] = {{0, 0}, {50, 0}, {50, 50}};
    context.DrawLines(points, 3, true);
    // Clip and fill both span 60 to 70, beyond the replay bounds that end at 55, so no "fill 60"
    // may appear in the log. The clip is cleared before the second polyline, which would otherwise
    // be confined to that square too.
    context.ClipToRect({60, 60, 10, 10});
    context.FillRect({60, 60, 10, 10}, false);
    context.ClearClip();
    context.DrawLines(points, 3, false);
    PolylineLog log;
    for (const RyDisplayItem *item = context.Root().first; item != nullptr; item = item->next)
        EXPECT_FALSE(RyRecordingContext::Replay(log, *item, {0, 0, 55, 55}, nullptr));
    EXPECT_EQ(log.log, (std::vector<std::string>{"3 closed", "3 open"}));
}

TEST(RecordingContext, SegmentsAreCountedInPairsOfPoints)
{
    PageRenderer context(100, 100, true);
    const RyPoint points[] = {{0, 0}, {50, 0}, {0, 10}, {50, 10}, {0, 20}, {50, 20}};
    // The count is in segments, not points: 3 uses up all six points, and each pair comes back as
    // a line of its own, with no line joining one pair to the next.
    context.DrawSegments(points, 3);
    PolylineLog log;
    for (const RyDisplayItem *item = context.Root().first; item != nullptr; item = item->next)
        EXPECT_FALSE(RyRecordingContext::Replay(log, *item, {0, 0, 100, 100}, nullptr));
    EXPECT_EQ(log.log,
              (std::vector<std::string>{"line 0,0 50,0", "line 0,10 50,10", "line 0,20 50,20"}));
}

// Keeps the last theme element replayed into it.
class ThemeLog : public NullContext
{
  public:
    uint32_t type = 0;
    RyThemeDrawInfo info = {};
    // The information is copied, so it can be checked after the replay has returned. A second
    // element would overwrite the first; the test records just one.
    bool DrawTheme(uint32_t drawn, const RyThemeDrawInfo &given) override
    {
        type = drawn;
        info = given;
        return true;
    }
};

// A bar's theme element comes back whole: the theme lays the bar out by its range.
TEST(RecordingContext, AThemeElementReplaysWithItsStatePartAndRange)
{
    PageRenderer context(100, 100, true);
    // The range's end is 65535, the largest unsigned 16-bit value, so a recording that narrowed it
    // to a signed 16-bit field would fail the check below.
    RyThemeDrawInfo bar = {0x12, {6, 0x4000, 24}, nullptr, {0, 2000, 65535, 8192}};
    ASSERT_TRUE(context.DrawTheme(24, bar));
    ThemeLog log;
    for (const RyDisplayItem *item = context.Root().first; item != nullptr; item = item->next)
        (void)RyRecordingContext::Replay(log, *item, {0, 0, 100, 100}, nullptr);
    EXPECT_EQ(log.type, 24u);
    EXPECT_EQ(log.info.state, 0x12u);
    EXPECT_EQ(log.info.words[0], 6u);
    EXPECT_EQ(log.info.words[1], 0x4000u);
    EXPECT_EQ(log.info.range.value, 2000);
    EXPECT_EQ(log.info.range.end, 65535);
    EXPECT_EQ(log.info.range.thumb_size, 8192);
}

// One scene drawn into any context: rectangles, lines, a polygon, round rectangles, arcs, a
// path, text, an image, and a group at half opacity with a blending ink over them.
void DrawScene(RyContext &context, RyGImageRef image)
{
    context.SetForeground({0xFFFF, 0xFFFF, 0xFFFF});
    context.FillRect({0, 0, 120, 90}, false);
    context.SetForeground({0x2000, 0x4000, 0xC000});
    context.FillRect({5, 5, 40, 30}, false);
    context.SetLineAttributes(3, kRyLineSolid, kRyCapRound, kRyJoinRound);
    context.DrawLine(5, 60, 100, 80);
    const RyPoint triangle[] = {{60, 5}, {110, 5}, {85, 40}};
    context.SetForeground({0xC000, 0x2000, 0x2000});
    context.FillPolygon(triangle, 3);
    context.DrawRoundRect({10, 40, 40, 20}, 8, false);
    context.FillSegment({60, 45, 30, 30}, 0, 270, false);
    context.DrawArc({80, 50, 30, 30}, 90, 180, false);
    RyImageDescriptor descriptor{};
    descriptor.image = image;
    context.DrawImage(descriptor, 0, 0, 16, 16, 100, 70);
    // Opacity and ink are set before Begin so that they apply to the finished layer. If 128 stayed
    // in force inside it as well, the fill would be thinned twice, to about a quarter instead of a
    // half.
    context.SetOpacity(128);
    context.SetInk(kRyInkSrcCopy);
    if (context.Begin(true))
    {
        // A layer's content draws plainly; the layer carries the opacity.
        context.SetOpacity(255);
        context.SetForeground({0, 0xFFFF, 0});
        context.FillRect({20, 20, 60, 40}, false);
        context.End();
    }
}

TEST(RecordingContext, AReplayedSceneMatchesTheSameSceneDrawnDirectly)
{
    std::vector<uint32_t> pixels(16 * 16);
    // Every third pixel is opaque cyan and the others have an alpha of 0x80, so the image
    // exercises both plain covering and blending with what lies beneath.
    for (uint32_t i = 0; i < pixels.size(); i++)
        pixels[i] = (i % 3 == 0) ? 0xFF00FFFFu : 0x80800000u;
    RyGImageRef image = nullptr;
    ASSERT_TRUE(RyGImageCreateWithRaster({kRyGRasterFormatARGB, 16, 16, 64, pixels.data()}, image));

    RyGraphicsContext direct(120, 90, true);
    DrawScene(direct, image);
    // With true, only groups go through rasters; with false, CanRenderDirectly refuses every item,
    // so each one takes that road. Both passes must give the same page.
    for (bool direct_items : {true, false})
    {
        PageRenderer recorded(120, 90, direct_items);
        DrawScene(recorded, image);
        recorded.Render();
        EXPECT_FALSE(recorded.Failed());
        // Groups are never direct, so rasters are needed in both passes. Without this check, a
        // replay that bypassed them could still match and leave that road untested.
        EXPECT_GE(recorded.rasters, 2u);
        std::vector<uint8_t> want = Pixels(direct, size_t(120) * 90 * 4);
        std::vector<uint8_t> got = Pixels(recorded.Page(), want.size());
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        for (size_t i = 0; i < want.size(); i++)
            worst = std::max(worst, std::abs(int(want[i]) - int(got[i])));
        // The worst of the 120 × 90 × 4 = 43,200 bytes decides: a difference of one step in a
        // channel is accepted as rounding, a difference of two is not.
        EXPECT_LE(worst, 1) << (direct_items ? "direct items" : "every item through a raster");
    }
    RyGImageRelease(image);
}

} // namespace
