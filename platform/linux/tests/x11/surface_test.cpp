// What a stack window shows on the X server: its card drawn through the stack's renderer into
// the window, read back with XGetImage and compared pixel for pixel with the same card drawn off
// screen; both are saved as pictures for a person to look at. And the window's shape from a
// mask, as the shape extension reports it.
#include <algorithm>

#include "graphics/region.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/drawing/context.h"
#include "stack/window/redraw.h"
#include "stack/window/window_shape.h"

#include <X11/Xutil.h>

namespace
{

// A control filling its rectangle in one colour, inside a black frame of two pixels when it
// has one.
class FilledControl : public TestControl
{
  public:
    FilledControl(const RyColor &color, bool framed) : m_color(color), m_framed(framed) {}
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        RyRectangle rect = GetRect();
        if (m_framed)
        {
            context.SetForeground({0, 0, 0});
            context.FillRect(rect, false);
            rect = {int16_t(rect.x + 2), int16_t(rect.y + 2), uint16_t(rect.width - 4),
                    uint16_t(rect.height - 4)};
        }
        context.SetForeground(m_color);
        context.FillRect(rect, false);
    }

  private:
    RyColor m_color;
    bool m_framed;
};

// Places the control on the fixture's card, on top of those already there.
void Place(RyStack *stack, RyCard *card, RyControl *control, const RyRectangle &rect)
{
    control->SetId(stack->NextObjectId());
    control->SetRect(rect);
    card->AttachControl(control, nullptr);
    control->Open();
}

class X11Surface : public X11Fixture, public testing::WithParamInterface<double>
{
  protected:
    bool scaling = false;
    void SetUp() override
    {
        X11Fixture::SetUp();
        scaling = RyUsePixelScaling;
        // Ten filled, framed controls of different colours on a grey card.
        stack->SetCurrentCard(card);
        Place(stack, card, new FilledControl({0xC0C0, 0xC0C0, 0xC0C0}, false), {0, 0, 400, 300});
        for (int i = 0; i < 10; i++)
            Place(stack, card,
                  new FilledControl(
                      {uint16_t(i * 6500), uint16_t(65535 - i * 6000), uint16_t(i * 3000)}, true),
                  {int16_t(10 + (i % 5) * 76), int16_t(20 + (i / 5) * 130), 66, 100});
    }
    void TearDown() override
    {
        stack->SetCurrentCard(nullptr);
        Window root = DefaultRootWindow(client);
        XDeleteProperty(client, root, XInternAtom(client, "RESOURCE_MANAGER", False));
        XSync(client, False);
        screen.HandleDisplayChange();
        RyUsePixelScaling = scaling;
        RyPixelScale = 1.0;
        X11Fixture::TearDown();
    }
};

TEST_P(X11Surface, TheWindowShowsWhatTheStackDrawsOffScreen)
{
    double scale = GetParam();
    if (scale != 1.0)
    {
        std::string text = "Xft.dpi:\t" + std::to_string(int(scale * 96)) + "\n";
        XChangeProperty(client, DefaultRootWindow(client),
                        XInternAtom(client, "RESOURCE_MANAGER", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(text.data()),
                        int(text.size()));
        XSync(client, False);
        RyUsePixelScaling = true;
        screen.HandleDisplayChange();
    }
    stack->SetPixelScale(float(scale));
    Window window = OpenStack(kRyStackModeTopLevel, {50, 50, 400, 300});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(WaitUntilViewable(window, &attributes));
    auto width = uint32_t(attributes.width), height = uint32_t(attributes.height);
    EXPECT_EQ(width, uint32_t(400 * scale));
    // The whole window drawn, as an update of all of it would.
    RyGRegionRef all = nullptr;
    ASSERT_TRUE(RyGRegionCreate(all));
    ASSERT_TRUE(RyGRegionSetRect(all, {0, 0, 400, 300}));
    screen.InvalidateWindow(*stack->GetWindow(), all);
    screen.Sync();
    RyGRegionDestroy(all);
    // The same card off screen.
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, width, height, shown, drawn));
    uint32_t differing = CountDiffering(shown, drawn);
    std::string suffix = scale == 1.0 ? "1" : "1_5";
    SaveScreenshot("ten_controls_window_scale_" + suffix, width, height, shown);
    SaveScreenshot("ten_controls_offscreen_scale_" + suffix, width, height, drawn);
    EXPECT_EQ(differing, 0u);
    // Something was drawn: a control's colour stands where the card drew it.
    EXPECT_EQ(shown[size_t(uint32_t(30 * scale)) * width + uint32_t(20 * scale)],
              drawn[size_t(uint32_t(30 * scale)) * width + uint32_t(20 * scale)]);
    EXPECT_NE(shown[size_t(uint32_t(30 * scale)) * width + uint32_t(20 * scale)], 0xC0C0C0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, X11Surface, testing::Values(1.0, 1.5));

// A 32-bit raster of the alpha values, for a shape.
struct Mask
{
    uint32_t width, height;
    std::vector<uint32_t> pixels;
    RyGRaster Raster() { return {kRyGRasterFormatARGB, width, height, width * 4, pixels.data()}; }
};

