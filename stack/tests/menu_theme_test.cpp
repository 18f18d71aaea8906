// Menus under a native theme of kind 6, which draws menus its own way: every menu gets the thin
// flat frame, a menu of buttons takes the theme's menu colours for those its button leaves to
// the look, and a scrolled menu has no 3-D border of its own, its bars reaching one pixel
// further out, each drawn as the theme's menu background (or the stack's background colour
// where the theme draws none) with the black arrow.
#include <string>
#include <vector>

#include "graphics/library.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/screen_context.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint16_t kWidth = 100, kWindow = 300;

// A theme of the kind, whose menu colours are four texts, and whose menu background, when it
// draws one, is opaque green.
class MenuTheme : public RyNativeTheme
{
  public:
    uint32_t kind = 6;
    bool draws = true;
    std::vector<RyRectangle> backgrounds;
    uint32_t GetThemeId() const override { return kind; }
    bool GetPropertyString(const RyWidgetInfo &info, uint32_t index, const char *&r_text) override
    {
        static const char *const kColors[4] = {"1,2,3", "40,50,60", "255,128,0", "7,8,9"};
        if (info.type != kRyWidgetMenu || index >= 4) return false;
        r_text = kColors[index];
        return true;
    }
    bool DrawWidgetInRect(RyGContext *context, const RyWidgetInfo &info,
                          const RyRectangle &rect) override
    {
        if (info.type != kRyWidgetMenu || !draws) return false;
        backgrounds.push_back(rect);
        RyGContextSetFillRGBAColor(context, 0, 1, 0, 1);
        RyGContextAddRectangle(
            context, {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
        RyGContextFill(context);
        return true;
    }
};

std::string Show(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

class MenuThemeTest : public StackFixture
{
  protected:
    MenuTheme theme;
    uint32_t look = 0;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        look = RyThemeEmulatedLook;
        RyThemeEmulatedLook = 5;
        RyNativeThemeSet(&theme);
    }
    void TearDown() override
    {
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = look;
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // A menu of items 20 high, 400 in all, in a window of 300.
    static void Build(RyStack &menu, uint32_t first_type, const RyObject *button)
    {
        std::vector<RyControl *> controls;
        for (int16_t i = 0; i < 20; i++)
        {
            auto *item = new TestControl(i == 0 ? first_type : kRyTypeButton);
            item->SetRect({0, int16_t(i * 20), kWidth, 20});
            controls.push_back(item);
        }
        ASSERT_TRUE(
            menu.BuildMenu(controls.data(), uint32_t(controls.size()), kWidth, kWindow, button));
        menu.SetMenuHeight(400);
    }
    static std::string Colors(const RyStack &menu)
    {
        std::string shown;
        for (uint32_t slot : {kRyColorFore, kRyColorHilite, kRyColorBack, kRyColorBorder})
        {
            RyColor color;
            RyStringRef name;
            shown += menu.GetColor(slot, color, name)
                         ? std::to_string(color.red >> 8) + "," + std::to_string(color.green >> 8) +
                               "," + std::to_string(color.blue >> 8)
                         : "-";
            shown += ";";
        }
        return shown;
    }
};

TEST_F(MenuThemeTest, AMenuOfButtonsTakesTheThemesColoursForThoseItsButtonLeaves)
{
    RyLookAndFeel = kRyLookWindows95;
    const struct
    {
        const char *name;
        uint32_t kind, first;
        bool button_sets_back;
        bool thin;
        const char *colors;
    } rows[] = {
        {"buttons under kind 6", 6, kRyTypeButton, false, true, "1,2,3;40,50,60;255,128,0;7,8,9;"},
        {"the button's own background stays its", 6, kRyTypeButton, true, true,
         "1,2,3;40,50,60;-;7,8,9;"},
        {"a list field under kind 6: thin, no colours", 6, kRyTypeField, false, true, "-;-;-;-;"},
        {"buttons under another kind", 7, kRyTypeButton, false, false, "-;-;-;-;"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        theme.kind = row.kind;
        TestControl button;
        if (row.button_sets_back) button.SetColor(kRyColorBack, {0, 0, 0}, nullptr);
        RyStack menu;
        Build(menu, row.first, &button);
        RyCard *card = menu.GetCurrentCard();
        ASSERT_NE(card, nullptr);
        bool thin = card->GetBorderWidth() == 1 && (card->GetFlags() & kRyObjectFlagThreeD) == 0;
        EXPECT_EQ(thin, row.thin);
        EXPECT_EQ(Colors(menu), row.colors);
    }
}

// A canvas the size of the menu's window whose pixels stay 0 until drawn.
class Canvas
{
  public:
    Canvas() : m_pixels(size_t{kWidth} * kWindow, 0)
    {
        RyGContextRef context = nullptr;
        EXPECT_TRUE(RyGContextCreateWithPixels(kWidth, kWindow, kWidth * 4, m_pixels.data(), false,
                                               context));
        m_context = new RyGraphicsContext(context, 32);
        RyGContextRelease(context);
    }
    ~Canvas() { delete m_context; }
    RyContext &Context() { return *m_context; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * kWidth + size_t(x)]; }

  private:
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext *m_context = nullptr;
};

TEST_F(MenuThemeTest, AScrolledMenuHasTheThemesBarsAndNoBorderOfItsOwn)
{
    const struct
    {
        const char *name;
        bool draws;
        uint32_t bar;
    } rows[] = {
        {"the theme's menu background", true, 0xFF00FF00u},
        {"the stack's background where the theme draws none", false, 0xFFFF8000u},
    };
    const RyRectangle top = {1, 1, kWidth - 2, 14}, bottom = {1, kWindow - 15, kWidth - 2, 14};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        theme.draws = row.draws;
        theme.backgrounds.clear();
        RyStack menu;
        menu.SetOwner(&root);
        Build(menu, kRyTypeButton, nullptr);
        menu.OpenWindow(kRyStackModeTopLevel);
        menu.ScrollMenu(-50, false);
        Canvas canvas;
        RyRectangle dirty = {0, 0, kWidth, kWindow};
        menu.DrawMenuFrame(&canvas.Context(), dirty);
        // Only the bars come off the dirty rectangle: no border is kept clear.
        EXPECT_EQ(Show(dirty), Show({0, 16, kWidth, kWindow - 32}));
        if (row.draws)
        {
            ASSERT_EQ(theme.backgrounds.size(), 2u);
            EXPECT_EQ(Show(theme.backgrounds[0]), Show(top));
            EXPECT_EQ(Show(theme.backgrounds[1]), Show(bottom));
        }
        for (const RyRectangle &bar : {top, bottom})
        {
            // The bar's corner, clear of the arrow, and the arrow's middle.
            EXPECT_EQ(canvas.At(bar.x, bar.y), row.bar);
            EXPECT_EQ(canvas.At(bar.x + bar.width - 1, bar.y + bar.height - 1), row.bar);
            EXPECT_EQ(canvas.At(kWidth / 2, bar.y == 1 ? 7 : kWindow - 7), 0xFF000000u);
        }
        // Outside the bars nothing is drawn: no border round the card.
        EXPECT_EQ(canvas.At(0, 150), 0u);
        EXPECT_EQ(canvas.At(kWidth - 1, 150), 0u);
        EXPECT_EQ(canvas.At(0, 0), 0u);
        menu.CloseWindow();
    }
}

} // namespace
