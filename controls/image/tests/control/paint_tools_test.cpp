// Painting an image through its editable representation, checked pixel by pixel against
// rasterisations written here: Bresenham walks and brush unions, a plain breadth-first flood
// fill, 16 × 16 supersampled coverage of the exact shapes, and the index formulas of quarter
// turns; the editing state (undo, the selection, lent frames) and the image's hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <png.h>
#include <random>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_edit.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "graphics/region.h"
#include "objects/appearance/geometry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/system/clipboard.h"
#include "platform/host/host_faults.h"
#include "platform/interface/cursor.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/card/card.h"
#include "stack/card/click_records.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// An image that logs the messages it is sent.
class LoggingImage : public RyImage
{
  public:
    // Returns normal for every message and passes nothing on to the base class, so each message
    // sent to the image counts as handled and leaves one line in the log. The tests of the browse
    // and pointer tools read that log back.
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        MessageLog().push_back(LogLine(message, parameters));
        return kRyExecStatusNormal;
    }
};

// The modifiers the test sets, the desktop's polygon capacity, and the cursors it is asked
// for, recorded.
class PaintScreen : public RyScreenContext
{
  public:
    uint16_t modifiers = 0;
    uint16_t GetModifierState() override { return modifiers; }
    uint16_t GetMaxPoints() override { return 3500; }
    // Keeps only the raster's size and the hot spot, not its pixels. The cursor handed out comes
    // from new, and FreeCursor below deletes it, so the two must stay a pair.
    RyCursor *CreateImageCursor(const RyCursorRaster &raster, int16_t x, int16_t y) override
    {
        cursor_width = raster.width;
        cursor_height = raster.height;
        hot_x = x;
        hot_y = y;
        return new RyCursor{kRyCursorKindOwned, 0};
    }
    void FreeCursor(RyCursor *cursor) override { delete cursor; }
    // The window pixels the stack's updates have damaged, in a kSide square.
    void InvalidateWindow(const RyPlatformWindow &, RyGRegion *region) override
    {
        (void)RyGRegionIterate(region, Mark, this);
    }
    // Clips each damaged rectangle to the kSide square before indexing, because damage may start
    // left of or above the window or run past it. Marks add up over calls: a test that wants the
    // damage of one step alone has to fill the grid with false first.
    static bool Mark(void *context, const RyGIntegerRectangle &rect)
    {
        auto *screen = static_cast<PaintScreen *>(context);
        for (int32_t y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, kSide); y++)
            for (int32_t x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, kSide); x++)
                screen->damaged[size_t(y) * kSide + x] = true;
        return true;
    }
    // Wide enough for the fixture's image, which lies at (5, 7) and is 40 × 30, so that its last
    // pixel falls at (44, 36) of the window.
    static constexpr int kSide = 64;
    std::vector<bool> damaged = std::vector<bool>(kSide * kSide);
    uint32_t cursor_width = 0, cursor_height = 0;
    int16_t hot_x = 0, hot_y = 0;
};

// Pixels of an image as a grid of words, for building pictures and brushes.
RyImageRep *PixelsRep(uint32_t w, uint32_t h, const std::function<uint32_t(int, int)> &at)
{
    // Calls the function row by row from the top, left to right, which matters to callers whose
    // function draws from a random generator. Each word is 0xAARRGGBB with the colour not
    // multiplied by its alpha.
    std::vector<uint32_t> words(size_t{w} * h);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            words[size_t{y} * w + x] = at(int(x), int(y));
    // The data is released when this owner goes out of scope. The representation is returned with
    // a reference that belongs to the caller, which is why callers release it right after giving
    // it to an image.
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(words.data(), uint32_t(words.size() * 4), data.out()));
    RyImageRep *rep = nullptr;
    EXPECT_TRUE(RyImageRepCreateWithPixels(data, w, h, 0, false, rep));
    return rep;
}

// The points of the line's integer walk, as the classic integer algorithm takes them from
// its left end (for the lines these tests draw: mostly along x, or down along y).
std::vector<std::pair<int, int>> BresenhamWalk(int x0, int y0, int x1, int y1)
{
    // With the ends put in order, a line and its reverse give the same points: (14, 12) to (10,
    // 10) is walked as (10, 10) to (14, 12). A vertical line is not swapped and goes the way it
    // was given.
    if (x1 < x0)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    std::vector<std::pair<int, int>> points;
    int dx = x1 - x0, dy = std::abs(y1 - y0), step = y1 < y0 ? -1 : 1;
    if (dy <= dx)
    {
        // The error term doubled, to stay in integers. From (10, 10) to (14, 12), dx is 4 and dy
        // is 2, so d starts at 0 and the walk gives (10, 10), (11, 10), (12, 11), (13, 11), (14,
        // 12).
        int d = 2 * dy - dx;
        for (int x = x0, y = y0; x <= x1; x++)
        {
            points.push_back({x, y});
            // A tie, d equal to 0, stays on the row. Stepping on ties as well would move the
            // second point of the example from (11, 10) to (11, 11).
            if (d > 0)
            {
                y += step;
                d -= 2 * dx;
            }
            d += 2 * dy;
        }
    }
    else
    {
        // The same walk with the axes exchanged for lines steeper than 45°. The ends were ordered
        // by x, so x can only grow here, while y may run either way; the loop's end test therefore
        // depends on the sign of step.
        int d = 2 * dx - dy;
        for (int y = y0, x = x0; step > 0 ? y <= y1 : y >= y1; y += step)
        {
            points.push_back({x, y});
            if (d > 0)
            {
                x++;
                d -= 2 * dy;
            }
            d += 2 * dx;
        }
    }
    return points;
}

// A mask as rows of '#' and '.', so that a failure shows where it differs.
std::string Rows(const std::vector<bool> &mask, uint32_t width)
{
    std::string rows;
    for (size_t i = 0; i < mask.size(); i++)
    {
        rows += mask[i] ? '#' : '.';
        if ((i + 1) % width == 0) rows += '\n';
    }
    return rows;
}

// Coverage of a shape given by a point test, 16 × 16 samples a pixel, as 0 to 255.
uint8_t Coverage(int x, int y, const std::function<bool(double, double)> &inside)
{
    // The samples lie at the centres of a 16 × 16 grid, 1/32, 3/32 and so on into the pixel, so
    // none falls on a whole coordinate. A shape with edges on whole coordinates therefore gets
    // exactly 0 or 255 in each pixel.
    int hits = 0;
    for (int j = 0; j < 16; j++)
        for (int i = 0; i < 16; i++)
            hits += inside(x + (i + 0.5) / 16, y + (j + 0.5) / 16) ? 1 : 0;
    // Rounds to the nearest of 255 steps: all 256 hits give 255, 128 hits give 128, and a single
    // hit gives 1.
    return uint8_t((hits * 255 + 128) / 256);
}

// A stack with one card and one 40 × 30 image, open in an editable window, with the brush as the
// tool. Tests give positions in the picture's coordinates, and the helpers shift them to the
// card's. Much of the paint state is global, so whatever a test changes there must be put back by
// TearDown or by the test itself.
class PaintToolsTest : public testing::Test
{
  protected:
    // The names and the screen context are set before any object is made. The card and the image
    // take their identifiers from the stack, counting on from its own, so the stack's identifier
    // has to be set first.
    void SetUp() override
    {
        RyImageRepCacheInitialize();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyScreenContextSet(&screen);
        RyPaintSettingsStartUp();
        RyGrid = false;
        stack.SetId(1000);
        card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
        // Cleared before the image exists, so the log holds nothing from an earlier test when this
        // image gets its first message.
        MessageLog().clear();
        image = new LoggingImage;
        image->SetId(stack.NextObjectId());
        ASSERT_NE(card->AddControlOnTop(image), nullptr);
        stack.AppendControl(image);
        // Many tests write 40 and 30 as plain numbers when they index the picture, so a change of
        // this size has to be followed through all of them.
        image->SetRect({kLeft, kTop, 40, 30});
        // The paint tools are in effect in an editable window only.
        stack.OpenWindow(kRyStackModeEditable);
        RyCurrentTool = kRyToolBrush;
    }
    // The window closes first, while the tools and the screen it may call on are still there. The
    // handles and settings put back afterwards are globals that outlive the fixture and would
    // otherwise carry one test's tool, images or erase mode into the next.
    void TearDown() override
    {
        stack.CloseWindow();
        RyPaintToolsFinalize();
        RyPaintSettingsStartUp();
        RyCurrentTool = kRyToolBrowse;
        RyObjectHandle::Release(RyPaintImage);
        RyObjectHandle::Release(RyPaintSelectionImage);
        RyPaintImage = RyPaintSelectionImage = nullptr;
        RyPaintEraseMode = false;
        RyPaintSavedTool = 0;
        // The screen is a member of the fixture and goes with it, so the global must stop pointing
        // at it here.
        RyScreenContextSet(nullptr);
        RyPredefinedNamesFinalize();
    }

    // A w × h brush whose pixels are opaque black where the shape says, else clear.
    void SetBrush(RyPaintBrushKind which, uint32_t w, uint32_t h, int16_t x_hot, int16_t y_hot,
                  const std::function<bool(int, int)> &shape)
    {
        // The image is a local that is gone when this returns, so whatever the brush needs has to
        // be taken from it during the call at the end. The hot spot counts from 1: a 1 × 1 brush
        // has (1, 1), and the middle of a 5 × 5 one is (3, 3).
        RyImage brush;
        RyImageRep *rep =
            PixelsRep(w, h, [&](int x, int y) { return shape(x, y) ? 0xFF000000u : 0u; });
        brush.SetRep(rep);
        rep->Release();
        brush.SetRect({0, 0, uint16_t(w), uint16_t(h)});
        brush.SetHotSpot(x_hot, y_hot);
        RyPaintSetBrushImage(&brush, which);
    }

    // Picture coordinates to the card's.
    void Press(int x, int y, uint32_t button = 1)
    {
        // MouseDown takes no position, so the press falls where the last move left the pointer.
        // Every press therefore has to be led by a move, which the image receives with the button
        // still up.
        image->MouseMove(int16_t(x + kLeft), int16_t(y + kTop));
        image->MouseDown(button);
    }
    void Move(int x, int y) { image->MouseMove(int16_t(x + kLeft), int16_t(y + kTop)); }
    // The false marks an ordinary release. With true the image reports a mouseRelease in place of
    // a mouseUp, as the browse tool's test shows.
    void Release(uint32_t button = 1) { image->MouseUp(button, false); }
    // With both ends equal this is a click with one move on the spot, which is how the tests stamp
    // once, fill, or click a selection away.
    void Drag(int x0, int y0, int x1, int y1, uint32_t button = 1)
    {
        Press(x0, y0, button);
        Move(x1, y1);
        Release(button);
    }

    // The editable representation belongs to a picture being edited, so tests that look at pixels
    // after a crop or after ending editing call BeginEditing first or read the stored picture
    // another way.
    RyEditableImageRep *Rep() { return image->GetEditableRep(); }
    // Reads the working bitmap, which during a drag already holds the preview. A floating
    // selection is not part of it until it is stamped.
    uint32_t At(int x, int y) { return RyBitmapGetPixel(Rep()->GetWorkingBitmap(), x, y); }
    uint32_t Alpha(int x, int y) { return At(x, y) >> 24; }
    // Every pixel of the working bitmap whose alpha is not 0.
    std::vector<bool> Painted()
    {
        RyBitmap *working = Rep()->GetWorkingBitmap();
        std::vector<bool> painted(size_t{working->width} * working->height);
        for (uint32_t y = 0; y < working->height; y++)
            for (uint32_t x = 0; x < working->width; x++)
                painted[y * working->width + x] = (At(int(x), int(y)) >> 24) != 0;
        return painted;
    }
    // The picture has the image's own size, so a picture pixel and a card pixel correspond one to
    // one without scaling.
    void ShowOpaque(uint32_t color)
    {
        RyImageRep *rep = PixelsRep(40, 30, [color](int, int) { return color; });
        image->SetRep(rep);
        rep->Release();
    }

