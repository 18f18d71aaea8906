// Buttons drawn through a native theme that writes down each widget it is asked for: which
// widget types a button asks for, over which rectangles and in which states, and what the
// engine still draws itself around them.
#include <gtest/gtest.h>

#include <vector>

#include "controls/button/button.h"
#include "controls/button/tests/button_look_fixture.h"
#include "controls/field/field.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/native_theme.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// One widget request. The state is a set of bits, and the object is the pointer passed along in
// the widget's extra field, which the tests compare with the button.
struct Asked
{
    uint32_t type;
    uint32_t state;
    RyRectangle rect;
    const void *object;
};

class RecordingTheme : public RyNativeTheme
{
  public:
    // What drawing reports back. False plays a theme that declines a widget, which leaves the
    // engine to draw its own.
    bool draws = true;
    // The text area a combo box's frame leaves, as the theme lays it out; none when empty.
    RyRectangle content = {0, 0, 0, 0};
    std::vector<Asked> asked;
    // An answer is given for the content of a combo box's frame alone, and then only if a test has
    // set one. In the other cases it returns false and leaves the output untouched, so the engine
    // uses its own layout.
    bool GetWidgetRect(const RyWidgetInfo &info, uint32_t which, const RyRectangle &,
                       RyRectangle &r_rect) override
    {
        if (info.type != kRyWidgetComboFieldBox || which != kRyWidgetRectContent ||
            content.width == 0)
            return false;
        r_rect = content;
        return true;
    }
    bool IsSupported(uint32_t type) override
    {
        return type == kRyWidgetCheckBox || type == kRyWidgetPushButton ||
               type == kRyWidgetRadioButton || type == kRyWidgetComboBox ||
               type == kRyWidgetComboFieldBox || type == kRyWidgetTabPane || type == kRyWidgetTab;
    }
    int32_t GetMetric(uint32_t id) override
    {
        // Overlap, padding, label inset and raise of tabs; the drop-down width.
        switch (id)
        {
        case 0:
            return -1;
        case 1:
            return 12;
        case 2:
            return 11;
        case 3:
            return 2;
        case 12:
            return 20;
        default:
            return 0;
        }
    }
    bool DrawWidgetInRect(RyGContext *context, const RyWidgetInfo &info,
                          const RyRectangle &rect) override
    {
        EXPECT_NE(context, nullptr);
        // The request is noted before the answer is given, so a declined widget shows up in the
        // list as well.
        asked.push_back({info.type, info.state, rect, info.extra});
        return draws;
    }
};

bool SameRect(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class ButtonThemeTest : public ButtonLookFixture
{
  protected:
    RecordingTheme theme;
    // One 32-bit value per pixel, 80 across and 60 down. The buffer outlives each Draw, so At can
    // look at the latest picture.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(80 * 60, 0);

    void SetUp() override
    {
        ButtonLookFixture::SetUp();
        RyThemeEmulatedLook = kRyLookWindows95;
        RyLookAndFeel = kRyLookWindows95;
        RyNativeThemeSet(&theme);
    }
    void TearDown() override
    {
        // The theme is a member registered by address, so it is taken out before the fixture and
        // the theme with it are gone.
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = 0;
        ButtonLookFixture::TearDown();
    }
    void Draw(RyButton *button)
    {
        // Old pixels and old requests are cleared together, so both describe the latest drawing.
        std::fill(pixels.begin(), pixels.end(), 0u);
        theme.asked.clear();
        RyGContextRef graphics = nullptr;
        ASSERT_TRUE(RyGContextCreateWithPixels(80, 60, 80 * 4, pixels.data(), false, graphics));
        {
            // The wrapper lives in a block of its own so that it is finished before the context is
            // released.
            RyGraphicsContext context(graphics);
            button->Draw(context, button->GetRect(), true, false);
        }
        RyGContextRelease(graphics);
    }
    // The coordinates are not checked: x must stay below 80 and y below 60.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * 80 + size_t(x)]; }
};

TEST_F(ButtonThemeTest, AHilitedPushButtonIsAlwaysPressedAndHotOnlyUnderThePointer)
{
    RyButton *button = AddButton(kRyButtonStyleStandard, {4, 4, 60, 24});
    struct Row
    {
        const char *what;
        bool hilited;
        bool over;
        uint32_t state;
    };
    const Row rows[] = {
        {"up", false, false, 0},
        {"up, the pointer over it", false, true, kRyWidgetStateMouseOver},
        {"hilited", true, false, kRyWidgetStatePressed | kRyWidgetStateChecked},
        {"hilited, the pointer over it", true, true,
         kRyWidgetStatePressed | kRyWidgetStateChecked | kRyWidgetStateMouseOver},
    };
    // The rows share one button, so each sets both the hilite and the pointer's place. The point
    // 20, 10 lies inside the button's rectangle, 200, 200 far outside it.
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(button->SetHilite(0, row.hilited));
        (void)button->MouseMove(row.over ? 20 : 200, row.over ? 10 : 200);
        Draw(button);
        ASSERT_EQ(theme.asked.size(), 1u);
        EXPECT_EQ(theme.asked[0].type, uint32_t(kRyWidgetPushButton));
        // The states are compared whole: a hilited button must be both pressed and checked, and
        // hot only when the pointer is over it.
        EXPECT_EQ(theme.asked[0].state, row.state);
        EXPECT_TRUE(SameRect(theme.asked[0].rect, button->GetRect()));
        EXPECT_EQ(theme.asked[0].object, button);
        // The theme paints the whole face: the engine fills nothing.
        EXPECT_EQ(At(30, 16), 0u);
    }
}

