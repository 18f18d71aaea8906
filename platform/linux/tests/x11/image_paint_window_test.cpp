// The paint tools as a user works them on an image in a window on the X server: presses, moves
// and releases synthesised with XTest reach the image through the host layer's queue, the window
// procedure and the card. Each tool changes the picture where it was used and nowhere else, and
// the window then shows the card as it draws itself into memory.
#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "controls/magnifier/magnifier.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/card/card.h"

#include <algorithm>
#include <cstdlib>

#include <X11/extensions/XTest.h>

namespace
{

constexpr int kLeft = 60, kTop = 60;
// The image's place on the card, and its picture's size.
constexpr int kImageX = 20, kImageY = 20;
constexpr uint32_t kPictureWidth = 200, kPictureHeight = 150;

class X11ImagePaint : public X11Fixture
{
  protected:
    Window window = 0;
    RyImage *image = nullptr;

    void SetUp() override
    {
        X11Fixture::SetUp();
        // The image sends messages by their predefined names.
        if (kRyMouseMoveName == nullptr)
        {
            ASSERT_TRUE(RyPredefinedNamesInitialize());
            m_made_names = true;
        }
        m_grid = RyGrid;
        // The start-up values snap to a grid of 4; the strokes here go where the pointer goes.
        RyPaintSettingsStartUp();
        RyGrid = false;
        RyPaint.pen_color = {0, 0, 0};
        RyPaint.brush_color = {0xFFFF, 0, 0};
        RyPaint.line_size = 1;
        stack->SetCurrentCard(card);
        image = new RyImage;
        image->SetId(stack->NextObjectId());
        card->AttachControl(image, nullptr);
        RyBitmap *white = nullptr;
        ASSERT_TRUE(RyBitmapCreate(200, 150, white));
        RyBitmapFill(white, 0xFFFFFFFF);
        ASSERT_TRUE(image->SetBitmap(white, true));
        RyBitmapDestroy(white);
        image->SetRect({kImageX, kImageY, 200, 150});
        image->Open();
        // The paint tools are in effect only in an editable window.
        window = OpenStack(kRyStackModeEditable, {kLeft, kTop, 300, 220});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntilViewable(window));
        XSetInputFocus(client, window, RevertToParent, CurrentTime);
        MoveTo(280, 200);
        Settle();
    }
    void TearDown() override
    {
        image->EndEditing();
        RyCurrentTool = kRyToolBrowse;
        RyPaintToolsFinalize();
        RyObjectHandle::Release(RyPaintImage);
        RyPaintImage = nullptr;
        RyPaintSettingsStartUp();
        stack->SetCurrentCard(nullptr);
        RyGrid = m_grid;
        X11Fixture::TearDown();
        if (m_made_names) RyPredefinedNamesFinalize();
    }
    void MoveTo(int x, int y)
    {
        XTestFakeMotionEvent(client, -1, kLeft + x, kTop + y, CurrentTime);
        XSync(client, False);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(client, 1, down ? True : False, CurrentTime);
        XSync(client, False);
    }
    // Pressed at one window point, moved through the middle to the other and released there;
    // true once the image has taken the release.
    bool Drag(int x0, int y0, int x1, int y1)
    {
        MoveTo(x0, y0);
        Settle();
        Button(true);
        if (!PumpUntil([&] { return image->HasState(kRyControlStatePressed); })) return false;
        MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
        Settle();
        MoveTo(x1, y1);
        Settle();
        Button(false);
        return PumpUntil([&] { return !image->HasState(kRyControlStatePressed); });
    }
    static std::string Box(const RyRectangle &rect)
    {
        return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
               std::to_string(rect.width) + "," + std::to_string(rect.height);
    }
    // The picture's pixel at a window point.
    uint32_t Picture(int x, int y)
    {
        RyEditableImageRep *rep = image->GetEditableRep();
        if (rep == nullptr) return 0;
        return RyBitmapGetPixel(rep->GetWorkingBitmap(), uint32_t(x - kImageX),
                                uint32_t(y - kImageY));
    }

