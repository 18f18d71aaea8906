// The GTK theme on the private X server, with GTK's Adwaita theme: every widget type draws
// pixels, the states look different, frames leave what they frame undrawn, scaled and rotated
// contexts get the element at the right size, and GTK leaves the process locale alone.
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "platform/host/host_gtk.h"
#include "platform/host/host_x11.h"
#include "platform/linux/gtk_theme.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

// A transparent target of its own for each drawing.
class Target
{
  public:
    // EXPECT, because a fatal googletest assertion returns from its function and cannot be used in
    // a constructor.
    Target(uint32_t width, uint32_t height) : m_width(width), m_height(height)
    {
        EXPECT_TRUE(RyGContextCreate(width, height, true, m_context));
    }
    ~Target() { RyGContextRelease(m_context); }
    RyGContextRef Context() { return m_context; }
    // Flushes first, so that drawing still pending reaches the memory read here. Rows follow each
    // other without padding: (60, 20) in a target 120 wide is element 20 * 120 + 60 = 2460.
    uint32_t At(uint32_t x, uint32_t y)
    {
        RyGContextFlush(m_context);
        return static_cast<const uint32_t *>(RyGContextGetPixels(m_context))[y * m_width + x];
    }
    // Returns a copy, which stays valid after the target and its context are gone; Draw relies on
    // that.
    std::vector<uint32_t> Pixels()
    {
        RyGContextFlush(m_context);
        auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(m_context));
        return {pixels, pixels + size_t(m_width) * m_height};
    }
    // The smallest rectangle around the pixels drawn, as {left, top, right, bottom}; all zero
    // when nothing is drawn.
    std::vector<uint32_t> Bounds()
    {
        std::vector<uint32_t> pixels = Pixels();
        // The edges start inside out, so the first drawn pixel sets them all. Right and bottom are
        // exclusive: a single pixel at (3, 5) gives {3, 5, 4, 6}.
        uint32_t left = m_width, top = m_height, right = 0, bottom = 0;
        for (uint32_t y = 0; y < m_height; y++)
            for (uint32_t x = 0; x < m_width; x++)
                if ((pixels[y * m_width + x] >> 24) != 0)
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        // Any drawn pixel makes right at least 1, so 0 can only mean that nothing was drawn.
        if (right == 0) return {0, 0, 0, 0};
        return {left, top, right, bottom};
    }

  private:
    uint32_t m_width, m_height;
    RyGContextRef m_context = nullptr;
};

class GtkThemeTest : public X11Fixture
{
  protected:
    RyGtkTheme theme;
    // Taken before the theme loads and kept as a string, since the buffer setlocale returns may be
    // overwritten by a later call.
    std::string locale_before;
    void SetUp() override
    {
        // The environment has to be in place before GTK starts, as GTK reads it then; a fixed
        // theme keeps the colours the tests expect from depending on the desktop.
        setenv("GTK_THEME", "Adwaita", 1);
        // No accessibility bridge: nothing here is a GTK window, and the bridge's D-Bus
        // connection would outlive the test.
        setenv("NO_AT_BRIDGE", "1", 1);
        X11Fixture::SetUp();
        locale_before = setlocale(LC_ALL, nullptr);
        ASSERT_TRUE(theme.Load());
    }
    void TearDown() override
    {
        // The theme lets go of its resources while the X connection it works on is still there;
        // the base fixture ends after it.
        theme.Finalize();
        unsetenv("GTK_THEME");
        X11Fixture::TearDown();
    }
    // Draws one widget at the origin of a fresh transparent target, so two results can be compared
    // pixel by pixel and differ only through the arguments. The defaults give a widget without
    // extra data; kind says how data is to be read and must match it.
    std::vector<uint32_t> Draw(uint32_t type, uint32_t state, uint32_t width = 60,
                               uint32_t height = 40, const void *data = nullptr,
                               uint32_t kind = kRyWidgetDataNone)
    {
        Target target(width, height);
        RyWidgetInfo info = {type, state, 0, 0, kind, data, nullptr};
        EXPECT_TRUE(theme.DrawWidgetInRect(target.Context(), info,
                                           {0, 0, uint16_t(width), uint16_t(height)}))
            << type;
        return target.Pixels();
    }
};

// The type numbers the theme is expected to draw, 54 in all. From 1 to 61 the list leaves out 1,
// 4, 13, 39, 40, 55 and 60. The test card has one row for each entry, so it grows with this table.
const uint32_t kEveryType[] = {2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17,
                               18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                               32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47,
                               48, 49, 50, 51, 52, 53, 54, 56, 57, 58, 59, 61};

