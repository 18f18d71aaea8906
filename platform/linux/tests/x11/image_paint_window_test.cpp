// The paint tools as a user works them on an image in a window on the X server: presses, moves
// and releases synthesised with XTest reach the image through the host layer's queue, the window
// procedure and the card. The pencil, the rectangle and the bucket change the picture where
// they were used, and the window then shows the card as it draws itself into memory.
#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>

namespace
{

constexpr int kLeft = 60, kTop = 60;
// The image's place on the card.
constexpr int kImageX = 20, kImageY = 20;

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
        RyGrid = false;
        RyPaintSettingsStartUp();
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
    // The picture's pixel at a window point.
    uint32_t Picture(int x, int y)
    {
        RyEditableImageRep *rep = image->GetEditableRep();
        if (rep == nullptr) return 0;
        return RyBitmapGetPixel(rep->GetWorkingBitmap(), uint32_t(x - kImageX),
                                uint32_t(y - kImageY));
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

} // namespace
