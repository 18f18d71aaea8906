// Screen snapshots on the private server: rectangles and windows' client areas read back as the
// server shows them, scaled captures, and the area a user drags out (XTest playing the user from
// a connection of its own once the engine holds the grab), with the screen put back afterwards.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <atomic>
#include <thread>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_scale.h"
#include "controls/image/image.h"
#include "controls/image/image_loader.h"
#include "exec/interface/interface.h"
#include "foundation/collections/data.h"

namespace
{

// Checks the engine's screen captures against pixels that a second connection reads from the root
// window. The fixture opens one stack window at a known place; a test then calls screen.Snapshot,
// which takes the wanted rectangle by reference and writes the area taken back into it, and
// compares the bitmap with Root over that area. For an area the user drags out, Snapshot blocks
// the test's thread, so another thread has to supply the input. The bitmaps handed out belong to
// the test, which destroys them.
class X11Snapshot : public X11Fixture
{
  protected:
    Window window = 0;

    void SetUp() override
    {
        X11Fixture::SetUp();
        // The expected values in the tests build on this rectangle: a part at 10,10 inside the
        // window is 110,110 on the screen.
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntilViewable(window));
        Settle();
    }
    // The root's pixels as the test's connection reads them, 0xRRGGBB.
    std::vector<uint32_t> Root(int x, int y, unsigned width, unsigned height)
    {
        std::vector<uint32_t> pixels;
        // Reading the root includes the windows visible on it. The rectangle has to lie within the
        // screen, or the server refuses the request, so callers pass the clipped area.
        XImage *image =
            XGetImage(client, DefaultRootWindow(client), x, y, width, height, AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        // Row by row from the top left with the bits above the 24 of colour dropped, the same
        // order and mask as in Pixels, so that the two vectors compare directly.
        for (unsigned row = 0; row < height; row++)
            for (unsigned column = 0; column < width; column++)
                pixels.push_back(uint32_t(XGetPixel(image, int(column), int(row))) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    // Drops the alpha byte, which has no counterpart in what Root reads; opacity is checked on the
    // bitmap itself.
    static std::vector<uint32_t> Pixels(const RyBitmap *bitmap)
    {
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < bitmap->height; y++)
            for (uint32_t x = 0; x < bitmap->width; x++)
                pixels.push_back(RyBitmapGetPixel(bitmap, x, y) & 0xFFFFFF);
        return pixels;
    }
};

TEST_F(X11Snapshot, RectanglesAndClientAreasEqualWhatTheServerShows)
{
    // The window field is a yes or no here, the real id being put in at the call. An x of -32768
    // with a window asks for its whole client area, the y of 7 being ignored; an empty rectangle
    // without a window takes the window under that point. Over the edge, -20 to 40 across and -10
    // to 30 down leaves 40 by 30 at 0,0.
    const struct
    {
        const char *name;
        RyRectangle rect;
        uint32_t window;
        RyRectangle taken;
    } rows[] = {
        {"a rectangle of the screen", {80, 90, 200, 150}, 0, {80, 90, 200, 150}},
        {"a window's whole client area", {-32768, 7, 0, 0}, 1, {100, 100, 300, 200}},
        {"a part of it", {10, 10, 100, 50}, 1, {110, 110, 100, 50}},
        {"the window at a point", {150, 150, 0, 0}, 0, {100, 100, 300, 200}},
        {"a rectangle over the screen's edge", {-20, -10, 60, 40}, 0, {0, 0, 40, 30}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A copy, since Snapshot overwrites it with the screen area taken.
        RyRectangle rect = row.rect;
        RyBitmap *bitmap = screen.Snapshot(rect, row.window != 0 ? uint32_t(window) : 0, nullptr);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(rect.x, row.taken.x);
        EXPECT_EQ(rect.y, row.taken.y);
        ASSERT_EQ(bitmap->width, row.taken.width);
        ASSERT_EQ(bitmap->height, row.taken.height);
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 0, 0) >> 24, 0xFFu) << "opaque";
        EXPECT_EQ(Pixels(bitmap),
                  Root(row.taken.x, row.taken.y, row.taken.width, row.taken.height));
        RyBitmapDestroy(bitmap);
    }
}

TEST_F(X11Snapshot, ATargetSizeScalesAndAnImpossibleOneGivesNothing)
{
    RyRectangle rect = {100, 100, 300, 200};
    RyBitmap *whole = screen.Snapshot(rect, 0, nullptr);
    ASSERT_NE(whole, nullptr);
    RyPoint half = {150, 100};
    RyBitmap *scaled = screen.Snapshot(rect, 0, &half);
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->width, 150u);
    ASSERT_EQ(scaled->height, 100u);
    RyBitmap *expected = nullptr;
    // The reference is the full-size capture put through the engine's own scaling, so no pixel
    // values are fixed here.
    ASSERT_TRUE(RyBitmapScale(whole, 150, 100, kRyImageResizeQualityGood, expected));
    uint32_t worst = 0;
    for (uint32_t y = 0; y < 100; y++)
        for (uint32_t x = 0; x < 150; x++)
        {
            uint32_t a = RyBitmapGetPixel(scaled, x, y), b = RyBitmapGetPixel(expected, x, y);
            // The four channels, alpha included, are compared one by one; the difference is a
            // signed int, since 10 less 12 would wrap in unsigned arithmetic.
            for (int shift = 0; shift < 32; shift += 8)
            {
                int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
                worst = std::max(worst, uint32_t(d < 0 ? -d : d));
            }
        }
    EXPECT_LE(worst, 1u);
    RyBitmapDestroy(expected);
    RyBitmapDestroy(scaled);
    RyBitmapDestroy(whole);
    // Too large, negative and empty: the first would need about 4.29 thousand million bytes at
    // four a pixel.
    for (RyPoint size : {RyPoint{32767, 32767}, RyPoint{-5, 10}, RyPoint{0, 0}})
        EXPECT_EQ(screen.Snapshot(rect, 0, &size), nullptr) << size.x << "," << size.y;
}

