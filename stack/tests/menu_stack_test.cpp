// A stack as a menu: built from controls, its items taller than its window scroll under the
// bars, the mouse resting in a bar's zone scrolls an item at a time (slowly on the bar, fast
// beyond the window's edge) and stops exactly at the ends, the focused item is kept in view,
// the dirty rectangle is cut off the bars, and an accelerator search through cascades that lead
// back to a menu ends.
#include <string>
#include <utility>
#include <vector>

#include "foundation/strings/format.h"
#include "graphics/region.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/control/button_control.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/inert_field.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/engine_view.h"
#include "stack/window/memory_surface.h"

namespace
{

constexpr uint16_t kItem = 20, kItems = 20, kWindow = 300;
constexpr uint32_t kKeyReturn = 0xFF0D;

class MenuStackTest : public StackFixture
{
  protected:
    RyStack *menu = nullptr;
    std::vector<TestControl *> items;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        menu = new RyStack;
        menu->SetOwner(&root);
        std::vector<RyControl *> controls;
        for (uint16_t i = 0; i < kItems; i++)
        {
            auto *item = new TestControl;
            item->SetRect({0, int16_t(i * kItem), 100, kItem});
            item->SetFlag(true, kRyObjectFlagTraversalOn);
            items.push_back(item);
            controls.push_back(item);
        }
        ASSERT_TRUE(menu->BuildMenu(controls.data(), kItems, 100, kWindow));
        // The height its opening in a menu mode would record.
        menu->SetMenuHeight(kItem * kItems);
        menu->OpenWindow(kRyStackModeTopLevel);
        RyScreenContextGet().ClearTimedMessages();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyScreenContextGet().ClearTimedMessages();
        menu->CloseWindow();
        delete menu;
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    void Tick()
    {
        RyOwned<RyName> internal = MakeName("internal");
        menu->Timer(internal, nullptr);
    }
    // When the pending "internal" fires, in seconds; -1 for none.
    double PendingTick()
    {
        for (const RyPendingMessage &pending : RyScreenContextGet().GetTimedMessages())
            if (RyObjectHandle::Get(pending.target) == menu) return pending.fire_time;
        return -1;
    }
};

TEST_F(MenuStackTest, BuildingMakesAFixedSizeMenuOfOneCard)
{
    EXPECT_TRUE(menu->IsMenu());
    uint16_t limits[4];
    menu->GetSizeLimits(limits);
    EXPECT_EQ(std::vector<uint16_t>(limits, limits + 4),
              (std::vector<uint16_t>{100, kWindow, 100, kWindow}));
    RyCard *card = menu->GetCurrentCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Next(), card) << "one card";
    EXPECT_NE(card->GetFlags() & kRyObjectFlagShowBorder, 0u);
    // Fresh ids, one each, and none of them hears a message.
    EXPECT_NE(items[0]->GetId(), items[1]->GetId());
    EXPECT_EQ(card->GetControlRef(items[0])->GetId(), items[0]->GetId());
    EXPECT_TRUE(MessageLog().empty());
    EXPECT_NE(items[0]->GetState() & kRyObjectStateNoMessages, 0u);
}

TEST_F(MenuStackTest, AListOfFieldsGetsAThinFlatFrameExceptInTheMotifLook)
{
    for (uint32_t look : {kRyLookWindows95, kRyLookMotif})
    {
        RyLookAndFeel = look;
        RyStack list;
        auto *field = new TestControl(kRyTypeField);
        field->SetRect({0, 0, 100, 20});
        RyControl *controls[] = {field};
        ASSERT_TRUE(list.BuildMenu(controls, 1, 100, 20));
        RyCard *card = list.GetCurrentCard();
        bool thin = card->GetBorderWidth() == 1 && (card->GetFlags() & kRyObjectFlagThreeD) == 0;
        EXPECT_EQ(thin, look != kRyLookMotif) << look;
    }
    RyLookAndFeel = kRyLookMotif;
}