// Looks at alpha alone, so opaque black counts as drawn and a fully transparent pixel does not.
bool AnyDrawn(const std::vector<uint32_t> &pixels)
{
    for (uint32_t pixel : pixels)
        if ((pixel >> 24) != 0) return true;
    return false;
}

TEST_F(GtkThemeTest, EveryTypeIsSupportedAndDrawsPixels)
{
    static const RyWidgetRange range = {0, 30, 100, 20};
    for (uint32_t type : kEveryType)
    {
        EXPECT_TRUE(theme.IsSupported(type)) << type;
        // Type 61 is the only one drawn with a part number, 30; the others get 0. The same range
        // goes to every type, whether or not it has a use for one.
        RyWidgetInfo info = {type,   0,      0, type == 61 ? 30u : 0u, kRyWidgetDataRange,
                             &range, nullptr};
        Target target(80, 40);
        EXPECT_TRUE(theme.DrawWidgetInRect(target.Context(), info, {0, 0, 80, 40})) << type;
        EXPECT_TRUE(AnyDrawn(target.Pixels())) << "type " << type << " drew nothing";
    }
    // 1 is one of the numbers missing from kEveryType, and 1000 lies far past its end.
    EXPECT_FALSE(theme.IsSupported(1));
    EXPECT_FALSE(theme.IsSupported(1000));
    // A null argument only asks for the locale. The question comes after the drawing, when GTK has
    // already started and would have changed it.
    EXPECT_EQ(std::string(setlocale(LC_ALL, nullptr)), locale_before)
        << "GTK set no locale of its own";
}

TEST_F(GtkThemeTest, AMenuBarBackgroundDrawsPixels)
{
    for (bool current : {true, false})
    {
        Target target(80, 30);
        EXPECT_TRUE(theme.DrawMenuBarBackground(target.Context(), {0, 0, 80, 30}, current));
        EXPECT_TRUE(AnyDrawn(target.Pixels())) << current;
    }
}

TEST_F(GtkThemeTest, StatesLookDifferent)
{
    // Whole pixel vectors are compared, so a single differing pixel is enough to tell two states
    // apart.
    EXPECT_NE(Draw(kRyWidgetCheckBox, kRyWidgetStateChecked), Draw(kRyWidgetCheckBox, 0));
    EXPECT_NE(Draw(kRyWidgetRadioButton, kRyWidgetStateChecked), Draw(kRyWidgetRadioButton, 0));
    EXPECT_NE(Draw(kRyWidgetPushButton, kRyWidgetStateDisabled), Draw(kRyWidgetPushButton, 0));
    EXPECT_NE(Draw(kRyWidgetPushButton, kRyWidgetStateMouseOver), Draw(kRyWidgetPushButton, 0));
    // The pressed button is compared with the hovered one, not with the plain one, so that the
    // difference comes from the press and not from the mouse being over it.
    EXPECT_NE(Draw(kRyWidgetPushButton, kRyWidgetStatePressed | kRyWidgetStateMouseOver),
              Draw(kRyWidgetPushButton, kRyWidgetStateMouseOver));
    EXPECT_EQ(Draw(kRyWidgetPushButton, kRyWidgetStatePressed), Draw(kRyWidgetPushButton, 0))
        << "pressed counts only with the mouse over";
}

TEST_F(GtkThemeTest, FieldFrameLeavesItsContentUndrawn)
{
    RyWidgetInfo info = {kRyWidgetTextField, 0, 0, 0, 0, nullptr, nullptr};
    RyRectangle content;
    ASSERT_TRUE(theme.GetWidgetRect(info, kRyWidgetRectContent, {0, 0, 100, 30}, content));
    // The loops below leave out a border of one pixel on each side; a content 2 wide or less would
    // give them no column to check.
    ASSERT_GT(content.width, 2);
    std::vector<uint32_t> pixels = Draw(kRyWidgetTextField, 0, 100, 30);
    for (int32_t y = content.y + 1; y < content.y + content.height - 1; y++)
        for (int32_t x = content.x + 1; x < content.x + content.width - 1; x++)
            ASSERT_EQ(pixels[y * 100 + x], 0u) << x << "," << y;
    // Row 15, column 0: halfway down the left edge. It shows that the empty content is not simply
    // a field that was not drawn.
    EXPECT_NE(pixels[15 * 100], 0u) << "the frame at the left edge";
}

