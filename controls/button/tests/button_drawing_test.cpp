// Buttons drawn off screen in the looks without a theme, read back pixel by pixel against the
// coordinates of their borders, rings and indicators, each in the colour its slot resolves to.
#include <gtest/gtest.h>

#include <vector>

#include "controls/button/button.h"
#include "objects/engine/event_queue.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// Canvas is a 48 by 48 drawing surface over its own pixels; the fixture puts buttons on the test's
// card and restores the look afterwards. A test sets the look, adds a button, draws it on a new
// Canvas for each state and probes single pixels, so one drawing can't answer for another.
// Expected colours are either constants or read from the button through Slot, which forces the
// alpha to opaque just as Canvas::At does, so that the two can be compared.
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

class Canvas
{
  public:
    Canvas() : m_pixels(kSize * kSize, 0)
    {
        RyGContextRef context = nullptr;
        EXPECT_TRUE(
            RyGContextCreateWithPixels(kSize, kSize, kSize * 4, m_pixels.data(), false, context));
        m_context = new RyGraphicsContext(context);
        // The wrapper is still drawn with after this release, so it has to hold a reference of its
        // own.
        RyGContextRelease(context);
    }
    // The context draws into m_pixels, so it is deleted first, while the vector still exists; for
    // the same reason the vector must not be resized while the context lives.
    ~Canvas() { delete m_context; }
    RyContext &Context() { return *m_context; }
    // An untouched pixel is 0 and comes back as 0xFF000000, the same as kBlack. Where the question
    // is whether anything was drawn, use Drawn, which looks at the value as stored.
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * kSize + size_t(x)] | 0xFF000000; }
    bool Drawn(int x, int y) const { return m_pixels[size_t(y) * kSize + size_t(x)] != 0; }
    static constexpr uint32_t kSize = 48;

  private:
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext *m_context = nullptr;
};

class ButtonDrawingTest : public FontFixture
{
  protected:
    // Read when the fixture is constructed, before a test body changes the look. TearDown writes
    // it back, because the look is global and would carry over into later tests.
    uint32_t look = RyLookAndFeel;
    void TearDown() override
    {
        RyLookAndFeel = look;
        RyInputState.modifiers = 0;
        FontFixture::TearDown();
    }
    // The pixel a colour slot of the button draws in.
    static uint32_t Slot(RyButton *button, uint32_t slot)
    {
        return button->GetColorValue(slot) | 0xFF000000;
    }
    // Without a name the button also has its name display turned off, so no text can lie over the
    // pixels a test probes.
    RyButton *AddButton(uint32_t style, RyRectangle rect, bool named = false)
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        card->AttachControl(button, nullptr);
        button->SetStyle(style);
        button->SetRect(rect);
        if (named)
            button->SetName(MakeName("Go"));
        else
            button->SetFlag(false, kRyButtonFlagShowName);
        return button;
    }
};

TEST_F(ButtonDrawingTest, PushButtonsRaisedAndSunken)
{
    RyLookAndFeel = kRyLookWindows95;
    // The rectangle covers x = 2 to 31 and y = 2 to 17, so the far edges are probed at 31 and 17.
    RyButton *button = AddButton(kRyButtonStyleStandard, {2, 2, 30, 16});
    // The fixed defaults of the top and bottom colours.
    const uint32_t top = kWhite, bottom = kBlack;
    Canvas up;
    button->Draw(up.Context(), button->GetRect(), true, false);
    EXPECT_EQ(up.At(2, 2 + 8), top) << "left edge in the top colour";
    EXPECT_EQ(up.At(10, 2), top) << "top edge";
    EXPECT_EQ(up.At(10, 3), top) << "the border is two wide";
    EXPECT_EQ(up.At(31, 10), bottom) << "right edge in the bottom colour";
    EXPECT_EQ(up.At(10, 17), bottom) << "bottom edge";
    EXPECT_EQ(up.At(10, 10), Slot(button, kRyColorBack)) << "the face inside the border";

    ASSERT_TRUE(button->SetHilite(0, true));
    Canvas down;
    button->Draw(down.Context(), button->GetRect(), true, false);
    EXPECT_EQ(down.At(10, 2), bottom) << "a hilited border is sunken";
    EXPECT_EQ(down.At(10, 17), top);
    EXPECT_EQ(down.At(10, 10), Slot(button, kRyColorBack))
        << "the press shows by the offset, not the fill";
}