// The stacking order of the root's children.
std::vector<Window> Children(Display *client)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> order;
    if (XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count) != 0)
        order.assign(children, children + count);
    if (children != nullptr) XFree(children);
    return order;
}

TEST_P(X11Surface, SoftEdgesMakeAWindowOfPremultipliedPixelsInTheOldOnesPlace)
{
    double scale = GetParam();
    if (scale != 1.0)
    {
        std::string text = "Xft.dpi:\t" + std::to_string(int(scale * 96)) + "\n";
        XChangeProperty(client, DefaultRootWindow(client),
                        XInternAtom(client, "RESOURCE_MANAGER", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(text.data()),
                        int(text.size()));
        XSync(client, False);
        RyUsePixelScaling = true;
        screen.HandleDisplayChange();
    }
    stack->SetPixelScale(float(scale));
    // White in the top left corner, under the soft half of the mask.
    Place(stack, card, new FilledControl({65535, 65535, 65535}, false), {0, 0, 40, 20});
    stack->SetTitle(MakeString("Soft"));
    Window old = OpenStack(kRyStackModeTopLevel, {50, 50, 400, 300});
    ASSERT_NE(old, 0u);
    XWindowAttributes before;
    ASSERT_TRUE(WaitUntilViewable(old, &before));
    std::vector<Window> order = Children(client);
    auto place = std::find(order.begin(), order.end(), old) - order.begin();
    // The left half at alpha 128, the right half clear.
    uint32_t width = uint32_t(before.width), height = uint32_t(before.height);
    Mask mask = {width, height, {}};
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            mask.pixels.push_back(x < width / 2 ? 0x80000000u : 0);
    RyWindowShape *shape = nullptr;
    ASSERT_TRUE(RyWindowShapeCreateFromRaster(mask.Raster(), shape));
    ASSERT_NE(shape, nullptr);
    screen.SetInputFocus(*stack->GetWindow());
    screen.Sync();
    screen.SetWindowShape(*stack->GetWindow(), shape);
    RyWindowShapeDestroy(shape);
    screen.Sync();
    auto soft = Window(reinterpret_cast<uintptr_t>(stack->GetWindow()->handle));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(client, &focus, &revert);
    EXPECT_EQ(focus, soft) << "the keys stay with the stack";
    ASSERT_NE(soft, old);
    // One window in the old one's place among the root's children, the old one gone.
    std::vector<Window> now = Children(client);
    EXPECT_EQ(std::find(now.begin(), now.end(), old), now.end());
    ASSERT_NE(std::find(now.begin(), now.end(), soft), now.end());
    EXPECT_EQ(std::find(now.begin(), now.end(), soft) - now.begin(), place);
    XWindowAttributes after;
    ASSERT_NE(XGetWindowAttributes(client, soft, &after), 0);
    EXPECT_EQ(after.depth, 32);
    EXPECT_EQ(after.map_state, IsViewable);
    EXPECT_EQ(std::vector<int>({after.x, after.y, after.width, after.height}),
              std::vector<int>({before.x, before.y, before.width, before.height}));
    EXPECT_EQ(Bytes(soft, "_NET_WM_NAME"), "Soft");
    EXPECT_EQ(AtomNames(soft, "WM_PROTOCOLS"), std::vector<std::string>{"WM_DELETE_WINDOW"});
    // Drawn again under the mask: white at alpha 128 premultiplied, nothing outside it.
    auto pixel_of = [&](Window window, int x, int y)
    {
        XImage *image = XGetImage(client, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0xDEADu;
        auto value = uint32_t(XGetPixel(image, 0, 0)) & (window == soft ? 0xFFFFFFFFu : 0xFFFFFFu);
        XDestroyImage(image);
        return value;
    };
    auto pixel = [&](int x, int y) { return pixel_of(soft, x, y); };
    RyGRegionRef all = nullptr;
    ASSERT_TRUE(RyGRegionCreate(all));
    ASSERT_TRUE(RyGRegionSetRect(all, {0, 0, 400, 300}));
    // The engine's update of the whole window, as an exposure brings it.
    auto drawn = [&](Window window, uint32_t want)
    {
        return PumpUntil(
            [&]
            {
                screen.InvalidateWindow(*stack->GetWindow(), all);
                screen.Sync();
                return pixel_of(window, 5, 5) == want;
            });
    };
    EXPECT_TRUE(drawn(soft, 0x80808080u));
    EXPECT_EQ(pixel(int(width) - 5, 5), 0u);
    EXPECT_EQ(pixel(int(width) - 5, int(height) - 5), 0u);
    // Without the shape the window is an ordinary one again, drawn opaque.
    screen.SetWindowShape(*stack->GetWindow(), nullptr);
    screen.Sync();
    auto plain = Window(reinterpret_cast<uintptr_t>(stack->GetWindow()->handle));
    ASSERT_NE(plain, soft);
    ASSERT_NE(XGetWindowAttributes(client, plain, &after), 0);
    EXPECT_EQ(after.depth, 24);
    EXPECT_TRUE(drawn(plain, 0xFFFFFFu));
    RyGRegionDestroy(all);
}

using X11Shape = X11Fixture;

TEST_F(X11Shape, AHardEdgedMaskGivesTheWindowItsRectangles)
{
    Window window = OpenStack(kRyStackModeTopLevel, {50, 50, 100, 40});
    ASSERT_NE(window, 0u);
    struct Row
    {
        const char *what;
        uint32_t width, height;
        uint32_t (*alpha)(uint32_t x, uint32_t y);
        bool shaped;
        size_t rectangles;
    } rows[] = {
        {"a left half", 100, 40, [](uint32_t x, uint32_t) { return x < 50 ? 255u : 0u; }, true, 1},
        {"opaque all over: no shape", 100, 40, [](uint32_t, uint32_t) { return 255u; }, false, 0},
        {"a transparent row between two halves", 100, 40,
         [](uint32_t, uint32_t y) { return y == 20 ? 0u : 255u; }, true, 2},
        {"5000 wide, alternating", 5000, 1,
         [](uint32_t x, uint32_t) { return x % 2 == 0 ? 255u : 0u; }, true, 2500},
    };
    for (const Row &row : rows)
    {
        Mask mask = {row.width, row.height, {}};
        for (uint32_t y = 0; y < row.height; y++)
            for (uint32_t x = 0; x < row.width; x++)
                mask.pixels.push_back(row.alpha(x, y) << 24);
        RyWindowShape *shape = nullptr;
        ASSERT_TRUE(RyWindowShapeCreateFromRaster(mask.Raster(), shape)) << row.what;
        EXPECT_EQ(shape != nullptr, row.shaped) << row.what;
        screen.SetWindowShape(*stack->GetWindow(), shape);
        screen.Sync();
        std::vector<HostX11Rectangle> got = HostX11GetShape(window);
        if (row.shaped)
            EXPECT_EQ(got.size(), row.rectangles) << row.what;
        else
        {
            // The window's own rectangle again.
            ASSERT_EQ(got.size(), 1u) << row.what;
            EXPECT_EQ(got[0].width, 100);
        }
        RyWindowShapeDestroy(shape);
    }
}

} // namespace

namespace
{

uint32_t s_card_colour = 0x00FF00;

// A control over the whole card in the colour the test last chose.
class PlainCardControl : public TestControl
{
  public:
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground({uint16_t((s_card_colour >> 16 & 0xFF) * 257),
                               uint16_t((s_card_colour >> 8 & 0xFF) * 257),
                               uint16_t((s_card_colour & 0xFF) * 257)});
        context.FillRect(GetRect(), false);
    }
};

class X11Repaint : public X11Fixture
{
  protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        s_card_colour = 0x00FF00;
        stack->SetCurrentCard(card);
        Place(stack, card, new PlainCardControl, {0, 0, 400, 300});
    }
    void TearDown() override
    {
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
    }
    uint32_t PixelAt(Window window, int x, int y)
    {
        XImage *image = XGetImage(client, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0xDEAD;
        uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
};

TEST_F(X11Repaint, WhatAnotherWindowUncoveredIsDrawnAgainAndNothingElse)
{
    Window window = OpenStack(kRyStackModeTopLevel, {50, 50, 400, 300});
    ASSERT_NE(window, 0u);
    // Among the open stacks, which the screen updates go over, as the engine runs them.
    RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
    RyOpenStacks = new RyStackList(true);
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    RyGRegionRef all = nullptr;
    ASSERT_TRUE(RyGRegionCreate(all));
    ASSERT_TRUE(RyGRegionSetRect(all, {0, 0, 400, 300}));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            screen.InvalidateWindow(*stack->GetWindow(), all);
            screen.Sync();
            return PixelAt(window, 10, 10) == 0x00FF00;
        }));
    RyGRegionDestroy(all);
    // The window's first exposure drawn too, before anything changes.
    XSync(client, False);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            HostMessage message;
            return !HostMessagesPeek(message, 0, 0, false) && !stack->IsUpdatePending();
        }));
    // The card's colour changes without a redraw: what is drawn again shows it.
    s_card_colour = 0x0000FF;
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(client, DefaultScreen(client));
    Window cover =
        XCreateWindow(client, DefaultRootWindow(client), 150, 150, 100, 50, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(client, cover);
    XSync(client, False);
    XDestroyWindow(client, cover);
    XSync(client, False);
    // The uncovered part is at (100, 100) to (200, 150) of the window.
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(window, 120, 120) == 0x0000FF; }));
    EXPECT_EQ(PixelAt(window, 199, 149), 0x0000FFu);
    EXPECT_EQ(PixelAt(window, 10, 10), 0x00FF00u) << "drawn again where nothing was covered";
    EXPECT_EQ(PixelAt(window, 300, 120), 0x00FF00u);
    delete RyOpenStacks;
    RyOpenStacks = nullptr;
    RyEngineUpdateScreenHook = nullptr;
}

} // namespace