TEST_F(ButtonThemeTest, AButtonWithItsOwnBackgroundIsDrawnByTheEngineAlone)
{
    RyButton *button = AddButton(kRyButtonStyleStandard, {4, 4, 60, 24});
    // Colour parts are 16 bits wide and the pixels hold 8, so 0x1111, 0x8888 and 0x2222 become
    // 0x11, 0x88 and 0x22, which with full alpha gives the 0xFF118822 expected below.
    button->SetColor(kRyColorBack, {0x1111, 0x8888, 0x2222}, nullptr);
    Draw(button);
    EXPECT_TRUE(theme.asked.empty());
    EXPECT_EQ(At(30, 16), 0xFF118822u) << "the face in its own colour";
    EXPECT_EQ(At(4, 16), 0xFFFFFFFFu) << "a raised border: the left edge in the top colour";
    // The button starts at 4 and is 60 wide, so its last column is 4 + 60 − 1 = 63.
    EXPECT_EQ(At(63, 16), 0xFF000000u) << "the right edge in the bottom colour";
}

TEST_F(ButtonThemeTest, AThemeThatDeclinesLeavesTheEnginesBorder)
{
    RyButton *button = AddButton(kRyButtonStyleStandard, {4, 4, 60, 24});
    theme.draws = false;
    Draw(button);
    // The theme was asked and said no, unlike with a button that has its own background, where it
    // is not asked at all. The border that follows is the same.
    ASSERT_EQ(theme.asked.size(), 1u);
    EXPECT_EQ(At(4, 16), 0xFFFFFFFFu);
    EXPECT_EQ(At(63, 16), 0xFF000000u);
}