    // The whole picture, row by row; white before editing begins.
    std::vector<uint32_t> WholePicture()
    {
        std::vector<uint32_t> pixels(size_t{kPictureWidth} * kPictureHeight, 0xFFFFFFFFu);
        RyEditableImageRep *rep = image->GetEditableRep();
        if (rep == nullptr) return pixels;
        for (uint32_t y = 0; y < kPictureHeight; y++)
            for (uint32_t x = 0; x < kPictureWidth; x++)
                pixels[size_t{y} * kPictureWidth + x] =
                    RyBitmapGetPixel(rep->GetWorkingBitmap(), x, y);
        return pixels;
    }

  private:
    bool m_grid = false;
    bool m_made_names = false;
};

TEST_F(X11ImagePaint, ThePencilRectangleAndBucketPaintWhereTheyAreUsedAndTheWindowShowsIt)
{
    RyCurrentTool = kRyToolPencil;
    ASSERT_TRUE(Drag(40, 60, 120, 60));
    ASSERT_TRUE(image->IsEditing());
    EXPECT_EQ(Picture(80, 60), 0xFF000000u) << "the pencil's line";
    EXPECT_EQ(Picture(80, 62), 0xFFFFFFFFu);

    RyCurrentTool = kRyToolRectangle;
    ASSERT_TRUE(Drag(50, 100, 150, 140));
    // The outline is smoothed: a 1-pixel stroke along the pixel edge greys the rows beside it.
    EXPECT_NE(Picture(100, 100), 0xFFFFFFFFu) << "the rectangle's top edge";
    EXPECT_EQ(Picture(100, 120), 0xFFFFFFFFu) << "its inside, not filled";

    // A click inside the rectangle fills what the outline encloses and nothing beyond it.
    RyCurrentTool = kRyToolBucket;
    ASSERT_TRUE(Drag(100, 120, 100, 120));
    EXPECT_EQ(Picture(100, 120), 0xFFFF0000u);
    EXPECT_EQ(Picture(100, 150), 0xFFFFFFFFu);

    RedrawWhole(300, 220);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, 300, 220, shown, drawn));
    SaveScreenshot("image_paint_tools", 300, 220, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    EXPECT_EQ(shown[size_t(120) * 300 + 100], 0xFF0000u) << "the fill shows in the window";
}