// Plays the user from a connection of its own, once the engine holds the pointer: the test's
// own grab is refused then.
class User
{
  public:
    // The thread starts in the initialiser and works on copies of the arguments, so nothing of the
    // caller's has to outlive the constructor.
    User(const std::string &display, std::vector<std::pair<int, int>> moves, KeySym key)
        : m_thread(
              [display, moves, key]
              {
                  Display *own = XOpenDisplay(display.c_str());
                  if (own == nullptr) return;
                  Window root = DefaultRootWindow(own);
                  auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
                  while (std::chrono::steady_clock::now() < deadline)
                  {
                      // Used as a probe: AlreadyGrabbed means that another client, here the
                      // engine, has the pointer. A grab that succeeds came too early and is given
                      // back at once so that the engine can have it.
                      int answer = XGrabPointer(own, root, False, ButtonPressMask, GrabModeAsync,
                                                GrabModeAsync, None, None, CurrentTime);
                      if (answer == AlreadyGrabbed) break;
                      if (answer == GrabSuccess) XUngrabPointer(own, CurrentTime);
                      // Sends the release out before the sleep; left in Xlib's buffer it would
                      // keep the pointer from the engine meanwhile.
                      XSync(own, False);
                      usleep(2000);
                  }
                  if (key != NoSymbol)
                  {
                      KeyCode code = XKeysymToKeycode(own, key);
                      // The last argument of the XTest calls is a delay in milliseconds;
                      // CurrentTime is 0, so there is none.
                      XTestFakeKeyEvent(own, code, True, CurrentTime);
                      XTestFakeKeyEvent(own, code, False, CurrentTime);
                  }
                  for (size_t i = 0; i < moves.size(); i++)
                  {
                      XTestFakeMotionEvent(own, -1, moves[i].first, moves[i].second, CurrentTime);
                      // Pressed once the pointer is at the first point, which makes that point the
                      // start of the drag; the release follows the last move.
                      if (i == 0) XTestFakeButtonEvent(own, 1, True, CurrentTime);
                  }
                  if (!moves.empty()) XTestFakeButtonEvent(own, 1, False, CurrentTime);
                  XSync(own, False);
                  XCloseDisplay(own);
              })
    {
    }
    ~User() { m_thread.join(); }

  private:
    std::thread m_thread;
};