TEST_F(GtkThemeTest, GroupBoxLeavesItsTitleUndrawn)
{
    // The area to keep clear, passed as the widget's data with the kind kRyWidgetDataLeaveOut.
    RyRectangle title = {10, 0, 40, 12};
    std::vector<uint32_t> framed = Draw(kRyWidgetGroupBox, 0, 100, 60);
    std::vector<uint32_t> titled =
        Draw(kRyWidgetGroupBox, 0, 100, 60, &title, kRyWidgetDataLeaveOut);
    // Guards against an empty result: had the frame no pixel in this area anyway, finding it clear
    // in the titled box would prove nothing.
    bool frame_under_title = false;
    for (int32_t y = title.y; y < title.y + title.height; y++)
        for (int32_t x = title.x; x < title.x + title.width; x++)
        {
            ASSERT_EQ(titled[y * 100 + x], 0u) << x << "," << y;
            frame_under_title = frame_under_title || framed[y * 100 + x] != 0;
        }
    EXPECT_TRUE(frame_under_title) << "without the title the frame runs there";
    // The middle of the bottom row, far from the title, where leaving out the title must change
    // nothing.
    EXPECT_EQ(titled[59 * 100 + 50], framed[59 * 100 + 50]) << "the rest as before";
}

TEST_F(GtkThemeTest, ScaledContextDrawsAtDeviceSizeAndRotatedTransformsTheImage)
{
    // The unscaled button is the reference for the frame's colour and thickness.
    Target plain(200, 100);
    RyWidgetInfo info = {kRyWidgetPushButton, 0, 0, 0, 0, nullptr, nullptr};
    ASSERT_TRUE(theme.DrawWidgetInRect(plain.Context(), info, {0, 0, 100, 24}));
    Target scaled(200, 100);
    RyGContextScaleCTM(scaled.Context(), 1.5, 1.5);
    ASSERT_TRUE(theme.DrawWidgetInRect(scaled.Context(), info, {0, 0, 100, 24}));
    std::vector<uint32_t> bounds = scaled.Bounds();
    // 100 by 24 units at a scale of 1.5 are 150 by 36 pixels, starting at the origin.
    EXPECT_EQ(bounds, (std::vector<uint32_t>{0, 0, 150, 36}));
    // The frame is GTK's own at device resolution, not a scaled-up copy: one column wide at
    // both scales, the next column already the button's inside.
    EXPECT_EQ(scaled.At(0, 18), plain.At(0, 12));
    EXPECT_NE(scaled.At(1, 18), scaled.At(0, 18));
    EXPECT_NE(plain.At(1, 12), plain.At(0, 12));

    Target rotated(100, 200);
    // Moved first, so that the turned button lies inside the target. It runs down from y 10;
    // turned the other way it would leave the target after 10 rows and fail the check for a height
    // of 100.
    RyGContextTranslateCTM(rotated.Context(), 30, 10);
    RyGContextRotateCTM(rotated.Context(), 90);
    ASSERT_TRUE(theme.DrawWidgetInRect(rotated.Context(), info, {0, 0, 100, 24}));
    bounds = rotated.Bounds();
    EXPECT_EQ(bounds[2] - bounds[0], 24u) << "turned on its side";
    EXPECT_EQ(bounds[3] - bounds[1], 100u);
}

TEST_F(GtkThemeTest, MetricsAndMenuColours)
{
    // -1 and 0 are distinct answers: metric 0 gives -1, while metric 7 gives a real 0.
    EXPECT_EQ(theme.GetMetric(0), -1);
    EXPECT_EQ(theme.GetMetric(1), 12);
    EXPECT_EQ(theme.GetMetric(12), 20);
    EXPECT_EQ(theme.GetMetric(7), 0);
    EXPECT_TRUE(theme.HasFeature(0));
    EXPECT_FALSE(theme.HasFeature(1));
    // The size reported has to follow the structure, so it is compared with sizeof and not with a
    // fixed number.
    EXPECT_EQ(theme.GetWidgetInfoSize(), sizeof(RyWidgetInfo));
    EXPECT_EQ(theme.GetToolTipPadding(), 3u);
    EXPECT_EQ(theme.GetLookAndFeel(), 5u);
    RyWidgetInfo menu = {kRyWidgetMenu, 0, 0, 0, 0, nullptr, nullptr};
    // Indexes 0 to 3 each give a colour written as "r,g,b"; index 4 is the first one refused.
    for (uint32_t index = 0; index < 4; index++)
    {
        const char *text = nullptr;
        ASSERT_TRUE(theme.GetPropertyString(menu, index, text));
        int r, g, b;
        EXPECT_EQ(sscanf(text, "%d,%d,%d", &r, &g, &b), 3) << text;
    }
    const char *text = nullptr;
    EXPECT_FALSE(theme.GetPropertyString(menu, 4, text));
    RyWidgetInfo button = {kRyWidgetPushButton, 0, 0, 0, 0, nullptr, nullptr};
    EXPECT_FALSE(theme.GetPropertyString(button, 0, text));
}