TEST_F(X11ImagePaint, EachToolChangesThePictureOnlyAboutItsStrokeAndTheWindowShowsIt)
{
    // The engine's default brush, eraser and spray: a disc of 6, a square of 16, a scatter of 16.
    RyPaintSetBrushImage(RyPaintGetBuiltInBrush(108), kRyPaintBrushBrush);
    RyPaintSetBrushImage(RyPaintGetBuiltInBrush(102), kRyPaintBrushEraser);
    RyPaintSetBrushImage(RyPaintGetBuiltInBrush(134), kRyPaintBrushSpray);
    RyPaint.poly_sides = 4;
    struct Row
    {
        const char *name;
        uint32_t tool;
        int x0, y0, x1, y1;
        // How far beyond the drag's box the tool may reach: the brush's size, else the line's.
        int reach;
        // A window point the tool must have changed, and one inside its shape it must not.
        int changed_x, changed_y, kept_x, kept_y;
    };
    const Row rows[] = {
        {"brush", kRyToolBrush, 40, 40, 80, 40, 17, 60, 40, -1, -1},
        {"eraser", kRyToolEraser, 40, 80, 80, 80, 17, 60, 80, -1, -1},
        {"spray", kRyToolSpray, 40, 120, 80, 120, 17, -1, -1, -1, -1},
        {"line", kRyToolLine, 110, 40, 150, 60, 3, 130, 50, -1, -1},
        {"oval", kRyToolOval, 110, 75, 150, 95, 3, 130, 75, 130, 85},
        {"rounded rectangle", kRyToolRoundRect, 110, 110, 150, 130, 3, 130, 110, 130, 120},
        // Dragged right from its centre: a vertex at the pointer.
        {"regular polygon", kRyToolRegularPolygon, 190, 60, 205, 60, 3, 204, 60, 190, 60},
        {"curve", kRyToolCurve, 175, 110, 205, 140, 3, 205, 140, -1, -1},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<uint32_t> before = WholePicture();
        RyCurrentTool = row.tool;
        ASSERT_TRUE(Drag(row.x0, row.y0, row.x1, row.y1));
        std::vector<uint32_t> after = WholePicture();
        // The regular polygon's box is about its centre.
        int spread = row.tool == kRyToolRegularPolygon ? std::abs(row.x1 - row.x0) : 0;
        int left = std::min(row.x0, row.x1) - row.reach - spread,
            right = std::max(row.x0, row.x1) + row.reach + spread,
            top = std::min(row.y0, row.y1) - row.reach - spread,
            bottom = std::max(row.y0, row.y1) + row.reach + spread;
        uint32_t changed = 0, outside = 0;
        for (uint32_t y = 0; y < kPictureHeight; y++)
            for (uint32_t x = 0; x < kPictureWidth; x++)
            {
                size_t at = size_t{y} * kPictureWidth + x;
                if (before[at] == after[at]) continue;
                changed++;
                int wx = int(x) + kImageX, wy = int(y) + kImageY;
                if (wx < left || wx > right || wy < top || wy > bottom) outside++;
            }
        EXPECT_GT(changed, 0u);
        EXPECT_EQ(outside, 0u) << "pixels changed away from the stroke";
        if (row.changed_x >= 0)
        {
            EXPECT_NE(Picture(row.changed_x, row.changed_y), 0xFFFFFFFFu) << "on the stroke";
        }
        if (row.kept_x >= 0)
        {
            EXPECT_EQ(Picture(row.kept_x, row.kept_y), 0xFFFFFFFFu) << "inside the outline";
        }
    }
    EXPECT_EQ(Picture(60, 40), 0xFFFF0000u) << "the brush lays the brush colour";
    EXPECT_EQ(Picture(60, 80), 0u) << "the eraser clears";

    RedrawWhole(300, 220);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, 300, 220, shown, drawn));
    SaveScreenshot("image_paint_each_tool", 300, 220, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
}

// Every pixel of the magnified test picture differs from its neighbours.
uint32_t PatternAt(uint32_t x, uint32_t y)
{
    return 0xFF000000 | (x * 37 % 256) << 16 | (y * 23 % 256) << 8 | ((x ^ y) * 11 % 256);
}

// The image magnified through the author's "Magnify" palette, a window of its own beside the
// stack's, painted with the pencil through the magnified view.
class X11ImageMagnify : public X11ImagePaint
{
  protected:
    RyStack *palette = nullptr;