TEST_F(MenuStackTest, TheMouseInABarsZoneScrollsAnItemAtATimeToTheEnd)
{
    struct Row
    {
        const char *name;
        int16_t start_scroll;
        int16_t y;
        uint8_t state;
        double delay;
        int16_t delta;
    };
    const Row rows[] = {
        {"the top 8 pixels of a scrolled menu", -100, 3, 3, 50, kItem},
        {"above the window", -100, -5, 5, 20, kItem},
        {"the lower zone", 0, kWindow - 10, 4, 50, -kItem},
        {"below the window", 0, kWindow + 5, 6, 20, -kItem},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        menu->ScrollMenu(int16_t(row.start_scroll - menu->GetMenuScroll()), false);
        MessageLog().clear();
        // The card hears a point outside every item, which none takes.
        double before = RyScreenGetCurrentTime();
        EXPECT_FALSE(menu->MouseMove(50, row.y));
        double after = RyScreenGetCurrentTime();
        EXPECT_EQ(items[5]->GetLastMouseX(), -32767);
        EXPECT_EQ(menu->GetMenuScrollState(), row.state);
        // The first tick ran at once.
        EXPECT_EQ(menu->GetMenuScroll(), row.start_scroll + row.delta);
        // The next tick is queued with the row's delay at a moment between the clock readings,
        // however long a loaded machine took.
        EXPECT_LE((PendingTick() - after) * 1000, row.delay + 0.5);
        EXPECT_GE((PendingTick() - before) * 1000, row.delay - 0.5);
        // Ticks until the end, where it stops exactly.
        int16_t end = row.delta > 0 ? 0 : int16_t(kWindow - kItem * kItems);
        for (int i = 0; i < 20 && menu->GetMenuScrollState() != 0; i++)
            Tick();
        EXPECT_EQ(menu->GetMenuScroll(), end);
        EXPECT_EQ(menu->GetMenuScrollState(), 0);
        EXPECT_EQ(items[0]->GetRect().y, end);
        RyScreenContextGet().ClearTimedMessages();
    }
}

TEST_F(MenuStackTest, LeavingTheZonesStopsTheScrolling)
{
    menu->ScrollMenu(-100, false);
    (void)menu->MouseMove(50, 3);
    ASSERT_NE(PendingTick(), -1);
    EXPECT_TRUE(menu->MouseMove(50, 150)) << "the item under the mouse takes the move";
    EXPECT_EQ(menu->GetMenuScrollState(), 0);
    EXPECT_EQ(PendingTick(), -1) << "the pending tick is cancelled";
    EXPECT_EQ(menu->GetMenuScroll(), -100 + kItem);
}

TEST_F(MenuStackTest, TheFocusedItemIsKeptInView)
{
    RyCard *card = menu->GetCurrentCard();
    // The last item: its bottom 16 pixels above the window's bottom, but never past the end.
    card->FocusControl(items.back());
    menu->EnsureMenuItemVisible();
    EXPECT_EQ(menu->GetMenuScroll(), kWindow - kItem * kItems);
    EXPECT_EQ(items.back()->GetRect().y + kItem, kWindow);
    // An item two above the end: its bottom at 300 - 16.
    menu->ScrollMenu(int16_t(-menu->GetMenuScroll()), false);
    card->FocusControl(items[kItems - 3]);
    menu->EnsureMenuItemVisible();
    EXPECT_EQ(items[kItems - 3]->GetRect().y + kItem, kWindow - 16);
    // Back up to the first: below the top bar, the menu never scrolled past its start.
    card->FocusControl(items[0]);
    menu->EnsureMenuItemVisible();
    EXPECT_EQ(menu->GetMenuScroll(), 0);
}

// The stack's Tab walk through a scrolled menu brings the item it reaches into view, and back
// to the first when it wraps.
TEST_F(MenuStackTest, WalkingTheFocusKeepsTheItemInView)
{
    RyCard *card = menu->GetCurrentCard();
    card->FocusControl(items[kItems - 2]);
    ASSERT_TRUE(menu->CanFocusForward(false));
    EXPECT_EQ(card->GetFocusedControl(), items.back());
    EXPECT_EQ(menu->GetMenuScroll(), kWindow - kItem * kItems);
    ASSERT_TRUE(menu->CanFocusForward(false));
    EXPECT_EQ(card->GetFocusedControl(), items.front());
    EXPECT_EQ(menu->GetMenuScroll(), 0);
}