    // Unequal and not zero, so a mistake between card and picture coordinates, or between x and y,
    // moves the result and fails a test.
    static constexpr int16_t kLeft = 5, kTop = 7;
    PaintScreen screen;
    RyStack stack;
    RyCard *card = nullptr;
    RyImage *image = nullptr;
};

TEST_F(PaintToolsTest, ABrushStrokeStampsItsWalkTheSameWayEitherWay)
{
    // A brush of one pixel makes the painted pixels the walk itself, with nothing around it to
    // hide a wrong step.
    SetBrush(kRyPaintBrushBrush, 1, 1, 1, 1, [](int, int) { return true; });
    for (bool reverse : {false, true})
    {
        // Gives the second direction an empty picture. Without this the pixels of the first stroke
        // would still be there, and the reverse stroke would pass even if it painted nothing.
        image->EndEditing();
        image->SetRep(nullptr);
        if (reverse)
            Drag(14, 12, 10, 10);
        else
            Drag(10, 10, 14, 12);
        std::vector<bool> painted = Painted();
        std::vector<bool> expected(painted.size());
        for (auto [x, y] : BresenhamWalk(10, 10, 14, 12))
            expected[y * 40 + x] = true;
        EXPECT_EQ(Rows(painted, 40), Rows(expected, 40)) << reverse;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++)
                if (painted[y * 40 + x])
                {
                    EXPECT_TRUE(x >= 10 && x <= 14 && y >= 10 && y <= 12);
                    EXPECT_EQ(At(x, y), 0xFF000000u);
                }
    }
}

TEST_F(PaintToolsTest, AStrokeIsTheUnionOfTheBrushAtTheWalksOfItsMoves)
{
    // A plus sign whose hot spot is its centre; the mask is laid again at every move, which
    // changes nothing a binary brush has painted.
    auto plus = [](int x, int y) { return x == 2 || y == 2; };
    SetBrush(kRyPaintBrushBrush, 5, 5, 3, 3, plus);
    // This walk has 31 points, 30 steps along x, and stays far enough from the edges that the 5 ×
    // 5 brush is not clipped.
    std::vector<std::pair<int, int>> walk = BresenhamWalk(3, 4, 33, 21);
    for (size_t moves : {size_t(2), size_t(50)})
    {
        image->EndEditing();
        image->SetRep(nullptr);
        std::vector<bool> expected(40 * 30);
        Press(3, 4);
        std::pair<int, int> last = walk[0];
        for (size_t i = 1; i <= moves; i++)
        {
            // Spreads the moves over the walk's indices. With 2 moves they are 15 and 30; with 50
            // moves over 30 steps some indices repeat, and the first, 1 × 30 / 50, is 0, the press
            // itself, so moves that go nowhere are tried too.
            std::pair<int, int> next =
                walk[std::min(walk.size() - 1, i * (walk.size() - 1) / moves)];
            Move(next.first, next.second);
            // The expected walk is built again for each pair of pointer positions, because a long
            // line cut into pieces does not round like the whole: each piece starts with an error
            // term of its own.
            for (auto [px, py] : BresenhamWalk(last.first, last.second, next.first, next.second))
                for (int j = 0; j < 5; j++)
                    for (int k = 0; k < 5; k++)
                    {
                        int x = px + k - 2, y = py + j - 2;
                        if (plus(k, j) && x >= 0 && y >= 0 && x < 40 && y < 30)
                            expected[y * 40 + x] = true;
                    }
            last = next;
        }
        Release();
        EXPECT_EQ(Rows(Painted(), 40), Rows(expected, 40)) << moves;
    }
}

TEST_F(PaintToolsTest, TheBuiltInBrushesServeWhenNoStackHasTheirIds)
{
    // The other tests do without the built-in brushes and set their own. TearDown finalises the
    // tools in either case.
    RyPaintToolsInitialize();
    // Brush 8, a disc 6 wide about the press.
    Drag(10, 10, 10, 10);
    // The row through the press is painted at x = 8 and clear at x = 14, and the corner at (7, 7)
    // is clear, which a 6 × 6 square reaching that far would have painted.
    EXPECT_EQ(At(10, 10), 0xFF000000u);
    EXPECT_EQ(At(8, 10), 0xFF000000u);
    EXPECT_EQ(At(14, 10), 0u);
    EXPECT_EQ(At(7, 7), 0u);
    for (uint32_t id = 101; id <= 136; id++)
    {
        RyImage *brush = RyPaintFindBrushImage(id);
        ASSERT_NE(brush, nullptr) << id;
        RyBitmap *frame = nullptr;
        // Each frame borrowed here is given back below with the same index and the same pointer
        // before the next brush is looked up.
        ASSERT_TRUE(RyImageRepLockBitmapFrame(brush->GetRep(), 0, 1, frame)) << id;
        EXPECT_NE(RyBitmapGetOpaqueBounds(frame, 0).width, 0u) << id << " draws something";
        RyImageRepUnlockBitmapFrame(brush->GetRep(), 0, frame);
    }
    // One past the last identifier the loop tries. An unknown brush gives null and not some
    // default, so callers have to be ready for it.
    EXPECT_EQ(RyPaintFindBrushImage(137), nullptr);
}

TEST_F(PaintToolsTest, ABrushLargerThanACursorScalesItAndItsHotSpot)
{
    // Setting the brush makes its cursor at once, without any press. The width of 256 is halved to
    // 128 and the height follows by the same factor, from 64 to 32.
    SetBrush(kRyPaintBrushBrush, 256, 64, 201, 31, [](int, int) { return true; });
    EXPECT_EQ(screen.cursor_width, 128u);
    EXPECT_EQ(screen.cursor_height, 32u);
    // The hot spot counts from 1 in the image, from 0 on the screen: (200, 30) there.
    EXPECT_EQ(screen.hot_x, 100);
    EXPECT_EQ(screen.hot_y, 15);
    EXPECT_NE(RyPaintGetToolCursor(kRyPaintBrushBrush), nullptr);
}

TEST_F(PaintToolsTest, TheSprayStampsOncePerMoveAndTheEraserAndRightButtonClear)
{
    // One pixel, so that the gap between the stamps stays visible: the press leaves (2, 2), the
    // move leaves (20, 2), and (10, 2), which a brush stroke would have joined up, stays clear.
    SetBrush(kRyPaintBrushSpray, 1, 1, 1, 1, [](int, int) { return true; });
    RyCurrentTool = kRyToolSpray;
    Press(2, 2);
    Move(20, 2);
    Release();
    std::vector<bool> painted = Painted();
    EXPECT_TRUE(painted[2 * 40 + 2]);
    EXPECT_TRUE(painted[2 * 40 + 20]);
    EXPECT_FALSE(painted[2 * 40 + 10]);

    struct Case
    {
        uint32_t tool;
        uint32_t button;
    };
    // Two ways to clear: the eraser with the main button, and a painting tool with button 3. Each
    // case starts on a fresh opaque picture, so that a pixel cleared by the case before cannot
    // pass for this one's work.
    for (Case c : {Case{kRyToolEraser, 1}, Case{kRyToolBrush, 3}, Case{kRyToolSpray, 3}})
    {
        image->EndEditing();
        ShowOpaque(0xFF112233);
        SetBrush(kRyPaintBrushBrush, 1, 1, 1, 1, [](int, int) { return true; });
        SetBrush(kRyPaintBrushEraser, 1, 1, 1, 1, [](int, int) { return true; });
        RyCurrentTool = c.tool;
        Drag(5, 5, 5, 5, c.button);
        // The whole word must be 0, colour as well as alpha, while the neighbour on the right
        // keeps its full alpha.
        EXPECT_EQ(At(5, 5), 0u) << c.tool << " " << c.button;
        EXPECT_EQ(Alpha(6, 5), 255u);
    }
}

// The region a plain breadth-first search reaches from the seed.
std::vector<bool> BreadthFirstFill(const RyBitmap *bitmap, int sx, int sy)
{
    // Joins pixels through their four sides, not their corners, and compares the whole word
    // including alpha. This is the reference the engine's fill is measured by, so it is kept plain
    // and not fast.
    int w = int(bitmap->width), h = int(bitmap->height);
    std::vector<bool> seen(size_t(w) * h);
    uint32_t value = RyBitmapGetPixel(bitmap, sx, sy);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    seen[size_t(sy) * w + sx] = true;
    while (!queue.empty())
    {
        auto [x, y] = queue.front();
        queue.pop_front();
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; k++)
        {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny) * w + nx]) continue;
            if (RyBitmapGetPixel(bitmap, nx, ny) != value) continue;
            // Marked when it is put in the queue and not when it is taken out, so a pixel enters
            // the queue once even if several neighbours reach it.
            seen[size_t(ny) * w + nx] = true;
            queue.push_back({nx, ny});
        }
    }
    return seen;
}

std::vector<bool> MaskFill(const RyBitmap *bitmap, int x, int y)
{
    // The mask starts at 0, and only 255 counts as filled, so a fill that wrote some other value
    // other than 255 would show up as a hole.
    std::vector<uint8_t> mask(size_t{bitmap->width} * bitmap->height);
    (void)RyBitmapFloodFillMask(bitmap, RyBitmapGetPixel(bitmap, x, y), mask.data(), x, y);
    std::vector<bool> filled(mask.size());
    for (size_t i = 0; i < mask.size(); i++)
        filled[i] = mask[i] == 255;
    return filled;
}

TEST(BucketFill, EveryRegionOfRandomPicturesEqualsTheBreadthFirstFill)
{
    // A fixed seed, so that a failure comes back on the next run with the same pictures.
    std::mt19937 random(68);
    // Neighbours differing only in alpha are different pixels.
    const uint32_t colours[] = {0xFF000000, 0xFFFFFFFF, 0x7F000000};
    for (int picture = 0; picture < 6; picture++)
    {
        RyBitmap *bitmap = nullptr;
        ASSERT_TRUE(RyBitmapCreate(23, 17, bitmap));
        // The first three pictures mix opaque black and white. The last three add a black of alpha
        // 0x7F, which has to stay a region apart from the opaque black beside it.
        for (uint32_t y = 0; y < 17; y++)
            for (uint32_t x = 0; x < 23; x++)
                RyBitmapSetPixel(bitmap, x, y, colours[random() % (picture < 3 ? 2 : 3)]);
        // Every pixel serves as the seed, 391 fills a picture, so each region is entered from
        // every place in it and not just from a convenient corner.
        for (int y = 0; y < 17; y++)
            for (int x = 0; x < 23; x++)
                ASSERT_EQ(MaskFill(bitmap, x, y), BreadthFirstFill(bitmap, x, y))
                    << picture << ": " << x << "," << y;
        RyBitmapDestroy(bitmap);
    }
}

TEST(BucketFill, RegionsAcrossManyWordsOfARowEqualTheBreadthFirstFillAndLeaveTheRestOfTheMask)
{
    // Widths about the 64-pixel words the fill searches in, and pictures from ragged to nearly
    // open; the mask starts with bytes below 255 everywhere and 255 outside the region.
    struct Case
    {
        // 63, 64 and 65 lie on both sides of one word, 130 needs three words and 200 four, and the
        // last picture is a single column, where the fill can only go up and down.
        uint32_t width, height, open_percent;
    } cases[] = {{63, 9, 65}, {64, 7, 80}, {65, 12, 60}, {130, 6, 90}, {200, 5, 70}, {1, 40, 80}};
    std::mt19937 random(67);
    for (const Case &c : cases)
    {
        RyBitmap *bitmap = nullptr;
        ASSERT_TRUE(RyBitmapCreate(c.width, c.height, bitmap));
        for (uint32_t y = 0; y < c.height; y++)
            for (uint32_t x = 0; x < c.width; x++)
                RyBitmapSetPixel(bitmap, x, y,
                                 random() % 100 < c.open_percent ? 0xFF000000 : 0xFFFFFFFF);
        // Every row but only every third column gives a seed, which keeps the wide pictures
        // affordable.
        for (uint32_t y = 0; y < c.height; y++)
            for (uint32_t x = 0; x < c.width; x += 3)
            {
                std::vector<bool> region = BreadthFirstFill(bitmap, int(x), int(y));
                std::vector<uint8_t> mask(region.size()), before(region.size());
                // Inside the region the bytes are i % 255, so 0 to 254 and none filled yet.
                // Outside they run from 249 to 255, with a 255 at every seventh index. A fill that
                // took a 255 already in the mask for its own mark, or wrote beyond the region,
                // fails below.
                for (size_t i = 0; i < mask.size(); i++)
                    mask[i] = before[i] = region[i] ? uint8_t(i % 255) : uint8_t(255 - i % 7);
                (void)RyBitmapFloodFillMask(bitmap, RyBitmapGetPixel(bitmap, x, y), mask.data(),
                                            int32_t(x), int32_t(y));
                for (size_t i = 0; i < mask.size(); i++)
                    ASSERT_EQ(mask[i], region[i] ? 255 : before[i])
                        << c.width << " × " << c.height << " from " << x << "," << y << ": byte "
                        << i;
            }
        RyBitmapDestroy(bitmap);
    }
}