    void SetUp() override
    {
        X11ImagePaint::SetUp();
        RyBitmap *pattern = nullptr;
        ASSERT_TRUE(RyBitmapCreate(kPictureWidth, kPictureHeight, pattern));
        for (uint32_t y = 0; y < kPictureHeight; y++)
            for (uint32_t x = 0; x < kPictureWidth; x++)
                RyBitmapSetPixel(pattern, x, y, PatternAt(x, y));
        ASSERT_TRUE(image->SetBitmap(pattern, true));
        RyBitmapDestroy(pattern);
        palette = new RyStack;
        palette->SetName(MakeName("Magnify"));
        // Beside the stack's window, so that neither covers the other.
        palette->SetRect({kLeft + 340, kTop, 100, 100});
        auto *palette_card = new RyCard;
        palette_card->SetId(palette->NextObjectId());
        palette->AddCard(palette_card);
        palette->SetFlags(palette->GetFlags() | kRyObjectFlagVisible);
        stack->AppendSubstack(palette);
        auto *magnifier = new RyMagnifier;
        magnifier->SetId(palette->NextObjectId());
        magnifier->SetRect({0, 0, 256, 256});
        palette_card->AttachControl(magnifier, nullptr);
    }
    void TearDown() override
    {
        image->EndMagnify(true);
        screen.ClearTimedMessages();
        X11ImagePaint::TearDown();
    }
    // Pressed at one point of the palette's window, moved to another and released there.
    bool DragInPalette(Window palette_window, int x0, int y0, int x1, int y1)
    {
        int left = 0, top = 0;
        Window child = 0;
        XTranslateCoordinates(client, palette_window, DefaultRootWindow(client), 0, 0, &left, &top,
                              &child);
        XTestFakeMotionEvent(client, -1, left + x0, top + y0, CurrentTime);
        Settle();
        Button(true);
        if (!PumpUntil([&] { return image->IsEditing(); })) return false;
        XTestFakeMotionEvent(client, -1, left + x1, top + y1, CurrentTime);
        Settle();
        Button(false);
        Settle();
        return true;
    }
};

TEST_F(X11ImageMagnify, TheMagnifiedViewShowsEachPixelEightTimesOverAndThePencilPaintsThroughIt)
{
    RyCurrentTool = kRyToolPencil;
    image->StartMagnify(100, 75);
    const RyRectangle area = RyMagnifyStateGet().area;
    ASSERT_EQ(Box(area), "84,59,32,32");
    const RyPlatformWindow *opened = palette->GetWindow();
    ASSERT_NE(opened, nullptr);
    auto palette_window = Window(reinterpret_cast<uintptr_t>(opened->handle));
    ASSERT_TRUE(WaitUntilViewable(palette_window));
    RedrawWhole(256, 256, palette);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(palette_window, 256, 256, shown, drawn, palette));
    SaveScreenshot("image_magnifier_window", 256, 256, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < 256; y++)
        for (uint32_t x = 0; x < 256; x++)
            if (shown[size_t{y} * 256 + x] !=
                (PatternAt(uint32_t(area.x) + x / 8, uint32_t(area.y) + y / 8) & 0xFFFFFF))
                wrong++;
    EXPECT_EQ(wrong, 0u) << "each picture pixel as an 8 × 8 cell";

    // From the cell of the area's pixel (5, 7) to that of (9, 7): the pencil's line runs from
    // the press up to the pixel it ends on.
    ASSERT_TRUE(DragInPalette(palette_window, 5 * 8 + 3, 7 * 8 + 3, 9 * 8 + 3, 7 * 8 + 3));
    for (int x = 5; x < 9; x++)
        EXPECT_EQ(Picture(kImageX + area.x + x, kImageY + area.y + 7), 0xFF000000u) << x;
    EXPECT_EQ(Picture(kImageX + area.x + 7, kImageY + area.y + 8),
              PatternAt(uint32_t(area.x) + 7, uint32_t(area.y) + 8));
    RedrawWhole(256, 256, palette);
    ASSERT_TRUE(ReadBack(palette_window, 256, 256, shown, drawn, palette));
    SaveScreenshot("image_magnifier_painted", 256, 256, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    EXPECT_EQ(shown[size_t{7 * 8 + 4} * 256 + 7 * 8 + 4], 0u) << "the painted cell shows black";
    RedrawWhole(300, 220);
    std::vector<uint32_t> card_shown, card_drawn;
    ASSERT_TRUE(ReadBack(window, 300, 220, card_shown, card_drawn));
    SaveScreenshot("image_magnifying_card", 300, 220, card_shown);
    EXPECT_EQ(CountDiffering(card_shown, card_drawn), 0u);
    EXPECT_EQ(card_shown[size_t(kImageY + area.y + 7) * 300 + kImageX + area.x + 7], 0u);
}

} // namespace