// The brightness of a colour, 0 to 255.
int Brightness(const RyColor &c)
{
    // Dividing by 257 brings 16 bits down to 8: 0xFFFF gives 255 and 0x8000 gives 127. An orange
    // of {0xFFFF, 0x8000, 0} therefore has the brightness (255 + 127 + 0) / 3 = 127.
    return (c.red / 257 + c.green / 257 + c.blue / 257) / 3;
}

TEST_F(GtkThemeTest, ControlColoursComeFromTheLook)
{
    // The RyPlatformGetControl functions answer from the theme set here. It is a member of the
    // fixture, so it is unset at the end of the test, before the fixture is destroyed.
    RyNativeThemeSet(&theme);
    RyColor colour;
    // Adwaita: dark text on a light window, a blue selection with light text on it.
    ASSERT_TRUE(RyPlatformGetControlColor(kRyControlTypeButton, 0, 0, 1, colour));
    // Kept aside because the later queries overwrite colour; the disabled text is compared with it
    // further down.
    RyColor text = colour;
    EXPECT_LT(Brightness(text), 100);
    ASSERT_TRUE(RyPlatformGetControlColor(kRyControlTypeButton, 0, 0, 3, colour));
    EXPECT_GT(Brightness(colour), 200);
    ASSERT_TRUE(RyPlatformGetControlColor(kRyControlTypeList, 0, kRyThemeStateSelected, 3, colour));
    // The margin of 0x4000 is a quarter of the 16-bit range, so a grey with a faint blue tint does
    // not pass for a selection.
    EXPECT_GT(colour.blue, colour.red + 0x4000) << "a selection is blue";
    ASSERT_TRUE(RyPlatformGetControlColor(kRyControlTypeList, 0, kRyThemeStateSelected, 1, colour));
    EXPECT_GT(Brightness(colour), 200);
    // Disabled text is lighter than enabled text, and wins over selection.
    ASSERT_TRUE(RyPlatformGetControlColor(
        kRyControlTypeButton, 0, kRyWidgetStateDisabled | kRyThemeStateSelected, 1, colour));
    // The state asks for disabled and selected together. The selected text is light as well, so
    // this check shows that the text is lighter than normal, by at least 41 steps.
    EXPECT_GT(Brightness(colour), Brightness(text) + 40);
    // The light edge is lighter than the shadow.
    RyColor light, shadow;
    ASSERT_TRUE(RyPlatformGetControlColor(kRyControlTypeButton, 0, 0, 8, light));
    ASSERT_TRUE(RyPlatformGetControlColor(kRyControlTypeButton, 0, 0, 9, shadow));
    EXPECT_GT(Brightness(light), Brightness(shadow));
    // Each byte widens to 16 bits by 257: the low byte repeats the high one.
    EXPECT_EQ(light.red & 0xFF, light.red >> 8);

    // Fields, lists, option menus and combo boxes keep their own background unless selected;
    // properties without a meaning have no colour.
    const struct
    {
        // Property 3 is the background asked about above; for the button, the list shows that 2
        // and 5 have no colour.
        uint32_t type, state, property;
    } none[] = {{kRyControlTypeInputField, 0, 3}, {kRyControlTypeList, 0, 3},
                {kRyControlTypeOptionMenu, 0, 3}, {kRyControlTypeComboBox, 0, 3},
                {kRyControlTypeButton, 0, 2},     {kRyControlTypeButton, 0, 5},
                {kRyControlTypeMenuItem, 0, 12}};
    for (const auto &c : none)
    {
        // Recognisable values: a refused query must leave the caller's colour as it was, which the
        // check of red below observes.
        RyColor untouched = {1, 2, 3};
        EXPECT_FALSE(RyPlatformGetControlColor(c.type, 0, c.state, c.property, untouched))
            << c.type << " " << c.property;
        EXPECT_EQ(untouched.red, 1);
    }
    RyNativeThemeSet(nullptr);
}