TEST_F(ButtonDrawingTest, CheckBoxIndicatorsPerLook)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *box = AddButton(kRyButtonStyleCheckbox, {2, 2, 40, 17});
    const uint32_t top = kWhite, bottom = kBlack;
    Canvas off;
    box->Draw(off.Context(), box->GetRect(), true, false);
    // The box: x = face.x + left margin - 2 = 4, y = face.y + (17 - 13) / 2 + 1 = 5.
    EXPECT_EQ(off.At(4, 5), bottom) << "sunken: top-left in the bottom colour";
    // The box is 13 pixels square: 4 + 12 = 16 and 5 + 12 = 17.
    EXPECT_EQ(off.At(16, 17), top) << "bottom-right in the top colour";
    EXPECT_EQ(off.At(10, 11), kWhite) << "the inside";
    EXPECT_FALSE(off.Drawn(30, 10)) << "a check box has no face";

    ASSERT_TRUE(box->SetHilite(0, true));
    Canvas on;
    box->Draw(on.Context(), box->GetRect(), true, false);
    // The check on the 9 x 9 inside at (6, 7): its vertex (3, 5) and inner point (3, 6).
    EXPECT_EQ(on.At(6 + 3, 7 + 6), kBlack);
    EXPECT_EQ(on.At(6 + 7, 7 + 7), kWhite) << "below the check's right arm";

    // The box is the same one, still hilited, and only the global look changes, so the indicator's
    // shape has to be chosen at drawing time.
    RyLookAndFeel = kRyLookMotif;
    Canvas motif;
    box->Draw(motif.Context(), box->GetRect(), true, false);
    // One up and two right: (6, 4); a sunken border of two, then the hilite fill.
    EXPECT_EQ(motif.At(6, 4), bottom);
    EXPECT_EQ(motif.At(6 + 12, 4 + 12), top);
    EXPECT_EQ(motif.At(12, 10), Slot(box, kRyColorHilite)) << "filled in the hilite colour";

    // With showHilite and no hilite, nothing at all.
    RyLookAndFeel = kRyLookWindows95;
    RyButton *quiet = AddButton(kRyButtonStyleCheckbox, {2, 2, 40, 17});
    quiet->SetFlag(true, kRyButtonFlagShowHilite);
    Canvas none;
    quiet->Draw(none.Context(), quiet->GetRect(), true, false);
    // The scan goes past the rectangle on every side, as that covers only x = 2 to 41 and y = 2 to
    // 18. ASSERT stops it at the first stray pixel.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 44; x++)
            ASSERT_FALSE(none.Drawn(x, y)) << x << "," << y;
}

TEST_F(ButtonDrawingTest, RadioIndicatorInTheWindows95Look)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *radio = AddButton(kRyButtonStyleRadio, {2, 2, 40, 18});
    ASSERT_TRUE(radio->SetHilite(0, true));
    Canvas canvas;
    radio->Draw(canvas.Context(), radio->GetRect(), true, false);
    // The probes count from the indicator's left, d = 6, and the middle row of the 18-pixel-high
    // face, e = 11: the dot's (d + 4, e - 1) is the pixel (10, 10).
    const int d = 2 + 4, e = 2 + 18 / 2;
    EXPECT_EQ(canvas.At(d, e + 3), kBlack) << "outer upper arc in the bottom colour";
    EXPECT_EQ(canvas.At(d + 3, e + 5), kWhite) << "outer lower arc in the top colour";
    EXPECT_EQ(canvas.At(d + 3, e - 5), kBlack) << "inner arc";
    EXPECT_EQ(canvas.At(d + 2, e), kWhite) << "the inside";
    EXPECT_EQ(canvas.At(d + 4, e - 1), kBlack) << "the dot";
    EXPECT_EQ(canvas.At(d + 4, e - 2), kBlack);
    // The pixel (10, 9) is black and its neighbour (9, 9) white: the cross has an arm there but no
    // corner.
    EXPECT_EQ(canvas.At(d + 3, e - 2), kWhite) << "the dot is a cross of two rectangles";
}