TEST(BucketFill, AComb10000TeethWideFillsWhole)
{
    // Teeth four rows high on a spine along the bottom: every tooth is a pending span.
    RyBitmap *bitmap = nullptr;
    // The teeth are the even columns, 10000 of them, separated by white in the upper four rows and
    // joined in row 4.
    ASSERT_TRUE(RyBitmapCreate(20000, 5, bitmap));
    for (uint32_t y = 0; y < 5; y++)
        for (uint32_t x = 0; x < 20000; x++)
            RyBitmapSetPixel(bitmap, x, y, y == 4 || x % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF);
    // Starts at the top of the first tooth, so the fill has to go down to the spine, along it, and
    // up into each of the other teeth.
    std::vector<bool> filled = MaskFill(bitmap, 0, 0);
    EXPECT_EQ(filled, BreadthFirstFill(bitmap, 0, 0));
    // Index 19998 is in row 0, so this is the top of the last tooth, the point farthest from the
    // seed.
    EXPECT_TRUE(filled[19998]);
    RyBitmapDestroy(bitmap);
}

TEST_F(PaintToolsTest, TheBucketFillsTheRegionUnderThePressWithTheBrushColour)
{
    // The black column at x = 20 cuts the white into two regions, and the fill must not cross it.
    RyImageRep *rep =
        PixelsRep(40, 30, [](int x, int) { return x == 20 ? 0xFF000000 : 0xFFFFFFFF; });
    image->SetRep(rep);
    rep->Release();
    // Paint colours have 16 bits a channel and the pixels 8, so 0xFFFF comes out as 0xFF in the
    // word.
    RyPaint.brush_color = {0xFFFF, 0, 0};
    RyCurrentTool = kRyToolBucket;
    Drag(3, 3, 3, 3);
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    // The far corner of the pressed region. Below, the wall and the white just beyond it must be
    // as they were.
    EXPECT_EQ(At(19, 29), 0xFFFF0000u);
    EXPECT_EQ(At(20, 5), 0xFF000000u);
    EXPECT_EQ(At(21, 5), 0xFFFFFFFFu);
}

struct ShapeCase
{
    const char *name;
    uint32_t tool;
    bool filled;
    // For closed shapes, 0 means no outline at all, as the last of the cases shows. For the line
    // tool it means a line one pixel wide.
    uint16_t line_size;
    // Cairo's rasteriser samples 15 sub-rows a pixel: slanted and curved edges come within
    // 16 / 255, straight ones along the axes within 8.
    int tolerance;
    // In picture coordinates, the exact shape drawn by a drag from (8, 6) to (30, 22).
    std::function<bool(double, double)> inside;
};

// Takes the parameter through the interface class and not through TestWithParam, because the
// fixture already derives from testing::Test and a second such base would make the class
// ambiguous.
class ShapeTest : public PaintToolsTest, public testing::WithParamInterface<ShapeCase>
{
};

TEST_P(ShapeTest, CoverageMatchesTheSupersampledShape)
{
    const ShapeCase &c = GetParam();
    RyPaint.filled = c.filled;
    RyPaint.line_size = c.line_size;
    RyCurrentTool = c.tool;
    Drag(8, 6, 30, 22);
    // Only the worst pixel and its place are kept, so a wrong shape gives one message with the two
    // values and not one for each of the 1200 pixels. Only alpha is compared; the colour is left
    // to other tests.
    int worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++)
        {
            int error = std::abs(int(Alpha(x, y)) - Coverage(x, y, c.inside));
            if (error > worst)
            {
                worst = error;
                wx = x;
                wy = y;
            }
        }
    EXPECT_LE(worst, c.tolerance) << c.name << " at " << wx << "," << wy << ": " << Alpha(wx, wy)
                                  << " against " << int(Coverage(wx, wy, c.inside));
}