TEST_F(GtkThemeTest, ControlFontsComeFromTheLook)
{
    RyNativeThemeSet(&theme);
    // Control types of different kinds, each of which must get a face and a size from the look.
    const uint32_t types[] = {kRyControlTypeButton, kRyControlTypeMenu, kRyControlTypePopupMenu,
                              kRyControlTypeToolTip, kRyControlTypeInputField};
    for (uint32_t type : types)
    {
        std::string face;
        uint16_t size = 0;
        ASSERT_TRUE(RyPlatformGetControlFont(type, 0, 0, 0, face, size)) << type;
        EXPECT_FALSE(face.empty()) << type;
        // "sans-serif" is what the same call gives when the theme has not loaded, so getting it
        // here would mean that GTK was not asked.
        EXPECT_NE(face, "sans-serif") << "GTK's own face, not the fallback";
        // A wide range, since the size depends on the font settings of the machine.
        EXPECT_GE(size, 8) << type;
        EXPECT_LE(size, 40) << type;
        int32_t text_size = 0;
        // The size can be had in two ways, with the font or as property 2, and the two must agree.
        // Property 1 has no size and leaves the output alone, as checked after the loop.
        ASSERT_TRUE(RyPlatformGetControlTextSize(type, 0, 0, 2, text_size));
        EXPECT_EQ(text_size, size) << type;
    }
    int32_t untouched = -5;
    EXPECT_FALSE(RyPlatformGetControlTextSize(kRyControlTypeButton, 0, 0, 1, untouched));
    EXPECT_EQ(untouched, -5);
    RyNativeThemeSet(nullptr);
}

TEST_F(GtkThemeTest, ToolTipTextStandsOutOfItsBackground)
{
    Target target(120, 40);
    ASSERT_TRUE(theme.DrawToolTipBackground(target.Context(), {0, 0, 120, 40}));
    // The centre of the tip, away from borders and round corners.
    uint32_t middle = target.At(60, 20);
    uint32_t alpha = middle >> 24;
    ASSERT_GT(alpha, 0u) << "the tip's background is drawn";
    // Premultiplied: the colour over an opaque black, as the tip's window shows it.
    int background = int(((middle >> 16) & 0xFF) + ((middle >> 8) & 0xFF) + (middle & 0xFF)) / 3;
    RyColor text;
    ASSERT_TRUE(theme.GetToolTipTextColor(text));
    // The absolute difference accepts light text on a dark tip as well as dark text on a light
    // one.
    EXPECT_GT(std::abs(Brightness(text) - background), 100)
        << "text " << Brightness(text) << " on " << background;
}

// The pixels of the columns [left, right) of the target.
std::vector<uint32_t> Columns(const std::vector<uint32_t> &pixels, uint32_t width, uint32_t left,
                              uint32_t right)
{
    std::vector<uint32_t> out;
    // The index modulo the width is the column. Pixels stay in row order, so two cuts with the
    // same bounds can be compared directly.
    for (size_t i = 0; i < pixels.size(); i++)
        if (i % width >= left && i % width < right) out.push_back(pixels[i]);
    return out;
}

// The darkest of the premultiplied pixels as they show over white, 0 to 255.
int DarkestOverWhite(const std::vector<uint32_t> &pixels)
{
    // Starts at white, which is also the result when there are no pixels.
    int darkest = 255;
    for (uint32_t pixel : pixels)
    {
        // Over white a premultiplied pixel gains 255 minus its alpha in each channel. A
        // transparent pixel gives 255, opaque black 0, and black at alpha 128 gives 127.
        int clear = 255 - int(pixel >> 24);
        int sum = int((pixel >> 16) & 255) + int((pixel >> 8) & 255) + int(pixel & 255);
        darkest = std::min(darkest, sum / 3 + clear);
    }
    return darkest;
}