TEST_F(MenuStackTest, TheBarsCutTheDirtyRectangle)
{
    struct Row
    {
        const char *name;
        int16_t scroll;
        RyRectangle dirty;
        RyRectangle cut;
    };
    const Row rows[] = {
        {"only the bottom bar at offset 0", 0, {0, 0, 100, kWindow}, {0, 0, 100, kWindow - 16}},
        {"only the top bar at the end", -100, {0, 0, 100, kWindow}, {0, 16, 100, kWindow - 16}},
        {"both between", -50, {0, 0, 100, kWindow}, {0, 16, 100, kWindow - 32}},
        {"inside the top bar", -50, {10, 2, 20, 10}, {10, 2, 20, 0}},
        {"inside the bottom bar", -50, {10, kWindow - 10, 20, 5}, {10, kWindow - 10, 20, 0}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        menu->ScrollMenu(int16_t(row.scroll - menu->GetMenuScroll()), false);
        RyRectangle dirty = row.dirty;
        menu->DrawMenuFrame(nullptr, dirty);
        EXPECT_EQ(dirty.y, row.cut.y);
        EXPECT_EQ(dirty.height, row.cut.height);
    }
}

// A canvas the size of the menu's window whose pixels stay 0 until drawn.
class MenuCanvas
{
  public:
    MenuCanvas() : m_pixels(size_t{kWidth} * kWindow, 0)
    {
        RyGContextRef context = nullptr;
        EXPECT_TRUE(RyGContextCreateWithPixels(kWidth, kWindow, kWidth * 4, m_pixels.data(), false,
                                               context));
        m_context = new RyGraphicsContext(context, 32);
        RyGContextRelease(context);
    }
    ~MenuCanvas() { delete m_context; }
    RyContext &Context() { return *m_context; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * kWidth + size_t(x)]; }

    static constexpr uint32_t kWidth = 100;

  private:
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext *m_context = nullptr;
};