TEST_F(X11Snapshot, TheUserDragsOutTheArea)
{
    std::vector<uint32_t> before = Root(0, 0, 640, 480);
    // The result is normalised: dragging from 300,250 to 100,100 gives 200 by 150 at 100,100, like
    // the drag the other way. Escape leaves the request untouched, and a drag of 2 pixels counts
    // as a click, giving its point and no size.
    const struct
    {
        const char *name;
        std::vector<std::pair<int, int>> moves;
        KeySym key;
        bool taken;
        RyRectangle rect;
    } rows[] = {
        {"a drag", {{100, 100}, {200, 180}, {300, 250}}, NoSymbol, true, {100, 100, 200, 150}},
        {"a drag up and left", {{300, 250}, {100, 100}}, NoSymbol, true, {100, 100, 200, 150}},
        {"Escape", {}, XK_Escape, false, {-32768, 0, 0, 0}},
        {"a click", {{120, 130}, {122, 132}}, NoSymbol, false, {120, 130, 0, 0}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyRectangle rect = {-32768, 0, 0, 0};
        RyBitmap *bitmap = nullptr;
        {
            // Started first, because Snapshot does not return until the selection ends; the inner
            // scope joins the thread before the results are checked.
            User user(display_name, row.moves, row.key);
            bitmap = screen.Snapshot(rect, 0, nullptr);
        }
        EXPECT_EQ(bitmap != nullptr, row.taken);
        EXPECT_EQ(rect.x, row.rect.x);
        EXPECT_EQ(rect.y, row.rect.y);
        EXPECT_EQ(rect.width, row.rect.width);
        EXPECT_EQ(rect.height, row.rect.height);
        if (bitmap != nullptr)
        {
            EXPECT_EQ(bitmap->width, 200u);
            EXPECT_EQ(Pixels(bitmap), Root(100, 100, 200, 150)) << "the band is not in it";
            RyBitmapDestroy(bitmap);
        }
        EXPECT_EQ(Root(0, 0, 640, 480), before) << "the band leaves nothing behind";
    }
}

// Another client holds the pointer as the selection starts and lets go a moment later: the
// selection waits for its grab instead of giving up at once.
TEST_F(X11Snapshot, TheSelectionWaitsForAnotherClientsGrab)
{
    Display *other = XOpenDisplay(display_name.c_str());
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XSync(other, False);
    // The main thread is inside Snapshot meanwhile and leaves other alone until the join.
    std::thread later(
        [&]
        {
            usleep(300000);
            XUngrabPointer(other, CurrentTime);
            XSync(other, False);
            // Created after the release: its probe would otherwise take the other client's grab
            // for the engine's and send the drag too early.
            User user(display_name, {{100, 100}, {300, 250}}, NoSymbol);
        });
    RyRectangle rect = {-32768, 0, 0, 0};
    RyBitmap *bitmap = screen.Snapshot(rect, 0, nullptr);
    later.join();
    XCloseDisplay(other);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(rect.x, 100);
    EXPECT_EQ(rect.width, 200);
    RyBitmapDestroy(bitmap);
}

// The runtime's snapshots of the screen: exported as raw pixels and imported as a new image,
// of a rectangle and of the window named by its id, each equal to the server's pixels there.
TEST_F(X11Snapshot, TheRuntimesSnapshotsEqualWhatTheServerShows)
{
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    const struct
    {
        const char *name;
        RyRectangle rect;
        bool of_window;
        RyRectangle shown;
    } rows[] = {
        {"a rectangle of the screen", {80, 90, 40, 30}, false, {80, 90, 40, 30}},
        {"a part of the window", {10, 20, 50, 40}, true, {110, 120, 50, 40}},
    };
    std::string id = std::to_string(window);
    RyOwned<RyString> window_text;
    ASSERT_TRUE(RyStringCreateWithNativeChars(id.data(), uint32_t(id.size()), window_text.out()));
    // Images made so far: each row imports one, so the first is found as image 1 and the second as
    // image 2.
    uint32_t made = 0;
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RySnapshotArea area = {&row.rect, nullptr};
        RyStringRef named = row.of_window ? window_text.get() : nullptr;
        RyExportEncoding raw = {kRyImportExportFormatARGB, nullptr, nullptr};
        RyExecContext context;
        RyDataRef data = nullptr;
        RyExecInterface::ExecExportWindowSnapshot(context, named, nullptr, area, raw, data);
        ASSERT_NE(data, nullptr);
        std::vector<uint32_t> exported;
        const uint8_t *bytes = RyDataGetBytePtr(data);
        // Four bytes a pixel with alpha first, which is skipped: FF 30 80 C0 becomes 0x3080C0.
        for (uint32_t at = 0; at + 4 <= RyDataGetLength(data); at += 4)
            exported.push_back(uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                               bytes[at + 3]);
        RyValueRelease(data);
        std::vector<uint32_t> shown =
            Root(row.shown.x, row.shown.y, row.shown.width, row.shown.height);
        EXPECT_EQ(exported, shown);

        RyExecInterface::ExecImportSnapshotOfWindow(context, named, nullptr, area);
        ASSERT_NE(context.GetStatus(), kRyExecStatusError);
        auto *image = dynamic_cast<RyImage *>(card->FindControlByNumber(++made, kRyTypeImage, 0));
        ASSERT_NE(image, nullptr);
        RyBitmap *bitmap = nullptr;
        ASSERT_TRUE(image->CopyBitmap(false, bitmap));
        EXPECT_EQ(Pixels(bitmap), shown);
        RyBitmapDestroy(bitmap);
    }
    // Taken back so that the handle does not go on naming this test's stack.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

} // namespace
