// The pointer's cursors as the server shows them: read back with XFixes while the pointer is
// over the stack's window, and compared with what the test's own connection makes of the same
// cursor-font glyph or pixels.
#include <unistd.h>

#include "controls/image/image.h"
#include "exec/interface/interface.h"
#include "platform/interface/cursor.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/core/lock_state.h"

// After gtest, whose names Xlib's macros would take.
#include "platform/host/host_x11_library.h"

#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

namespace
{

// What the server shows at the pointer: size, hot spot and premultiplied ARGB pixels.
struct Shown
{
    int width = 0, height = 0, hot_x = 0, hot_y = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Shown &) const = default;
};

Shown ShownCursor(Display *client)
{
    Shown shown;
    XSync(client, False);
    XFixesCursorImage *image = XFixesGetCursorImage(client);
    if (image == nullptr) return shown;
    shown.width = image->width;
    shown.height = image->height;
    shown.hot_x = image->xhot;
    shown.hot_y = image->yhot;
    for (int i = 0; i < image->width * image->height; i++)
        shown.pixels.push_back(uint32_t(image->pixels[i]));
    XFree(image);
    return shown;
}

bool AllClear(const Shown &shown)
{
    for (uint32_t pixel : shown.pixels)
        if (pixel != 0) return false;
    return !shown.pixels.empty();
}

// A cursor of 8 × 4 premultiplied pixels: an opaque red left half, a half-covered grey quarter
// and a clear one.
std::vector<uint32_t> TestPixels()
{
    std::vector<uint32_t> pixels(32);
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 8; x++)
            pixels[y * 8 + x] = x < 4 ? 0xFFFF0000 : x < 6 ? 0x80404040 : 0;
    return pixels;
}

class X11Cursors : public X11Fixture
{
  protected:
    Window window = 0;

    void TearDown() override
    {
        X11Fixture::TearDown();
        unsetenv("XCURSOR_PATH");
    }
    void SetUp() override
    {
        // Xlib takes the font's shapes from an installed cursor theme when it finds one, and a
        // theme's watch is animated, which reads back as an empty frame: with no theme to be
        // found both connections show the server's own glyphs.
        setenv("XCURSOR_PATH", "/nonexistent", 1);
        X11Fixture::SetUp();
        int event_base = 0, error_base = 0;
        ASSERT_TRUE(XFixesQueryExtension(client, &event_base, &error_base));
        screen.ResetCursors();
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_NE(window, 0u);
        XWarpPointer(client, None, DefaultRootWindow(client), 0, 0, 0, 0, 200, 150);
        ASSERT_TRUE(PumpUntil([&] { return HostX11PointerWindow() == window; }));
    }
    // What the window shows once the test defines the glyph on it itself.
    Shown GlyphShown(unsigned int glyph)
    {
        Cursor cursor = XCreateFontCursor(client, glyph);
        XDefineCursor(client, window, cursor);
        Shown shown = ShownCursor(client);
        XUndefineCursor(client, window);
        XFreeCursor(client, cursor);
        XSync(client, False);
        return shown;
    }
    Shown EngineShown(RyCursor *cursor)
    {
        screen.SetWindowCursor(*stack->GetWindow(), cursor);
        screen.Sync();
        return ShownCursor(client);
    }
};

struct GlyphCase
{
    uint32_t number;
    unsigned int glyph;
};

class X11SystemCursors : public X11Cursors, public testing::WithParamInterface<GlyphCase>
{
};

TEST_P(X11SystemCursors, AnEngineNumberShowsItsSystemCursorsGlyph)
{
    RyCursor *cursor = screen.GetEngineCursor(GetParam().number);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->kind, kRyCursorKindSystem);
    Shown engine = EngineShown(cursor);
    ASSERT_FALSE(engine.pixels.empty());
    EXPECT_EQ(engine, GlyphShown(GetParam().glyph));
}

INSTANTIATE_TEST_SUITE_P(Numbers, X11SystemCursors,
                         testing::Values(GlyphCase{1, XC_left_ptr}, GlyphCase{5, XC_left_ptr},
                                         GlyphCase{6, XC_watch}, GlyphCase{7, XC_crosshair},
                                         GlyphCase{9, XC_xterm}, GlyphCase{13, XC_crosshair},
                                         GlyphCase{14, XC_watch}, GlyphCase{15, XC_question_arrow},
                                         GlyphCase{23, XC_watch}, GlyphCase{26, XC_left_ptr},
                                         GlyphCase{27, XC_fleur}, GlyphCase{28, XC_fleur}),
                         [](const testing::TestParamInfo<GlyphCase> &info)
                         { return "Number" + std::to_string(info.param.number); });