// The drag covers the pixels 8 to 30 and 6 to 22: the box (8, 6) to (31, 23).
bool InBox(double x, double y, double l, double t, double r, double b)
{
    // Closed on the left and top and open on the right and bottom, so that boxes side by side
    // share no point. The box of the drag is 23 × 17, one more each way than the difference of its
    // end points.
    return x >= l && x < r && y >= t && y < b;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(ShapeCase{"filled rectangle", kRyToolRectangle, true, 0, 8,
                              [](double x, double y) { return InBox(x, y, 8, 6, 31, 23); }},
                    // Miter limit 1 bevels every corner: of the square outside each corner
                    // the half within a half width (1) of it, in the taxicab sense, stays.
                    ShapeCase{"stroked rectangle", kRyToolRectangle, false, 2, 16,
                              [](double x, double y)
                              {
                                  if (!InBox(x, y, 7, 5, 32, 24) || InBox(x, y, 9, 7, 30, 22))
                                      return false;
                                  // The nearest point of the box. Beside a straight edge one of
                                  // the two differences is 0 and the sum is at most 1, so the
                                  // whole band stays. At the corner (8, 6), the point (7.75, 5.75)
                                  // gives 0.5 and stays, while (7.25, 5.25) gives 1.5 and is cut
                                  // off.
                                  double cx = std::clamp(x, 8.0, 31.0);
                                  double cy = std::clamp(y, 6.0, 23.0);
                                  return std::abs(x - cx) + std::abs(y - cy) <= 1;
                              }},
                    ShapeCase{"filled oval", kRyToolOval, true, 0, 16,
                              [](double x, double y)
                              {
                                  // The oval that touches the box's four sides: its centre is (8 +
                                  // 31) / 2 and (6 + 23) / 2, its radii 23 / 2 and 17 / 2.
                                  double cx = 19.5, cy = 14.5, rx = 11.5, ry = 8.5;
                                  return (x - cx) * (x - cx) / (rx * rx) +
                                             (y - cy) * (y - cy) / (ry * ry) <=
                                         1;
                              }},
                    ShapeCase{"nothing without line or fill", kRyToolRectangle, false, 0, 0,
                              [](double, double) { return false; }}),
    [](const testing::TestParamInfo<ShapeCase> &info)
    {
        // GoogleTest does not accept spaces in a test's name, so they become underscores, as in
        // "filled_rectangle". The names must also stay different from one another.
        std::string name = info.param.name;
        for (char &ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(PaintToolsTest, ShiftSnapsLinesTo22AndAHalfDegreesAndBoxesToSquares)
{
    screen.modifiers = kRyModifierShift;
    RyCurrentTool = kRyToolRectangle;
    RyPaint.filled = true;
    // The drag is 18 wide and 8 high. Without the snap the rectangle would reach x = 20, and the
    // check at (11, 5) would find it painted.
    Drag(2, 2, 20, 10);
    // The smaller extent, 8, makes the square (2, 2) to (10, 10).
    EXPECT_EQ(Alpha(10, 10), 255u);
    EXPECT_EQ(Alpha(11, 5), 0u);
    EXPECT_EQ(Alpha(5, 11), 0u);

    // Starts the line on an empty picture, since the square would cover part of its path. Shift is
    // still held.
    image->EndEditing();
    image->SetRep(nullptr);
    RyCurrentTool = kRyToolLine;
    RyPaint.line_size = 0;
    // 19.3° from the anchor rounds to 22.5°; the end is the anchor plus r at that angle.
    double r = std::hypot(20.0, 7.0);
    Drag(2, 2, 22, 9);
    int ex = 2 + int(std::trunc(r * std::cos(M_PI / 8)));
    int ey = 2 + int(std::trunc(r * std::sin(M_PI / 8)));
    EXPECT_GE(Alpha(ex, ey), 128u) << ex << "," << ey;
    EXPECT_GE(Alpha(2, 2), 128u);
    // Where the pointer was, off the snapped line, nothing is drawn.
    EXPECT_EQ(Alpha(22, 9), 0u);
    // A line of size 0 is one pixel wide: the pixel beside its middle is untouched.
    int mx = (2 + ex) / 2, my = 2 + int(std::lround((mx - 2) * std::tan(M_PI / 8)));
    // The middle of the line is (11, 6), and three rows below it the picture has to be clear.
    EXPECT_EQ(Alpha(mx, my + 3), 0u);
}

TEST_F(PaintToolsTest, ARegularPolygonDraggedRightHasAVertexAtThePointer)
{
    RyCurrentTool = kRyToolRegularPolygon;
    RyPaint.line_size = 1;
    // The press sets the centre and the drag the radius, 10, as well as the angle of the first
    // vertex. The number of sides is not set here and comes from the settings' starting values.
    Drag(20, 15, 30, 15);
    EXPECT_GT(Alpha(30, 15), 0u);
    // The four vertices of a square turned to the axes: 10 up, left and down as well.
    EXPECT_GT(Alpha(20, 25), 0u);
    EXPECT_GT(Alpha(10, 15), 0u);
    // The centre stays clear because only the outline is drawn.
    EXPECT_EQ(Alpha(20, 15), 0u);
}

TEST_F(PaintToolsTest, APolygonClosedOnItsFirstPointRepeatsIt)
{
    RyCurrentTool = kRyToolPolygon;
    RyPaint.line_size = 1;
    // A polygon is not drawn in one drag: the first press and release set a point, moves with the
    // button up lead the rubber band, and each further press fixes another point.
    Press(5, 5);
    Release();
    Move(25, 5);
    image->MouseDown(1);
    image->MouseUp(1, false);
    Move(25, 20);
    image->MouseDown(1);
    image->MouseUp(1, false);
    // Three points, (5, 5), (25, 5) and (25, 20). The band's loose end does not count until it is
    // pressed.
    EXPECT_EQ(RyPaintPointsBuffer.count, 3u);
    Move(5, 5);
    // The press itself ends the polygon, so what follows is checked before any release.
    image->MouseDown(1);
    // Closed and ended: the buffer is freed and the closing edge drawn.
    EXPECT_EQ(RyPaintPointsBuffer.count, 0u);
    EXPECT_EQ(Rep()->GetFlags() & kRyEditFlagOperating, 0u);
    // The closing edge runs from (25, 20) to (5, 5) and is at y = 12.5 when x is 15, so it passes
    // through this pixel.
    EXPECT_GT(Alpha(15, 12), 0u);
}

TEST_F(PaintToolsTest, APolygonsRubberBandPassingOverItsFixedSidesLeavesThem)
{
    RyCurrentTool = kRyToolPolygon;
    // Wide enough for the band to overlap the fixed sides by more than the point they share.
    RyPaint.line_size = 3;
    Press(5, 5);
    Release();
    Move(30, 5);
    image->MouseDown(1);
    image->MouseUp(1, false);
    Move(30, 25);
    image->MouseDown(1);
    image->MouseUp(1, false);
    // The band from (30, 25) swept back over both fixed sides gives back only what the picture
    // held before it, the sides included.
    for (auto [x, y] : {std::pair{5, 25}, std::pair{5, 3}, std::pair{38, 2}, std::pair{20, 28}})
        Move(x, y);
    EXPECT_GT(Alpha(15, 5), 0u) << "the first side";
    EXPECT_GT(Alpha(30, 15), 0u) << "the second side";
    EXPECT_EQ(Alpha(12, 20), 0u) << "where the band passed";
    // The other button ends the polygon where it stands, so the test does not leave an operation
    // running for TearDown.
    image->MouseDown(3);
    image->MouseUp(3, false);
}

// However the pointer wanders between a polygon's points, over its fixed sides and beyond the
// picture, the band leaves nothing behind: the picture after each point, and at the end, is the
// one the pointer going straight from point to point gives.
TEST_F(PaintToolsTest, APolygonsRubberBandLeavesNoTraceWhereverThePointerWanders)
{
    struct Row
    {
        uint16_t line_size;
        bool round_ends, dashed, filled;
    } rows[] = {{1, false, false, false}, {3, false, false, false}, {4, true, false, true},
                {9, false, false, false}, {9, true, false, false},  {5, false, true, true}};
    // Consecutive sides go in different directions and several cross earlier ones, so the band has
    // fixed sides to pass over at almost any angle.
    const std::pair<int, int> points[] = {{4, 4}, {33, 6}, {20, 26}, {36, 24}, {8, 18}, {15, 3}};
    RyCurrentTool = kRyToolPolygon;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << "line size " << row.line_size << (row.round_ends ? " round" : "")
                     << (row.dashed ? " dashed" : "") << (row.filled ? " filled" : ""));
        RyPaint.line_size = row.line_size;
        RyPaint.round_ends = row.round_ends;
        RyPaint.filled = row.filled;
        RyPaint.dash_count = row.dashed ? 2 : 0;
        RyPaint.dashes[0] = 3;
        RyPaint.dashes[1] = 2;
        std::vector<std::vector<uint32_t>> pictures[2];
        // The first run goes straight from point to point, the second makes 25 random moves before
        // each one. The pictures of the first are the expected values for the second.
        for (int wander = 0; wander < 2; wander++)
        {
            std::mt19937 random(7);
            // Reaches 6 pixels past the 40 × 30 picture on each side, so the band is also drawn
            // partly or wholly outside it.
            std::uniform_int_distribution<int> x_of(-6, 46), y_of(-6, 36);
            auto picture = [&]
            {
                RyBitmap *working = Rep()->GetWorkingBitmap();
                std::vector<uint32_t> pixels;
                for (uint32_t y = 0; y < working->height; y++)
                    for (uint32_t x = 0; x < working->width; x++)
                        pixels.push_back(At(int(x), int(y)));
                pictures[wander].push_back(pixels);
            };
            Press(points[0].first, points[0].second);
            Release();
            for (size_t i = 1; i < std::size(points); i++)
            {
                for (int step = 0; wander == 1 && step < 25; step++)
                    Move(x_of(random), y_of(random));
                // Both runs arrive at the exact point before the press, so the points fixed are
                // the same and a difference can only come from the moves between.
                Move(points[i].first, points[i].second);
                image->MouseDown(1);
                image->MouseUp(1, false);
                picture();
            }
            // After the five pictures taken as points are fixed, the polygon is ended and a sixth
            // is taken, which covers the final stroke and the fill.
            image->MouseDown(3);
            image->MouseUp(3, false);
            picture();
            // Gives the next run, and the next row, an empty picture again. The test therefore
            // also relies on undo taking back a whole polygon in one step.
            Rep()->Undo();
        }
        ASSERT_EQ(pictures[0].size(), pictures[1].size());
        for (size_t i = 0; i < pictures[0].size(); i++)
            EXPECT_TRUE(pictures[0][i] == pictures[1][i]) << "after point " << i + 1;
    }
}

// A wide line's preview, square ended, dragged about before its release: the picture is the
// one a straight drag gives (its corners reach past half the line size).
TEST_F(PaintToolsTest, AWideLinesPreviewLeavesNoTraceWhereverThePointerWanders)
{
    RyCurrentTool = kRyToolLine;
    RyPaint.line_size = 9;
    std::vector<uint32_t> pictures[2];
    // The same comparison for a drag with the button down: only the last move, to (30, 22), is
    // shared, and 40 random previews come before it in the second run. Undo clears the picture
    // between the two.
    for (int wander = 0; wander < 2; wander++)
    {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> x_of(-6, 46), y_of(-6, 36);
        Press(6, 5);
        for (int step = 0; wander == 1 && step < 40; step++)
            Move(x_of(random), y_of(random));
        Move(30, 22);
        Release();
        for (uint32_t y = 0; y < 30; y++)
            for (uint32_t x = 0; x < 40; x++)
                pictures[wander].push_back(At(int(x), int(y)));
        Rep()->Undo();
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST_F(PaintToolsTest, WithOptionLinesTakeTheBrushColour)
{
    RyPaint.brush_color = {0, 0xFFFF, 0};
    RyCurrentTool = kRyToolLine;
    // Without Option the line would take the pen's colour. The comparison is of the whole word, so
    // the pixel must be pure green and fully opaque.
    screen.modifiers = kRyModifierOption;
    Drag(2, 5, 30, 5);
    EXPECT_EQ(At(10, 5), 0xFF00FF00u);
}

TEST_F(PaintToolsTest, UndoTwiceGivesBackTheChangeAndUndoDuringADragDoesNothing)
{
    // Makes the global undo list that RyUndo points to. It is freed at the end, because the
    // fixture knows nothing of it.
    ASSERT_TRUE(RyEngineListsCreate());
    SetBrush(kRyPaintBrushBrush, 1, 1, 1, 1, [](int, int) { return true; });
    Drag(3, 3, 9, 3);
    ASSERT_EQ(Alpha(5, 3), 255u);
    RyUndo->Undo();
    EXPECT_EQ(Alpha(5, 3), 0u);
    // There is one level of undo, and undoing again swaps the change back in instead of going
    // further back.
    RyUndo->Undo();
    EXPECT_EQ(Alpha(5, 3), 255u);
    Press(3, 10);
    Move(9, 10);
    // Asks the representation directly while the button is down. Were the undo carried out, the
    // stroke in progress would vanish and the alpha at (5, 10) would be 0.
    Rep()->Undo();
    EXPECT_EQ(Alpha(5, 10), 255u);
    Release();
    RyEngineListsFree();
}

TEST_F(PaintToolsTest, AnOperationWhoseUndoCopyFailsDoesNotStart)
{
    ShowOpaque(0xFF102030);
    ASSERT_TRUE(image->BeginEditing());
    SetBrush(kRyPaintBrushBrush, 1, 1, 1, 1, [](int, int) { return true; });
    // Enlarges the picture by ending and beginning editing again. At 600 × 450 words, a copy for
    // undo needs more than a megabyte, a block large enough to be asked of the host, where the
    // fault can be set.
    image->SetRect({kLeft, kTop, 600, 450});
    image->EndEditing();
    ASSERT_TRUE(image->BeginEditing());
    // The undo picture is the first large block the press asks for.
    Move(3, 3);
    // Armed after the move and reset straight after the press, so that only the press meets the
    // failure and the moves and reads that follow have memory as usual.
    HostFaultArm(kHostFaultAllocate, 1, kHostErrorOutOfMemory);
    image->MouseDown(1);
    HostFaultReset();
    Move(9, 3);
    Release();
    EXPECT_FALSE(Rep()->HasUndo());
    EXPECT_EQ(Alpha(5, 3), 255u);
    // The pixel under the stroke still has the colour of one far away from it: the moves after the
    // failed press have painted nothing.
    EXPECT_EQ(At(5, 3) & 0xFFFFFF, RyBitmapGetPixel(Rep()->GetWorkingBitmap(), 150, 50) & 0xFFFFFF);
    EXPECT_FALSE(Rep()->IsModified());
}

TEST_F(PaintToolsTest, OnlyTheLentFrameIsTakenBack)
{
    ASSERT_TRUE(image->BeginEditing());
    RyBitmap *frame = nullptr;
    ASSERT_TRUE(Rep()->LockBitmapFrame(0, 1, frame));
    RyBitmap *other = nullptr;
    // One frame is lent at a time; a second lock is refused until the first is given back.
    EXPECT_FALSE(Rep()->LockBitmapFrame(0, 1, other));
    RyBitmap *stranger = nullptr;
    ASSERT_TRUE(RyBitmapCopy(frame, stranger));
    // The copy has the same pixels but is not the bitmap that was lent, so handing it in must
    // change nothing: the lock that follows is still refused. The copy remains the test's own and
    // is destroyed at the end.
    Rep()->UnlockBitmapFrame(0, stranger);
    EXPECT_FALSE(Rep()->LockBitmapFrame(0, 1, other));
    Rep()->UnlockBitmapFrame(0, frame);
    ASSERT_TRUE(Rep()->LockBitmapFrame(0, 1, other));
    Rep()->UnlockBitmapFrame(0, other);
    RyBitmapDestroy(stranger);
}

TEST_F(PaintToolsTest, SelectPressedAndReleasedLeavesNoSelection)
{
    RyCurrentTool = kRyToolSelect;
    // A click gives no selection, not one of a single pixel.
    Drag(5, 5, 5, 5);
    EXPECT_FALSE(Rep()->HasSelection());
    Drag(5, 5, 15, 12);
    ASSERT_TRUE(Rep()->HasSelection());
    // Both end pixels belong to the selection, so 5 to 15 is 11 wide and 5 to 12 is 8 high.
    EXPECT_EQ(Rep()->GetSelectionRect().width, 11u);
    EXPECT_EQ(Rep()->GetSelectionRect().height, 8u);
}

TEST_F(PaintToolsTest, ASelectionDraggedAgainstTheEdgeStopsAndThePointerKeepsItsOffset)
{
    ShowOpaque(0xFF0000FF);
    RyCurrentTool = kRyToolSelect;
    Drag(10, 10, 19, 19);
    ASSERT_TRUE(Rep()->HasSelection());
    Press(12, 12);
    // The press was 2 to the right of the selection's left edge, so the pointer at -20 asks for x
    // = -22, which is held at 0.
    Move(-20, 12);
    EXPECT_EQ(Rep()->GetSelectionRect().x, 0);
    // Coming back, the selection stays until the pointer reaches the place it held, 2 in.
    Move(1, 12);
    EXPECT_EQ(Rep()->GetSelectionRect().x, 0);
    Move(7, 12);
    // 7 less the offset of 2. The offset is the one from the press, so pushing against the edge
    // has not altered it.
    EXPECT_EQ(Rep()->GetSelectionRect().x, 5);
    Release();
    EXPECT_NE(Rep()->GetFlags() & kRyEditFlagFloating, 0u);
    // Lifted without Control: the place it came from is clear.
    EXPECT_EQ(At(18, 15), 0u);
}

TEST_F(PaintToolsTest, ADragWithControlLeavesAStampedCopyAndAPencilMoveStampsTheSelection)
{
    ShowOpaque(0xFFFFFFFF);
    ASSERT_TRUE(image->BeginEditing());
    RyBitmapFill(Rep()->GetWorkingBitmap(), 0xFFFFFFFF);
    RyBitmapClearRect(Rep()->GetWorkingBitmap(), {0, 0, 40, 30});
    RyBitmapFill(Rep()->GetWorkingBitmap(), 0);
    // A single red pixel on a clear picture, so the original and the copy can each be found by one
    // lookup.
    RyBitmapSetPixel(Rep()->GetWorkingBitmap(), 11, 11, 0xFFFF0000);
    RyCurrentTool = kRyToolSelect;
    Drag(10, 10, 14, 14);
    // Set after the selection is made, so that Control acts on the drag that moves it and not on
    // the one that draws it.
    screen.modifiers = kRyModifierControl;
    Drag(12, 12, 22, 12);
    screen.modifiers = 0;
    EXPECT_EQ(At(11, 11), 0xFFFF0000u);
    RyCurrentTool = kRyToolPencil;
    // No press is needed: a move under a tool other than select drops the selection into the
    // picture. The red pixel went 10 to the right with it, from (11, 11) to (21, 11).
    Move(1, 1);
    EXPECT_FALSE(Rep()->HasSelection());
    EXPECT_EQ(At(21, 11), 0xFFFF0000u);
}

// When the image's next "internal" falls due, in milliseconds from now; -1 for none.
double InternalDueIn(RyImage *image)
{
    // The pending message's time is in seconds and the settings are in milliseconds, hence the
    // factor of 1000. If several were waiting for this image, the last in the list would be
    // reported.
    double due = -1;
    for (const RyPendingMessage &pending : RyScreenContextGet().GetTimedMessages())
        if (RyObjectHandle::Get(pending.target) == image &&
            RyNameIsEqualTo(pending.message, kRyInternalName, kRyStringOptionCaseless))
            due = (pending.fire_time - RyScreenGetCurrentTime()) * 1000;
    return due;
}

TEST_F(PaintToolsTest, TheAntsStartAfterMoveSpeedForASelectionAndRepeatRateForSelectAll)
{
    RyCurrentTool = kRyToolSelect;
    Press(3, 3);
    // Some time passes between setting the timer and reading it here, so up to 20 ms less is
    // accepted, but nothing more than the full delay.
    EXPECT_GT(InternalDueIn(image), RyMoveSpeed - 20);
    EXPECT_LE(InternalDueIn(image), RyMoveSpeed);
    Move(20, 20);
    Release();
    // Takes away the message left by the drag, so that what is measured next was set by SelectAll.
    RyScreenContextGet().ClearTimedMessages();
    image->SelectAll();
    EXPECT_GT(InternalDueIn(image), RyRepeatRate - 20.0);
    EXPECT_LE(InternalDueIn(image), RyRepeatRate);
    uint8_t phase = RyPaintAntsPhase;
    // The message is delivered by hand, so the test does not have to wait. The phase counts 0 to 7
    // and goes from 7 back to 0.
    image->Timer(kRyInternalName, nullptr);
    EXPECT_EQ(RyPaintAntsPhase, (phase + 1) % 8);
    RyScreenContextGet().ClearTimedMessages();
}

TEST_F(PaintToolsTest, NoOutlineIsDrawnDuringAScriptedDrag)
{
    // One flat colour, so any pixel on the edge that differs from it must come from the outline.
    ShowOpaque(0xFF808080);
    RyCurrentTool = kRyToolSelect;
    Drag(4, 4, 20, 15);
    ASSERT_TRUE(Rep()->HasSelection());
    for (bool scripted : {false, true})
    {
        RyScriptedDrag = scripted;
        std::vector<uint32_t> pixels(60 * 50, 0);
        RyGraphicsContext context(60, 50, true, pixels.data(), 60 * 4);
        image->Draw(context, {0, 0, 60, 50}, false, false);
        // The outline runs along the selection's top edge in the card.
        bool outlined = false;
        // The selection's top row is y = 4 of the picture, 11 in the card, and its columns are 9
        // to 25 there. One differing pixel is enough, since the outline is broken and may leave
        // others as they were.
        for (int x = 4; x <= 20; x++)
            outlined |= pixels[size_t(4 + kTop) * 60 + x + kLeft] != 0xFF808080;
        EXPECT_EQ(outlined, !scripted);
    }
    // TearDown does not reset this global, so the test has to.
    RyScriptedDrag = false;
}

TEST_F(PaintToolsTest, AFailedLiftClearsNothing)
{
    image->SetRect({kLeft, kTop, 600, 450});
    RyImageRep *rep = PixelsRep(600, 450, [](int, int) { return 0xFF336699u; });
    image->SetRep(rep);
    rep->Release();
    image->SelectAll();
    ASSERT_TRUE(Rep()->HasSelection());
    // The press's one large block is the selection's copy: its undo picture is made in the
    // block of the one select-all made.
    Move(10, 10);
    // Set for the press alone: the move before it and those after it are not to meet the failure.
    HostFaultArm(kHostFaultAllocate, 1, kHostErrorOutOfMemory);
    image->MouseDown(1);
    HostFaultReset();
    // The press still counts as the start of a drag and has its undo picture; what is missing is
    // the floating copy. The moves after it must cope with that and must not clear the place the
    // selection covers.
    ASSERT_NE(Rep()->GetFlags() & kRyEditFlagDragging, 0u);
    ASSERT_TRUE(Rep()->HasUndo());
    Move(30, 30);
    Release();
    EXPECT_EQ(Rep()->GetFloatingSelection(), nullptr);
    EXPECT_EQ(At(10, 10), 0xFF336699u);
    EXPECT_EQ(At(599, 449), 0xFF336699u);
}

TEST_F(PaintToolsTest, ARotatedFloatingSelectionStaysCentredAndInside)
{
    ShowOpaque(0xFF00FF00);
    RyCurrentTool = kRyToolSelect;
    // Selects 12 × 6 pixels at (26, 10). The click inside it that follows lifts it, without moving
    // it.
    Drag(26, 10, 37, 15);
    Drag(30, 12, 30, 12);
    ASSERT_NE(Rep()->GetFlags() & kRyEditFlagFloating, 0u);
    RyRectangle before = Rep()->GetSelectionRect();
    Rep()->RotateSelection(90);
    RyRectangle after = Rep()->GetSelectionRect();
    EXPECT_EQ(after.width, before.height);
    EXPECT_EQ(after.height, before.width);
    // The centre is at x = 26 + 6 = 32. Turned, the selection is 6 × 12, so its left edge has to
    // be 29, and its top 13 - 6 = 7, which still fits in the picture.
    EXPECT_EQ(after.x + after.width / 2, before.x + before.width / 2);
    EXPECT_GE(after.x, 0);
    EXPECT_LE(after.x + after.width, 40);
    EXPECT_LE(after.y + after.height, 30);
    // With a selection the turn applies to that alone, and the image keeps its size.
    EXPECT_EQ(image->GetRect().width, 40u);
}

TEST(BitmapRotate, QuarterTurnsFollowTheIndexFormulas)
{
    RyBitmap *source = nullptr;
    ASSERT_TRUE(RyBitmapCreate(5, 3, source));
    // Each pixel holds its own coordinates, x in blue and y in green, so no two are alike and a
    // misplaced one tells where it came from.
    for (uint32_t y = 0; y < 3; y++)
        for (uint32_t x = 0; x < 5; x++)
            RyBitmapSetPixel(source, x, y, 0xFF000000 | (y << 8) | x);
    struct Turn
    {
        double angle;
        std::function<std::pair<uint32_t, uint32_t>(uint32_t, uint32_t)> to;
    };
    for (const Turn &turn : {Turn{90,
                                  [](uint32_t x, uint32_t y) {
                                      // Angles turn against the clock. A 5 × 3 picture becomes 3 ×
                                      // 5, and its top right pixel (4, 0) goes to the top left (0,
                                      // 0), while (0, 0) goes to (0, 4). The 4 and 2 in these
                                      // formulas are the width and the height less 1.
                                      return std::pair{y, 4 - x};
                                  }},
                             Turn{180,
                                  [](uint32_t x, uint32_t y) {
                                      return std::pair{4 - x, 2 - y};
                                  }},
                             Turn{270, [](uint32_t x, uint32_t y) {
                                      return std::pair{2 - y, x};
                                  }}})
    {
        RyBitmap *turned = nullptr;
        ASSERT_TRUE(RyBitmapRotate(source, turn.angle, false, 0, turned));
        for (uint32_t y = 0; y < 3; y++)
            for (uint32_t x = 0; x < 5; x++)
            {
                auto [dx, dy] = turn.to(x, y);
                EXPECT_EQ(RyBitmapGetPixel(turned, dx, dy), RyBitmapGetPixel(source, x, y))
                    << turn.angle;
            }
        RyBitmapDestroy(turned);
    }
    RyBitmapDestroy(source);
}

TEST(BitmapRotate, ThirtyDegreesEqualsTheRulesEvaluatedByPython)
{
    // The file holds two pictures one after the other, the nearest one and then the bilinear one,
    // each as a width and a height of 32 bits followed by its pixels row by row. The loop below
    // has to read them in that order.
    FILE *file = std::fopen(RY_ROTATE_REFERENCE, "rb");
    ASSERT_NE(file, nullptr);
    RyBitmap *source = nullptr;
    ASSERT_TRUE(RyBitmapCreate(7, 5, source));
    // Alpha falls from 255 to 135 from left to right and each channel varies in its own way, so
    // mixing pixels without regard to their alpha gives other values than the reference.
    for (uint32_t y = 0; y < 5; y++)
        for (uint32_t x = 0; x < 7; x++)
            RyBitmapSetPixel(source, x, y,
                             (255 - 20 * x) << 24 | (30 * x) << 16 | (40 * y) << 8 |
                                 (x * y * 13) % 256);
    for (bool smooth : {false, true})
    {
        uint32_t size[2];
        ASSERT_EQ(std::fread(size, 4, 2, file), 2u);
        std::vector<uint32_t> expected(size_t{size[0]} * size[1]);
        ASSERT_EQ(std::fread(expected.data(), 4, expected.size(), file), expected.size());
        RyBitmap *rotated = nullptr;
        ASSERT_TRUE(smooth ? RyBitmapRotateBilinear(source, 30, 0, rotated)
                           : RyBitmapRotateNearest(source, 30, 0, rotated));
        // The sizes are asserted and not merely expected, because the loops after them use the
        // file's size to read the rotated bitmap.
        ASSERT_EQ(rotated->width, size[0]);
        ASSERT_EQ(rotated->height, size[1]);
        for (uint32_t y = 0; y < size[1]; y++)
            for (uint32_t x = 0; x < size[0]; x++)
                EXPECT_EQ(RyBitmapGetPixel(rotated, x, y), expected[y * size[0] + x])
                    << smooth << " " << x << "," << y;
        RyBitmapDestroy(rotated);
    }
    RyBitmapDestroy(source);
    std::fclose(file);
}

TEST_F(PaintToolsTest, ARotationBy90TurnsThePictureAboutItsCentre)
{
    // Not square, so that an exchange of width and height shows, and with its centre at (55, 32)
    // in the card.
    image->SetRect({kLeft, kTop, 100, 50});
    RyImageRep *rep =
        PixelsRep(100, 50, [](int, int y) { return y == 0 ? 0xFFFF0000 : 0xFF0000FF; });
    image->SetRep(rep);
    rep->Release();
    // There is no selection, so the whole image turns and its rectangle changes with it. To keep
    // the centre, the 50 × 100 rectangle moves to (30, -18).
    image->RotateSelection(90);
    RyRectangle rect = image->GetRect();
    EXPECT_EQ(rect.width, 50u);
    EXPECT_EQ(rect.height, 100u);
    EXPECT_EQ(rect.x + rect.width / 2, kLeft + 50);
    EXPECT_EQ(rect.y + rect.height / 2, kTop + 25);
    // The top edge is now the left edge.
    EXPECT_EQ(At(0, 50), 0xFFFF0000u);
    EXPECT_EQ(At(1, 50), 0xFF0000FFu);
    // Undo gives back the picture and its rectangle.
    Rep()->Undo();
    EXPECT_EQ(image->GetRect().width, 100u);
    EXPECT_EQ(At(50, 0), 0xFFFF0000u);
}

TEST_F(PaintToolsTest, AFlippedImageLeavesNoSelectionAndAPasteIsCentred)
{
    RyImageRep *rep =
        PixelsRep(40, 30, [](int x, int) { return x < 20 ? 0xFFFF0000 : 0xFF00FF00; });
    image->SetRep(rep);
    rep->Release();
    image->SelectAll();
    // True flips from left to right: the red half moves from the left to the right. Committing
    // puts the flipped pixels back into the picture and drops the selection.
    image->FlipSelection(true);
    image->CommitSelection();
    EXPECT_FALSE(Rep()->HasSelection());
    EXPECT_EQ(At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(At(39, 0), 0xFFFF0000u);

    RyBitmap *large = nullptr;
    ASSERT_TRUE(RyBitmapCreate(60, 50, large));
    RyBitmapFill(large, 0xFF0000FF);
    Rep()->PasteBitmap(large);
    // The test destroys its bitmap before the selection is stamped, so the paste has to keep
    // pixels of its own.
    RyBitmapDestroy(large);
    // Centred even when larger than the picture: (40 - 60) / 2 and (30 - 50) / 2 are both -10.
    // When it is dropped, the part beyond the edges is cut off and both corners of the picture are
    // covered.
    EXPECT_EQ(Rep()->GetSelectionRect().x, -10);
    EXPECT_EQ(Rep()->GetSelectionRect().y, -10);
    EXPECT_EQ(RyCurrentTool, uint32_t(kRyToolSelect));
    Rep()->DropSelection();
    EXPECT_EQ(At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(At(39, 29), 0xFF0000FFu);
}

TEST_F(PaintToolsTest, DeleteWithoutASelectionClearsNothing)
{
    ShowOpaque(0xFF445566);
    RyCurrentTool = kRyToolSelect;
    Drag(2, 2, 10, 10);
    // A click outside the selection takes it away. The pixel checked below, (5, 5), lay in the old
    // one, so deleting by a leftover rectangle would clear it.
    Drag(30, 25, 30, 25);
    ASSERT_FALSE(Rep()->HasSelection());
    image->DeleteSelection();
    EXPECT_EQ(At(5, 5), 0xFF445566u);
}

TEST_F(PaintToolsTest, CopiedPixelsDecodeToTheSelectionsTrueColours)
{
    ASSERT_TRUE(RyEngineListsCreate());
    ASSERT_TRUE(RyClipboardsCreate());
    RyImageRep *rep =
        PixelsRep(40, 30, [](int x, int) { return x < 20 ? 0x80FF4020 : 0xFF102030; });
    image->SetRep(rep);
    rep->Release();
    RyCurrentTool = kRyToolSelect;
    // Takes columns 18 to 21, two on each side of the colour change, and rows 2 to 4. The first
    // two pixels of the decoded row are therefore translucent and the next two opaque.
    Drag(18, 2, 21, 4);
    ASSERT_TRUE(Rep()->HasSelection());
    image->CopySelection();
    RyOwned<RyData> png;
    ASSERT_TRUE(RyMainClipboard->CopyAsImage(png.out()));
    // libpng's own reader, not the engine's loader.
    png_image decoded{};
    decoded.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(
        png_image_begin_read_from_memory(&decoded, RyDataGetBytePtr(png), RyDataGetLength(png)));
    // Bytes in the order blue, green, red, alpha make a 0xAARRGGBB word on a little-endian
    // machine, the same layout PixelsRep takes.
    decoded.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(PNG_IMAGE_SIZE(decoded) / 4);
    ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(decoded.width, 4u);
    EXPECT_EQ(decoded.height, 3u);
    // Unpremultiplied again within the rounding of an alpha of 128.
    uint32_t translucent = pixels[0];
    // Alpha comes back exactly; colours may be off by 1. For instance 0x40 times 128 / 255 is
    // stored as 32, and 32 times 255 / 128 is 63.75, which rounds to 64 but would be 63 if cut
    // off.
    EXPECT_EQ(translucent >> 24, 0x80u);
    EXPECT_NEAR(int(translucent >> 16 & 255), 0xFF, 1);
    EXPECT_NEAR(int(translucent >> 8 & 255), 0x40, 1);
    EXPECT_NEAR(int(translucent & 255), 0x20, 1);
    EXPECT_EQ(pixels[2], 0xFF102030u);
    RyClipboardsFree();
    RyEngineListsFree();
}

TEST_F(PaintToolsTest, CropBeyondTheImageLeavesTransparency)
{
    ShowOpaque(0xFF445566);
    // In the card's coordinates, with the image's own corner and 10 more columns on the right.
    // Those have no pixels to take and come out clear.
    RyRectangle wider = {kLeft, kTop, 50, 30};
    image->Crop(&wider);
    ASSERT_TRUE(image->BeginEditing());
    EXPECT_EQ(image->GetRect().width, 50u);
    EXPECT_EQ(At(39, 5), 0xFF445566u);
    EXPECT_EQ(At(45, 5), 0u);
}

TEST_F(PaintToolsTest, EndingEditingStoresThePictureOnlyWhenItChanged)
{
    ShowOpaque(0xFF445566);
    // Kept to compare the pointer: unchanged editing must leave the very same representation in
    // place, not an equal one stored anew.
    RyImageRep *before = image->GetRep();
    ASSERT_TRUE(image->BeginEditing());
    image->EndEditing();
    EXPECT_EQ(image->GetRep(), before);
    SetBrush(kRyPaintBrushBrush, 1, 1, 1, 1, [](int, int) { return true; });
    Drag(3, 3, 3, 3);
    image->EndEditing();
    ASSERT_NE(image->GetRep(), nullptr);
    // After a change the image holds a stored picture of another type, so its pixels are read by
    // locking a frame and no longer through Rep.
    EXPECT_NE(image->GetRep()->GetType(), uint32_t(kRyImageRepTypeEditable));
    RyBitmap *frame = nullptr;
    ASSERT_TRUE(RyImageRepLockBitmapFrame(image->GetRep(), 0, 1, frame));
    EXPECT_EQ(RyBitmapGetPixel(frame, 3, 3), 0xFF000000u);
    EXPECT_EQ(RyBitmapGetPixel(frame, 4, 3), 0xFF445566u);
    RyImageRepUnlockBitmapFrame(image->GetRep(), 0, frame);
}

TEST_F(PaintToolsTest, APointHitsOnlyWhereThePixelIsNotTransparent)
{
    // Three bands: clear up to x = 9, alpha 1 from 10 to 19, and opaque from 20. An alpha of 1
    // already counts as a hit.
    RyImageRep *rep = PixelsRep(40, 30,
                                [](int x, int) {
                                    return x < 10 ? 0u : x < 20 ? 0x01000000u : 0xFF000000u;
                                });
    image->SetRep(rep);
    rep->Release();
    RyCurrentTool = kRyToolBrowse;
    struct Probe
    {
        RyRectangle rect;
        bool hit;
    };
    // A 1 × 1 rectangle is a point and is judged by its pixel. The 3 × 3 one covers clear pixels
    // only, 4 to 6, and still hits, so larger rectangles are not judged by their pixels. The last
    // probe lies to the right of the image.
    for (Probe p :
         {Probe{{kLeft + 5, kTop + 5, 1, 1}, false}, Probe{{kLeft + 15, kTop + 5, 1, 1}, true},
          Probe{{kLeft + 25, kTop + 5, 1, 1}, true}, Probe{{kLeft + 4, kTop + 4, 3, 3}, true},
          Probe{{kLeft + 45, kTop + 5, 1, 1}, false}})
        EXPECT_EQ(image->Intersects(p.rect), p.hit) << p.rect.x;
    // Once selected, the image is hit over its clear pixels too, so the same probe that missed
    // above now succeeds.
    image->SetState(image->GetState() | kRyControlStateSelected);
    EXPECT_TRUE(image->Intersects({kLeft + 5, kTop + 5, 1, 1}));
}

TEST_F(PaintToolsTest, BrowseAndPointerPressesSendTheirMessages)
{
    ShowOpaque(0xFF000000);
    RyCurrentTool = kRyToolBrowse;
    Drag(3, 3, 3, 3);
    Press(3, 3);
    image->MouseUp(1, true);
    RyRectangle before = image->GetRect();
    RyCurrentTool = kRyToolPointer;
    // Button 3 with the pointer tool is passed on as messages. It neither selects the image nor
    // lets the move drag it, which the rectangle and the state at the end confirm.
    Press(3, 3, 3);
    Move(20, 20);
    Release(3);
    std::vector<std::string> sent;
    // Lines that begin with mouseMove are left out, because each helper sends moves of its own and
    // their number is not what is tested.
    for (const std::string &line : MessageLog())
        if (line.rfind("mouseMove", 0) != 0) sent.push_back(line);
    EXPECT_EQ(sent, (std::vector<std::string>{"mouseDown 1", "mouseUp 1", "mouseDown 1",
                                              "mouseRelease 1", "mouseDown 3", "mouseUp 3"}));
    EXPECT_EQ(image->GetRect().x, before.x);
    EXPECT_FALSE(image->HasState(kRyControlStateSelected));
}

TEST_F(PaintToolsTest, ThePencilWithControlTogglesMagnifyingInsteadOfPainting)
{
    RyCurrentTool = kRyToolPencil;
    screen.modifiers = kRyModifierControl;
    // The click must be used up by the toggle: were it also to begin painting, the image would be
    // in editing afterwards.
    Drag(3, 3, 3, 3);
    EXPECT_TRUE(image->HasState(kRyImageStateMagnify));
    EXPECT_FALSE(image->IsEditing());
    Drag(3, 3, 3, 3);
    EXPECT_FALSE(image->HasState(kRyImageStateMagnify));
    screen.modifiers = 0;
    Drag(3, 3, 8, 3);
    ASSERT_TRUE(image->IsEditing());
    EXPECT_EQ(At(5, 3), 0xFF000000u);
}

TEST_F(PaintToolsTest, APaintPressOnAFileReferencedImageDoesNothing)
{
    // The flag alone is enough for the test; no file is needed, since the press must be refused
    // before editing begins.
    image->SetFlags(image->GetFlags() | kRyImageFlagFileReferenced);
    Drag(3, 3, 9, 3);
    EXPECT_FALSE(image->IsEditing());
}

} // namespace

namespace
{

// A 6 × 4 picture of one colour written by libpng, not the engine's writer.
RyDataRef PngWrittenByLibpng(uint32_t colour)
{
    std::vector<uint32_t> pixels(6 * 4, colour);
    png_image written{};
    written.version = PNG_IMAGE_VERSION;
    written.width = 6;
    written.height = 4;
    written.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng just reports the size it needs. The second call then writes into a
    // buffer of that size. The data returned belongs to the caller, which puts it in a RyOwned.
    EXPECT_TRUE(png_image_write_to_memory(&written, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(
        png_image_write_to_memory(&written, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    RyDataRef png = nullptr;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(size), png));
    return png;
}

} // namespace

TEST_F(PaintToolsTest, APictureOnTheClipboardPastesIntoTheEditedImageAsASelection)
{
    ASSERT_TRUE(RyEngineListsCreate());
    ASSERT_TRUE(RyClipboardsCreate());
    ShowOpaque(0xFF000000);
    RyOwned<RyData> png(PngWrittenByLibpng(0xFF2040C0));
    ASSERT_TRUE(RyMainClipboard->AddPNG(png));

    RyDispatch root;
    RyObject *out = nullptr;
    // No image is being edited: with nothing else to take it, nothing is pasted.
    EXPECT_FALSE(root.Paste(false, out));
    // Naming the image as the active one is what lets the paste go into it. The handle is a global
    // and is cleared again at the end of the test.
    RyObjectHandle::AssignFromObject(RyActiveImage, image);
    EXPECT_TRUE(root.Paste(false, out));
    // The paste succeeds but makes no new object, so there is none to hand out.
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(image->IsEditing());
    ASSERT_TRUE(Rep()->HasSelection());
    EXPECT_EQ(Rep()->GetSelectionRect().width, 6);
    EXPECT_EQ(Rep()->GetSelectionRect().height, 4);
    Rep()->DropSelection();
    // The 6 × 4 picture is centred at 17 to 22 across and 13 to 16 down, so (20, 15) is covered
    // and the corner is not.
    EXPECT_EQ(At(20, 15), 0xFF2040C0u);
    EXPECT_EQ(At(0, 0), 0xFF000000u);
    RyObjectHandle::AssignFromObject(RyActiveImage, nullptr);
    RyClipboardsFree();
    RyEngineListsFree();
}

// With no image being edited and no objects on the clipboard, its picture becomes a new image
// centred on the current card; a picture that does not decode pastes nothing.
TEST_F(PaintToolsTest, APictureWithoutObjectsPastesAsANewImage)
{
    ASSERT_TRUE(RyEngineListsCreate());
    ASSERT_TRUE(RyClipboardsCreate());
    // A new image can be made only when its kind is registered. The registration is global and is
    // taken back at the end with a null entry.
    RyImageRegisterKind();
    stack.SetRect({0, 0, 200, 100});
    RyObjectHandle::AssignFromObject(RyDefaultStack, &stack);
    RyCurrentTool = kRyToolPointer;
    RyDispatch root;
    RyObject *out = nullptr;

    // Begins like a PNG and then goes wrong. The clipboard takes the bytes without decoding them,
    // so the failure has to show when pasting, and it must leave no half-made image on the card.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    RyOwned<RyData> broken;
    ASSERT_TRUE(RyDataCreateWithBytes(garbage, sizeof garbage, broken.out()));
    ASSERT_TRUE(RyMainClipboard->AddPNG(broken));
    EXPECT_FALSE(root.Paste(false, out));
    EXPECT_EQ(out, nullptr);
    // The controls form a ring, so one whose next is itself is the only one there.
    EXPECT_EQ(card->GetControls()->GetNext(), card->GetControls()) << "only the fixture's image";

    RyMainClipboard->Clear();
    RyOwned<RyData> png(PngWrittenByLibpng(0xFF2040C0));
    ASSERT_TRUE(RyMainClipboard->AddPNG(png));
    ASSERT_TRUE(root.Paste(false, out));
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out, image);
    ASSERT_EQ(out->GetType(), uint32_t(kRyTypeImage));
    EXPECT_EQ(static_cast<RyControl *>(out)->GetCard(), card);
    const RyRectangle &at = out->GetRect();
    // Centred on the 200 × 100 card: (200 - 6) / 2 is 97 and (100 - 4) / 2 is 48.
    EXPECT_EQ(at.x, 97);
    EXPECT_EQ(at.y, 48);
    EXPECT_EQ(at.width, 6u);
    EXPECT_EQ(at.height, 4u);
    RyImageRep *rep = static_cast<RyImage *>(out)->GetRep();
    ASSERT_NE(rep, nullptr);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(rep->GetGeometry(width, height));
    EXPECT_EQ(width, 6u);
    EXPECT_NE(out->GetId(), image->GetId());

    RyCurrentTool = kRyToolBrush;
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    RyControlKindRegister(kRyKindImage, nullptr);
    RyClipboardsFree();
    RyEngineListsFree();
}

namespace
{

// The working bitmap's words as stored, with its transparency flags at the end.
std::vector<uint32_t> StoredPicture(const RyBitmap *bitmap)
{
    // Takes the rows as they lie in memory and not through RyBitmapGetPixel, so that a difference
    // which a conversion would round away still counts. The pixels come first in row order, so
    // tests may index them by y times the width plus x; the two flags follow.
    std::vector<uint32_t> words;
    for (uint32_t y = 0; y < bitmap->height; y++)
        words.insert(words.end(), RyBitmapRow(bitmap, y), RyBitmapRow(bitmap, y) + bitmap->width);
    words.push_back(bitmap->has_transparency ? 1 : 0);
    words.push_back(bitmap->has_alpha ? 1 : 0);
    return words;
}

// The fields from line_size on have defaults, and the rows are written by position, so their order
// here matters to the test that fills them in.
struct UndoRow
{
    const char *name;
    uint32_t tool;
    // Picture coordinates of the press, the moves and the release (the polygon's points).
    std::vector<std::pair<int, int>> points;
    uint16_t line_size = 3;
    bool filled = false;
    bool round_ends = false;
    bool dashed = false;
    uint32_t button = 1;
};

} // namespace

// Each tool's change, undone, gives back the picture before its press word for word with its
// flags; undone again, the picture after it. The picture is 150 × 90 of flat areas, noise and
// translucent columns; shapes within it, reaching past its edges and wholly outside it.
TEST_F(PaintToolsTest, UndoAfterEachToolGivesBackThePictureBeforeItsPressBitForBit)
{
    const int w = 150, h = 90;
    // The first two paths start in the picture, the second then leaves it on several sides, and
    // the third has all its points beyond the right and bottom edges.
    const std::vector<std::pair<int, int>> inside = {{20, 15}, {60, 40}, {90, 70}, {130, 30}};
    const std::vector<std::pair<int, int>> edges = {{75, 45}, {-12, -9}, {-30, 95}, {170, 100}};
    const std::vector<std::pair<int, int>> outside = {{200, 120}, {260, 180}, {230, 140}};
    std::vector<UndoRow> rows;
    struct Tool
    {
        const char *name;
        uint32_t tool;
    };
    const Tool tools[] = {
        {"brush", kRyToolBrush},         {"eraser", kRyToolEraser},
        {"spray", kRyToolSpray},         {"pencil", kRyToolPencil},
        {"bucket", kRyToolBucket},       {"line", kRyToolLine},
        {"rectangle", kRyToolRectangle}, {"round rect", kRyToolRoundRect},
        {"oval", kRyToolOval},           {"regular polygon", kRyToolRegularPolygon},
        {"curve", kRyToolCurve},         {"polygon", kRyToolPolygon}};
    for (const Tool &tool : tools)
    {
        // Four rows for each of the 12 tools, 48 in all: thin and plain; 9 wide, filled and
        // dashed; 5 wide and filled outside the picture; and 12 wide, filled, with round ends and
        // button 3.
        rows.push_back({tool.name, tool.tool, inside});
        rows.push_back({tool.name, tool.tool, edges, 9, true, false, true});
        rows.push_back({tool.name, tool.tool, outside, 5, true});
        rows.push_back({tool.name, tool.tool, inside, 12, true, true, false, 3});
    }
    // The brushes have holes, so a stamp changes scattered pixels and not a full rectangle.
    SetBrush(kRyPaintBrushBrush, 5, 4, 2, 2, [](int x, int y) { return (x + y) % 3 != 0; });
    SetBrush(kRyPaintBrushEraser, 3, 3, 1, 1, [](int, int) { return true; });
    SetBrush(kRyPaintBrushSpray, 7, 7, 3, 3, [](int x, int y) { return (x * y) % 4 == 1; });
    image->SetRect({kLeft, kTop, uint16_t(w), uint16_t(h)});
    RyPaint.brush_color = {0xFFFF, 0x8000, 0x1000};
    RyPaint.pen_color = {0x2000, 0x3000, 0xFFFF};
    RyPaint.poly_sides = 5;
    for (const UndoRow &row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " size " + std::to_string(row.line_size) + " from (" +
                     std::to_string(row.points[0].first) + ", " +
                     std::to_string(row.points[0].second) + ") button " +
                     std::to_string(row.button));
        image->EndEditing();
        // Seeded again for each row, so that every tool starts from the same picture.
        std::mt19937 random(3);
        RyImageRep *rep = PixelsRep(w, h,
                                    [&random](int x, int y) -> uint32_t
                                    {
                                        if (x % 37 < 4) return 0x40000000u | (random() & 0xFFFFFF);
                                        if (x > 100 && y > 50) return 0xFF000000u | random();
                                        if (x % 53 == 9) return 0;
                                        return (x / 25 + y / 20) % 2 ? 0xFF336699u : 0xFFEEDD00u;
                                    });
        image->SetRep(rep);
        rep->Release();
        ASSERT_TRUE(image->BeginEditing());
        RyCurrentTool = row.tool;
        RyPaint.line_size = row.line_size;
        RyPaint.filled = row.filled;
        RyPaint.round_ends = row.round_ends;
        RyPaint.dash_count = row.dashed ? 2 : 0;
        RyPaint.dashes[0] = 4;
        RyPaint.dashes[1] = 3;
        // Taken once editing has begun, so that it holds the working bitmap's own form of the
        // pixels and not the one they were given in.
        std::vector<uint32_t> before = StoredPicture(Rep()->GetWorkingBitmap());
        if (row.tool == kRyToolPolygon)
        {
            for (const auto &[x, y] : row.points)
            {
                // A detour before each point, so that a band is drawn and taken back elsewhere
                // before the point is fixed.
                Move(x + 7, y - 5);
                Move(x, y);
                image->MouseDown(row.button);
                image->MouseUp(row.button, false);
            }
            // The polygon ends with the button it was not drawn with, since pressing the same one
            // would add a point.
            uint32_t other = row.button == 1 ? 3 : 1;
            image->MouseDown(other);
            image->MouseUp(other, false);
        }
        else
        {
            Press(row.points[0].first, row.points[0].second, row.button);
            for (size_t i = 1; i < row.points.size(); i++)
            {
                Move(row.points[i].first - 11, row.points[i].second + 6);
                Move(row.points[i].first, row.points[i].second);
            }
            Release(row.button);
        }
        ASSERT_EQ(Rep()->GetFlags() & kRyEditFlagOperating, 0u);
        std::vector<uint32_t> after = StoredPicture(Rep()->GetWorkingBitmap());
        // A path that starts outside may change nothing, so only the others must show a change.
        // Without this check, a tool that did nothing would pass the undo test.
        bool inside_picture = row.points[0].first < w && row.points[0].second < h;
        if (inside_picture)
        {
            EXPECT_NE(after, before) << "the tool changed nothing";
        }
        Rep()->Undo();
        EXPECT_EQ(StoredPicture(Rep()->GetWorkingBitmap()), before);
        Rep()->Undo();
        // Undo must also restore the flags with the change put back, which is why they are part of
        // what is compared.
        EXPECT_EQ(StoredPicture(Rep()->GetWorkingBitmap()), after);
    }
    RyPaintEraseMode = false;
}

// A shape dragged about before its release ends as a straight drag leaves it: each preview is
// put back from the picture kept under it.
TEST_F(PaintToolsTest, AShapesPreviewsLeaveNoTraceWhereverThePointerWanders)
{
    const uint32_t tools[] = {kRyToolRectangle, kRyToolRoundRect, kRyToolOval,
                              kRyToolRegularPolygon, kRyToolLine};
    image->SetRect({kLeft, kTop, 120, 80});
    RyPaint.line_size = 7;
    RyPaint.filled = true;
    // With 3 sides the regular polygon's extent differs the most from a circle's, so its previews
    // reach unevenly about the centre.
    RyPaint.poly_sides = 3;
    for (uint32_t tool : tools)
    {
        SCOPED_TRACE(tool);
        RyCurrentTool = tool;
        std::vector<uint32_t> pictures[2];
        for (int wander = 0; wander < 2; wander++)
        {
            image->EndEditing();
            // Squares of 8 × 8, opaque and half translucent by turns, so a preview that is put
            // back from the wrong place or blended twice changes the pixels.
            RyImageRep *rep = PixelsRep(
                120, 80, [](int x, int y) { return (x ^ y) & 8 ? 0xFF204060u : 0x80800000u; });
            image->SetRep(rep);
            rep->Release();
            std::mt19937 random(5);
            std::uniform_int_distribution<int> x_of(-30, 150), y_of(-30, 110);
            Press(40, 30);
            for (int step = 0; wander == 1 && step < 30; step++)
                Move(x_of(random), y_of(random));
            // The last position is common to both runs, and the release comes without another
            // move, so the result has to depend on it alone.
            Move(95, 62);
            Release();
            pictures[wander] = StoredPicture(Rep()->GetWorkingBitmap());
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

// Each preview of a filled shape, thin-edged, dragged about over a busy picture, is the
// picture a press and a single move to the same point give: what a preview leaves inside the
// next one's fill is covered again, and nothing around it stays.
TEST_F(PaintToolsTest, EachPreviewOfAFilledShapeIsTheShapeDrawnOnceOnThePicture)
{
    struct Case
    {
        uint32_t tool;
        uint16_t line_size;
        uint16_t radius;
    };
    // Covers an edge of 0, where the fill stands alone, and two corner radii, since a small radius
    // leaves less of the box uncovered at its corners.
    const Case cases[] = {
        {kRyToolRectangle, 1, 15}, {kRyToolRectangle, 0, 15}, {kRyToolRoundRect, 1, 15},
        {kRyToolRoundRect, 1, 3},  {kRyToolOval, 1, 15},      {kRyToolOval, 2, 15},
    };
    // The sizes grow and shrink by turns, and the last point lies up and to the left of the press
    // at (40, 30), so the shape also turns over.
    const std::pair<int, int> points[] = {{110, 70}, {60, 50}, {100, 35}, {45, 75}, {115, 40},
                                          {70, 72},  {50, 34}, {118, 78}, {80, 60}, {30, 20}};
    image->SetRect({kLeft, kTop, 120, 80});
    RyPaint.filled = true;
    // Puts up a fresh picture and leaves the button down at (40, 30). Each call has to be followed
    // by a Release before the next one.
    auto start = [this]
    {
        image->EndEditing();
        RyImageRep *rep = PixelsRep(
            120, 80,
            [](int x, int y) { return (x * 7 + y * 3) % 5 < 2 ? 0xFF204060u : 0x80800000u; });
        image->SetRep(rep);
        rep->Release();
        Press(40, 30);
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.tool << " line " << c.line_size << " radius " << c.radius);
        RyCurrentTool = c.tool;
        RyPaint.line_size = c.line_size;
        RyPaint.round_radius = c.radius;
        std::vector<std::vector<uint32_t>> once;
        for (const auto &point : points)
        {
            start();
            Move(point.first, point.second);
            // Taken before the release, so it is the preview itself that is kept as the expected
            // picture.
            once.push_back(StoredPicture(Rep()->GetWorkingBitmap()));
            Release();
        }
        // A single drag now goes through all ten points, and after each move the preview must
        // equal the one drawn alone, so a trace is caught at the move that leaves it.
        start();
        for (size_t i = 0; i < std::size(points); i++)
        {
            Move(points[i].first, points[i].second);
            EXPECT_TRUE(StoredPicture(Rep()->GetWorkingBitmap()) == once[i]) << "move " << i;
        }
        Release();
    }
}

// A pasted selection dropped after a tool's change is stamped outside any tool: undo still
// gives back the picture before that tool's press, stamp and all, as a whole copy did.
TEST_F(PaintToolsTest, AStampAfterAToolsChangeIsUndoneWithIt)
{
    ShowOpaque(0xFF102030);
    ASSERT_TRUE(image->BeginEditing());
    std::vector<uint32_t> before = StoredPicture(Rep()->GetWorkingBitmap());
    RyCurrentTool = kRyToolRectangle;
    Drag(2, 2, 8, 6);
    RyBitmap *pasted = nullptr;
    ASSERT_TRUE(RyBitmapCreate(10, 8, pasted));
    RyBitmapFill(pasted, 0xFFFF0000);
    // Pasting also switches to the select tool, so the rectangle tool has to be taken up again
    // before a move can drop the selection.
    Rep()->PasteBitmap(pasted);
    RyBitmapDestroy(pasted);
    ASSERT_TRUE(Rep()->HasSelection());
    RyCurrentTool = kRyToolRectangle;
    Move(1, 1);
    ASSERT_FALSE(Rep()->HasSelection());
    // The pasted 10 × 8 picture is centred at 15 to 24 across and 11 to 18 down.
    ASSERT_EQ(At(20, 15), 0xFFFF0000u);
    std::vector<uint32_t> after = StoredPicture(Rep()->GetWorkingBitmap());
    Rep()->Undo();
    EXPECT_EQ(StoredPicture(Rep()->GetWorkingBitmap()), before);
    Rep()->Undo();
    EXPECT_EQ(StoredPicture(Rep()->GetWorkingBitmap()), after);
}

// Lines of every width, end and angle, dashed or not, each undone on its own: the tiles kept
// for a stroke hold every pixel it changed.
TEST_F(PaintToolsTest, UndoOfLinesAtAnyAngleAndWidthGivesBackEveryPixel)
{
    image->SetRect({kLeft, kTop, 100, 70});
    RyImageRep *rep = PixelsRep(
        100, 70, [](int x, int y) { return (x + 2 * y) % 7 ? 0xFF808080u : 0x30303030u; });
    image->SetRep(rep);
    rep->Release();
    ASSERT_TRUE(image->BeginEditing());
    RyCurrentTool = kRyToolLine;
    std::mt19937 random(17);
    std::uniform_int_distribution<int> x_of(-10, 110), y_of(-10, 80), width_of(0, 16);
    std::vector<uint32_t> before = StoredPicture(Rep()->GetWorkingBitmap());
    for (int i = 0; i < 400; i++)
    {
        RyPaint.line_size = uint16_t(width_of(random));
        // The two remainders are independent, so round and square ends each occur both with dashes
        // and without.
        RyPaint.round_ends = i % 3 == 0;
        RyPaint.dash_count = i % 4 == 1 ? 2 : 0;
        RyPaint.dashes[0] = 5;
        RyPaint.dashes[1] = 2;
        // Brings the start well into the picture, 20 to 80 across and 12 to 57 down, while the end
        // may lie up to 10 pixels outside. Every line then has something to change.
        int x0 = x_of(random) / 2 + 25, y0 = y_of(random) / 2 + 17;
        Drag(x0, y0, x_of(random), y_of(random));
        Rep()->Undo();
        // Every line is compared with the one picture taken at the start. The assertion stops at
        // the first difference, because the lines after it would start from a wrong picture.
        ASSERT_EQ(StoredPicture(Rep()->GetWorkingBitmap()), before) << "line " << i;
    }
}

// A polygon's end keeps for undo only the sides its bands did not: a side whose band ended
// where the press fixed it is in the undo record already, unless the end strokes wider than
// the bands did.
TEST_F(PaintToolsTest, APolygonsEndKeepsForUndoEverySideItsBandsDidNot)
{
    image->SetRect({kLeft, kTop, 100, 70});
    RyImageRep *rep = PixelsRep(
        100, 70, [](int x, int y) { return (x * 3 + y) % 5 ? 0xFF707070u : 0x40404040u; });
    image->SetRep(rep);
    rep->Release();
    ASSERT_TRUE(image->BeginEditing());
    RyCurrentTool = kRyToolPolygon;
    struct Row
    {
        const char *name;
        bool presses_twice;
        uint16_t end_line_size;
        bool closes, filled;
    } rows[] = {
        {"as the bands drew it", false, 2, false, false},
        {"wider at the end", false, 14, false, false},
        {"closed on its first point, wider", false, 11, true, true},
        {"pressed twice without moving between", true, 9, false, true},
    };
    const std::pair<int, int> points[] = {{10, 8}, {80, 20}, {45, 60}, {90, 64}, {12, 50}};
    std::vector<uint32_t> before = StoredPicture(Rep()->GetWorkingBitmap());
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyPaint.line_size = 2;
        RyPaint.filled = row.filled;
        Press(points[0].first, points[0].second);
        Release();
        for (size_t i = 1; i < std::size(points); i++)
        {
            Move(points[i].first, points[i].second);
            // In the row that presses twice, the points with odd numbers, 1 and 3, are pressed
            // again on the spot, which gives the polygon sides of no length.
            for (int press = 0; press < (row.presses_twice && i % 2 != 0 ? 2 : 1); press++)
            {
                image->MouseDown(1);
                image->MouseUp(1, false);
            }
        }
        // Changed between the last band and the end, so the final stroke may cover pixels the
        // bands did not touch, and those have to be kept for undo as well.
        RyPaint.line_size = row.end_line_size;
        // Closing takes the drawing button on the first point; otherwise button 3 ends the polygon
        // and leaves it open.
        if (row.closes)
        {
            Move(points[0].first, points[0].second);
            image->MouseDown(1);
        }
        else
            image->MouseDown(3);
        image->MouseUp(row.closes ? 1 : 3, false);
        ASSERT_EQ(Rep()->GetFlags() & kRyEditFlagOperating, 0u);
        ASSERT_NE(StoredPicture(Rep()->GetWorkingBitmap()), before);
        Rep()->Undo();
        ASSERT_EQ(StoredPicture(Rep()->GetWorkingBitmap()), before);
    }
}

// A move lays the whole stroke's mask again; where the paint changed during the stroke (the
// tool or the colour), that changes pixels under its first stamps, far from the move's own,
// and the screen must show them.
TEST_F(PaintToolsTest, AMoveThatChangesPixelsUnderEarlierStampsRedrawsEveryOneOfThem)
{
    // The window is opened again with the stack placed at (0, 0), as large as the damage grid and
    // visible. Card coordinates are then window coordinates, and a pixel of the picture is found
    // in the grid by adding kLeft and kTop.
    stack.CloseWindow();
    stack.SetRect({0, 0, PaintScreen::kSide, PaintScreen::kSide});
    stack.SetFlags(stack.GetFlags() | kRyObjectFlagVisible);
    stack.OpenWindow(kRyStackModeEditable);
    struct Case
    {
        const char *name;
        std::function<void()> change;
        uint32_t first_stamp;
    };
    const Case cases[] = {
        {"the eraser taken up", [] { RyCurrentTool = kRyToolEraser; }, 0u},
        {"the colour changed",
         [] {
             RyPaint.brush_color = {0, 65535, 0};
         },
         0xFF00FF00u},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        image->EndEditing();
        ShowOpaque(0xFF112233);
        SetBrush(kRyPaintBrushBrush, 1, 1, 1, 1, [](int, int) { return true; });
        SetBrush(kRyPaintBrushEraser, 1, 1, 1, 1, [](int, int) { return true; });
        RyCurrentTool = kRyToolBrush;
        RyPaint.brush_color = {65535, 0, 0};
        Press(2, 2);
        Move(30, 2);
        // Hands over the damage of the stroke so far and then forgets it, so that the grid
        // afterwards holds only what the next move reports.
        stack.ApplyUpdates();
        std::fill(screen.damaged.begin(), screen.damaged.end(), false);
        std::vector<uint32_t> before = StoredPicture(Rep()->GetWorkingBitmap());
        c.change();
        // One pixel down from the last stamp, so the move's own area is near x = 30, while the
        // pixel checked first is at (2, 2).
        Move(30, 3);
        stack.ApplyUpdates();
        std::vector<uint32_t> after = StoredPicture(Rep()->GetWorkingBitmap());
        EXPECT_EQ(At(2, 2), c.first_stamp);
        // Counts pixels that changed without being reported. Reporting more than has changed is
        // allowed.
        int unshown = 0;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++)
                if (after[size_t(y) * 40 + x] != before[size_t(y) * 40 + x] &&
                    !screen.damaged[size_t(y + kTop) * PaintScreen::kSide + x + kLeft])
                    unshown++;
        EXPECT_EQ(unshown, 0);
        Release();
    }
}

// A stroke that ends under another tool leaves nothing of its coverage to the next stroke.
TEST_F(PaintToolsTest, AStrokeEndedUnderAnotherToolLeavesTheNextStrokeOnlyItsOwnStamps)
{
    ShowOpaque(0xFF112233);
    SetBrush(kRyPaintBrushBrush, 1, 1, 1, 1, [](int, int) { return true; });
    RyPaint.brush_color = {65535, 0, 0};
    Press(2, 2);
    Move(30, 2);
    // The tool changes while the button is down, so the release reaches the bucket and not the
    // brush that began the stroke.
    RyCurrentTool = kRyToolBucket;
    Release();
    RyCurrentTool = kRyToolBrush;
    RyPaint.brush_color = {0, 65535, 0};
    Drag(5, 20, 6, 20);
    // The first stroke has to stay red. Had its coverage been kept, the green stroke would have
    // painted it over, far from its own two pixels in row 20.
    EXPECT_EQ(At(2, 2), 0xFFFF0000u);
    EXPECT_EQ(At(5, 20), 0xFF00FF00u);
}

// A wide curve's square ends, turned along a slanting segment, reach past half the line size:
// each segment redraws all it changed.
TEST_F(PaintToolsTest, EachSegmentOfAWideCurveRedrawsEveryPixelItChanged)
{
    stack.CloseWindow();
    stack.SetRect({0, 0, PaintScreen::kSide, PaintScreen::kSide});
    stack.SetFlags(stack.GetFlags() | kRyObjectFlagVisible);
    stack.OpenWindow(kRyStackModeEditable);
    RyCurrentTool = kRyToolCurve;
    RyPaint.line_size = 7;
    Press(10, 10);
    const std::pair<int, int> moves[] = {{20, 20}, {28, 12}, {18, 4}, {10, 16}};
    // Added up over all four segments and checked once at the end.
    int unshown = 0;
    for (auto [x, y] : moves)
    {
        // The order matters: old damage is delivered and cleared, the picture is kept, and only
        // then comes the move whose changes and damage are compared.
        stack.ApplyUpdates();
        std::fill(screen.damaged.begin(), screen.damaged.end(), false);
        std::vector<uint32_t> before = StoredPicture(Rep()->GetWorkingBitmap());
        Move(x, y);
        stack.ApplyUpdates();
        std::vector<uint32_t> after = StoredPicture(Rep()->GetWorkingBitmap());
        for (int py = 0; py < 30; py++)
            for (int px = 0; px < 40; px++)
                if (after[size_t(py) * 40 + px] != before[size_t(py) * 40 + px] &&
                    !screen.damaged[size_t(py + kTop) * PaintScreen::kSide + px + kLeft])
                    unshown++;
    }
    Release();
    EXPECT_EQ(unshown, 0);
}