TEST_F(ButtonThemeTest, IndicatorsComboBoxesAndTabsAskForTheirWidgets)
{
    struct Row
    {
        const char *what;
        uint32_t style;
        uint8_t menu_mode;
        bool hilited;
        std::vector<Asked> expected;
    };
    const RyRectangle rect = {4, 4, 60, 24};
    // The indicator box: (face.x + 4 − 2, face.y + (24 − 13) / 2 + 1) = (6, 10), 13 square.
    const RyRectangle box = {6, 10, 13, 13};
    // The object is null in these tables because the buttons do not exist yet; the loop compares
    // it with the row's own button instead.
    const Row rows[] = {
        {"check box", kRyButtonStyleCheckbox, 0, false, {{kRyWidgetCheckBox, 0, box, nullptr}}},
        {"checked check box",
         kRyButtonStyleCheckbox,
         0,
         true,
         {{kRyWidgetCheckBox, kRyWidgetStateChecked, box, nullptr}}},
        {"radio button",
         kRyButtonStyleRadio,
         0,
         true,
         {{kRyWidgetRadioButton, kRyWidgetStateChecked, box, nullptr}}},
        {"combo box",
         kRyButtonStyleMenu,
         kRyMenuModeComboBox,
         false,
         {{kRyWidgetComboFieldBox, 0, rect, nullptr}}},
        {"option menu",
         kRyButtonStyleMenu,
         kRyMenuModeOption,
         false,
         {{kRyWidgetComboBox, 0, rect, nullptr}}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyButton *button = AddButton(row.style, rect);
        // A mode of 0 in the table means that the style has no menu and the mode is left as
        // created.
        if (row.menu_mode != 0) button->SetMenuMode(row.menu_mode);
        ASSERT_TRUE(button->SetHilite(0, row.hilited));
        Draw(button);
        // This must stop the test on a mismatch, as the loop below indexes both lists by the
        // expected length.
        ASSERT_EQ(theme.asked.size(), row.expected.size());
        for (size_t i = 0; i < row.expected.size(); i++)
        {
            EXPECT_EQ(theme.asked[i].type, row.expected[i].type);
            EXPECT_EQ(theme.asked[i].state, row.expected[i].state);
            EXPECT_TRUE(SameRect(theme.asked[i].rect, row.expected[i].rect))
                << theme.asked[i].rect.x << "," << theme.asked[i].rect.y << " "
                << theme.asked[i].rect.width << "x" << theme.asked[i].rect.height;
            EXPECT_EQ(theme.asked[i].object, button);
        }
    }
}

TEST_F(ButtonThemeTest, AComboBoxEntryTakesTheThemesTextAreaCentredInTheButton)
{
    struct Row
    {
        const char *what;
        RyRectangle content;
        RyRectangle entry;
    };
    const RyRectangle rect = {4, 4, 80, 24};
    // In the second row a width of 0 makes the theme give no answer. The engine's area is then 4 +
    // 2 = 6 for x and y, 80 − 2 × 2 − 24 = 52 wide, the arrow's square being as wide as the button
    // is high, and 24 − 2 × 2 = 20 high.
    const Row rows[] = {
        // The theme's 16-pixel-high area moves to (24 − 16) / 2 below the top.
        {"the theme's text area", {7, 0, 54, 16}, {7, 8, 54, 16}},
        // Without one: inset by the border width of 2 and narrowed by the arrow's square.
        {"the engine's own", {0, 0, 0, 0}, {6, 6, 52, 20}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        // The theme's area is set before the button is opened, so it is already in force when the
        // entry field's rectangle is worked out.
        theme.content = row.content;
        RyButton *button = AddButton(kRyButtonStyleMenu, rect);
        button->SetMenuMode(kRyMenuModeComboBox);
        OpenInOrder({button});
        ASSERT_NE(button->GetComboField(), nullptr);
        const RyRectangle &entry = button->GetComboField()->GetRect();
        EXPECT_TRUE(SameRect(entry, row.entry))
            << entry.x << "," << entry.y << " " << entry.width << "x" << entry.height;
        Draw(button);
        ASSERT_FALSE(theme.asked.empty());
        // The entry lies inside the frame, so a frame drawn after it would cover it.
        EXPECT_EQ(theme.asked[0].type, uint32_t(kRyWidgetComboFieldBox)) << "the frame first";
        EXPECT_TRUE(SameRect(theme.asked[0].rect, rect));
    }
}

TEST_F(ButtonThemeTest, TabsAreMeasuredWithTheThemesRoom)
{
    RyButton *button = AddButton(kRyButtonStyleMenu, {0, 0, 200, 50});
    button->SetMenuMode(kRyMenuModeTabbed);
    button->SetText(MakeString("A\n(B"));
    OpenInOrder({button});
    // Each tab its text and inset 11 + padding 12 − overlap −1; the row adds overlap and
    // padding once more.
    int32_t texts =
        button->MeasureText(MakeString("A")).width + button->MeasureText(MakeString("(B")).width;
    // Each tab adds 11 + 12 + 1 = 24 to its text, and the row adds −1 + 12 = 11 at the end. The
    // disabled tab is measured with its opening parenthesis included.
    EXPECT_EQ(button->GetFormattedWidth(), uint32_t(texts + 2 * 24 + 11));
    // The hit test walks the same widths: past the first tab's 24 lies the second.
    int32_t first = button->MeasureText(MakeString("A")).width + 24;
    // The row starts at 2 and a tab ends just before the next begins. Were the text 8 wide, the
    // first tab would take 32: x = 33 still hits tab 0 and x = 34 hits tab 1.
    button->SetLastMouse(int16_t(2 + first - 1), 10);
    EXPECT_EQ(button->TabUnderPoint(2), 0);
    button->SetLastMouse(int16_t(2 + first), 10);
    EXPECT_EQ(button->TabUnderPoint(2), 1);
}

TEST_F(ButtonThemeTest, TheTabUnderThePointerIsDrawnHot)
{
    // The current tool is a global, so its value is kept here and put back at the end of the test.
    uint32_t tool = RyCurrentTool;
    RyCurrentTool = kRyToolBrowse;
    RyButton *button = AddButton(kRyButtonStyleMenu, {0, 0, 200, 50});
    button->SetMenuMode(kRyMenuModeTabbed);
    button->SetText(MakeString("A\nB\nC"));
    OpenInOrder({button});
    // Redraws the button and gives one digit for each tab requested, 1 for hot and 0 for not; the
    // pane is skipped. The string shows at once that no second tab stays hot.
    auto hot = [&]()
    {
        Draw(button);
        std::string which;
        for (const Asked &asked : theme.asked)
            if (asked.type == kRyWidgetTab)
                which += (asked.state & kRyWidgetStateMouseOver) != 0 ? "1" : "0";
        return which;
    };
    EXPECT_EQ(hot(), "000");
    // Tabs from x 0 (the theme's metric 4), each its text and 24 wide.
    int32_t a = button->MeasureText(MakeString("A")).width + 24;
    // Half of the second width added to the whole first width lands in the middle of the second
    // tab, well away from either edge.
    int32_t b = button->MeasureText(MakeString("B")).width + 24;
    (void)button->MouseMove(int16_t(a + b / 2), 10);
    EXPECT_EQ(hot(), "010");
    (void)button->MouseMove(int16_t(a / 2), 10);
    EXPECT_EQ(hot(), "100") << "it follows the pointer";
    (void)button->MouseMove(300, 10);
    EXPECT_EQ(hot(), "000") << "off the button";
    (void)button->MouseMove(int16_t(a / 2), 10);
    // The pointer was moved back over the first tab just before, so the hot state has to be
    // cleared by the loss of the mouse and not by a move off the button.
    button->MouseUnfocus();
    EXPECT_EQ(hot(), "000") << "the mouse gone";
    RyCurrentTool = tool;
}

TEST_F(ButtonThemeTest, TabsAreThemeTabsAroundThePaneDrawnBeforeTheSelectedOne)
{
    RyButton *button = AddButton(kRyButtonStyleMenu, {0, 0, 78, 50});
    button->SetMenuMode(kRyMenuModeTabbed);
    button->SetText(MakeString("A\nB\n(C"));
    // The history counts from 1, so 2 selects the tab labelled B.
    button->SetMenuHistoryQuietly(2);
    Draw(button);
    std::vector<uint32_t> types, states;
    for (const Asked &asked : theme.asked)
    {
        types.push_back(asked.type);
        states.push_back(asked.state);
    }
    // The pane comes after the first tab and before the selected one, so the selected tab is
    // painted over the pane's edge and looks joined to it.
    EXPECT_EQ(types,
              (std::vector<uint32_t>{kRyWidgetTab, kRyWidgetTabPane, kRyWidgetTab, kRyWidgetTab}));
    // The states run parallel to the types: nothing special for A and for the pane, checked for B,
    // and disabled for C because of its opening parenthesis.
    EXPECT_EQ(states, (std::vector<uint32_t>{0, 0, kRyWidgetStateChecked, kRyWidgetStateDisabled}));
    // The comparisons above let the test go on after a failure, so the count is made certain here
    // before single entries are read.
    ASSERT_EQ(theme.asked.size(), 4u);
    // The selected tab spans the row from its top; the others start two lower.
    EXPECT_EQ(theme.asked[2].rect.y, 0);
    EXPECT_EQ(theme.asked[0].rect.y, 2);
    EXPECT_EQ(theme.asked[0].rect.x, 2) << "tabs start two in";
    // Each tab is its label and 11 + 12 wide, the next one start its width + 1 further.
    EXPECT_EQ(theme.asked[2].rect.x, 2 + theme.asked[0].rect.width + 1);
    // The selected tab starts at 0, so its height is also the lower edge of the row, where the
    // pane has to begin.
    EXPECT_EQ(theme.asked[1].rect.y, theme.asked[2].rect.height) << "the pane under the row";
}

} // namespace