TEST_F(X11Cursors, NumberZeroAndNoRecordHideThePointer)
{
    RyCursor *none = screen.GetEngineCursor(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->kind, kRyCursorKindNone);
    EXPECT_TRUE(AllClear(EngineShown(none)));
    EXPECT_EQ(screen.GetEngineCursor(29), nullptr);
    // The cursor of now goes to the window the pointer is in.
    (void)EngineShown(screen.GetEngineCursor(9));
    screen.SetCursor(nullptr);
    screen.Sync();
    EXPECT_TRUE(AllClear(ShownCursor(client)));
    screen.SetCursor(screen.GetEngineCursor(6));
    screen.Sync();
    Shown engine = ShownCursor(client);
    EXPECT_EQ(engine, GlyphShown(XC_watch));
}

TEST_F(X11Cursors, AWindowWithoutARecordShowsTheServersPointer)
{
    (void)EngineShown(screen.GetEngineCursor(6));
    Shown engine = EngineShown(nullptr);
    XUndefineCursor(client, window);
    EXPECT_EQ(engine, ShownCursor(client));
}

TEST_F(X11Cursors, TheStacksCursorFollowsItsToolAndTheWatch)
{
    // Each step puts the stack's cursor back on the window, which the test's glyph took away.
    auto stack_shown = [&](auto step)
    {
        step();
        screen.Sync();
        return ShownCursor(client);
    };
    Shown browsing = stack_shown([&] { RyStackResetCursor(stack, true); });
    EXPECT_EQ(browsing, GlyphShown(XC_left_ptr));
    Shown watch = stack_shown([&] { RyWatchCursorOn(stack, true); });
    EXPECT_EQ(watch, GlyphShown(XC_watch));
    Shown after = stack_shown([&] { RyWatchCursorOff(stack, true); });
    EXPECT_EQ(after, GlyphShown(XC_left_ptr));
}

TEST_F(X11Cursors, AnImageCursorKeepsItsPixelsAndHotSpot)
{
    ASSERT_TRUE(HostX11CursorsHaveAlpha());
    std::vector<uint32_t> pixels = TestPixels();
    RyCursor *cursor = screen.CreateImageCursor({8, 4, 32, pixels.data()}, 3, 2);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->kind, kRyCursorKindOwned);
    Shown shown = EngineShown(cursor);
    EXPECT_EQ(shown, (Shown{8, 4, 3, 2, pixels}));
    // A hot spot past the pixels is taken to their edge.
    RyCursor *edge = screen.CreateImageCursor({8, 4, 32, pixels.data()}, 40, -5);
    ASSERT_NE(edge, nullptr);
    Shown at_edge = EngineShown(edge);
    EXPECT_EQ(at_edge.hot_x, 7);
    EXPECT_EQ(at_edge.hot_y, 0);
    // Freed while the window shows it: the window keeps it until it shows another.
    screen.FreeCursor(cursor);
    screen.FreeCursor(edge);
    screen.Sync();
    EXPECT_EQ(ShownCursor(client).hot_y, 0);
}

TEST_F(X11Cursors, AnImageWhoseIdIsACursorNumberStandsForThatCursor)
{
    // A red image of 2 × 3 pixels with id 9 (the I-beam's number), in a main stack.
    auto *library = new RyStack;
    library->SetOwner(&root);
    RyDispatcher->AppendStack(library);
    const char ppm[] = "P6\n2 3\n255\n\xFF\0\0\xFF\0\0\xFF\0\0\xFF\0\0\xFF\0\0\xFF\0\0";
    auto *image = new RyImage;
    image->SetId(9);
    ASSERT_TRUE(image->SetRepFromEncodedData(ppm, sizeof ppm - 1));
    library->AppendControl(image);
    // The image's hot spot counts from 1 (1,1 when never set); the cursor's from 0.
    struct Row
    {
        int16_t x_hot, y_hot;
        int shown_x, shown_y;
    } rows[] = {{1, 1, 0, 0}, {2, 3, 1, 2}, {1, 2, 0, 1}};
    for (const Row &row : rows)
    {
        image->SetHotSpot(row.x_hot, row.y_hot);
        screen.ResetCursors();
        RyCursor *cursor = screen.GetEngineCursor(9);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->kind, kRyCursorKindOwned);
        EXPECT_EQ(EngineShown(cursor),
                  (Shown{2, 3, row.shown_x, row.shown_y, std::vector<uint32_t>(6, 0xFFFF0000)}))
            << row.x_hot << "," << row.y_hot;
    }
    // Without the image the number is the system's cursor again.
    library->RemoveControl(image);
    delete image;
    RyDispatcher->RemoveStack(library);
    delete library;
    screen.ResetCursors();
    EXPECT_EQ(screen.GetEngineCursor(9)->kind, kRyCursorKindSystem);
}