TEST_F(ButtonDrawingTest, RadioIndicatorInTheMacintoshLookIsOneOfFourPictures)
{
    RyLookAndFeel = kRyLookMacintosh;
    constexpr uint32_t kGray = 0xFF808080;
    struct Row
    {
        const char *what;
        bool hilited;
        bool pressed;
        uint32_t face;
        uint32_t middle;
    };
    // Each pairing of the two flags. Pressing grays the face and hiliting blackens the middle;
    // without a hilite the middle has the face's colour.
    const Row rows[] = {
        {"off", false, false, kWhite, kWhite},
        {"off while pressed", false, true, kGray, kGray},
        {"on", true, false, kWhite, kBlack},
        {"on while pressed", true, true, kGray, kBlack},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyButton *radio = AddButton(kRyButtonStyleRadio, {2, 2, 40, 18});
        ASSERT_TRUE(radio->SetHilite(0, row.hilited));
        radio->ChangeState(row.pressed, kRyControlStatePressed);
        // A point inside the rectangle, the same for every row, so that only the hilite and the
        // pressed state differ between them.
        radio->SetLastMouse(10, 10);
        Canvas canvas;
        radio->Draw(canvas.Context(), radio->GetRect(), true, false);
        // The 16-pixel picture centred at (d + 4, e): its top-left at (d - 4, e - 8).
        const int d = 2 + 4, e = 2 + 18 / 2, x = d - 4, y = e - 8;
        EXPECT_EQ(canvas.At(x + 2, y + 7), kBlack) << "the ring";
        EXPECT_EQ(canvas.At(x + 14, y + 7), 0xFFA0A0A0u) << "its shade at the right";
        EXPECT_EQ(canvas.At(x + 4, y + 7), row.face) << "the face";
        EXPECT_EQ(canvas.At(x + 7, y + 7), row.middle) << "the middle";
        EXPECT_FALSE(canvas.Drawn(x + 15, y + 3)) << "the corners stay clear";
    }
}

} // namespace

TEST_F(ButtonDrawingTest, ComboBoxesShowASunkenFrameWithTheirDropDownArrow)
{
    for (uint8_t mode : {kRyMenuModeComboBox, kRyMenuModeOption})
    {
        // A uint8_t would be streamed as a character; the cast makes the trace show the number.
        SCOPED_TRACE(int(mode));
        RyLookAndFeel = kRyLookWindows95;
        RyButton *button = AddButton(kRyButtonStyleMenu, {2, 2, 40, 16});
        button->SetMenuMode(mode);
        // Asserted because the points below rest on it: a border of 2 leaves an inside of 36 by 12
        // from (4, 4), and the arrow's 12-pixel square, set against its right end at 40, starts at
        // 40 - 12 = 28.
        ASSERT_EQ(button->GetBorderWidth(), 2);
        Canvas canvas;
        button->Draw(canvas.Context(), button->GetRect(), true, false);
        EXPECT_EQ(canvas.At(10, 2), kBlack) << "sunken: the top edge in the bottom colour";
        EXPECT_EQ(canvas.At(2, 10), kBlack);
        EXPECT_EQ(canvas.At(10, 17), kWhite) << "the bottom edge in the top colour";
        EXPECT_EQ(canvas.At(41, 10), kWhite);
        // The arrow's raised square of 12 at (28, 4), its wedge from (31, 8) to (35, 8) down
        // to (33, 10).
        EXPECT_EQ(canvas.At(29, 5), kWhite) << "the square's raised border";
        EXPECT_EQ(canvas.At(31, 6), Slot(button, kRyColorBack)) << "inside the square";
        EXPECT_EQ(canvas.At(33, 9), kBlack) << "the wedge";
    }
}