TEST_F(GtkThemeTest, MenusDrawTheirBackgroundItemsMarksAndArrows)
{
    constexpr uint32_t kW = 160, kH = 24;
    // Each call draws on a new transparent target, so what one item drew cannot show up in the
    // next.
    auto item = [&](uint32_t flags)
    {
        Target target(kW, kH);
        EXPECT_TRUE(theme.DrawMenuItem(target.Context(), {0, 0, kW, kH}, flags)) << flags;
        return target.Pixels();
    };
    {
        Target target(kW, 100);
        ASSERT_TRUE(theme.DrawMenuBackground(target.Context(), {0, 0, kW, 100}, true));
        EXPECT_TRUE(AnyDrawn(target.Pixels()));
    }
    // The item without flags is what the others are compared with.
    std::vector<uint32_t> plain = item(0);
    EXPECT_NE(item(kRyThemeMenuItemHot), plain) << "the item under the mouse is highlighted";
    // A mark only when the item is on, in the left column; an arrow in the right column.
    const struct
    {
        // Each row draws an item with these flags and says whether the columns from left up to,
        // but not including, right differ from the plain item. With kW = 160 the arrow may change
        // columns 143 to 159 and must leave 0 to 142 alone. A checkbox without the hilited flag
        // must change nothing in the mark's column.
        uint32_t flags;
        uint32_t left, right;
        bool differs;
    } marks[] = {
        {kRyThemeMenuItemCheckBox | kRyThemeMenuItemHilited, 0, 22, true},
        {kRyThemeMenuItemRadio | kRyThemeMenuItemHilited, 0, 22, true},
        {kRyThemeMenuItemCheckBox, 0, 22, false},
        {kRyThemeMenuItemCascade, kW - 17, kW, true},
        {kRyThemeMenuItemCascade, 0, kW - 17, false},
        {kRyThemeMenuItemCheckBox | kRyThemeMenuItemHilited, 22, kW, false},
    };
    for (const auto &m : marks)
    {
        std::vector<uint32_t> drawn = item(m.flags);
        // Both sides are cut to the same columns, so a change elsewhere in the item does not count
        // here.
        bool differs = Columns(drawn, kW, m.left, m.right) != Columns(plain, kW, m.left, m.right);
        EXPECT_EQ(differs, m.differs) << m.flags << " in " << m.left << ".." << m.right;
        // What a person sees of it on the menu's light background: a dark mark.
        if (m.differs)
        {
            EXPECT_LT(DarkestOverWhite(Columns(drawn, kW, m.left, m.right)), 128) << m.flags;
        }
    }
    // The plain item has to stay nearly clear over white; a dark background of its own would also
    // make the test for dark marks meaningless.
    EXPECT_GT(DarkestOverWhite(plain), 200) << "an item's own background is the menu's";
    // Under the mouse a cascade arrow takes the highlighted item's light text colour.
    auto brightest = [](const std::vector<uint32_t> &pixels)
    {
        // Measured on the premultiplied values without white behind them, so a transparent pixel
        // counts as 0 and cannot pass for a light arrow.
        int brightest = 0;
        for (uint32_t pixel : pixels)
            brightest = std::max(
                brightest, int(((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255)) / 3);
        return brightest;
    };
    std::vector<uint32_t> hot_arrow = item(kRyThemeMenuItemCascade | kRyThemeMenuItemHot);
    // The two checks belong together: the highlight alone stays below 200 in the arrow's columns,
    // so the brightness above 200 comes from the arrow.
    EXPECT_GT(brightest(Columns(hot_arrow, kW, kW - 17, kW)), 200);
    EXPECT_LT(brightest(Columns(item(kRyThemeMenuItemHot), kW, kW - 17, kW)), 200);
    // The menu's text colour is the dark text of the look's menus.
    RyWidgetInfo menu = {kRyWidgetMenu, 0, 0, 0, 0, nullptr, nullptr};
    const char *text = nullptr;
    ASSERT_TRUE(theme.GetPropertyString(menu, 0, text));
    // Starts at white, so that values left unread could not pass as a dark colour.
    int r = 255, g = 255, b = 255;
    ASSERT_EQ(sscanf(text, "%d,%d,%d", &r, &g, &b), 3);
    EXPECT_LT((r + g + b) / 3, 100) << text;
    // A separator is a thin line across the middle.
    Target separator(kW, kH);
    ASSERT_TRUE(theme.DrawMenuItem(separator.Context(), {0, 0, kW, kH}, kRyThemeMenuItemSeparator));
    std::vector<uint32_t> line = separator.Bounds();
    // More than 80 of the 160 columns, at most 3 rows high. Bottom is exclusive, so top at most 12
    // and bottom at least 12 put the line at the middle of the 24 rows.
    EXPECT_GT(line[2] - line[0], kW / 2);
    EXPECT_LE(line[3] - line[1], 3u);
    EXPECT_LE(line[1], kH / 2);
    EXPECT_GE(line[3], kH / 2);
    // A menu bar's open item differs from the others.
    Target bar(80, 24), open(80, 24);
    ASSERT_TRUE(theme.DrawMenuBarItem(bar.Context(), {0, 0, 80, 24}, 0));
    ASSERT_TRUE(theme.DrawMenuBarItem(open.Context(), {0, 0, 80, 24}, kRyThemeMenuItemHot));
    EXPECT_NE(bar.Pixels(), open.Pixels());
}

// GTK sets X error handlers for the whole process as it starts: the engine's connection still
// counts its errors, here a request about a window that is gone.
TEST_F(GtkThemeTest, TheEngineStillCountsTheErrorsOfItsConnection)
{
    Window gone = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(client, gone);
    // The window is destroyed on the test's own connection, while the engine asks on another one.
    // Requests on two connections have no fixed order, so this waits until the server has dealt
    // with the destruction.
    XSync(client, False);
    RyPlatformWindow window = {0, nullptr};
    // Making a handle from the id succeeds although the window is gone; the failure shows only
    // when its geometry is asked for.
    ASSERT_TRUE(screen.WindowFromId(uintptr_t(gone), window));
    uint32_t errors = HostX11ErrorCount();
    RyRectangle rect = {1, 2, 3, 4};
    EXPECT_FALSE(screen.GetWindowGeometry(window, rect));
    // X reports errors asynchronously, so the connection is synchronised before the count is read
    // again.
    screen.Sync();
    EXPECT_GT(HostX11ErrorCount(), errors);
}

// A picture in the portable pixmap format, over white, and the PNG convert makes of it.
void Save(const std::string &name, uint32_t width, uint32_t height,
          const std::vector<uint32_t> &pixels)
{
    // Without the variable nothing is written, and the tests that call this still check their
    // drawing.
    const char *folder = getenv("RY_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    std::string path = std::string(folder) + "/" + name;
    std::ofstream out(path + ".ppm", std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t pixel : pixels)
    {
        // The pixmap has no alpha, so the premultiplied pixel is laid over white: 0x80800000, red
        // at alpha 128, becomes 128 + 127 = 255 red and 127 in green and blue.
        uint32_t clear = 255 - (pixel >> 24);
        char rgb[3] = {char(((pixel >> 16) & 255) + clear), char(((pixel >> 8) & 255) + clear),
                       char((pixel & 255) + clear)};
        out.write(rgb, 3);
    }
    // Closed first, so that the data is on disk before convert reads the file.
    out.close();
    std::string command = "convert '" + path + ".ppm' '" + path + ".png' 2>/dev/null";
    (void)system(command.c_str());
}

TEST_F(GtkThemeTest, CardOfEveryTypeInEachState)
{
    static const RyWidgetRange range = {0, 30, 100, 20};
    const uint32_t states[] = {0,
                               kRyWidgetStateMouseOver,
                               kRyWidgetStatePressed | kRyWidgetStateMouseOver,
                               kRyWidgetStateChecked,
                               kRyWidgetStateFocused | kRyWidgetStateDefault,
                               kRyWidgetStateDisabled};
    // An 80 by 40 widget with 2 pixels around it on each side, so neighbouring widgets lie 4
    // apart.
    const uint32_t cell_width = 84, cell_height = 44;
    // The 6 is the number of states above and must change with them. With 54 types the card is 504
    // by 2376 pixels.
    const uint32_t width = cell_width * 6, height = cell_height * std::size(kEveryType);
    Target card(width, height);
    for (size_t row = 0; row < std::size(kEveryType); row++)
        for (size_t column = 0; column < std::size(states); column++)
        {
            uint32_t type = kEveryType[row];
            RyWidgetInfo info = {
                type,   states[column], 0, type == 61 ? 30u : 0u, kRyWidgetDataRange,
                &range, nullptr};
            RyRectangle rect = {int16_t(column * cell_width + 2), int16_t(row * cell_height + 2),
                                80, 40};
            // Only the success of each drawing is checked; how the states look is left to a person
            // viewing the saved picture.
            EXPECT_TRUE(theme.DrawWidgetInRect(card.Context(), info, rect)) << type;
        }
    Save("gtk_theme_every_type", width, height, card.Pixels());
}

TEST_F(GtkThemeTest, AMenuOfEveryKindOfItemIsSavedForAPersonToLookAt)
{
    constexpr uint32_t kW = 180, kRow = 26;
    const uint32_t items[] = {0,
                              kRyThemeMenuItemHot,
                              kRyThemeMenuItemDisabled,
                              kRyThemeMenuItemSeparator,
                              kRyThemeMenuItemCheckBox | kRyThemeMenuItemHilited,
                              kRyThemeMenuItemRadio | kRyThemeMenuItemHilited,
                              kRyThemeMenuItemCascade,
                              kRyThemeMenuItemCascade | kRyThemeMenuItemHot};
    // Eight rows of 26 plus 4 pixels above and below: 216. The last item starts at 4 + 7 * 26 =
    // 186 and ends at 212.
    const uint32_t height = uint32_t(std::size(items)) * kRow + 8;
    Target menu(kW, height);
    ASSERT_TRUE(theme.DrawMenuBackground(menu.Context(), {0, 0, kW, uint16_t(height)}, true));
    for (size_t i = 0; i < std::size(items); i++)
        EXPECT_TRUE(
            theme.DrawMenuItem(menu.Context(), {4, int16_t(4 + i * kRow), kW - 8, kRow}, items[i]))
            << items[i];
    Save("gtk_theme_menu", kW, height, menu.Pixels());
}

// Uses no fixture, because GtkThemeTest requires the theme to load and this test requires that it
// does not.
TEST(GtkThemeStart, MissingLibraryLeavesTheEngineDrawing)
{
    HostGtkSetLibraryName("libgtk-3-missing.so.0");
    std::string display = UseTestDisplay();
    ASSERT_FALSE(display.empty());
    // A display is opened all the same, so that the failure to load comes from the library's name
    // and not from a missing display.
    ASSERT_TRUE(HostX11Open(display.c_str()));
    RyGtkTheme theme;
    EXPECT_FALSE(theme.Load());
    // The look is reported as 5 even without GTK; that no widget is supported is what tells
    // callers to draw for themselves.
    EXPECT_EQ(theme.GetLookAndFeel(), 5u);
    EXPECT_FALSE(theme.IsSupported(kRyWidgetPushButton));
    HostX11Close();
    unsetenv("DISPLAY");
}

TEST(GtkThemeStart, ControlDefaultsWithoutTheLookAreTheFixedOnes)
{
    unsetenv("DISPLAY");
    RyGtkTheme theme;
    EXPECT_FALSE(theme.Load());
    // The theme is set although it did not load, so the calls below go through it and show what is
    // left without GTK: no colour, and a font of sans-serif at 12.
    RyNativeThemeSet(&theme);
    RyColor colour = {1, 2, 3};
    EXPECT_FALSE(RyPlatformGetControlColor(kRyControlTypeButton, 0, 0, 1, colour));
    EXPECT_EQ(colour.red, 1);
    std::string face;
    uint16_t size = 0;
    ASSERT_TRUE(RyPlatformGetControlFont(kRyControlTypeMenu, 0, 0, 0, face, size));
    EXPECT_EQ(face, "sans-serif");
    EXPECT_EQ(size, 12);
    int32_t text_size = 0;
    ASSERT_TRUE(RyPlatformGetControlTextSize(kRyControlTypeToolTip, 0, 0, 2, text_size));
    EXPECT_EQ(text_size, 12);
    RyNativeThemeSet(nullptr);
}

// Whether the process has a library of that name mapped.
bool Mapped(const char *name)
{
    // Linux lists the files mapped into the process here, one mapping to a line, with the path at
    // the end. Part of a file name is enough to match, so "libgtk-3" also finds a name with a
    // version after it.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST(GtkThemeStart, NoDisplayLoadsNothing)
{
    unsetenv("DISPLAY");
    RyGtkTheme theme;
    EXPECT_FALSE(theme.Load());
    // This looks at the whole process, so it relies on GTK not having been loaded earlier in the
    // same run.
    EXPECT_FALSE(Mapped("libgtk-3")) << "a start without a display loads no GTK";
}

// GTK starts with the accessibility bridge left out and without GL, each by a setting made for
// its start alone: the one the user left unset is unset again, the one the user set stands.
TEST(GtkThemeStart, GtkStartsWithTheFirstWidgetAskedAbout)
{
    setenv("GTK_THEME", "Adwaita", 1);
    // GtkThemeTest sets this variable and does not unset it, so it is cleared here to stand for a
    // user who left it unset. GDK_GL below stands for one the user did set.
    unsetenv("NO_AT_BRIDGE");
    setenv("GDK_GL", "disable", 1);
    std::string display = UseTestDisplay();
    ASSERT_FALSE(display.empty());
    ASSERT_TRUE(HostX11Open(display.c_str()));
    RyGtkTheme theme;
    EXPECT_TRUE(theme.Load());
    // Load succeeds before the library is mapped; the start of GTK is put off until a call needs
    // it.
    EXPECT_FALSE(Mapped("libgtk-3")) << "loading the theme starts no GTK";
    EXPECT_EQ(theme.GetMetric(12), 20);
    EXPECT_FALSE(Mapped("libgtk-3")) << "a metric needs no GTK";
    // The first question about a widget starts GTK, so this line has to stay after the two checks
    // that find it not mapped.
    EXPECT_TRUE(theme.IsSupported(kRyWidgetPushButton));
    EXPECT_TRUE(Mapped("libgtk-3"));
    // Checked only now, after GTK has started, when the settings made for its start must have been
    // taken back.
    EXPECT_EQ(getenv("NO_AT_BRIDGE"), nullptr);
    ASSERT_NE(getenv("GDK_GL"), nullptr);
    EXPECT_STREQ(getenv("GDK_GL"), "disable");
    RyWidgetInfo menu = {kRyWidgetMenu, 0, 0, 0, 0, nullptr, nullptr};
    const char *text = nullptr;
    ASSERT_TRUE(theme.GetPropertyString(menu, 0, text));
    int r, g, b;
    EXPECT_EQ(sscanf(text, "%d,%d,%d", &r, &g, &b), 3) << text;
    // The theme ends before the connection closes, in the same order as in the fixture's TearDown.
    theme.Finalize();
    HostX11Close();
    unsetenv("DISPLAY");
    unsetenv("GTK_THEME");
    unsetenv("GDK_GL");
}

} // namespace