// A script's cursor shows over the window, an image whose id it names too, and no cursor gives
// the tool's back.
TEST_F(X11Cursors, TheScriptsCursorShowsOverTheWindow)
{
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    const char ppm[] = "P6\n2 3\n255\n\xFF\0\0\xFF\0\0\xFF\0\0\xFF\0\0\xFF\0\0\xFF\0\0";
    auto *image = new RyImage;
    image->SetId(1000);
    ASSERT_TRUE(image->SetRepFromEncodedData(ppm, sizeof ppm - 1));
    stack->AppendControl(image);
    RyExecContext context(stack);
    auto set_cursor = [&](const uint32_t *id)
    {
        RyExecInterface::SetCursor(context, id);
        screen.Sync();
        return ShownCursor(client);
    };
    const uint32_t cross = 7, picture = 1000;
    Shown shown = set_cursor(&cross);
    EXPECT_EQ(shown, GlyphShown(XC_crosshair));
    shown = set_cursor(&picture);
    EXPECT_EQ(shown, (Shown{2, 3, 0, 0, std::vector<uint32_t>(6, 0xFFFF0000)}));
    shown = set_cursor(nullptr);
    EXPECT_EQ(shown, GlyphShown(XC_left_ptr));
    stack->RemoveControl(image);
    delete image;
    RyExecInterface::FinalizeCursors();
}

struct BadRaster
{
    const char *name;
    uint32_t width, height, stride;
    bool pixels;
};

class X11BadImageCursors : public X11Cursors, public testing::WithParamInterface<BadRaster>
{
};

TEST_P(X11BadImageCursors, GiveNoCursor)
{
    std::vector<uint32_t> pixels = TestPixels();
    const BadRaster &bad = GetParam();
    EXPECT_EQ(screen.CreateImageCursor(
                  {bad.width, bad.height, bad.stride, bad.pixels ? pixels.data() : nullptr}, 0, 0),
              nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, X11BadImageCursors,
    testing::Values(BadRaster{"NoPixels", 8, 4, 32, false}, BadRaster{"NoWidth", 0, 4, 32, true},
                    BadRaster{"NoHeight", 8, 0, 32, true}, BadRaster{"ShortRows", 8, 4, 16, true}),
    [](const testing::TestParamInfo<BadRaster> &info) { return std::string(info.param.name); });

TEST_F(X11Cursors, AMaskCursorIsBlackAndWhiteWhereTheMaskIsSet)
{
    // One row of 8: mask 11110000, source 11001010.
    const uint8_t source[4] = {0xCA, 0, 0, 0}, mask[4] = {0xF0, 0, 0, 0};
    uint64_t made = HostX11CreateMaskCursor(source, mask, 8, 1, 4, 1, 0);
    ASSERT_NE(made, 0u);
    RyCursor record = {kRyCursorKindOwned, uintptr_t(made)};
    Shown shown = EngineShown(&record);
    constexpr uint32_t k = 0xFF000000, w = 0xFFFFFFFF;
    EXPECT_EQ(shown, (Shown{8, 1, 1, 0, {k, k, w, w, 0, 0, 0, 0}}));
    EngineShown(nullptr);
    HostX11FreeCursor(made);
}

// In a child process that binds the X libraries without the render library: 0 when an image
// cursor is two colours under a mask as the server shows it.
int TwoColourCursorCheck(const std::string &display)
{
    std::string failure;
    HostX11Sonames sonames = {"libX11.so.6", "libXext.so.6", "libXrandr.so.2",
                              "libry-missing-xrender.so.1"};
    bool bound = HostX11Bind(sonames, failure) && !g_x11.has_render;
    RyWindowsScreen screen;
    bool opened = bound && screen.Open() && screen.HasDisplay();
    Display *client = XOpenDisplay(display.c_str());
    uint64_t window = HostX11CreateWindow(50, 50, 100, 100, "Vantrel");
    HostX11MapWindow(window);
    HostX11WarpPointer(100, 100);
    std::vector<uint32_t> pixels = TestPixels();
    RyCursor *cursor = screen.CreateImageCursor({8, 4, 32, pixels.data()}, 2, 1);
    screen.SetWindowCursor({0, reinterpret_cast<void *>(uintptr_t(window))}, cursor);
    screen.Sync();
    Shown shown = client != nullptr ? ShownCursor(client) : Shown{};
    // Red is dark; grey 0x40 at half cover over white is 0xBF, light.
    constexpr uint32_t k = 0xFF000000, w = 0xFFFFFFFF;
    std::vector<uint32_t> row = {k, k, k, k, w, w, 0, 0}, expected;
    for (int y = 0; y < 4; y++)
        expected.insert(expected.end(), row.begin(), row.end());
    bool right = opened && !HostX11CursorsHaveAlpha() && cursor != nullptr &&
                 shown == Shown{8, 4, 2, 1, expected};
    screen.FreeCursor(cursor);
    return right ? 0 : 1;
}

// Without the render library image cursors have two colours: soft pixels are flattened over
// white and dark ones are black; clear pixels stay clear. Binding is once a process, so this
// runs in a child of its own.
TEST(X11CursorsWithoutRender, ImageCursorsAreTwoColoursUnderAMask)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string display = UseTestDisplay();
    ASSERT_FALSE(display.empty());
    setenv("XCURSOR_PATH", "/nonexistent", 1);
    EXPECT_EXIT(_exit(TwoColourCursorCheck(display)), testing::ExitedWithCode(0), "");
    unsetenv("XCURSOR_PATH");
    unsetenv("DISPLAY");
}

} // namespace