// The bars drawn over a scrolled menu are their inner rectangles in the menu's background
// colour with a black arrow, pixel for pixel what the test draws itself there; a bar not shown
// leaves its place untouched.
TEST_F(MenuStackTest, TheBarsAreTheBackgroundWithABlackArrow)
{
    const RyColor back = {0x2020, 0x8080, 0xC0C0};
    menu->SetColor(kRyColorBack, back, nullptr);
    constexpr int kW = MenuCanvas::kWidth, kH = kWindow;
    // Only inside the bars' inner rectangles: the border around the card lies outside them.
    const RyRectangle top = {2, 2, kW - 4, 14}, bottom = {2, kH - 16, kW - 4, 14};
    MenuCanvas expected;
    expected.Context().SetForeground(back);
    expected.Context().FillRect(top, false);
    expected.Context().FillRect(bottom, false);
    expected.Context().SetForeground(RyContext::GetBlack());
    const RyPoint up[3] = {{kW / 2, 4}, {kW / 2 + 5, 9}, {kW / 2 - 5, 9}};
    const RyPoint down[3] = {{kW / 2, kH - 4}, {kW / 2 + 5, kH - 9}, {kW / 2 - 5, kH - 9}};
    expected.Context().FillPolygon(up, 3);
    expected.Context().FillPolygon(down, 3);
    struct Row
    {
        const char *name;
        int16_t scroll;
        bool top, bottom;
    } rows[] = {
        {"at offset 0 the bottom bar", 0, false, true},
        {"at the end the top bar", -100, true, false},
        {"between both", -50, true, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        menu->ScrollMenu(int16_t(row.scroll - menu->GetMenuScroll()), false);
        MenuCanvas canvas;
        RyRectangle dirty = {0, 0, kW, kH};
        menu->DrawMenuFrame(&canvas.Context(), dirty);
        for (const auto &[bar, shown] : {std::pair{top, row.top}, std::pair{bottom, row.bottom}})
            for (int y = bar.y; y < bar.y + bar.height; y++)
                for (int x = bar.x; x < bar.x + bar.width; x++)
                    ASSERT_EQ(canvas.At(x, y), shown ? expected.At(x, y) : 0u) << x << "," << y;
    }
    // Both bars really hold the two colours.
    EXPECT_EQ(expected.At(3, 3), 0xFF2080C0u);
    EXPECT_EQ(expected.At(kW / 2, 7), 0xFF000000u);
}

// The window of a scrolled menu shows its bars over the items: what the stack renders there is
// the bars' own drawing, and the items show only between them.
TEST_F(MenuStackTest, TheWindowShowsTheBarsOverTheItems)
{
    menu->SetColor(kRyColorBack, {0x2020, 0x8080, 0xC0C0}, nullptr);
    menu->ScrollMenu(-50, false);
    constexpr int kW = MenuCanvas::kWidth, kH = kWindow;
    MenuCanvas bars;
    RyRectangle whole = {0, 0, kW, kH};
    menu->DrawMenuFrame(&bars.Context(), whole);
    RyMemoryStackSurface surface;
    ASSERT_TRUE(surface.Create(kW, kH, true));
    RyGRegionRef all = nullptr;
    ASSERT_TRUE(RyGRegionCreate(all));
    ASSERT_TRUE(RyGRegionSetRect(all, {0, 0, kW, kH}));
    ASSERT_TRUE(surface.Lock());
    menu->Render(surface, all);
    surface.Unlock();
    RyGRegionDestroy(all);
    for (int y : {2, 8, 15, kH - 16, kH - 8, kH - 3})
        for (int x = 2; x < kW - 2; x++)
            ASSERT_EQ(surface.GetPixel(x, y) | 0xFF000000, bars.At(x, y) | 0xFF000000)
                << x << "," << y;
    // Between the bars the items are drawn, not the background.
    EXPECT_NE(surface.GetPixel(kW / 2, kH / 2) | 0xFF000000, 0xFF2080C0u);
}

// A cascade item whose submenu is given; a plain item bound to a key.
class MenuItem : public RyButtonControl
{
  public:
    RyStack *submenu = nullptr;
    uint32_t key = 0;
    const char *pick = "";

    RyStringRef GetText() const override { return kRyEmptyString; }
    void SetText(RyStringRef) override {}
    bool GetHiliteForCard(uint32_t) const override { return false; }
    bool SetHiliteForCard(uint32_t, bool) override { return true; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    // Only a plain item answers a pick; a cascade opens its submenu instead.
    bool GetMenuItemPick(RyStringRef &r_pick) override
    {
        return submenu == nullptr && RyStringCreateWithCString(pick, r_pick);
    }
    bool FindAcceleratorItem(uint32_t wanted, uint16_t modifiers, RyStringRef &r_pick,
                             bool &r_disabled) override
    {
        if (submenu != nullptr)
        {
            RyOwned<RyString> below;
            if (!submenu->FindAcceleratorItem(wanted, modifiers, below.out(), r_disabled))
                return false;
            return RyStringFormat(r_pick, "%s|%@", pick, below.get());
        }
        if (wanted != key) return false;
        r_disabled = false;
        return RyStringCreateWithCString(pick, r_pick);
    }
};

TEST_F(MenuStackTest, AnAcceleratorSearchThroughCyclingCascadesEnds)
{
    RyStack top, file;
    auto *to_file = new MenuItem;
    to_file->pick = "File";
    to_file->submenu = &file;
    RyControl *top_items[] = {to_file};
    ASSERT_TRUE(top.BuildMenu(top_items, 1, 100, 20));
    auto *back = new MenuItem;
    back->pick = "Back";
    back->submenu = &top;
    auto *open = new MenuItem;
    open->pick = "Open";
    open->key = 'o';
    RyControl *file_items[] = {back, open};
    ASSERT_TRUE(file.BuildMenu(file_items, 2, 100, 40));
    RyOwned<RyString> pick;
    bool disabled = true;
    ASSERT_TRUE(top.FindAcceleratorItem('o', 0, pick.out(), disabled));
    EXPECT_EQ(Text(pick), "File|Open");
    EXPECT_FALSE(disabled);
    // A key no item has: the cycle File -> Back -> File is not followed again.
    RyOwned<RyString> none;
    EXPECT_FALSE(top.FindAcceleratorItem('q', 0, none.out(), disabled));
    // A second search starts afresh.
    RyOwned<RyString> again;
    EXPECT_TRUE(top.FindAcceleratorItem('o', 0, again.out(), disabled));
}

// A menu item that keeps the keys it hears and whether it lost the focus.
class KeyedItem final : public MenuItem
{
  public:
    std::vector<uint32_t> keys;
    bool lost_focus = false;

    bool KeyDown(const char *, uint32_t typed) override
    {
        keys.push_back(typed);
        return true;
    }
    void KeyFocusOut() override
    {
        lost_focus = true;
        MenuItem::KeyFocusOut();
    }
};

// A key choosing in an open menu: a menu stack reports its highlighted item, whose key it is,
// and the highlight goes; a stack named as a menu only hands the key to its card's focused
// control, which keeps the focus.
TEST_F(MenuStackTest, AKeyReportsTheHighlightedItemThenTheCardTakesItAndLosesTheFocus)
{
    RyStack chooser;
    auto *open = new KeyedItem;
    open->pick = "Open";
    open->SetRect({0, 0, 100, 20});
    RyStack submenu;
    auto *more = new KeyedItem;
    more->pick = "More";
    more->submenu = &submenu;
    more->SetRect({0, 20, 100, 20});
    RyControl *controls[] = {more, open};
    ASSERT_TRUE(chooser.BuildMenu(controls, 2, 100, 40));
    auto *named = new KeyedItem;
    named->pick = "Named";
    named->SetId(stack->NextObjectId());
    card->AttachControl(named, nullptr);
    struct Row
    {
        const char *name;
        RyStack *menu;
        KeyedItem *focused;
        const char *pick;
        uint16_t item;
        bool loses_focus;
    } rows[] = {
        {"the highlighted item", &chooser, open, "Open", 2, true},
        {"a cascade highlighted", &chooser, more, nullptr, 0, true},
        {"nothing highlighted", &chooser, nullptr, nullptr, 0, false},
        {"a stack named as a menu", stack, named, nullptr, 0, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCard *on = row.menu->GetCurrentCard();
        on->SetFocusedControl(row.focused);
        for (KeyedItem *item : {open, more, named})
        {
            item->keys.clear();
            item->lost_focus = false;
        }
        RyOwned<RyString> pick;
        uint16_t item = 0;
        EXPECT_EQ(row.menu->MenuKeyDown("\r", kKeyReturn, pick.out(), item), row.pick != nullptr);
        if (row.pick != nullptr)
        {
            EXPECT_EQ(Text(pick), row.pick);
            EXPECT_EQ(item, row.item);
        }
        else
            EXPECT_EQ(pick.get(), nullptr);
        for (KeyedItem *heard : {open, more, named})
            EXPECT_EQ(heard->keys, heard == row.focused ? std::vector<uint32_t>{kKeyReturn}
                                                        : std::vector<uint32_t>{});
        if (row.focused != nullptr)
        {
            EXPECT_EQ(row.focused->lost_focus, row.loses_focus);
        }
        EXPECT_EQ(on->GetFocusedControl(), row.loses_focus ? nullptr : row.focused);
        on->SetFocusedControl(nullptr);
    }
}

// A field in a menu whose text has three lines, the second selected.
class ListField final : public InertField
{
  public:
    bool ExportText(uint32_t, RyStringRef &r_text) override
    {
        return RyStringCreateWithCString("one\ntwo\nthree", r_text);
    }
    bool GetSelectionRange(bool, uint32_t &r_start, uint32_t &r_end) override
    {
        r_start = 4;
        r_end = 7;
        return selected;
    }
    void GetSelectedText(RyStringRef &r_text) override
    {
        (void)RyStringCreateWithCString(selected ? "two" : "", r_text);
    }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    bool selected = true;
};

// What a release over a menu chooses: the item under it, else the highlighted one; a field its
// selected text numbered by its line; a cascade, a field with no selection or nothing at all
// nothing.
TEST_F(MenuStackTest, AReleaseChoosesTheItemUnderItOrTheHighlightedOne)
{
    RyStack chooser;
    auto *open = new MenuItem;
    open->pick = "Open";
    open->SetRect({0, 0, 100, 20});
    RyStack submenu;
    auto *more = new MenuItem;
    more->pick = "More";
    more->submenu = &submenu;
    more->SetRect({0, 20, 100, 20});
    auto *list = new ListField;
    list->SetRect({0, 40, 100, 60});
    RyControl *controls[] = {open, more, list};
    ASSERT_TRUE(chooser.BuildMenu(controls, 3, 100, 100));
    RyCard *card = chooser.GetCurrentCard();
    struct Row
    {
        const char *name;
        int16_t x, y;
        RyControl *focused;
        bool selected;
        const char *pick;
        uint16_t item;
    } rows[] = {
        {"an item", 10, 10, nullptr, true, "Open", 1},
        {"a cascade", 10, 30, nullptr, true, nullptr, 0},
        {"a field", 10, 50, nullptr, true, "two", 2},
        {"a field with no selection", 10, 50, nullptr, false, nullptr, 0},
        {"below every item, nothing highlighted", 10, 150, nullptr, true, nullptr, 0},
        {"below every item, one highlighted", 10, 150, open, true, "Open", 1},
        {"the item under it before the highlighted one", 10, 50, open, true, "two", 2},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        card->SetFocusedControl(row.focused);
        list->selected = row.selected;
        RyOwned<RyString> pick;
        uint16_t item = 0;
        EXPECT_EQ(chooser.MenuMouseUp(row.x, row.y, pick.out(), item), row.pick != nullptr);
        if (row.pick == nullptr)
        {
            EXPECT_EQ(pick.get(), nullptr);
            continue;
        }
        EXPECT_EQ(Text(pick), row.pick);
        EXPECT_EQ(item, row.item);
    }
    card->SetFocusedControl(nullptr);
}

} // namespace
